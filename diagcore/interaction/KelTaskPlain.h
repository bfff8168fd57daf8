// A task with no behaviour of its own: its maker does the work on the spot
// with the task's context, work list, repaint bag and action number, then
// completes it.
#pragma once

#include "diagcore/interaction/KelTask.h"

class KelTaskPlain : public KelTask {
public:
    explicit KelTaskPlain(KelView* view) : KelTask(view) {}

    using KelTask::Completion;
    using KelTask::DrawGraphics;
    using KelTask::EraseGraphics;
    using KelTask::GetSelectionMgr;
    using KelTask::MaintainRefPoint;
    using KelTask::ScheduleGraphicsRefresh;
};
