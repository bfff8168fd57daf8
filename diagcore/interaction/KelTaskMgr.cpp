#include "diagcore/interaction/KelTaskMgr.h"

#include "diagcore/interaction/KelContextMenu.h"
#include "diagcore/interaction/KelHitTest.h"
#include "diagcore/interaction/KelSelectMgr.h"
#include "diagcore/interaction/KelSnap.h"
#include "diagcore/interaction/KelSnapOption.h"
#include "diagcore/interaction/KelTask.h"
#include "diagcore/interaction/KelTaskArc.h"
#include "diagcore/interaction/KelTaskArrow.h"
#include "diagcore/interaction/KelTaskBreakSymbol.h"
#include "diagcore/interaction/KelTaskBuildSymDef.h"
#include "diagcore/interaction/KelTaskDelete.h"
#include "diagcore/interaction/KelTaskEditText.h"
#include "diagcore/interaction/KelTaskEllipse.h"
#include "diagcore/interaction/KelTaskExtendLine.h"
#include "diagcore/interaction/KelTaskFlip.h"
#include "diagcore/interaction/KelTaskMove.h"
#include "diagcore/interaction/KelTaskNewText.h"
#include "diagcore/interaction/KelTaskNewLine.h"
#include "diagcore/interaction/KelTaskMoveRefPoint.h"
#include "diagcore/interaction/KelTaskPlain.h"
#include "diagcore/interaction/KelTaskRect.h"
#include "diagcore/interaction/KelTaskRotate.h"
#include "diagcore/interaction/KelTaskSelect.h"
#include "diagcore/interaction/KelTaskSetHidden.h"
#include "diagcore/interaction/KelTaskShowRefPoint.h"
#include "diagcore/interaction/KelTaskShowSnapPoints.h"
#include "diagcore/interaction/KelTaskSymbol.h"
#include "diagcore/interaction/KelTaskSize.h"
#include "diagcore/interaction/KelTaskSnapPoint.h"
#include "diagcore/interaction/KelTaskTriangle.h"
#include "diagcore/interaction/KelTaskUndoRedo.h"
#include "diagcore/interaction/KelTaskZoom.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/interaction/KelViewIds.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelContainer.h"
#include "diagcore/model/KelGraphicArc.h"
#include "diagcore/model/KelGraphic.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicOle.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelLineSegment.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelSymbolLibrary.h"
#include "diagcore/shell/KelDoc.h"
#include "diagcore/shell/KelNameDlg.h"
#include "platform/CCmdTarget.h"
#include "platform/CWinApp.h"
#include "platform/VirtualKeys.h"
#include "platform/WinUser.h"
#include "uibase/KeClientDC.h"
#include "uibase/KeRgn.h"

#include <charconv>
#include <cstdlib>

namespace {

constexpr UINT kTipTimer = 101;
constexpr UINT kTipDelay = 300;
// Device pixels the cursor may wander from the press on either axis.
constexpr int kJitter = 2;
// The build command takes library ids 60 to 79.
constexpr UINT kFirstLibraryId = KelTaskBuildSymDef::kFirstLibraryId;
constexpr UINT kLibraryIds = KelTaskBuildSymDef::kLastLibraryId - KelTaskBuildSymDef::kFirstLibraryId + 1;
constexpr UINT kIdProperties = 32917;
constexpr UINT kIdTextStyle = 32907;

// Registered once, when the library starts.
[[maybe_unused]] const UINT s_taskFinish = KelTaskMgr::GetTaskFinishMessage();

BOOL IsKeyHeld(int key)
{
    return ::GetKeyState(key) < 0;
}

BOOL IsArrowKey(UINT key)
{
    return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

// One decimal, whatever the locale says.
void AppendTenth(char*& p, char* end, double value)
{
    p = std::to_chars(p, end, value, std::chars_format::fixed, 1).ptr;
}

} // namespace

KelTaskMgr::~KelTaskMgr()
{
    // A task's destructor gives its action number back here: the tasks go
    // while the manager is whole, newest first.
    delete m_pActiveTask;
    m_pActiveTask = nullptr;
    for (WORD i = 0; i < m_pausedCount; ++i) {
        delete m_pPaused[i];
        m_pPaused[i] = nullptr;
    }
    m_pausedCount = 0;
    delete m_pHitTest;
}

BOOL KelTaskMgr::OnCommandMsg(UINT id)
{
    if (m_pActiveTask && m_pActiveTask->OnCommandMsg(id)) {
        PostActionMaintenance();
        return TRUE;
    }
    if (id >= kFirstLibraryId && id < kFirstLibraryId + kLibraryIds) {
        BuildSymDef(id);
        return TRUE;
    }
    switch (id) {
    case KelTaskBuildSymDef::kIdNewLibrary:
    case KelTaskBuildSymDef::kIdRebuild:
        BuildSymDef(id);
        return TRUE;
    case ID_KEL_END_TASK:
        Finish(FALSE);
        return TRUE;
    case ID_KEL_CANCEL_TASK:
        Terminate(TRUE);
        return TRUE;
    case ID_KEL_ZOOM_FIT:
    case ID_KEL_ZOOM_ACTUAL:
    case ID_KEL_ZOOM_SELECTION:
        if (m_pView)
            StartNewTask(new KelTaskZoom(m_pView, int(id)));
        return TRUE;
    case toolStream:
    case toolSnap:
    case toolSymLine:
        OnToolId(WORD(id));
        return TRUE;
    case 32898:
    case toolEditSnapNums:
    case kIdProperties:
    case 32918:
        return TRUE;
    case ID_KEL_FIND_TEXT:
        FindText();
        return TRUE;
    case 32878:   // symbol-generation mode, a mode only with the formal switch on
        if (KelOptions* options = m_pView ? m_pView->GetOptions() : nullptr; options && options->IsFormalSymGen()) {
            Finish(TRUE);
            ToggleSymGenMode();
        }
        return TRUE;
    case KelTaskDelete::kIdDeleteSelection:
        DeleteSelected();
        return TRUE;
    case ID_KEL_ROTATE_90:
        Rotate90();
        return TRUE;
    case ID_KEL_FLIP_H:
        OnToolFlipH();
        return TRUE;
    case ID_KEL_FLIP_V:
        OnToolFlipV();
        return TRUE;
    case ID_KEL_ORTHO_LINES:
        if (KelOptions* options = m_pView ? m_pView->GetOptions() : nullptr) {
            options->SetOrthoLines(!options->IsOrthoLines());
            // A saved option changed, as with the view's own switches.
            if (m_pDoc)
                m_pDoc->SetModifiedFlag(TRUE);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

void KelTaskMgr::SetView(KelView* view)
{
    m_pView = view;
    m_pDoc = view ? view->GetDocument() : nullptr;
    delete m_pHitTest;
    m_pHitTest = m_pDoc ? new KelHitTest(m_pDoc) : nullptr;
}

KelUndoManager* KelTaskMgr::GetUndoMgr() const
{
    return m_pDoc ? &m_pDoc->GetUndoMgr() : nullptr;
}

DWORD KelTaskMgr::AllocActionNum()
{
    if (m_actionNo == 0) {
        KelUndoManager* undo = GetUndoMgr();
        if (!undo)
            return 0;
        m_actionNo = undo->GetActionNo();
    }
    ++m_actionUsers;
    return m_actionNo;
}

void KelTaskMgr::ReleaseActionNum()
{
    if (m_actionUsers == 0)
        return;
    if (--m_actionUsers == 0)
        m_actionNo = 0;
}

void KelTaskMgr::UpdateTimeStamp()
{
    m_timeStamp = ::GetTickCount();
}

// ---- Starting and upkeep

BOOL KelTaskMgr::PushTask()
{
    if (!m_pActiveTask || m_pausedCount >= kMaxPausedTasks)
        return FALSE;
    for (WORD i = m_pausedCount; i > 0; --i)
        m_pPaused[i] = m_pPaused[i - 1];
    ++m_pausedCount;
    m_pPaused[0] = m_pActiveTask;
    m_pActiveTask = nullptr;
    m_pPaused[0]->SetPaused(TRUE);
    m_pPaused[0]->PauseTask();
    return TRUE;
}

void KelTaskMgr::PopTask()
{
    if (!m_pausedCount)
        return;
    m_pActiveTask = m_pPaused[0];
    for (WORD i = 1; i < m_pausedCount; ++i)
        m_pPaused[i - 1] = m_pPaused[i];
    --m_pausedCount;
    m_pPaused[m_pausedCount] = nullptr;
    m_pActiveTask->SetPaused(FALSE);
    m_pActiveTask->ResumeTask();
}

KelTask* KelTaskMgr::StartSubTaskHelper(KelTask* task)
{
    if (!task)
        return nullptr;
    if (m_pActiveTask && !PushTask()) {
        // Five paused already: the one in hand carries on.
        delete task;
        ::MessageBeep(UINT(-1));
        return nullptr;
    }
    m_pActiveTask = task;
    return task;
}

BOOL KelTaskMgr::StartNewTask(KelTask* task)
{
    if (!task)
        return FALSE;
    if (!task->GetDraw()) {
        // Nothing to draw with: a paused task carries on instead.
        delete task;
        if (!m_pActiveTask)
            StartTaskHelper();
        return FALSE;
    }
    if (!StartSubTaskHelper(task))
        return FALSE;
    StartTaskHelper();
    return TRUE;
}

void KelTaskMgr::StartTaskHelper()
{
    if (m_pActiveTask) {
        m_pActiveTask->DoTask();
        PostActionMaintenance();
    } else if (m_pausedCount) {
        PopTask();
    }
}

void KelTaskMgr::PostActionMaintenance()
{
    if (!m_pActiveTask || !m_pActiveTask->IsComplete())
        return;
    const BOOL option = IsSelectToolReversion(m_tool);
    if (option != m_bRevertOption) {
        // Changed since the tool was chosen: the option holds, not Shift.
        m_bRevertOption = option;
        m_bRevertToSelect = option;
    }
    if (m_tool == toolZoomArea)
        ChangeTool(m_previousTool);
    else if (m_pActiveTask->IsToolTask() && m_bRevertToSelect)
        ChangeTool(toolSelect);
    PostTaskMaintenance();
}

void KelTaskMgr::PostTaskMaintenance()
{
    KelTask* done = m_pActiveTask;
    if (!done)
        return;
    const BOOL signal = done->IsSignalOnCompletion();
    m_pActiveTask = nullptr;
    delete done;
    if (m_pausedCount)
        PopTask();
    if (signal && m_pActiveTask) {
        m_pActiveTask->Signal();
        PostActionMaintenance();
    } else {
        UpdateCursor(m_cursorDP);
    }
}

// ---- Tools

BOOL KelTaskMgr::IsSelectToolReversion(WORD tool) const
{
    KelOptions* options = m_pView ? m_pView->GetOptions() : nullptr;
    if (tool == toolEditSnapNums)
        return TRUE;
    if (!options)
        return FALSE;
    switch (tool) {
    case toolStream:
        return options->IsAutoRevertStreams();
    case toolLine:
    case toolSymLine:
        return options->IsAutoRevertLines();
    case toolSymbol:
        return options->IsAutoRevertSymbols();
    case toolArrow:
        return options->IsAutoRevertArrows();
    case toolText:
        return options->IsAutoRevertText();
    default:
        return tool >= toolRectangle && tool <= toolSnap ? options->IsAutoRevertShapes() : FALSE;
    }
}

void KelTaskMgr::SetupSelectToolReversion(WORD tool)
{
    m_bRevertOption = IsSelectToolReversion(tool);
    m_bRevertToSelect = m_bRevertOption;
    if (IsKeyHeld(VK_SHIFT))
        m_bRevertToSelect = !m_bRevertToSelect;
}

void KelTaskMgr::OnToolId(WORD tool)
{
    SetupSelectToolReversion(tool);
    OnUserChangeTool(tool);
}

void KelTaskMgr::OnUserChangeTool(WORD tool)
{
    if (tool == m_tool) {
        if (tool == toolZoomArea || tool == toolRotate)
            RevertToPreviousTool();
        return;
    }
    if (tool != toolZoomArea)
        Finish(TRUE);
    ChangeTool(tool);
}

void KelTaskMgr::ChangeTool(WORD tool)
{
    m_previousTool = m_tool;
    m_tool = tool;
    ShowSnapPointsForTool(tool);
    m_timeStamp = ::GetTickCount();
}

void KelTaskMgr::ShowSnapPointsForTool(WORD tool)
{
    KelOptions* options = m_pView ? m_pView->GetOptions() : nullptr;
    if (tool == toolZoomArea || !options || !options->IsAutoHideSnapPoints())
        return;
    const BOOL wanted = tool == toolStream || tool == toolLine;
    if (!options->IsShowSnapPoints() != !wanted)
        ChangeShowSnapPoints(TRUE, TRUE);
}

// ---- Commands that start a task

void KelTaskMgr::UndoRedo(BOOL undo)
{
    if (!m_pView || !IsTaskEnabled())
        return;
    // The step taken back is a whole one: no task half done on top.
    Finish(TRUE);
    StartNewTask(new KelTaskUndoRedo(m_pView, undo));
}

void KelTaskMgr::ZoomIn()
{
    if (m_pView)
        StartNewTask(new KelTaskZoomIn(m_pView));
}

void KelTaskMgr::ZoomOut()
{
    if (m_pView)
        StartNewTask(new KelTaskZoomOut(m_pView));
}

void KelTaskMgr::OnToolFlipH()
{
    if (m_pView)
        StartNewTask(new KelTaskFlip(m_pView, FALSE));
}

void KelTaskMgr::OnToolFlipV()
{
    if (m_pView)
        StartNewTask(new KelTaskFlip(m_pView, TRUE));
}

void KelTaskMgr::Rotate90()
{
    if (m_pView)
        StartNewTask(new KelTaskRotate(m_pView, TRUE));
}

void KelTaskMgr::SelectAllObjectsByType()
{
    if (m_pView)
        StartNewTask(new KelTaskSelectAll(m_pView));
}

void KelTaskMgr::DeselectAllObjects()
{
    if (m_pView)
        StartNewTask(new KelTaskDeselectAll(m_pView));
}

void KelTaskMgr::Select(KelGraphic* graphic, BOOL target, BOOL keepOthers)
{
    if (m_pView && graphic)
        StartNewTask(new KelTaskSelect(m_pView, graphic, target, keepOthers));
}

void KelTaskMgr::DeleteSelected()
{
    if (m_pView)
        StartNewTask(new KelTaskDelete(m_pView, nullptr, TRUE));
}

void KelTaskMgr::DeleteGraphic(KelGraphic* graphic)
{
    if (m_pView && graphic)
        StartNewTask(new KelTaskDelete(m_pView, graphic, FALSE));
}

void KelTaskMgr::ChangeShowRefPoint()
{
    if (m_pView)
        StartNewTask(new KelTaskShowRefPoint(m_pView));
}

void KelTaskMgr::ChangeShowSnapPoints(BOOL toggle, BOOL value)
{
    if (m_pView)
        StartNewTask(new KelTaskShowSnapPoints(m_pView, toggle, value));
}

void KelTaskMgr::SetHidden(KelGraphic* graphic, BOOL hide)
{
    if (m_pView && graphic)
        StartNewTask(new KelTaskSetHidden(m_pView, graphic, hide));
}

void KelTaskMgr::BuildSymDef(UINT id)
{
    if (m_pView)
        StartNewTask(new KelTaskBuildSymDef(m_pView, id));
}

void KelTaskMgr::SmashSymbol()
{
    if (m_pView)
        StartNewTask(new KelTaskBreakSymbol(m_pView));
}

void KelTaskMgr::FindText()
{
    if (!m_pView || !m_pDoc)
        return;
    KelNameDlg dlg("Please enter text to find", m_pView);
    if (dlg.DoModal() != IDOK || dlg.GetText().IsEmpty())
        return;
    const KeString wanted(dlg.GetText());
    KelGraphicList found;
    KelGraphicList& graphics = m_pDoc->GetGraphicList();
    for (POSITION p = graphics.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(graphics.GetNext(p));
        if (g && g->IsType(KelGraphic::typeText) && static_cast<KelGraphicText*>(g)->GetText() == wanted)
            found.AddTail(g);
    }
    if (found.GetCount() == 0)
        return;
    // The list form only selects: in the Set mode exactly the matches,
    // in the others the matches join what is selected.
    KelOptions* options = m_pView->GetOptions();
    const BOOL keepOthers = !(options && options->IsSelectMode_Set());
    StartNewTask(new KelTaskSelect(m_pView, found, keepOthers));
}

short KelTaskMgr::FoldOrientation(int degrees)
{
    // Adding or taking 360 once leaves angles past one turn out of range.
    int folded = (degrees + 179) % 360;
    if (folded < 0)
        folded += 360;
    return short(folded - 179);
}

void KelTaskMgr::ChangeRuvexSize(KelGraphic* graphic, RECT rect, short orientation)
{
    if (!m_pView || !graphic)
        return;
    auto* task = new KelTaskPlain(m_pView);
    if (!task->GetDraw()) {
        delete task;
        return;
    }
    if (!StartSubTaskHelper(task))
        return;   // the stack was full: gone with a beep
    KelGraphicList list;
    list.AddTail(graphic);
    task->SetGraphicList(list);
    task->EraseGraphics();
    task->ScheduleGraphicsRefresh();
    graphic->CreateUndoObject(task->AllocActionNum());

    const KeRect before = graphic->GetDisplayEnclosure();
    const short turned = FoldOrientation(orientation);
    graphic->SetOrientation(turned);
    // A flat axis has no ratio: its scale stays.
    const LONG encW = before.right - before.left, encH = before.bottom - before.top;
    const double widthRatio = encW ? double(rect.right - rect.left) / double(encW) : 1.0;
    const double heightRatio = encH ? double(rect.bottom - rect.top) / double(encH) : 1.0;
    const BOOL across = turned != 0 && turned != 180;
    const double horizontal = across ? heightRatio : widthRatio;
    const double vertical = across ? widthRatio : heightRatio;
    graphic->SetScale(float(graphic->GetHorizontalScale() * horizontal),
                      float(graphic->GetVerticalScale() * vertical));
    graphic->CalcAndUpdateDisplayEnclosure(task->GetDraw());
    if (KelSelectMgr* enc = task->GetSelectionMgr())
        enc->Update();
    task->MaintainRefPoint();
    task->DrawGraphics();
    task->ScheduleGraphicsRefresh();
    task->Completion();
    PostActionMaintenance();
}

UINT KelTaskMgr::GetTaskFinishMessage()
{
    static const UINT message = ::RegisterWindowMessage("TaskFinish");
    return message;
}

void KelTaskMgr::PostMsgTaskFinish()
{
    if (m_pView)
        m_pView->PostMessage(GetTaskFinishMessage());
}

void KelTaskMgr::Finish(BOOL all)
{
    while (KelTask* task = m_pActiveTask) {
        m_bIgnoreUntilPress = TRUE;
        task->Finish();
        // The base's Finish does nothing: ending them all must not wait
        // for ever on such a task.
        if (all && m_pActiveTask == task && !task->IsComplete())
            task->Terminate(TRUE);
        PostActionMaintenance();
        if (!all || m_pActiveTask == task)
            break;
    }
}

void KelTaskMgr::Terminate(BOOL flag)
{
    if (!m_pActiveTask)
        return;
    m_bIgnoreUntilPress = TRUE;
    m_pActiveTask->Terminate(flag);
    PostActionMaintenance();
}

// ---- Conversions and the mouse

void KelTaskMgr::DPtoLP(KePoint& point)
{
    if (m_pActiveTask && m_pActiveTask->GetDraw()) {
        m_pActiveTask->DPtoLP(point);
    } else if (m_pView) {
        KeClientDC dc(m_pView, TRUE);
        POINT p{point.x, point.y};
        dc.DPtoLP(&p, 1);
        point = KePoint(p.x, p.y);
    }
}

void KelTaskMgr::LPtoDP(KePoint& point)
{
    if (m_pActiveTask && m_pActiveTask->GetDraw()) {
        m_pActiveTask->LPtoDP(point);
    } else if (m_pView) {
        KeClientDC dc(m_pView, TRUE);
        POINT p{point.x, point.y};
        dc.LPtoDP(&p, 1);
        point = KePoint(p.x, p.y);
    }
}

KePoint KelTaskMgr::GetMsePosLP(const KePoint& pointDP)
{
    if (m_bCursorForced) {
        m_bCursorForced = FALSE;
        return m_cursorLP;
    }
    KePoint lp = pointDP;
    DPtoLP(lp);
    return lp;
}

BOOL KelTaskMgr::IsCaptured() const
{
    return m_bCaptured && m_pView && ::GetCapture() == m_pView->GetSafeHwnd();
}

void KelTaskMgr::CaptureMouse()
{
    if (m_pView && !IsCaptured()) {
        m_pView->SetCapture();
        m_bCaptured = TRUE;
    }
}

void KelTaskMgr::ReleaseOurMouseCapture()
{
    if (IsCaptured())
        ::ReleaseCapture();
    m_bCaptured = FALSE;
}

void KelTaskMgr::KbrdCursorCtrl(UINT key)
{
    if (!m_pView)
        return;
    RECT client{};
    m_pView->GetClientRect(&client);
    auto inside = [&client](LONG x, LONG y) {
        return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
    };
    POINT screen{};
    ::GetCursorPos(&screen);
    m_pView->ScreenToClient(&screen);
    KePoint shown = m_cursorLP;
    LPtoDP(shown);
    if (!inside(screen.x, screen.y) || !inside(shown.x, shown.y))
        return;
    KePoint lp = m_cursorLP;
    switch (key) {
    case VK_LEFT: lp.x -= 1; break;
    case VK_UP: lp.y -= 1; break;
    case VK_RIGHT: lp.x += 1; break;
    case VK_DOWN: lp.y += 1; break;
    default: return;
    }
    m_cursorLP = lp;
    m_bCursorForced = TRUE;
    KePoint dp = lp;
    LPtoDP(dp);
    POINT to{dp.x, dp.y};
    m_pView->ClientToScreen(&to);
    ::SetCursorPos(to.x, to.y);
}

// ---- Messages of the view

void KelTaskMgr::OnLButtonDown(UINT flags, KePoint& pointDP)
{
    m_buttonDownDP = pointDP;
    m_bBeyondJitter = FALSE;
    m_bIgnoreUntilPress = FALSE;
    CaptureMouse();
    KePoint lp = GetMsePosLP(pointDP);
    m_cursorLP = lp;
    TipKillLastHit();
    PressLogic(flags, lp);
    UpdateCursor(pointDP);
}

void KelTaskMgr::PressLogic(UINT flags, KePoint& pointLP)
{
    if (m_tool == toolZoomArea && m_pView)
        StartNewTask(new KelTaskZoom(m_pView, 0));
    if (!m_pActiveTask && m_pView && m_pHitTest) {
        m_downLP = pointLP;
        KeClientDC dc(m_pView, TRUE);
        Kel2Draw draw(&dc, m_pView->GetOptions());
        const BOOL hit = m_pHitTest->HitTest(&draw, pointLP, TRUE);
        if (hit && m_pHitTest->GetHit() && (flags & MK_CONTROL) && (flags & MK_SHIFT)) {
            AttemptSwitchToObjectLayer(m_pHitTest->GetHit());
            m_bIgnoreUntilPress = TRUE;
            return;
        }
        // The other tools' tasks, and those for handles and the reference
        // point, come with their tools.
        const BOOL selecting = m_tool == toolSelect || m_tool == toolRotate;
        if (selecting && m_pHitTest->IsFlag(KelHitTest::hitRefPoint))
            StartNewTask(new KelTaskMoveRefPoint(m_pView));
        else if (selecting && m_pHitTest->GetFlags() == 0)
            StartNewTask(new KelTaskSelect(m_pView));
        else if (m_tool == toolSymbol && IsTaskEnabled())
            StartNewTask(new KelTaskSymbol(m_pView));
        else if (m_tool == toolArrow && IsTaskEnabled())
            StartNewTask(new KelTaskArrow(m_pView));
        else if (IsLineTool(m_tool) && IsTaskEnabled())
            StartLineTask(draw, pointLP);
        else if (m_tool >= toolRectangle && m_tool <= toolSnap)
            StartShapeTask(nullptr);
        else if ((m_tool == toolSelect || m_tool == toolRotate) && !m_pHitTest->IsFlag(KelHitTest::hitRefPoint) &&
                 m_pHitTest->IsFlag(KelHitTest::hitHandle) &&
                 (m_pHitTest->GetHandle() == KelGraphicArc::handleStart ||
                  m_pHitTest->GetHandle() == KelGraphicArc::handleEnd))
            StartShapeTask(new KelTaskArc(m_pView));
        else if ((m_tool == toolSelect || m_tool == toolRotate) && !m_pHitTest->IsFlag(KelHitTest::hitRefPoint) &&
                 m_pHitTest->IsFlag(KelHitTest::hitHandle) && m_pHitTest->GetHandle() >= KelGraphic::handleTopLeft &&
                 m_pHitTest->GetHandle() <= KelGraphic::handleRight) {
            // The eight handles of the selection; an arc's ends are its own.
            if (m_tool == toolRotate)
                StartNewTask(new KelTaskRotate(m_pView));
            else
                StartNewTask(new KelTaskSize(m_pView));
        }
    }
    if (m_pActiveTask) {
        m_pActiveTask->OnLButtonDown(flags, pointLP);
        PostActionMaintenance();
    }
}

void KelTaskMgr::StartLineTask(Kel2Draw& draw, KePoint& pointLP)
{
    KelGraphicLine* candidate = nullptr;
    KelGraphic* hit = m_pHitTest->GetHit();
    auto* symbol = dynamic_cast<KelGraphicSymbol*>(hit);
    KePoint at;
    if (m_pHitTest->IsFlag(KelHitTest::hitSnapPoint) && symbol &&
        symbol->GetSnapPointPos(m_pHitTest->GetSnapIndex(), at)) {
        // A stream may end on that snap point: the nearest line end there.
        pointLP = at;
        KelLineSnapOption ends;
        ends.SetFirstEndOnly(TRUE);
        ends.SetLastEndOnly(TRUE);
        ends.SetFirstHitOnly(TRUE);
        ends.SetNearestOnly(TRUE);
        ends.SetRange(m_pView->GetOptions()->GetSnapRange());
        KelSnap snap(&draw, m_pDoc->GetGraphicList(), nullptr);
        WORD free = kFreeAxisX | kFreeAxisY;
        KePoint p = pointLP;
        if (snap.SnapToLine(p, free, &ends))
            if (auto* action = dynamic_cast<KelActionSnapLine*>(snap.GetActionLog().GetLastAction())) {
                candidate = action->GetObjectA();
                pointLP = p;
            }
    } else if (hit && hit->IsType(KelGraphic::typeStream | KelGraphic::typeSymLine)) {
        candidate = dynamic_cast<KelGraphicLine*>(hit);
    }
    int which = 0;
    if (candidate && candidate->IsType(KelGraphic::typeSymLine) != (m_tool == toolSymLine))
        candidate = nullptr;
    if (candidate && !candidate->HitTestEnds(&draw, m_pView->GetOptions(), pointLP, which))
        candidate = nullptr;
    KelTask* task = candidate ? static_cast<KelTask*>(new KelTaskExtendLine(m_pView, candidate, pointLP, which == 1))
                              : new KelTaskNewLine(m_pView, pointLP);
    // Made active, not started: the press that follows begins the line.
    if (!task->GetDraw()) {
        delete task;
        return;
    }
    m_pActiveTask = task;
}

void KelTaskMgr::StartShapeTask(KelTask* edit)
{
    KelTask* task = edit;
    if (!task) {
        switch (m_tool) {
        case toolRectangle: task = new KelTaskRect(m_pView); break;
        case toolEllipse: task = new KelTaskEllipse(m_pView); break;
        case toolTriangle: task = new KelTaskTriangle(m_pView); break;
        case toolSnap: task = new KelTaskSnapPoint(m_pView); break;
        default: task = new KelTaskArc(m_pView, m_tool); break;
        }
        task->SetCreatingANewOne(TRUE);
    }
    StartNewTask(task);
}

void KelTaskMgr::AttemptSwitchToObjectLayer(KelGraphic* graphic)
{
    KelOptions* options = m_pView->GetOptions();
    KelLayer* layer = graphic->GetLayer();
    if (options && layer && options->GetDrawLayer() != layer && options->SetDrawLayer(layer))
        m_pView->RefreshDisplay();
}

void KelTaskMgr::StartSelectWithPress(UINT flags)
{
    StartTaskWithPress(new KelTaskSelect(m_pView), flags);
}

void KelTaskMgr::StartTaskWithPress(KelTask* task, UINT flags)
{
    if (!StartNewTask(task) || !m_pActiveTask)
        return;
    KePoint down = m_downLP;
    m_pActiveTask->OnLButtonDown(flags | MK_LBUTTON, down);
    PostActionMaintenance();
}

void KelTaskMgr::OnLButtonUp(UINT flags, KePoint& pointDP)
{
    m_buttonUpDP = pointDP;
    m_bBeyondJitter = FALSE;
    KePoint lp = GetMsePosLP(pointDP);
    m_cursorLP = lp;
    TipKillLastHit();
    ReleaseLogic(flags, lp, TRUE);
    ReleaseOurMouseCapture();
    UpdateCursor(pointDP);
}

void KelTaskMgr::ReleaseLogic(UINT flags, KePoint& pointLP, BOOL again)
{
    if (!m_pActiveTask && !m_bIgnoreUntilPress && m_pView) {
        if ((m_tool == toolSelect || m_tool == toolRotate) && IsCaptured())
            StartSelectWithPress(flags);
        else if (m_tool == toolText)
            StartTextTask(pointLP);
    }
    if (m_pActiveTask && !m_bIgnoreUntilPress) {
        KelTask* task = m_pActiveTask;
        task->OnLButtonUp(flags, pointLP);
        PostActionMaintenance();
        // The click that ends one text starts the next.
        if (again && m_pActiveTask != task && m_tool == toolText && !m_pActiveTask)
            ReleaseLogic(flags, pointLP, FALSE);
    }
}

void KelTaskMgr::StartTextTask(KePoint& pointLP)
{
    KeClientDC dc(m_pView, TRUE);
    Kel2Draw draw(&dc, m_pView->GetOptions());
    KelTask* task = nullptr;
    if (m_pHitTest && m_pHitTest->HitTest(&draw, pointLP, TRUE) && m_pHitTest->GetHit() &&
        m_pHitTest->GetHit()->IsType(KelGraphic::typeText)) {
        auto* text = static_cast<KelGraphicText*>(m_pHitTest->GetHit());
        if (text->IsStatic())
            return;
        task = new KelTaskEditText(m_pView, text);
    } else {
        task = new KelTaskNewText(m_pView);
    }
    // Made active, not started: the release that follows goes to it.
    if (!task->GetDraw()) {
        delete task;
        return;
    }
    m_pActiveTask = task;
}

BOOL KelTaskMgr::IsCharOkToStartTextEdit(UINT ch)
{
    // Control characters, DEL, and whatever Ctrl makes of a letter.
    return ch >= 0x20 && ch <= 0xFF && ch != 0x7F && !IsKeyHeld(VK_CONTROL);
}

void KelTaskMgr::CreateText(KePoint& at, KeString& styleName, KeString& text, KelGraphic*& graphic, int isStatic,
                            int keepLeader, int fixed, int placeByUser)
{
    if (m_pView)
        StartNewTask(new KelTaskNewText(m_pView, at, styleName, text, graphic, isStatic, keepLeader, fixed,
                                        placeByUser));
    else
        graphic = nullptr;
}

void KelTaskMgr::EditText(KelGraphicText* text, KeString* string)
{
    if (m_pView && text && string)
        StartNewTask(new KelTaskEditText(m_pView, text, string));
}

void KelTaskMgr::OnMouseMove(UINT flags, KePoint& pointDP)
{
    const int primary = ::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    if (IsCaptured() && !(::GetAsyncKeyState(primary) & 0x8000)) {
        // The release went elsewhere.
        KePoint lp = GetMsePosLP(pointDP);
        ReleaseLogic(flags, lp, TRUE);
        ReleaseOurMouseCapture();
    }
    if (IsCaptured() && (std::abs(pointDP.x - m_buttonDownDP.x) > kJitter ||
                         std::abs(pointDP.y - m_buttonDownDP.y) > kJitter))
        m_bBeyondJitter = TRUE;
    m_cursorDP = pointDP;
    KePoint lp = GetMsePosLP(pointDP);
    m_cursorLP = lp;
    if (m_pView && (!m_pActiveTask || m_pActiveTask->IsOKToDisplayTips()))
        m_pView->SetTimer(kTipTimer, kTipDelay, nullptr);
    if (!m_pActiveTask && !m_bIgnoreUntilPress && IsCaptured() && m_pHitTest &&
        (m_tool == toolSelect || m_tool == toolRotate) && !m_pHitTest->IsFlag(KelHitTest::hitHandle)) {
        // A press on the selection moves it; elsewhere the drag is a band.
        if (m_pHitTest->IsFlag(KelHitTest::hitInsideEnclosure | KelHitTest::hitSelected))
            StartTaskWithPress(new KelTaskMove(m_pView), flags);
        else
            StartSelectWithPress(flags);
    }
    if (m_pActiveTask) {
        m_pActiveTask->OnMouseMove(flags, lp);
        PostActionMaintenance();
    }
    TipReChkLastHit(lp);
    UpdateCursor(pointDP);
}

void KelTaskMgr::OnLButtonDblClk(UINT flags, KePoint& pointDP)
{
    KePoint lp = GetMsePosLP(pointDP);
    m_bIgnoreUntilPress = TRUE;
    if (m_pActiveTask) {
        m_pActiveTask->OnLButtonDblClk(flags, lp);
        PostActionMaintenance();
    } else if (m_tool == toolSelect && m_pView && m_pHitTest &&
               m_pHitTest->IsFlag(KelHitTest::hitSnapPoint | KelHitTest::hitSelected | KelHitTest::hitUnselected)) {
        // The press before this click hit it: open it in its program.
        KelGraphic* hit = m_pHitTest->GetHit();
        if (hit && hit->GetGraphicType() == KelGraphic::typeOLEItem) {
            if (KelContainer* item = static_cast<KelGraphicOle*>(hit)->GetItem()) {
                CWaitCursor wait;
                item->DoVerb(OLEIVERB_PRIMARY, m_pView);
            }
        }
    }
}

void KelTaskMgr::OnKeyDown(UINT ch, UINT repeat, UINT flags)
{
    if (!m_pActiveTask) {
        // The keys ask what the command's state asks.
        if ((ch == VK_DELETE || ch == VK_BACK) && IsTaskEnabled() && m_pDoc && m_pDoc->IsAnythingSelected())
            DeleteSelected();
        else if (IsArrowKey(ch))
            KbrdCursorCtrl(ch);
        return;
    }
    if (ch == VK_RETURN && IsKeyHeld(VK_CONTROL)) {
        Finish(FALSE);
        return;
    }
    if (ch == VK_ESCAPE)
        m_pActiveTask->Terminate(TRUE);
    else if (IsArrowKey(ch) && m_pActiveTask->IsOkToDoKbrdCursorCtrl())
        KbrdCursorCtrl(ch);
    else
        m_pActiveTask->OnKeyDown(ch, repeat, flags);
    PostActionMaintenance();
}

void KelTaskMgr::OnKeyUp(UINT ch, UINT repeat, UINT flags)
{
    if (m_pActiveTask) {
        m_pActiveTask->OnKeyUp(ch, repeat, flags);
        PostActionMaintenance();
    }
}

void KelTaskMgr::OnChar(UINT ch, UINT repeat, UINT flags)
{
    if (!m_pActiveTask && m_pView && IsCharOkToStartTextEdit(ch))
        StartNewTask(new KelTaskNewText(m_pView));
    if (m_pActiveTask) {
        m_pActiveTask->OnChar(ch, repeat, flags);
        PostActionMaintenance();
    }
}

void KelTaskMgr::OnTimer(UINT id)
{
    if (m_pActiveTask) {
        m_pActiveTask->OnTimer(id);
        PostActionMaintenance();
    }
    if (id == kTipTimer && m_pView) {
        m_pView->KillTimer(kTipTimer);
        TipChkForNewHit(m_cursorLP);
    }
}

void KelTaskMgr::OnSetFocus()
{
    if (m_pActiveTask) {
        m_pActiveTask->SetTaskWndInFocus(TRUE);
        m_pActiveTask->OnSetFocus();
        PostActionMaintenance();
    }
}

void KelTaskMgr::OnKillFocus()
{
    if (m_pActiveTask) {
        m_pActiveTask->SetTaskWndInFocus(FALSE);
        m_pActiveTask->OnKillFocus();
        PostActionMaintenance();
    }
}

void KelTaskMgr::OnChangeDCAttrib()
{
    if (m_pActiveTask)
        m_pActiveTask->OnChangeDCAttrib();
}

void KelTaskMgr::RefreshActiveTaskDisplays(const RECT* copiedDP)
{
    if (!m_pActiveTask)
        return;
    Kel2Draw* draw = m_pActiveTask->GetDraw();
    CDC* dc = draw ? draw->GetDC() : nullptr;
    if (!copiedDP || !dc) {
        m_pActiveTask->Draw();
        return;
    }
    KeRgn clip;
    clip.CreateRectRgn(copiedDP->left, copiedDP->top, copiedDP->right, copiedDP->bottom);
    dc->SelectClipRgn(&clip);
    m_pActiveTask->Draw();
    dc->SelectClipRgn(nullptr);
}

void KelTaskMgr::OnUpdateCoordPane(CCmdUI* ui)
{
    if (!ui)
        return;
    char text[64];
    char* p = text;
    char* end = text + sizeof text - 1;
    AppendTenth(p, end, m_cursorLP.x * 0.1);
    *p++ = ',';
    AppendTenth(p, end, m_cursorLP.y * 0.1);
    *p = '\0';
    ui->SetText(text);
}

// ---- The context menu

BOOL KelTaskMgr::IsSymBuildOffered() const
{
    KelOptions* options = m_pView ? m_pView->GetOptions() : nullptr;
    return options && (options->IsSymGenMode() || !options->IsFormalSymGen());
}

void KelTaskMgr::OnRButtonDown(UINT, KePoint& pointDP)
{
    if (!m_pView)
        return;
    KelContextMenu menu;
    EditContextMenu(menu);
    POINT screen{pointDP.x, pointDP.y};
    m_pView->ClientToScreen(&screen);
    KePoint at(screen.x, screen.y);
    menu.TrackMenu(at);
}

void KelTaskMgr::EditContextMenu(KelContextMenu& menu)
{
    if (!menu.GetSafeHmenu())
        return;
    CString popupText;
    popupText.LoadString(IDS_KEL_BUILD_SYMBOL_IN);
    UINT pos = 0;
    const BOOL anything = m_pDoc && m_pDoc->IsAnythingSelected();
    if (IsSymBuildOffered()) {
        BOOL symbol = FALSE;
        if (m_pDoc) {
            KelGraphicList& graphics = m_pDoc->GetGraphicList();
            for (POSITION p = graphics.GetHeadPosition(); p && !symbol;) {
                auto* g = static_cast<KelGraphic*>(graphics.GetNext(p));
                symbol = g && g->IsSelected() && g->IsType(KelGraphic::typeSymbol);
            }
        }
        if (!symbol)
            menu.DeleteItemByID(ID_KEL_SMASH_SYMBOL, TRUE);
        if (menu.GetItemPos(popupText, pos)) {
            if (anything) {
                RefreshBuildSymMenu(menu.GetSubMenu(int(pos)));
                menu.InsertMenu(pos, MF_BYPOSITION | MF_SEPARATOR);
            } else {
                menu.DeleteItemFromPos(pos, TRUE);
            }
        }
    } else {
        menu.DeleteItemByID(KelTaskBuildSymDef::kIdRebuild, TRUE);
        if (menu.GetItemPos(popupText, pos))
            menu.DeleteItemFromPos(pos, TRUE);
    }
    menu.DeleteItemByID(kIdProperties, TRUE);
    menu.DeleteItemByID(kIdTextStyle, TRUE);
    for (UINT tool : {UINT(toolSelect), UINT(toolRotate), UINT(toolSymbol), UINT(toolArrow), UINT(toolStream),
                      UINT(toolText)})
        if (tool == m_tool)
            menu.DeleteItemByID(tool, TRUE);
    if (m_pActiveTask) {
        m_pActiveTask->SetupMenu(menu);
    } else {
        menu.DeleteItemByID(ID_KEL_CANCEL_TASK, TRUE);
        menu.DeleteItemByID(ID_KEL_END_TASK, TRUE);
    }
}

void KelTaskMgr::RefreshBuildSymMenu(CMenu* popup)
{
    if (!popup)
        return;
    while (popup->GetMenuItemCount() > 0)
        popup->DeleteMenu(0, MF_BYPOSITION);
    if (!m_pDoc || !m_pDoc->IsAnythingSelected() || !IsSymBuildOffered())
        return;
    KelOptions* options = m_pView->GetOptions();
    KelGlobalOptions* global = options ? options->GetGlobalOptions() : nullptr;
    KelSymLibMgr* libs = global ? global->GetSymLibMgr() : nullptr;
    if (!libs)
        return;
    // Ids past 79 belong to other commands: the first twenty only.
    UINT index = 0;
    KeObjList<KelSymbolLibrary>& list = libs->GetLibraryList();
    for (POSITION p = list.GetHeadPosition(); p && index < kLibraryIds; ++index) {
        auto* lib = static_cast<KelSymbolLibrary*>(list.GetNext(p));
        popup->AppendMenu(MF_STRING, kFirstLibraryId + index, lib ? lib->GetName().GetString() : "");
    }
}
