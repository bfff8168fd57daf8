#include "diagcore/interaction/KelView.h"

#include "diagcore/interaction/KelDocViewUpdateMgr.h"
#include "diagcore/interaction/KelRulerMgr.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelViewIds.h"
#include "diagcore/interaction/KelViewport.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelGraphic.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/shell/KelDoc.h"
#include "diagcore/shell/KelDocTemplate.h"
#include "diagcore/shell/KelMainFrame.h"
#include "diagcore/shell/KelSelectionControlDlg.h"
#include "diagcore/shell/KelSymLibDoc.h"
#include "platform/TaskPump.h"
#include "platform/CFrameWnd.h"
#include "platform/CWinApp.h"
#include "uibase/KeArchive.h"
#include "uibase/KeClientDC.h"
#include "uibase/KeRgn.h"

#include <algorithm>
#include <charconv>

IMPLEMENT_DYNCREATE(KelView, CView)

namespace {

const UINT s_promptUpdateLib = KelPromptUpdateLibMessage();
const UINT s_taskFinish = KelTaskMgr::GetTaskFinishMessage();

constexpr WORD kPlacementLength = sizeof(WINDOWPLACEMENT);
// Window coordinates beyond this are no place a frame was ever shown.
constexpr LONG kCoordinateLimit = 32767;

void PutLong(BYTE*& p, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        *p++ = BYTE(v >> (8 * i));
}

DWORD TakeLong(const BYTE*& p)
{
    DWORD v = 0;
    for (int i = 0; i < 4; ++i)
        v |= DWORD(*p++) << (8 * i);
    return v;
}

void Encode(const WINDOWPLACEMENT& wp, BYTE (&bytes)[kPlacementLength])
{
    BYTE* p = bytes;
    for (DWORD v : {DWORD(wp.length), DWORD(wp.flags), DWORD(wp.showCmd), DWORD(wp.ptMinPosition.x),
                    DWORD(wp.ptMinPosition.y), DWORD(wp.ptMaxPosition.x), DWORD(wp.ptMaxPosition.y),
                    DWORD(wp.rcNormalPosition.left), DWORD(wp.rcNormalPosition.top),
                    DWORD(wp.rcNormalPosition.right), DWORD(wp.rcNormalPosition.bottom)})
        PutLong(p, v);
}

WINDOWPLACEMENT Decode(const BYTE (&bytes)[kPlacementLength])
{
    const BYTE* p = bytes;
    WINDOWPLACEMENT wp{};
    wp.length = TakeLong(p);
    wp.flags = TakeLong(p);
    wp.showCmd = TakeLong(p);
    wp.ptMinPosition.x = LONG(TakeLong(p));
    wp.ptMinPosition.y = LONG(TakeLong(p));
    wp.ptMaxPosition.x = LONG(TakeLong(p));
    wp.ptMaxPosition.y = LONG(TakeLong(p));
    wp.rcNormalPosition.left = LONG(TakeLong(p));
    wp.rcNormalPosition.top = LONG(TakeLong(p));
    wp.rcNormalPosition.right = LONG(TakeLong(p));
    wp.rcNormalPosition.bottom = LONG(TakeLong(p));
    return wp;
}

void ReadExactly(KeArchive& ar, BYTE* buffer, UINT count)
{
    if (ar.Read(buffer, count) != count)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.GetFilePath());
}

// One message handled: the application's pump, or the queue's own
// without one. FALSE when the application is to end.
BOOL PumpOne()
{
    if (CWinApp* app = AfxGetApp())
        return app->PumpMessage();
    MSG msg;
    if (!::GetMessage(&msg, nullptr, 0, 0))
        return FALSE;
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
    return TRUE;
}

// The scale in per cent with one decimal, whatever the locale says.
CString Percent(float scale)
{
    char text[64];
    auto done = std::to_chars(text, text + sizeof text - 1, double(scale) * 100.0, std::chars_format::fixed, 1);
    *done.ptr = '\0';
    return CString(text);
}

} // namespace

BEGIN_MESSAGE_MAP(KelView, CView)
    ON_COMMAND(ID_KEL_NOTHING_32770, &KelView::OnNothing)
    ON_WM_PAINT()
    ON_COMMAND(ID_KEL_REDRAW, &KelView::OnRedraw)
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_COMMAND(ID_KEL_ZOOM, &KelView::OnZoomTool)
    ON_COMMAND(ID_KEL_ZOOM_IN, &KelView::OnZoomIn)
    ON_COMMAND(ID_KEL_ZOOM_OUT, &KelView::OnZoomOut)
    ON_COMMAND_RANGE(KelTaskMgr::toolSymbol, KelTaskMgr::toolLine, &KelView::OnToolRange)
    ON_COMMAND_RANGE(KelTaskMgr::toolRotate, KelTaskMgr::toolRotate, &KelView::OnToolRange)
    ON_COMMAND_RANGE(KelTaskMgr::toolRectangle, KelTaskMgr::toolTriangle, &KelView::OnToolRange)
    ON_COMMAND(KelTaskMgr::toolSelect, &KelView::OnToolSelect)
    ON_COMMAND(KelTaskMgr::toolText, &KelView::OnToolText)
    ON_WM_LBUTTONDBLCLK()
    ON_COMMAND(ID_KEL_DESELECT_ALL, &KelView::OnOptionsDeselectall)
    ON_COMMAND(ID_KEL_SELECTION_CONTROL, &KelView::OnSelectionControl)
    ON_COMMAND(ID_KEL_UNDO, &KelView::OnEditUndo)
    ON_COMMAND(ID_KEL_REDO, &KelView::OnEditRedo)
    ON_WM_KEYUP()
    ON_WM_KILLFOCUS()
    ON_UPDATE_COMMAND_UI(ID_KEL_COORD_PANE, &KelView::OnUpdateCoordPane)
    ON_WM_RBUTTONDOWN()
    ON_WM_CLOSE()
    ON_WM_TIMER()
    ON_COMMAND(ID_KEL_SELECT_ALL, &KelView::OnSelectApply)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_COMMAND(ID_KEL_GRID, &KelView::OnGrid)
    ON_UPDATE_COMMAND_UI(ID_KEL_GRID, &KelView::OnUpdateGrid)
    ON_COMMAND(ID_KEL_AUTOROUTING, &KelView::OnAutoRouting)
    ON_UPDATE_COMMAND_UI(ID_KEL_AUTOROUTING, &KelView::OnUpdateAutoRouting)
    ON_COMMAND(ID_KEL_MAINTAIN_ASPECT_RATIO, &KelView::OnMaintainAspectRatio)
    ON_UPDATE_COMMAND_UI(ID_KEL_MAINTAIN_ASPECT_RATIO, &KelView::OnUpdateMaintainAspectRatio)
    ON_COMMAND(ID_KEL_DRAGDROP_COPY, &KelView::OnDragDropModeCopy)
    ON_UPDATE_COMMAND_UI(ID_KEL_DRAGDROP_COPY, &KelView::OnUpdateDragDropModeCopy)
    ON_WM_SETCURSOR()
    ON_COMMAND(ID_KEL_NOTHING_32839, &KelView::OnNothing)
    ON_UPDATE_COMMAND_UI(ID_KEL_NOTHING_32839, &KelView::OnUpdateNothing)
    ON_COMMAND(ID_KEL_NOTHING_32919, &KelView::OnNothing)
    ON_UPDATE_COMMAND_UI(ID_KEL_NOTHING_32919, &KelView::OnUpdateNothing)
    ON_COMMAND(ID_KEL_NOTHING_32920, &KelView::OnNothing)
    ON_UPDATE_COMMAND_UI(ID_KEL_NOTHING_32920, &KelView::OnUpdateNothing)
    ON_COMMAND(ID_KEL_COLOR_ON, &KelView::OnColorOn)
    ON_UPDATE_COMMAND_UI(ID_KEL_COLOR_ON, &KelView::OnUpdateColorOn)
    ON_UPDATE_COMMAND_UI(ID_KEL_SCALE_PANE, &KelView::OnUpdateScalePane)
    ON_COMMAND(ID_KEL_UPDATE_DEFAULT_ATTR, &KelView::OnUpdateDefaultAttr)
    ON_UPDATE_COMMAND_UI(ID_KEL_UPDATE_DEFAULT_ATTR, &KelView::OnUpdateUpdateDefaultAttr)
    ON_COMMAND(ID_KEL_OPTIONS_RULERS, &KelView::OnOptionsRulers)
    ON_UPDATE_COMMAND_UI(ID_KEL_OPTIONS_RULERS, &KelView::OnUpdateOptionsRulers)
    ON_CBN_SELENDCANCEL(ID_KEL_TOOL_COMBO, &KelView::OnNothing)
    ON_COMMAND_RANGE(20, 59, &KelView::OnSelectLayerOrView)
    ON_UPDATE_COMMAND_UI_RANGE(20, 59, &KelView::OnUpdateSelectLayerOrView)
    ON_CBN_SELENDOK(ID_KEL_TOOL_COMBO, &KelView::OnToolComboSelEndOK)
    ON_CBN_EDITUPDATE(ID_KEL_TOOL_COMBO, &KelView::OnToolComboEditUpdate)
    ON_CBN_SELCHANGE(ID_KEL_TOOL_COMBO, &KelView::OnToolComboSelChange)
    ON_CBN_SELENDOK(ID_KEL_LAYER_COMBO, &KelView::OnLayerComboSelEndOK)
    ON_CBN_SELENDOK(ID_KEL_LAYER_VIEW_COMBO, &KelView::OnLayerComboSelEndOK)
    ON_CBN_SELCHANGE(ID_KEL_LAYER_COMBO, &KelView::OncboLayers)
    ON_CBN_SELCHANGE(ID_KEL_LAYER_VIEW_COMBO, &KelView::OncboLayerViews)
    ON_CBN_SELCHANGE(ID_KEL_COMBO_60023, &KelView::OnNothing)
    ON_REGISTERED_MESSAGE(s_promptUpdateLib, &KelView::OnPromptUpdateLib)
    ON_REGISTERED_MESSAGE(s_taskFinish, &KelView::OnTaskFinish)
    ON_COMMAND(ID_KEL_SHOW_REF_POINT, &KelView::OnShowRefPoint)
    ON_UPDATE_COMMAND_UI(ID_KEL_SHOW_REF_POINT, &KelView::OnUpdateShowRefPoint)
    ON_COMMAND(ID_KEL_SHOW_SNAP_POINTS, &KelView::OnShowSnapPoints)
    ON_UPDATE_COMMAND_UI(ID_KEL_SHOW_SNAP_POINTS, &KelView::OnUpdateShowSnapPoints)
    ON_COMMAND(ID_KEL_SMASH_SYMBOL, &KelView::OnSmashSymbol)
END_MESSAGE_MAP()

KelView::KelView() : m_pOptions(GetLibClassCreate()->CreateViewOptions())
{
}

KelView::~KelView()
{
    delete m_pTaskMgr;
    delete m_pUpdateMgr;
    delete m_pViewport;
    delete m_pRulerMgr;
    delete m_pSelectionControlDlg;
    delete m_pOptions;
}

KelDoc* KelView::GetDocument() const
{
    return dynamic_cast<KelDoc*>(m_pDocument);
}

int KelView::OnCreate(LPCREATESTRUCT cs)
{
    if (CView::OnCreate(cs) == -1)
        return -1;
    KelDoc* doc = GetDocument();
    if (!doc)
        return -1;
    m_pViewport = new KelViewport(this);
    m_pRulerMgr = new KelRulerMgr(this);
    m_pTaskMgr = GetLibClassCreate()->CreateTaskMgr();
    if (m_pTaskMgr) {
        m_pTaskMgr->SetView(this);
        m_pTaskMgr->SetTimeStamp(::GetTickCount());
    }
    m_pOptions->SetDocOptions(doc->GetOptions());
    m_pViewport->SetupExtents();
    m_pUpdateMgr = new KelDocViewUpdateMgr(this);
    m_pUpdateMgr->SetGraphicList(&doc->GetGraphicList());
    return 0;
}

void KelView::OnDestroy()
{
    // An idle pass that pumped the message closing this view must stop
    // walking views and documents.
    if (KelDocTemplate* docTemplate = KelDocTemplateOf(GetDocument()))
        docTemplate->GetYourIdleAssOut(TRUE);
    if (m_pUpdateMgr)
        m_pUpdateMgr->CancelPendingRefresh();
    if (m_pSelectionControlDlg && m_pSelectionControlDlg->m_hWnd)
        m_pSelectionControlDlg->DestroyWindow();
    CView::OnDestroy();
}

// ---- Drawing

void KelView::OnDraw(CDC* dc)
{
    KelDoc* doc = GetDocument();
    if (!doc || !dc)
        return;
    KelOptions options(*m_pOptions, *m_pOptions, 1);
    OverrideOptionsForPrint(dc, &options);
    Kel2Draw draw(dc, &options, options.GetActiveView());
    doc->Draw(&draw);
}

void KelView::PreviewDraw(CDC* dc)
{
    OnDraw(dc);
}

void KelView::OverrideOptionsForPrint(CDC* dc, KelOptions* options)
{
    if (dc && dc->GetDeviceCaps(NUMCOLORS) == 2)
        options->SetColorOn(FALSE);
    options->SetDrawEnclosureActive(FALSE);
    options->SetCornerHandlesActive(FALSE);
    options->SetSideHandlesActive(FALSE);
    options->SetBackgroundMode(TRANSPARENT);
    options->GetGrid().SetGrid(FALSE);
    options->SetShowRefPoint(FALSE);
    options->SetShowSpecialLineVertices(FALSE);
    options->SetShowSnapPoints(FALSE);
}

void KelView::PreDraw(Kel2Draw* draw)
{
    if (KelDoc* doc = GetDocument())
        doc->PreDraw(draw);
}

void KelView::PostDraw(Kel2Draw* draw)
{
    KelDoc* doc = GetDocument();
    if (!doc)
        return;
    doc->PostDraw(draw);
    if (m_pOptions->IsGrid()) {
        KeRect whole(0, 0, 0, 0);
        m_pOptions->GetGrid().Draw(this, draw, &whole, doc->GetDwgWdLP(), doc->GetDwgHtLP());
    }
}

void KelView::OnPaint()
{
    KeRgn region;
    region.CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(&region, TRUE);
    ValidateRect(nullptr);
    if (m_pUpdateMgr && !region.IsEmpty()) {
        m_pUpdateMgr->MergePaintRgn(region);
        OnIdle();
    }
}

void KelView::OnIdle()
{
    if (!m_pUpdateMgr)
        return;
    // Kept here: the view, its document and their lists may all be gone
    // once a pumped message returns; the template is not.
    KelDocTemplate* docTemplate = KelDocTemplateOf(GetDocument());
    CWndDeleteGuard keep;
    for (;;) {
        MSG msg;
        if (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            // Without a template nothing could tell this pass that a
            // message closed the view: leave the message to the loop.
            if (!docTemplate)
                return;
            if (msg.message == WM_LBUTTONUP) {
                docTemplate->GetYourIdleAssOut(TRUE);
            } else if (!PumpOne()) {
                ::PostQuitMessage(0);
                docTemplate->GetYourIdleAssOut(TRUE);
            }
            if (docTemplate->IsIdleStop())
                return;
        } else if (!m_pUpdateMgr->DoUpdate()) {
            return;
        }
    }
}

BOOL KelView::DoUpdate()
{
    return m_pUpdateMgr ? m_pUpdateMgr->DoUpdate() : FALSE;
}

void KelView::MergeRgn(KeRgn& rgn)
{
    if (m_pUpdateMgr)
        m_pUpdateMgr->MergeRgn(rgn);
}

BOOL KelView::IsRefreshWaiting() const
{
    return m_pUpdateMgr && m_pUpdateMgr->IsRefreshWaiting();
}

void KelView::InvalidateRectList(CArray<KeRect, KeRect&>& rects)
{
    if (m_pUpdateMgr)
        m_pUpdateMgr->InvalidateRectList(rects);
}

void KelView::CancelPendingRefresh()
{
    if (m_pUpdateMgr)
        m_pUpdateMgr->CancelPendingRefresh();
}

void KelView::ScheduleFullBkgndRefresh()
{
    if (m_pUpdateMgr)
        m_pUpdateMgr->InvalidateWnd();
}

void KelView::RefreshDisplay()
{
    Invalidate(TRUE);
}

// ---- Overrides of the platform's view

BOOL KelView::PreCreateWindow(CREATESTRUCT& cs)
{
    // Sunken in its frame; the rulers' corner covers the edge.
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return CView::PreCreateWindow(cs);
}

void KelView::CalcWindowRect(LPRECT clientRect, UINT adjustType)
{
    CView::CalcWindowRect(clientRect, adjustType);
    if (m_pRulerMgr && clientRect)
        m_pRulerMgr->CalcWindowRect(clientRect);
}

void KelView::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    CView::OnPrepareDC(dc, info);
    if (m_pViewport && dc)
        m_pViewport->PrepareDC(dc);
}

void KelView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    KelDoc* doc = GetDocument();
    if (doc && !doc->IsEmbedded())
        ShowRulers(TRUE);
    if (m_pViewport) {
        m_pViewport->SetupExtents();
        m_pViewport->ZoomActual();
    }
}

void KelView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    if (hint != 1) {
        CView::OnUpdate(sender, hint, hintObject);
        return;
    }
    if (m_pViewport)
        m_pViewport->SetupExtents();
    EffectZoomFullPage();
}

// ---- The view's messages

void KelView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    // No item is active in place in a drawing yet: only the viewport.
    if (m_pViewport)
        m_pViewport->OnSize(type, cx, cy);
}

void KelView::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    if (m_pViewport && m_pViewport->OnHScroll(code, int(pos), bar)) {
        UpdateRulers();
        if (m_pTaskMgr)
            m_pTaskMgr->OnChangeDCAttrib();
    }
}

void KelView::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    if (m_pViewport && m_pViewport->OnVScroll(code, int(pos), bar)) {
        UpdateRulers();
        if (m_pTaskMgr)
            m_pTaskMgr->OnChangeDCAttrib();
    }
}

void KelView::OnMouseMove(UINT flags, CPoint point)
{
    if (m_pRulerMgr)
        m_pRulerMgr->OnMouseMove(point.x, point.y);
    if (m_pTaskMgr) {
        KePoint p(point.x, point.y);
        m_pTaskMgr->OnMouseMove(flags, p);
    }
}

void KelView::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_pTaskMgr) {
        KePoint p(point.x, point.y);
        m_pTaskMgr->OnLButtonDown(flags, p);
    }
}

void KelView::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_pTaskMgr) {
        KePoint p(point.x, point.y);
        m_pTaskMgr->OnLButtonUp(flags, p);
    }
}

void KelView::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (m_pTaskMgr) {
        KePoint p(point.x, point.y);
        m_pTaskMgr->OnLButtonDblClk(flags, p);
    }
}

void KelView::OnRButtonDown(UINT flags, CPoint point)
{
    if (m_pTaskMgr) {
        KePoint p(point.x, point.y);
        m_pTaskMgr->OnRButtonDown(flags, p);
    }
}

void KelView::OnKeyDown(UINT ch, UINT repeat, UINT flags)
{
    if (m_pTaskMgr)
        m_pTaskMgr->OnKeyDown(ch, repeat, flags);
    CView::OnKeyDown(ch, repeat, flags);
}

void KelView::OnKeyUp(UINT ch, UINT repeat, UINT flags)
{
    if (m_pTaskMgr)
        m_pTaskMgr->OnKeyUp(ch, repeat, flags);
    CView::OnKeyUp(ch, repeat, flags);
}

void KelView::OnChar(UINT ch, UINT repeat, UINT flags)
{
    if (m_pTaskMgr)
        m_pTaskMgr->OnChar(ch, repeat, flags);
    CView::OnChar(ch, repeat, flags);
}

void KelView::OnTimer(UINT_PTR id)
{
    if (m_pTaskMgr)
        m_pTaskMgr->OnTimer(UINT(id));
    CView::OnTimer(id);
}

void KelView::OnSetFocus(CWnd* oldWnd)
{
    if (m_pTaskMgr)
        m_pTaskMgr->OnSetFocus();
    CView::OnSetFocus(oldWnd);
}

void KelView::OnKillFocus(CWnd* newWnd)
{
    CView::OnKillFocus(newWnd);
    if (m_pTaskMgr)
        m_pTaskMgr->OnKillFocus();
}

void KelView::OnClose()
{
    // Finishing the tasks now would end the one whose pump is running.
    if (HoldCloseWhilePumping(GetSafeHwnd()))
        return;
    if (m_pTaskMgr)
        m_pTaskMgr->Finish(TRUE);
}

LRESULT KelView::OnTaskFinish(WPARAM, LPARAM)
{
    if (m_pTaskMgr)
        m_pTaskMgr->Finish(FALSE);
    return 0;
}

BOOL KelView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_pTaskMgr && !pHandlerInfo) {
        if (nCode == CN_COMMAND && m_pTaskMgr->OnCommandMsg(nID))
            return TRUE;
        if (nCode == CN_UPDATE_COMMAND_UI && m_pTaskMgr->OnCommandUpdate(nID, static_cast<CCmdUI*>(pExtra)))
            return TRUE;
    }
    return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void KelView::RefreshActiveTaskDisplays(const RECT* copiedDP)
{
    if (m_pTaskMgr)
        m_pTaskMgr->RefreshActiveTaskDisplays(copiedDP);
}

// ---- Tools and the task manager's commands

void KelView::OnToolSelect()
{
    if (m_pTaskMgr)
        m_pTaskMgr->OnUserChangeTool(KelTaskMgr::toolSelect);
}

void KelView::OnToolText()
{
    if (m_pTaskMgr)
        m_pTaskMgr->OnToolId(KelTaskMgr::toolText);
}

void KelView::OnToolRange(UINT id)
{
    if (m_pTaskMgr)
        m_pTaskMgr->OnToolId(WORD(id));
}

void KelView::OnZoomTool()
{
    if (m_pTaskMgr)
        m_pTaskMgr->OnUserChangeTool(KelTaskMgr::toolZoomArea);
}

void KelView::OnZoomIn()
{
    if (m_pTaskMgr)
        m_pTaskMgr->ZoomIn();
}

void KelView::OnZoomOut()
{
    if (m_pTaskMgr)
        m_pTaskMgr->ZoomOut();
}

void KelView::OnEditUndo()
{
    if (m_pTaskMgr)
        m_pTaskMgr->Undo();
}

void KelView::OnEditRedo()
{
    if (m_pTaskMgr)
        m_pTaskMgr->Redo();
}

void KelView::OnSelectApply()
{
    if (m_pTaskMgr)
        m_pTaskMgr->SelectAllObjectsByType();
}

void KelView::OnOptionsDeselectall()
{
    if (m_pTaskMgr)
        m_pTaskMgr->DeselectAllObjects();
}

void KelView::OnShowRefPoint()
{
    if (m_pTaskMgr)
        m_pTaskMgr->ChangeShowRefPoint();
}

void KelView::OnUpdateShowRefPoint(CCmdUI* ui)
{
    ui->SetCheck(m_pOptions->IsShowRefPoint() ? 1 : 0);
}

void KelView::OnShowSnapPoints()
{
    if (m_pTaskMgr)
        m_pTaskMgr->ChangeShowSnapPoints(TRUE, TRUE);
}

void KelView::OnUpdateShowSnapPoints(CCmdUI* ui)
{
    ui->SetCheck(m_pOptions->IsShowSnapPoints() ? 1 : 0);
}

void KelView::OnSmashSymbol()
{
    if (m_pTaskMgr)
        m_pTaskMgr->SmashSymbol();
}

void KelView::OnSelectionControl()
{
    if (!m_pSelectionControlDlg)
        m_pSelectionControlDlg = new KelSelectionControlDlg(this);
    if (!m_pSelectionControlDlg->m_hWnd)
        m_pSelectionControlDlg->Create(this);
}

void KelView::SetStatusBarText(LPCSTR text)
{
    if (auto* main = dynamic_cast<KelMainFrame*>(AfxGetMainWnd()))
        main->SetStatusBarText(text);
    else if (CFrameWnd* frame = GetParentFrame())
        frame->SetMessageText(text);
}

void KelView::SetStatusBarText(UINT stringId)
{
    if (auto* main = dynamic_cast<KelMainFrame*>(AfxGetMainWnd()))
        main->SetStatusBarText(stringId);
}

void KelView::OnUpdateCoordPane(CCmdUI* ui)
{
    if (m_pTaskMgr)
        m_pTaskMgr->OnUpdateCoordPane(ui);
}

// ---- Geometry

int KelView::GetHorzOffset() const
{
    return m_pViewport ? m_pViewport->GetHorzOffset() : 0;
}

int KelView::GetVertOffset() const
{
    return m_pViewport ? m_pViewport->GetVertOffset() : 0;
}

void KelView::OffsetScrollOffsets(int dx, int dy)
{
    if (m_pViewport)
        m_pViewport->OffsetScrollOffsets(dx, dy);
}

int KelView::GetWdDP() const
{
    return m_pViewport ? int(m_pViewport->GetDeviceWd()) : 0;
}

int KelView::GetHtDP() const
{
    return m_pViewport ? int(m_pViewport->GetDeviceHt()) : 0;
}

int KelView::GetClientWdDP() const
{
    return m_pViewport ? m_pViewport->GetClientWd() : 0;
}

int KelView::GetClientHtDP() const
{
    return m_pViewport ? m_pViewport->GetClientHt() : 0;
}

KeRect KelView::GetViewRectLP()
{
    RECT client{};
    GetClientRect(&client);
    KeClientDC dc(this, TRUE);
    dc.DPtoLP(&client);
    return KeRect(client.left, client.top, client.right, client.bottom);
}

KeRect KelView::GetDwgRectLP() const
{
    KelDoc* doc = GetDocument();
    return doc ? doc->GetDwgRectLP() : KeRect(0, 0, 0, 0);
}

KeRect KelView::GetMaxRectLP() const
{
    KelDoc* doc = GetDocument();
    return doc ? doc->GetMaxRectLP() : KeRect(0, 0, 0, 0);
}

int KelView::GetHtLP() const
{
    KelDoc* doc = GetDocument();
    return doc ? doc->GetHtLP() : 0;
}

int KelView::GetDwgWdLP() const
{
    KelDoc* doc = GetDocument();
    return doc ? doc->GetDwgWdLP() : 0;
}

int KelView::GetDwgHtLP() const
{
    KelDoc* doc = GetDocument();
    return doc ? doc->GetDwgHtLP() : 0;
}

double KelView::GetWdUser() const
{
    KelDoc* doc = GetDocument();
    return doc ? doc->GetWdUser() : 0;
}

double KelView::GetHtUser() const
{
    KelDoc* doc = GetDocument();
    return doc ? doc->GetHtUser() : 0;
}

double KelView::GetPaperWdUser() const
{
    KelDoc* doc = GetDocument();
    return doc ? doc->GetPaperWdUser() : 0;
}

double KelView::GetPaperHtUser() const
{
    KelDoc* doc = GetDocument();
    return doc ? doc->GetPaperHtUser() : 0;
}

int KelView::GetFactorLP() const
{
    KelDoc* doc = GetDocument();
    return doc ? doc->GetFactorLP() : 100;
}

BYTE KelView::GetUnitsType() const
{
    KelDoc* doc = GetDocument();
    return doc ? doc->GetUnitsType() : 0;
}

void KelView::SetUnitsType(BYTE units)
{
    if (KelDoc* doc = GetDocument())
        doc->SetUnitsType(units);
}

// ---- Zoom

void KelView::EffectZoomIn()
{
    if (m_pViewport)
        m_pViewport->ZoomInStep();
    UpdateRulers();
}

void KelView::EffectZoomOut()
{
    if (m_pViewport)
        m_pViewport->ZoomOutStep();
    UpdateRulers();
}

void KelView::EffectZoomActualSize()
{
    if (m_pViewport)
        m_pViewport->ZoomActual();
    UpdateRulers();
}

void KelView::EffectZoomFullPage()
{
    KeRect r = GetDwgRectLP();
    EffectZoomLPArea(&r);
}

void KelView::EffectZoomLPArea(KeRect* rectLP)
{
    if (m_pViewport && rectLP)
        m_pViewport->ZoomLPArea(rectLP);
    UpdateRulers();
}

void KelView::OnZoomarea(KeRect* rectDP)
{
    if (m_pViewport && rectDP) {
        KeClientDC dc(this, FALSE);
        m_pViewport->PrepareDC(&dc);
        m_pViewport->ZoomArea(&dc, rectDP);
    }
    UpdateRulers();
}

// ---- Rulers

void KelView::ShowRulers(BOOL show)
{
    if (!m_pRulerMgr)
        return;
    m_pRulerMgr->Show(show);
    if (CFrameWnd* frame = GetParentFrame())
        frame->RecalcLayout();
}

void KelView::UpdateRulers()
{
    if (m_pRulerMgr)
        m_pRulerMgr->InvalidateRulers(TRUE);
}

void KelView::OnOptionsRulers()
{
    if (m_pRulerMgr)
        ShowRulers(!m_pRulerMgr->IsShown());
}

void KelView::OnUpdateOptionsRulers(CCmdUI* ui)
{
    ui->SetCheck(m_pRulerMgr && m_pRulerMgr->IsShown() ? 1 : 0);
}

// ---- The view record

void KelView::Store(KeArchive& ar)
{
    m_pOptions->StoreViewOptions(ar);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    CFrameWnd* frame = GetParentFrame();
    if (!frame || !frame->GetWindowPlacement(&wp)) {
        ar.WriteWord(0);
        return;
    }
    ar.WriteWord(kPlacementLength);
    BYTE bytes[kPlacementLength];
    Encode(wp, bytes);
    ar.Write(bytes, kPlacementLength);   // raw: nothing while the archive is stopped
}

void KelView::ReadRecord(KeArchive& ar, KelGrid& grid, WINDOWPLACEMENT& placement, BOOL& hasPlacement)
{
    grid.Load(ar);
    WORD length = 0;
    ar.ReadWord(length);
    hasPlacement = FALSE;
    if (ar.IsStopped())
        return;
    BYTE bytes[kPlacementLength];
    if (length == kPlacementLength) {
        ReadExactly(ar, bytes, kPlacementLength);
        placement = Decode(bytes);
        hasPlacement = TRUE;
        return;
    }
    for (UINT left = length; left > 0;) {
        const UINT n = std::min<UINT>(left, kPlacementLength);
        ReadExactly(ar, bytes, n);
        left -= n;
    }
}

void KelView::Load(KeArchive& ar)
{
    KelGrid grid;
    WINDOWPLACEMENT wp{};
    BOOL hasPlacement = FALSE;
    ReadRecord(ar, grid, wp, hasPlacement);
    m_pOptions->GetGrid() = grid;
    if (CFrameWnd* frame = GetParentFrame(); frame && hasPlacement && IsPlacementSound(wp))
        frame->SetWindowPlacement(&wp);
}

void KelView::SkipRecord(KeArchive& ar)
{
    KelGrid grid;
    WINDOWPLACEMENT wp{};
    BOOL hasPlacement = FALSE;
    ReadRecord(ar, grid, wp, hasPlacement);
}

BOOL KelView::IsPlacementSound(const WINDOWPLACEMENT& wp)
{
    if (wp.length != kPlacementLength || wp.showCmd < SW_SHOWNORMAL || wp.showCmd > SW_SHOWDEFAULT)
        return FALSE;
    const RECT& r = wp.rcNormalPosition;
    for (LONG v : {r.left, r.top, r.right, r.bottom})
        if (v < -kCoordinateLimit || v > kCoordinateLimit)
            return FALSE;
    if (r.left >= r.right || r.top >= r.bottom)
        return FALSE;
    const LONG screenW = ::GetSystemMetrics(SM_CXSCREEN), screenH = ::GetSystemMetrics(SM_CYSCREEN);
    return r.right > 0 && r.bottom > 0 && r.left < screenW && r.top < screenH;
}

// ---- Commands

BOOL KelView::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // In the client area the tools set the cursor.
    if (hitTest == HTCLIENT)
        return TRUE;
    return CView::OnSetCursor(wnd, hitTest, message);
}

void KelView::OnRedraw()
{
    Invalidate(TRUE);
}

void KelView::Toggled()
{
    if (KelDoc* doc = GetDocument())
        doc->SetModifiedFlag(TRUE);
}

void KelView::OnGrid()
{
    m_pOptions->GetGrid().SetGrid(!m_pOptions->IsGrid());
    Toggled();
    RefreshDisplay();
}

void KelView::OnUpdateGrid(CCmdUI* ui)
{
    ui->SetCheck(m_pOptions->IsGrid() ? 1 : 0);
}

void KelView::OnAutoRouting()
{
    const BOOL on = !m_pOptions->IsAutoRoute();
    m_pOptions->SetAutoRoute(on);
    // Routed streams are orthogonal by themselves.
    if (on)
        m_pOptions->SetOrthoLines(FALSE);
    Toggled();
}

void KelView::OnUpdateAutoRouting(CCmdUI* ui)
{
    ui->SetCheck(m_pOptions->IsAutoRoute() ? 1 : 0);
}

void KelView::OnMaintainAspectRatio()
{
    m_pOptions->SetMaintainAspectRatio(!m_pOptions->IsMaintainAspectRatio());
    Toggled();
}

void KelView::OnUpdateMaintainAspectRatio(CCmdUI* ui)
{
    ui->SetCheck(m_pOptions->IsMaintainAspectRatio() ? 1 : 0);
}

void KelView::OnDragDropModeCopy()
{
    m_pOptions->SetDragDropModeCopy(!m_pOptions->IsDragDropModeCopy());
    Toggled();
}

void KelView::OnUpdateDragDropModeCopy(CCmdUI* ui)
{
    ui->SetCheck(m_pOptions->IsDragDropModeCopy() ? 1 : 0);
}

void KelView::OnColorOn()
{
    m_pOptions->SetColorOn(!m_pOptions->IsColorOn());
    Toggled();
    RefreshDisplay();
}

void KelView::OnUpdateColorOn(CCmdUI* ui)
{
    ui->SetCheck(m_pOptions->IsColorOn() ? 1 : 0);
}

void KelView::OnUpdateDefaultAttr()
{
    m_pOptions->SetUpdateDefaultAttr(!m_pOptions->IsUpdateDefaultAttr());
    Toggled();
}

void KelView::OnUpdateUpdateDefaultAttr(CCmdUI* ui)
{
    ui->SetCheck(m_pOptions->IsUpdateDefaultAttr() ? 1 : 0);
}

void KelView::OnUpdateScalePane(CCmdUI* ui)
{
    KelDoc* doc = GetDocument();
    KelGraphic* g = doc ? doc->GetSingleSelectedGraphic() : nullptr;
    if (!g) {
        ui->Enable(FALSE);
        return;
    }
    if (!g->IsType(KelGraphic::typeArrow | KelGraphic::typeSymbol))
        return;
    ui->Enable(TRUE);
    ui->SetText("Scale%:\t" + Percent(g->GetHorizontalScale()) + ",\t" + Percent(g->GetVerticalScale()));
}

void KelView::OnUpdateNothing(CCmdUI* ui)
{
    ui->Enable(TRUE);
}

// ---- Layers, views and the toolbar combos: the task manager's

void KelView::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView)
{
    CView::OnActivateView(activate, activateView, deactiveView);
    if (m_pTaskMgr)
        m_pTaskMgr->OnActivateView(activate, activateView, deactiveView);
}

BOOL KelView::GetMessageString(UINT id, CString& text)
{
    return m_pTaskMgr && m_pTaskMgr->GetMessageString(id, text);
}

void KelView::OnSelectLayerOrView(UINT id)
{
    if (m_pTaskMgr)
        m_pTaskMgr->OnSelectLayerOrView(id);
}

void KelView::OnUpdateSelectLayerOrView(CCmdUI* ui)
{
    KelLayerMgr* layers = m_pOptions ? m_pOptions->GetLayerMgr() : nullptr;
    if (layers && !ui->m_pSubMenu)
        layers->OnCmdUpdateMsg(ui->m_nID, ui);
}

void KelView::OnToolComboSelEndOK()
{
    if (m_pTaskMgr)
        m_pTaskMgr->OnToolComboSelEndOK();
}

void KelView::OnToolComboEditUpdate()
{
    if (m_pTaskMgr)
        m_pTaskMgr->OnToolComboEditUpdate();
}

void KelView::OnToolComboSelChange()
{
    if (m_pTaskMgr)
        m_pTaskMgr->OnToolCombo();
}

void KelView::OnLayerComboSelEndOK()
{
    SetFocus();
}

void KelView::OncboLayers()
{
    if (m_pTaskMgr)
        m_pTaskMgr->OncboLayers();
}

void KelView::OncboLayerViews()
{
    if (m_pTaskMgr)
        m_pTaskMgr->OncboLayerViews();
}
