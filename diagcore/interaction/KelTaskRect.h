// The Rectangle tool
#pragma once

#include "diagcore/interaction/KelTaskShape.h"

class KelTaskRect : public KelTaskShape {
public:
    explicit KelTaskRect(KelView* view) : KelTaskShape(view) {}

    void UpdateNew(const KePoint& p) override;
    // A KelGraphicRect with  a box from the press to the pointer, its first corner repeated last.:5 vertices at (0, 0).
    KelGraphic* CreateGraphic() override;
};
