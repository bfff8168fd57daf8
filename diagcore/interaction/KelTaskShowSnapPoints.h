// "Show/Hide Snap Points", toggled or set: the snap points of the
// symbols shown in the active layer view are drawn or taken off at once,
// then every one of those symbols is measured again and the view repaints
// in the background.
#pragma once

#include "diagcore/interaction/KelTask.h"

class KelTaskShowSnapPoints : public KelTask {
public:
    static constexpr UINT kId = 32855;

    // toggle FALSE: the option takes value.
    KelTaskShowSnapPoints(KelView* view, BOOL toggle, BOOL value)
        : KelTask(view), m_bToggle(toggle), m_bValue(value)
    {
    }
    void DoTask() override;

private:
    BOOL m_bDone = FALSE;
    BOOL m_bToggle;
    BOOL m_bValue;
};
