#include "diagcore/interaction/KelTaskMove.h"

#include "diagcore/interaction/KelSelectMgr.h"
#include "diagcore/interaction/KelSnap.h"
#include "diagcore/interaction/KelSnapMgr.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelLineSegment.h"
#include "diagcore/model/KelGraphicRef.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/VirtualKeys.h"
#include "platform/WinUser.h"
#include "uibase/KeHelpers.h"

#include <algorithm>

KelTaskMove::KelTaskMove(KelView* view) : KelTaskReshape(view)
{
    m_bCopying = IsCopying();
    KelGraphicList* graphics = GetListOfGraphics();
    if (GetDraw() && graphics) {
        m_pSnap = std::make_unique<KelSnap>(GetDraw(), *graphics, nullptr);
        KelOptions* options = GetOptions();
        if (KelSnapMgr* snaps = options ? options->GetSnapMgr() : nullptr)
            m_pSnap->SetSnapOptionsList(snaps->GetSnapRefPointOptionList());
    }
}

KelTaskMove::~KelTaskMove() = default;

BOOL KelTaskMove::IsCopying() const
{
    KelOptions* options = GetOptions();
    return InvertedWhileHeld(options && options->IsDragDropModeCopy(), VK_CONTROL);
}

void KelTaskMove::OnLButtonDown(UINT, KePoint& pointLP)
{
    if (IsFirstContactMade() || IsComplete())
        return;
    if (!TakeSelectionWithAssociates() || !StartAt(pointLP))
        Completion();
}

KelTaskMove* KelTaskMove::StartMoveOnly(KelView* view, KelGraphicList& list, KelTask* signal)
{
    KelTaskMgr* mgr = view ? view->GetTaskMgr() : nullptr;
    if (!mgr)
        return nullptr;
    auto* task = new KelTaskMove(view);
    if (!task->GetDraw()) {
        delete task;
        return nullptr;
    }
    task->SetMoveOnly(TRUE);
    task->SetGraphicList(list);
    if (signal)
        task->SetTaskSignalOnCompletion(signal);
    if (!mgr->StartSubTaskHelper(task))
        return nullptr;   // the stack was full: gone with a beep
    task->SubInit();
    if (task->IsComplete()) {
        // It could not start: the caller resumes now.
        mgr->PostActionMaintenance();
        return nullptr;
    }
    return task;
}

void KelTaskMove::SubInit()
{
    KeRect enclosure = GetGraphicList().GetDisplayEnclosure();
    KePoint centre = enclosure.Centre();
    if (!StartAt(centre)) {
        Completion();
        return;
    }
    KelView* view = GetView();
    KelOptions* options = GetOptions();
    const LONG spacing = options ? DoubleToInt(options->GetGridSpacing()) : 0;
    KePoint to(centre.x + spacing, centre.y + spacing);
    LPtoDP(to);
    RECT client{};
    view->GetClientRect(&client);
    POINT screen{std::clamp<LONG>(to.x, client.left, std::max(client.left, client.right - 1)),
                 std::clamp<LONG>(to.y, client.top, std::max(client.top, client.bottom - 1))};
    view->ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
}

BOOL KelTaskMove::StartAt(KePoint& start)
{
    SetFirstContactMade(TRUE);
    m_dragged = GetGraphicList().GetDisplayEnclosure();
    Kel2Draw* draw = GetDraw();
    if (!draw || !m_tracker.Start(GetView(), draw->GetDC(), m_dragged, TRUE))
        return FALSE;
    KelGraphicRef* ref = GetRefPoint();
    if (CDC* image = m_tracker.GetImageDC()) {
        Kel2Draw imageDraw(image, GetOptions());
        GetGraphicList().DrawObject(&imageDraw, FALSE);
        if (ref)
            ref->Draw(&imageDraw, FALSE);
    }
    if (m_bMoveOnly) {
        if (ref)
            ref->SetHidden(FALSE);
    } else if (!m_bCopying) {
        // The dragged graphics leave their place.
        EraseGraphics();
        ScheduleGraphicsRefresh();
    }
    m_tracker.SetLastPoint(start);
    m_tracker.Show();
    return TRUE;
}

void KelTaskMove::OnMouseMove(UINT, KePoint& pointLP)
{
    if (!IsFirstContactMade() || IsComplete())
        return;
    const KePoint& last = m_tracker.GetLastPoint();
    const KePoint offset(m_tracker.GetOffset().x + pointLP.x - last.x, m_tracker.GetOffset().y + pointLP.y - last.y);
    KePoint current = pointLP;
    if (KelGraphicRef* ref = GetRefPoint(); ref && m_pSnap) {
        const KePoint unsnapped(ref->GetPosition().x + offset.x, ref->GetPosition().y + offset.y);
        KePoint snapped = unsnapped;
        if (m_pSnap->Snap(snapped, kFreeAxisX | kFreeAxisY)) {
            current.x += snapped.x - unsnapped.x;
            current.y += snapped.y - unsnapped.y;
        }
    }
    m_tracker.SetCurrentPoint(current);
    m_tracker.Step();
}

void KelTaskMove::OnLButtonUp(UINT, KePoint&)
{
    if (IsFirstContactMade() && !IsComplete())
        Finish();
}

void KelTaskMove::OnKeyDown(UINT ch, UINT, UINT)
{
    if (ch == VK_CONTROL)
        SetCopying(!(GetOptions() && GetOptions()->IsDragDropModeCopy()));
}

void KelTaskMove::OnKeyUp(UINT ch, UINT, UINT)
{
    if (ch == VK_CONTROL)
        SetCopying(GetOptions() && GetOptions()->IsDragDropModeCopy());
}

void KelTaskMove::SetCopying(BOOL copying)
{
    // What the move-only caller made is not on the screen to show or hide.
    if (m_bMoveOnly || !IsFirstContactMade() || IsComplete() || !copying == !m_bCopying) {
        m_bCopying = copying;
        return;
    }
    m_bCopying = copying;
    // The image lies over the originals: off first, so the inverted
    // pixels come off what they went on.
    const BOOL shown = m_tracker.IsShown();
    m_tracker.Hide();
    if (copying) {
        DrawGraphics();
    } else {
        EraseGraphics();
        ScheduleGraphicsRefresh();
    }
    if (shown)
        m_tracker.Show();
}

void KelTaskMove::UpdateCursor(KePoint)
{
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZEALL));
}

void KelTaskMove::Finish()
{
    if (IsComplete())
        return;
    const KePoint offset = m_tracker.End();
    if (m_bMoveOnly) {
        // The caller records, draws and refreshes what it made.
        GetGraphicList().Move(offset);
        Completion();
    } else if (m_bCopying) {
        AllocActionNum();
        SetModifiesDocument(TRUE);
        FinishCopy(offset);
        Completion();
    } else {
        // Off the screen since the drag began (or Ctrl made it a move).
        ChangeWorkList(FALSE, TRUE, FALSE, [&] {
            GetGraphicList().Move(offset);
            if (KelGraphicRef* ref = GetRefPoint())
                ref->Move(offset);
        });
    }
}

void KelTaskMove::FinishCopy(const KePoint& offset)
{
    KelDoc* doc = GetDocument();
    if (!doc)
        return;
    const DWORD n = GetActionNum();
    KelGraphicList clones;
    GetGraphicList().Clone(clones);
    clones.CreateUndoDeletedObjects(n);
    // The originals stay, unselected; the reference point goes to the
    // copies.
    if (KelGraphicRef* ref = GetRefPoint())
        ref->Draw(GetDraw(), TRUE);
    EraseSelectionRect(GetDraw());
    KelGraphicList selected;
    GetListOfSelectedGraphics(selected);
    selected.SetSelected(FALSE);
    KeRect before = doc->GetSelectionMgr().GetRect();
    ScheduleGraphicsRefresh(&before, &selected);
    for (POSITION p = clones.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(clones.GetNext(p));
        g->SetID(AllocUniqueGraphicID());
    }
    clones.Move(offset);
    doc->GetGraphicList().AddTail(&clones);
    doc->GetSelectionMgr().Update();
    MaintainRefPoint();
    DrawGraphics(nullptr, &clones);
    ScheduleGraphicsRefresh(nullptr, &clones);
}

void KelTaskMove::Terminate(BOOL redraw)
{
    if (IsComplete())
        return;
    m_tracker.End();
    if (redraw && !m_bMoveOnly) {
        DrawGraphics();
        ScheduleGraphicsRefresh();
    }
    // Last, so that the repaint scheduled above reaches the view.
    Completion();
}
