#include "diagcore/interaction/KelTaskReshape.h"

#include "diagcore/interaction/KelSelectMgr.h"
#include "diagcore/model/Kel2Draw.h"
#include "platform/CDC.h"
#include "platform/WinUser.h"

KelTaskReshape::KelTaskReshape(KelView* view) : KelTask(view)
{
    // Only the change itself modifies the drawing: not a press on the
    // centre, nor Esc.
    SetModifiesDocument(FALSE);
}

BOOL KelTaskReshape::InvertedWhileHeld(BOOL option, int virtKey)
{
    return (::GetAsyncKeyState(virtKey) < 0) ? !option : option;
}

BOOL KelTaskReshape::TakeSelectionWithAssociates()
{
    KelGraphicList& list = GetGraphicList();
    list.RemoveAll();
    GetListOfSelectedGraphics(list);
    if (list.IsEmpty())
        return FALSE;
    AddAssociates(list, KelGraphic::GetGrTypeAll());
    return TRUE;
}

void KelTaskReshape::ChangeWorkList(BOOL checkSnapConnections, BOOL routing, BOOL erase,
                                    const std::function<void()>& change)
{
    KelGraphicList& list = GetGraphicList();
    const DWORD n = AllocActionNum();
    SetModifiesDocument(TRUE);
    list.CreateUndoObjects(n);
    if (routing)
        SetupForAutoRouting(n, checkSnapConnections);
    if (erase) {
        EraseGraphics();
        ScheduleGraphicsRefresh();
    }
    change();
    FinishAutoRouting();
    ReSnapArrows(list);
    if (KelSelectMgr* enc = GetSelectionMgr())
        enc->Update();
    DrawGraphics();
    ScheduleGraphicsRefresh();
    Completion();
}

void KelTaskReshape::BeginOutline()
{
    if (!m_pen.GetSafeHandle())
        m_pen.CreatePen(PS_SOLID, 0, ::GetSysColor(COLOR_WINDOWTEXT));
}

void KelTaskReshape::ToggleOutline()
{
    Kel2Draw* draw = GetDraw();
    CDC* dc = draw ? draw->GetDC() : nullptr;
    if (!dc || !m_pen.GetSafeHandle())
        return;
    CPen* oldPen = dc->SelectObject(&m_pen);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    const int oldRop = dc->SetROP2(R2_NOTXORPEN);
    DrawOutline(dc);
    dc->SetROP2(oldRop);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    m_bOutlineShown = !m_bOutlineShown;
}

void KelTaskReshape::EndOutline()
{
    if (m_bOutlineShown)
        ToggleOutline();
    m_pen.DeleteObject();
}

void KelTaskReshape::Draw()
{
    // Only while shown: the repaint took it off where it copied.
    if (m_bOutlineShown) {
        ToggleOutline();
        m_bOutlineShown = TRUE;
    }
}
