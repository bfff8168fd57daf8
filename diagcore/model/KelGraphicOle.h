// An embedded or linked object in the drawing: a graphic that shows a
// KelContainer, drawn as the item's presentation with a tracker frame
// (dotted for a link, hatched while the item is open in its program) and
// sized by the item's extent under the graphic's scales.
//
// The item is not owned: it belongs to the document, and copies of the
// graphic (undo versions, clones) share it. Deleting a graphic leaves the
// item alone.
//
// Stored record: the base graphic's, then the item as an object
// reference, so graphics that share an item store it once and read back
// sharing it.
#pragma once

#include "diagcore/model/KelGraphic.h"

class KelContainer;

class KelGraphicOle : public KelGraphic {
    KE_DECLARE_CLASS(KelGraphicOle)
public:
    KelGraphicOle();
    // The position is the rectangle's centre, the display enclosure the
    // rectangle.
    KelGraphicOle(KelContainer* item, const KeRect& rect);
    KelGraphicOle(const KelGraphicOle& other) : KelGraphicOle() { *this = other; }
    // The base assignment and the item pointer.
    KelGraphicOle& operator=(const KelGraphicOle& other);

    KelContainer* GetItem() const { return m_pItem; }
    void SetItem(KelContainer* item) { m_pItem = item; }
    // The item's extent for its aspect in logical units (0.01 mm divided by
    // 10, truncated); 200 x 200 (2 cm) when there is no item or it gives
    // none.
    void GetExtentLP(SIZE& size) const;

    // ---- Overrides
    KeRuntimeClass* GetKeRuntimeClass() const override;
    ~KelGraphicOle() override;
    void Load(KeArchive& ar) override;
    void Store(KeArchive& ar) const override;
    void DrawObject(Kel2Draw* draw, BOOL erase) override;
    DWORD GetGraphicType() const override;
    // The extent under the scales (truncated), centred on the position:
    // (x - w / 2, y - h / 2) to (x - w / 2 + w + 1, y - h / 2 + h + 1).
    void CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& rect) override;
    KelGraphic* Clone() const override;

private:
    KelContainer* m_pItem = nullptr;   ///< the document's; shared by copies
};
