// "Show/hide reference point": the drawing option switched, the marker
// taken off or put on the screen at once.
#pragma once

#include "diagcore/interaction/KelTask.h"

class KelTaskShowRefPoint : public KelTask {
public:
    static constexpr UINT kId = 32844;

    explicit KelTaskShowRefPoint(KelView* view) : KelTask(view) {}
    void DoTask() override;
};
