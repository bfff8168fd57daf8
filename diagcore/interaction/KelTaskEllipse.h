// The Ellipse tool
#pragma once

#include "diagcore/interaction/KelTaskShape.h"

class KelTaskEllipse : public KelTaskShape {
public:
    explicit KelTaskEllipse(KelView* view) : KelTaskShape(view) {}

    void UpdateNew(const KePoint& p) override;
    // A KelGraphicEllipse with  the ellipse in the box from the press to the pointer.:2 vertices at (0, 0).
    KelGraphic* CreateGraphic() override;
};
