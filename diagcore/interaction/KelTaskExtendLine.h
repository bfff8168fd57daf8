// A stream, line or symbol line of the drawing extended from one of its
// ends: the task draws on a working copy, and the finish gives the copy's
// vertices to the line as one undo step (a copy left with fewer than two
// vertices deletes the line instead). The line keeps the selection state
// it had when the task began.
#pragma once

#include "diagcore/interaction/KelTaskLine.h"

class KelTaskExtendLine : public KelTaskLine {
public:
    // target stays the document's; atTail extends from its last vertex,
    // else from its first.
    KelTaskExtendLine(KelView* view, KelGraphicLine* target, KePoint start, int atTail);

    void OnLButtonDown(UINT flags, KePoint& point) override;
    void Finish() override;
    void Terminate(BOOL redraw) override;

    KelGraphicLine* GetTarget() const { return m_pTarget; }

private:
    KelGraphicLine* m_pTarget;          ///< the document's
    KeRect m_targetRect;                ///< where the line stood at the start
    BOOL m_bWasSelected;
    BOOL m_bStartPressPending = TRUE;
};
