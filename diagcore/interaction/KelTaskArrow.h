// The Arrow tool: a press places an arrow head, snapped by the drawing's
// Arrow priorities. On a stream's segment it takes the segment's
// direction and joins the stream's association, so it follows the stream
// when the stream moves; elsewhere it stands alone (with a warning when
// the drawing asks for one). One undo step; the release completes.
#pragma once

#include "diagcore/interaction/KelTask.h"

class KelGraphicArrow;
class KelGraphicLine;

class KelTaskArrow : public KelTask {
public:
    // "Snap Warning: this arrow did NOT snap to a line".
    static constexpr UINT kIdsSnapWarning = 153;

    explicit KelTaskArrow(KelView* view) : KelTask(view) {}
    // An arrow the drawing never took goes with the task.
    ~KelTaskArrow() override;

    void OnLButtonDown(UINT flags, KePoint& point) override;
    void OnLButtonUp(UINT, KePoint&) override { Completion(); }
    void Terminate(BOOL redraw) override;
    BOOL IsToolTask() override { return TRUE; }

    KelGraphicArrow* GetArrow() const { return m_pArrow; }

private:
    KelGraphicArrow* m_pArrow = nullptr;   ///< the drawing's once appended
    BOOL m_bAppended = FALSE;
};
