// Drags the document's reference point (the Select or Rotate tool pressed
// on it), snapped by the drawing's Reference point priorities. A working
// copy follows the mouse in inverting ink; the release puts the point
// there, Esc leaves it where it was. No undo record: undo does not track
// the reference point.
#pragma once

#include "diagcore/interaction/KelTask.h"
#include "diagcore/model/KelGraphicRef.h"

class KelSnap;

class KelTaskMoveRefPoint : public KelTask {
public:
    explicit KelTaskMoveRefPoint(KelView* view);
    ~KelTaskMoveRefPoint() override;

    void OnLButtonDown(UINT flags, KePoint& point) override;
    void OnMouseMove(UINT flags, KePoint& point) override;
    void OnLButtonUp(UINT, KePoint&) override { Finish(); }
    void Finish() override;
    void Terminate(BOOL redraw) override;

    const KelGraphicRef& GetWorkingCopy() const { return m_work; }

private:
    // The copy in inverting ink: drawn twice it is gone.
    void DrawWorkingCopy();
    // The context back to plain ink, the document's point drawn.
    void DrawDocumentPoint();

    KePoint m_press{0, 0};
    KePoint m_start{0, 0};        ///< the point's position at the press
    KelGraphicRef m_work;
    KelSnap* m_pSnapper = nullptr;   ///< owned; null without a context
    BOOL m_bPressed = FALSE;
};
