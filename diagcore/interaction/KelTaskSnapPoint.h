// The Snap point tool: a snap-point marker where the press snapped,
// drawn at once; the release adds it, wherever the pointer went.
#pragma once

#include "diagcore/interaction/KelTaskShape.h"

class KelTaskSnapPoint : public KelTaskShape {
public:
    explicit KelTaskSnapPoint(KelView* view) : KelTaskShape(view) {}

    void StartNew() override;
    void Finish() override;
    // The marker the press drew (not inverted) is erased and its area
    // repainted.
    void Terminate(BOOL redraw) override;
    void TrackPoint(KePoint) override {}
    KelGraphic* CreateGraphic() override;
};
