// Drags the selection, with its associates, to a new place: moving it, or
// leaving it and dropping copies (the drawing's Auto-copy option, inverted
// while Ctrl is held). While the button is held an image of the dragged
// graphics follows the pointer so that the reference point snaps by the
// reference-point priorities; the document changes only at the release,
// as one undo step with the streams re-routed by it.
//
// The task manager makes it when the Select tool drags the selection. The
// tasks that make graphics (paste, new text) place them with the move-only
// form, StartMoveOnly (SetMoveOnly(TRUE), the work list filled, SubInit):
// the release moves the list and records, draws and marks nothing.
#pragma once

#include "diagcore/interaction/KelDragTracker.h"
#include "diagcore/interaction/KelTaskReshape.h"

#include <memory>

class KelSnap;

class KelTaskMove : public KelTaskReshape {
public:
    explicit KelTaskMove(KelView* view);
    ~KelTaskMove() override;

    // The first press only: the selected graphics and their associates,
    // then StartAt; the task completes when either fails.
    void OnLButtonDown(UINT flags, KePoint& pointLP) override;
    void OnMouseMove(UINT flags, KePoint& pointLP) override;
    void OnLButtonUp(UINT flags, KePoint& pointLP) override;
    // Ctrl (17) switches between moving and copying, showing or hiding
    // the originals.
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT ch, UINT repeat, UINT flags) override;
    void UpdateCursor(KePoint pointLP) override;
    // After a repaint copied over the view: the image again where the
    // copy went, so the next step takes off what it put on.
    void Draw() override { m_tracker.Redraw(); }
    void Finish() override;
    void Terminate(BOOL redraw) override;

    // The entry for the tasks that make graphics: a move-only drag of list
    // started over the active task, which gets Signal when it ends (when
    // given). Null when no drag could start.
    static KelTaskMove* StartMoveOnly(KelView* view, KelGraphicList& list, KelTask* signal);
    // A drag of the work list the caller filled, from the centre of its
    // enclosure; the pointer goes one grid spacing beyond it, inside the
    // view. Completes when the drag cannot start.
    void SubInit();
    // Starts the drag at start; FALSE without a device context.
    BOOL StartAt(KePoint& start);

    // Auto-copy inverted while Ctrl is held, as the keyboard stands now.
    BOOL IsCopying() const;
    BOOL IsCopyingNow() const { return m_bCopying; }
    void SetMoveOnly(BOOL moveOnly) { m_bMoveOnly = moveOnly; }
    BOOL IsMoveOnly() const { return m_bMoveOnly; }
    const KelDragTracker& GetTracker() const { return m_tracker; }
    const KeRect& GetDraggedRect() const { return m_dragged; }

private:
    // Ctrl changed copying: the originals shown while copying, hidden
    // while moving, with the image taken off around the change.
    void SetCopying(BOOL copying);
    void FinishCopy(const KePoint& offset);

    BOOL m_bMoveOnly = FALSE;
    BOOL m_bCopying = FALSE;
    KeRect m_dragged{0, 0, 0, 0};         ///< the work list's enclosure at the start
    std::unique_ptr<KelSnap> m_pSnap;     ///< reference-point priorities; null without a context
    KelDragTracker m_tracker;
};
