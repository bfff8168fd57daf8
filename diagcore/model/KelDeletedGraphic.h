// The placeholders of the undo chain. A deleted placeholder stands for a
// graphic that does not exist in one version (deleted, or not yet
// created); a killed one stands for a graphic gone for good, and no undo
// or redo passes through it. Neither is ever stored: they have no class
// record, and the lists that are saved leave them out.
#pragma once

#include "diagcore/model/KelGraphic.h"

class KelDeletedGraphic : public KelGraphic {
public:
    KelDeletedGraphic();
    ~KelDeletedGraphic() override;

    void Draw(Kel2Draw* draw, BOOL erase) override;
    BOOL HitTestGraphic(Kel2Draw* draw, const KelOptions* options, const KePoint& point) override;
    BOOL IsDeleted() const override;
    // Always the empty rectangle.
    KeRect GetDisplayEnclosure() const override;
    void CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& rect) override;
    void SetSelected(BOOL selected) override;
};

class KelKilledGraphic : public KelDeletedGraphic {
public:
    KelKilledGraphic() { SetEndsChain(); }
    KelKilledGraphic(const KelKilledGraphic& other) : KelDeletedGraphic(other) { SetEndsChain(); }

    // Null: the chain ends here in both directions.
    KelGraphic* GetUndoGraphic(DWORD n) override;
    KelGraphic* GetRedoGraphic(DWORD n) override;
};
