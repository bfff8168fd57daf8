// The Triangle tool
#pragma once

#include "diagcore/interaction/KelTaskShape.h"

class KelTaskTriangle : public KelTaskShape {
public:
    explicit KelTaskTriangle(KelView* view) : KelTaskShape(view) {}

    void UpdateNew(const KePoint& p) override;
    // A KelGraphicTriangle with  the base along the pointer's y, the apex on the press's y midway between them in x.:4 vertices at (0, 0).
    KelGraphic* CreateGraphic() override;
};
