#include "diagcore/interaction/KelTaskLine.h"

#include "diagcore/interaction/KelAction.h"
#include "diagcore/interaction/KelAutoRouting.h"
#include "diagcore/interaction/KelContextMenu.h"
#include "diagcore/interaction/KelSelectMgr.h"
#include "diagcore/interaction/KelSnap.h"
#include "diagcore/interaction/KelSnapMgr.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymLine.h"
#include "diagcore/model/KelLineSegment.h"
#include "diagcore/model/KelLineStyle.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/CDC.h"
#include "platform/CGdiObject.h"
#include "platform/ResourceApi.h"
#include "platform/MessageBox.h"
#include "platform/VirtualKeys.h"
#include "platform/WinUser.h"

#include <cstdlib>

KelTaskLine::KelTaskLine(KelView* view, KelGraphicLine* line, BOOL atTail)
    : KelTask(view), m_pLine(line), m_bAtTail(atTail), m_tool(GetToolInUse())
{
    if (KelOptions* options = GetOptions())
        m_lineColor = options->GetSelectedLineColor();
    if (Kel2Draw* draw = GetDraw()) {
        KelDoc* doc = GetDocument();
        static const KelGraphicList s_none;
        m_pSnapper = new KelSnap(draw, doc ? doc->GetGraphicList() : s_none, nullptr);
    }
    SetTaskOnDisplay(TRUE);
}

KelTaskLine::~KelTaskLine()
{
    // A view closed or a task dropped before the document took the line.
    DeleteLine();
    delete m_pSnapper;
}

BOOL KelTaskLine::IsStream() const
{
    return m_tool == KelTaskMgr::toolStream;
}

KelGraphicLine* KelTaskLine::CreateLineForView(KelView* view)
{
    KelTaskMgr* mgr = view ? view->GetTaskMgr() : nullptr;
    if (mgr && mgr->IsToolInUse(KelTaskMgr::toolSymLine))
        return new KelGraphicSymLine;
    return GetLibClassCreate()->CreateLine();
}

KelGrLineVertx* KelTaskLine::GetEndVertx() const
{
    if (!m_pLine)
        return nullptr;
    return m_bAtTail ? m_pLine->GetLineEndVertx() : m_pLine->GetLineStartVertx();
}

KelGraphicLine* KelTaskLine::ReleaseLine()
{
    KelGraphicLine* line = m_pLine;
    m_pLine = nullptr;
    return line;
}

void KelTaskLine::DeleteLine()
{
    delete m_pLine;
    m_pLine = nullptr;
}

// ---- Commands and the menu

BOOL KelTaskLine::OnCommandMsg(UINT id)
{
    if (id != kIdDeleteLastPoint)
        return FALSE;
    DeleteLastPoint();
    return TRUE;
}

void KelTaskLine::SetupMenu(KelContextMenu& menu)
{
    CString text;
    text.LoadString(kIdsDeleteLastPoint);
    menu.InsertMenu(kMenuPosition, MF_BYPOSITION | MF_STRING, kIdDeleteLastPoint, text.GetString());
}

// ---- The mouse and keys

void KelTaskLine::OnLButtonDown(UINT, KePoint& point)
{
    AddPoint(point);
}

void KelTaskLine::OnLButtonUp(UINT, KePoint& point)
{
    // A drag draws one segment; a click's release adds nothing.
    if (!IsClickHoldMode())
        return;
    AddPoint(point);
    if (!IsComplete())
        Finish();
}

void KelTaskLine::OnLButtonDblClk(UINT flags, KePoint& point)
{
    OnLButtonDown(flags, point);
}

void KelTaskLine::OnMouseMove(UINT, KePoint& point)
{
    CheckClickHoldMode();
    if (!GetEndVertx())
        return;
    KePoint p = point;
    WORD free = 0;
    ConstrainAndSnap(p, free);
    if (p == m_bandEnd.GetPoint())
        return;
    RemoveUIFeedback();
    m_bandEnd.SetPoint(p);
    UpdateUIFeedback();
}

void KelTaskLine::OnKeyDown(UINT ch, UINT, UINT)
{
    switch (ch) {
    case VK_BACK:
    case VK_DELETE:
        DeleteLastPoint();
        break;
    case VK_RETURN:
        AddPoint(m_bandEnd.GetPoint());
        break;
    default:
        break;
    }
}

void KelTaskLine::UpdateCursor(KePoint)
{
    const UINT id = m_tool == KelTaskMgr::toolSymLine ? kCursorSymLine
                    : IsStream()                      ? kCursorStream
                                                      : kCursorLine;
    LPCSTR name = MAKEINTRESOURCE(WORD(id));
    if (HCURSOR cursor = ::LoadCursor(AfxFindResourceHandle(name, RT_CURSOR), name))
        ::SetCursor(cursor);
}

// ---- Snapping and adding points

BOOL KelTaskLine::ConstrainAndSnap(KePoint& point, WORD& freeAxes)
{
    freeAxes = kFreeAxisX | kFreeAxisY;
    if (KelGrLineVertx* end = GetEndVertx(); end && !IsStream())
        ConstrainToOrtho(GetOptions(), point, end->GetPoint(), freeAxes);
    if (!m_pSnapper)
        return FALSE;
    m_pSnapper->ResetActionLog();
    KelOptions* options = GetOptions();
    KelSnapMgr* mgr = options ? options->GetSnapMgr() : nullptr;
    if (!mgr)
        return FALSE;
    // The priorities may have changed since the last point.
    m_pSnapper->SetSnapOptionsList(mgr->GetSnapLineOptionList());
    return m_pSnapper->Snap(point, freeAxes);
}

BOOL KelTaskLine::IsSymbolSnapped() const
{
    if (!m_pSnapper)
        return FALSE;
    KeObjList<KelAction>& actions = m_pSnapper->GetActionList();
    for (POSITION p = actions.GetHeadPosition(); p;)
        if (auto* a = static_cast<KelAction*>(actions.GetNext(p)); a && a->IsType(KelAction::typeSnapSymbol))
            return TRUE;
    return FALSE;
}

void KelTaskLine::AddPoint(KePoint point)
{
    KelGrLineVertx* end = GetEndVertx();
    if (!end || IsComplete())
        return;
    RemoveUIFeedback();
    const KePoint e = end->GetPoint();
    KePoint p = point;
    WORD free = 0;
    // Kept straight but not yet snapped: what tells the elbow's side.
    KePoint p0 = p;
    if (!IsStream())
        ConstrainToOrtho(GetOptions(), p0, e, free);
    const BOOL snapped = ConstrainAndSnap(p, free);
    const BOOL onSymbol = snapped && IsSymbolSnapped();
    BOOL finish = FALSE;
    BOOL add = TRUE;
    if (onSymbol) {
        finish = TRUE;
        if (p == e)
            add = FALSE;
        if (IsStream())
            m_bAutoRoute = TRUE;
    } else if (std::abs(p.x - e.x) <= kCloseRange && std::abs(p.y - e.y) <= kCloseRange) {
        p = e;
        add = FALSE;
        finish = TRUE;
    }
    if (!add) {
        m_bEndedOnSymbol = onSymbol;
        Finish();
        return;
    }
    if (onSymbol && !m_bAutoRoute) {
        // The last segment meets the snap point square.
        if (m_pLine->GetLineVertxCount() == 1) {
            if (p0.x == e.x && p.x != e.x) {
                m_pLine->AddVertx(KePoint(e.x, p.y), m_bAtTail);
                DrawEndSegment(m_lineColor);
            } else if (p0.y == e.y && p.y != e.y) {
                m_pLine->AddVertx(KePoint(p.x, e.y), m_bAtTail);
                DrawEndSegment(m_lineColor);
            }
        } else {
            const int count = m_pLine->GetLineVertxCount();
            const KePoint d = m_pLine->GetVertx(m_bAtTail ? count - 2 : 1)->GetPoint();
            if (GetOrthoDirection(d, e) != GetOrthoDirection(e, p)) {
                end->SetPoint(d.y == e.y ? KePoint(p.x, e.y) : KePoint(e.x, p.y));
            } else {
                m_pLine->AddVertx(d.y == e.y ? KePoint(e.x, p.y) : KePoint(p.x, e.y), m_bAtTail);
                DrawEndSegment(m_lineColor);
            }
        }
    }
    m_bandEnd.SetPoint(p);
    m_pLine->AddVertx(p, m_bAtTail);
    if (!m_bAutoRoute)
        DrawEndSegment(m_lineColor);
    if (finish) {
        m_bEndedOnSymbol = onSymbol;
        Finish();
    } else {
        UpdateUIFeedback();
    }
}

void KelTaskLine::DeleteLastPoint()
{
    if (!m_pLine || IsComplete())
        return;
    RemoveUIFeedback();
    if (m_pLine->GetLineVertxCount() <= 1) {
        Finish();
        return;
    }
    DrawEndSegment(GetWindowEraseColor());
    m_pLine->DeleteEndVertx(m_bAtTail);
    UpdateUIFeedback();
}

void KelTaskLine::DrawEndSegment(COLORREF color)
{
    if (Kel2Draw* draw = GetDraw(); draw && m_pLine)
        m_pLine->DrawEndSegments(draw, 1, !m_bAtTail, color, FALSE);
}

// ---- Finishing

void KelTaskLine::PrepareFinish()
{
    RemoveUIFeedback();
    SetTaskOnDisplay(FALSE);
    if (m_pLine && m_pLine->GetLineVertxCount() >= 2 && m_bAutoRoute && GetDraw()) {
        if (KelDoc* doc = GetDocument()) {
            KelAutoRouting router(GetView(), doc->GetGraphicList());
            router.AutoRouteLine(m_pLine);
        }
    }
}

void KelTaskLine::ShowFinishedLine(KelGraphicLine* line)
{
    if (KelDoc* doc = GetDocument())
        doc->GetSelectionMgr().Update();
    MaintainRefPoint();
    // With the selection's outline and the reference point, which a
    // repaint of the line's enclosure would not reach.
    KelGraphicList one;
    one.AddTail(line);
    DrawGraphics(nullptr, &one);
    GetBag().AddRegionLP(line->GetDisplayEnclosure());
    if (!m_bEndedOnSymbol)
        ShowSnapWarning();
}

BOOL KelTaskLine::IsSnapWarning() const
{
    KelOptions* options = GetOptions();
    return options && options->IsLineSnapWarning();
}

void KelTaskLine::ShowSnapWarning()
{
    if (IsSnapWarning())
        AfxMessageBox(kIdsSnapWarning, MB_OK);
}

void KelTaskLine::Terminate(BOOL redraw)
{
    if (redraw) {
        RemoveUIFeedback();
        EraseLineGraphic();
        // The erase cut through whatever the line crossed.
        if (m_pLine && m_pLine->GetLineVertxCount() > 1) {
            KeRect r(0, 0, 0, 0);
            m_pLine->CalculateDisplayEnclosure(GetDraw(), r);
            GetBag().AddRegionLP(r);
        }
    }
    DiscardAndComplete();
}

void KelTaskLine::DiscardAndComplete()
{
    DeleteLine();
    SetModifiesDocument(FALSE);
    Completion();
}

// ---- Drawing and feedback

void KelTaskLine::DrawLineGraphic(int erase)
{
    Kel2Draw* draw = GetDraw();
    if (draw && m_pLine && m_pLine->GetLineVertxCount() > 1)
        m_pLine->Draw(draw, erase);
}

void KelTaskLine::Draw()
{
    DrawLineGraphic(FALSE);
    // The repaint took the band off where it copied; the flag says it
    // stands everywhere else.
    if (IsUIFeedbackOnScreen())
        DrawBand();
}

void KelTaskLine::DrawBand()
{
    Kel2Draw* draw = GetDraw();
    CDC* dc = draw ? draw->GetDC() : nullptr;
    KelGrLineVertx* end = GetEndVertx();
    KelOptions* options = GetOptions();
    if (!dc || !end || !options)
        return;
    CPen pen(PS_SOLID, 0, options->GetRubberBandColor());
    CPen* oldPen = dc->SelectObject(&pen);
    const int oldRop = dc->SetROP2(R2_NOTXORPEN);
    const KePoint& a = end->GetPoint();
    const KePoint& b = m_bandEnd.GetPoint();
    dc->MoveTo(a.x, a.y);
    dc->LineTo(b.x, b.y);
    dc->SetROP2(oldRop);
    dc->SelectObject(oldPen);
}

void KelTaskLine::UpdateUIFeedback()
{
    if (!IsSafeToOutputUIFeedback() || IsUIFeedbackOnScreen())
        return;
    DrawBand();
    SetUIFeedbackOnScreen(TRUE);
}

void KelTaskLine::RemoveUIFeedback()
{
    // The band on the screen goes whatever the task's state now: pausing
    // and losing the focus come here after the state has changed.
    if (!IsUIFeedbackOnScreen())
        return;
    DrawBand();
    SetUIFeedbackOnScreen(FALSE);
}

void KelTaskLine::OnSetFocus()
{
    SetTaskWndInFocus(TRUE);
}

void KelTaskLine::OnKillFocus()
{
    RemoveUIFeedback();
    SetTaskWndInFocus(FALSE);
}

void KelTaskLine::PauseTask()
{
    RemoveUIFeedback();
    SetPaused(TRUE);
}

void KelTaskLine::ResumeTask()
{
    SetPaused(FALSE);
}

// ---- Styles

BOOL KelTaskLine::GetStyles(KelGraphicStyle*& base, KelGraphicStyle*& used)
{
    if (!m_pLine)
        return FALSE;
    m_pLine->GetStyles(base, used);
    return TRUE;
}

BOOL KelTaskLine::IsUsingStylesForGrType(DWORD types)
{
    return (types & KelGraphic::typeStream) != 0;
}

void KelTaskLine::ChangeStyleAttrib(KelLineStyle* style, DWORD mask)
{
    if (m_pLine)
        m_pLine->ChangeStyleAttrib(style, mask);
}

void KelTaskLine::SetStyles(KelGraphicStyle* base, KelGraphicStyle* used)
{
    if (!m_pLine)
        return;
    EraseLineGraphic();
    m_pLine->SetStyles(base, used);
    m_pLine->CalcAndUpdateDisplayEnclosure(GetDraw());
    DrawLineGraphic(FALSE);
}
