// The task manager driven through the layer's queue: messages posted to
// the view, then the queue pumped.
#include "diagcore/interaction/KelContextMenu.h"
#include "diagcore/interaction/KelHitTest.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelTaskSelect.h"
#include "diagcore/interaction/KelTaskZoom.h"
#include "diagcore/interaction/KelViewIds.h"
#include "diagcore/interaction/KelViewport.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLayerView.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelSymbolLibrary.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/shell/KelNameDlg.h"
#include "platform/CCmdTarget.h"
#include "platform/CWinApp.h"
#include "platform/UiScript.h"
#include "platform/VirtualKeys.h"
#include "tests/diagcore/TaskFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

namespace {

// Records what reaches it; completes on a release or as told.
class ToolTask : public RecordingTask {
public:
    ToolTask(KelView* view, BOOL tool, std::vector<std::string>* log = nullptr)
        : RecordingTask(view), m_tool(tool), m_log(log)
    {
        SetModifiesDocument(FALSE);
    }
    ~ToolTask() override { Note("deleted"); }
    BOOL IsToolTask() override { return m_tool; }
    void OnLButtonDown(UINT, KePoint& p) override { Note("down " + Pt(p)); }
    void OnMouseMove(UINT, KePoint& p) override { Note("move " + Pt(p)); }
    void OnLButtonUp(UINT, KePoint& p) override
    {
        Note("up " + Pt(p));
        if (completeOnUp)
            Completion();
    }
    void OnKeyDown(UINT ch, UINT, UINT) override { Note("key " + std::to_string(ch)); }
    void Terminate(BOOL) override
    {
        Note("terminate");
        if (terminates)
            Completion();
    }
    void Finish() override
    {
        Note("finish");
        if (finishes)
            Completion();
    }
    void PauseTask() override { Note("pause"); }
    void ResumeTask() override { Note("resume"); }
    void Signal() override { Note("signal"); }
    void OnChangeDCAttrib() override { Note("dc"); }
    void OnTimer(UINT id) override { Note("timer " + std::to_string(id)); }

    BOOL completeOnUp = TRUE;
    BOOL terminates = TRUE;
    BOOL finishes = TRUE;
    std::string name = "t";

private:
    static std::string Pt(const KePoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    void Note(const std::string& what)
    {
        calls.push_back(what);
        if (m_log)
            m_log->push_back(name + " " + what);
    }
    BOOL m_tool;
    std::vector<std::string>* m_log;
};

} // namespace

// Choosing tools: Rotate again returns to the tool before it, Select again
// changes nothing, and Zoom area again returns as Rotate does.
TEST(KelTaskMgr, ChoosingTheCurrentToolAgain)
{
    TaskDrawing d;
    Queue q{d};
    KelTaskMgr* tm = d.TaskMgr();
    struct Step {
        UINT command;
        WORD tool, previous;
    };
    const Step steps[] = {
        {KelTaskMgr::toolSelect, KelTaskMgr::toolSelect, KelTaskMgr::toolSelect},
        {KelTaskMgr::toolSymbol, KelTaskMgr::toolSymbol, KelTaskMgr::toolSelect},
        {KelTaskMgr::toolRotate, KelTaskMgr::toolRotate, KelTaskMgr::toolSymbol},
        {KelTaskMgr::toolRotate, KelTaskMgr::toolSymbol, KelTaskMgr::toolRotate},
        {KelTaskMgr::toolZoomArea, KelTaskMgr::toolZoomArea, KelTaskMgr::toolSymbol},
        {KelTaskMgr::toolZoomArea, KelTaskMgr::toolSymbol, KelTaskMgr::toolZoomArea},
        {KelTaskMgr::toolStream, KelTaskMgr::toolStream, KelTaskMgr::toolSymbol},
        {KelTaskMgr::toolSelect, KelTaskMgr::toolSelect, KelTaskMgr::toolStream},
        {KelTaskMgr::toolSelect, KelTaskMgr::toolSelect, KelTaskMgr::toolStream},
    };
    DWORD stamp = tm->GetTimeStamp();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.command);
        q.Command(s.command);
        EXPECT_EQ(tm->GetToolInUse(), s.tool);
        EXPECT_EQ(tm->GetPreviousTool(), s.previous);
        EXPECT_GE(tm->GetTimeStamp(), stamp);
        stamp = tm->GetTimeStamp();
    }
}

// Auto-revert after a tool task: the option as recorded when the tool was
// chosen, inverted by Shift held then, and the option's new value when it
// changed meanwhile.
TEST(KelTaskMgr, ToolRevertsToSelectByOption)
{
    struct Case {
        const char* name;
        BOOL option, shift, changeTo, change;
        WORD after;
    };
    const Case cases[] = {
        {"option on", TRUE, FALSE, FALSE, FALSE, KelTaskMgr::toolSelect},
        {"option off", FALSE, FALSE, FALSE, FALSE, KelTaskMgr::toolStream},
        {"on, Shift keeps the tool", TRUE, TRUE, FALSE, FALSE, KelTaskMgr::toolStream},
        {"off, Shift reverts", FALSE, TRUE, FALSE, FALSE, KelTaskMgr::toolSelect},
        {"Shift dropped: option turned on", FALSE, TRUE, TRUE, TRUE, KelTaskMgr::toolSelect},
        {"Shift dropped: option turned off", TRUE, TRUE, FALSE, TRUE, KelTaskMgr::toolStream},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskDrawing d;
        Queue q{d};
        KelOptions* options = d.View()->GetOptions();
        options->SetAutoRevertStreams(c.option);
        if (c.shift)
            q.Run(WM_KEYDOWN, VK_SHIFT, 1);
        q.Command(KelTaskMgr::toolStream);
        if (c.shift)
            q.Run(WM_KEYUP, VK_SHIFT, 1);
        ASSERT_EQ(d.TaskMgr()->GetToolInUse(), KelTaskMgr::toolStream);
        if (c.change)
            options->SetAutoRevertStreams(c.changeTo);
        // The line task comes later: a tool task stands in for it.
        ASSERT_TRUE(d.TaskMgr()->StartNewTask(new ToolTask(d.View(), TRUE)));
        q.Run(WM_LBUTTONDOWN, MK_LBUTTON, At(100, 100));
        q.Run(WM_LBUTTONUP, 0, At(100, 100));
        EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
        EXPECT_EQ(d.TaskMgr()->GetToolInUse(), c.after);
    }
}

// Zoom area while a task is under way: the press pauses it and bands;
// the release zooms, the tool returns and the task resumes with its
// context prepared again.
TEST(KelTaskMgr, ZoomAreaDuringATask)
{
    TaskDrawing d;
    Queue q{d};
    KelTaskMgr* tm = d.TaskMgr();
    q.Command(KelTaskMgr::toolStream);
    auto* line = new ToolTask(d.View(), TRUE);
    ASSERT_TRUE(tm->StartNewTask(line));
    q.Command(ID_KEL_ZOOM);
    EXPECT_EQ(tm->GetToolInUse(), KelTaskMgr::toolZoomArea);
    EXPECT_EQ(tm->GetActiveTask(), line);   // Zoom area finishes nothing

    const double zoom = d.View()->GetViewport()->GetZoom();
    q.Run(WM_LBUTTONDOWN, MK_LBUTTON, At(0, 0));
    ASSERT_TRUE(dynamic_cast<KelTaskZoom*>(tm->GetActiveTask()));
    EXPECT_EQ(tm->GetTaskOnStack(), line);
    EXPECT_TRUE(line->IsPaused());
    q.Run(WM_MOUSEMOVE, MK_LBUTTON, At(200, 200));
    q.Run(WM_LBUTTONUP, 0, At(200, 200));
    EXPECT_EQ(tm->GetActiveTask(), line);
    EXPECT_FALSE(line->IsPaused());
    EXPECT_EQ(tm->GetPausedCount(), 0);
    EXPECT_EQ(tm->GetToolInUse(), KelTaskMgr::toolStream);
    EXPECT_GT(d.View()->GetViewport()->GetZoom(), zoom);
    const std::vector<std::string> expected = {"DoTask", "pause", "dc", "resume"};
    EXPECT_EQ(line->calls, expected);
    EXPECT_FALSE(d.doc.IsModified());
}

// Escape during the zoom band erases it and returns to the tool before.
TEST(KelTaskMgr, EscapeEndsTheZoomBand)
{
    TaskDrawing d;
    Queue q{d};
    d.View()->ScheduleFullBkgndRefresh();
    d.framed->Pump();
    const Image before = WindowImage(d.View());
    q.Command(KelTaskMgr::toolSymbol);
    q.Command(ID_KEL_ZOOM);
    const double zoom = d.View()->GetViewport()->GetZoom();
    q.Run(WM_LBUTTONDOWN, MK_LBUTTON, At(0, 0));
    q.Run(WM_MOUSEMOVE, MK_LBUTTON, At(300, 300));
    EXPECT_NE(WindowImage(d.View()), before);
    q.Key(VK_ESCAPE);
    EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
    EXPECT_EQ(d.TaskMgr()->GetToolInUse(), KelTaskMgr::toolSymbol);
    EXPECT_EQ(WindowImage(d.View()), before);
    EXPECT_EQ(d.View()->GetViewport()->GetZoom(), zoom);
}

// The zoom commands run as tasks over a paused task, change no document,
// and give the paused task a context prepared again.
TEST(KelTaskMgr, ZoomCommands)
{
    TaskDrawing d;
    Queue q{d};
    KelViewport* vp = d.View()->GetViewport();
    auto* under = new ToolTask(d.View(), FALSE);
    ASSERT_TRUE(d.TaskMgr()->StartNewTask(under));
    q.Command(ID_KEL_ZOOM_ACTUAL);
    EXPECT_EQ(vp->GetZoom(), 1.0);
    q.Command(ID_KEL_ZOOM_IN);
    EXPECT_EQ(vp->GetZoom(), 1.5);
    q.Command(ID_KEL_ZOOM_OUT);
    EXPECT_EQ(vp->GetZoom(), 1.0);
    q.Command(ID_KEL_ZOOM_FIT);
    EXPECT_NE(vp->GetZoom(), 1.0);
    // Zooming to the selection is offered only with something selected.
    d.Select({d.Stream({{0, 0}, {100, 100}})});
    q.Command(ID_KEL_ZOOM_SELECTION);
    EXPECT_EQ(d.TaskMgr()->GetActiveTask(), under);
    int dc = 0;
    for (const std::string& c : under->calls)
        dc += c == "dc";
    EXPECT_EQ(dc, 5);
    EXPECT_FALSE(d.doc.IsModified());
}

// A click on an unselected stream selects it on the release, not on the
// press; a drag from nothing bands and selects what it holds.
TEST(KelTaskMgr, SelectThroughTheQueue)
{
    TaskDrawing d;
    Queue q{d};
    KelGraphicLine* line = d.Stream({{40, 40}, {400, 40}});
    KelGraphicLine* other = d.Stream({{40, 400}, {400, 400}});
    q.Run(WM_LBUTTONDOWN, MK_LBUTTON, At(200, 40));
    EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
    EXPECT_FALSE(line->IsSelected());
    q.Run(WM_LBUTTONUP, 0, At(200, 40));
    EXPECT_TRUE(line->IsSelected());
    EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);

    // Band from nothing around the other stream; Set mode leaves only it.
    q.Run(WM_LBUTTONDOWN, MK_LBUTTON, At(-40, 300));
    ASSERT_TRUE(dynamic_cast<KelTaskSelect*>(d.TaskMgr()->GetActiveTask()));
    q.Run(WM_MOUSEMOVE, MK_LBUTTON, At(1100, 700));
    q.Run(WM_LBUTTONUP, 0, At(1100, 700));
    EXPECT_FALSE(line->IsSelected());
    EXPECT_TRUE(other->IsSelected());

    // A press on an unselected graphic then a drag bands from the press.
    q.Run(WM_LBUTTONDOWN, MK_LBUTTON, At(200, 40));
    EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
    q.Run(WM_MOUSEMOVE, MK_LBUTTON, At(1100, 700));
    auto* band = dynamic_cast<KelTaskSelect*>(d.TaskMgr()->GetActiveTask());
    ASSERT_TRUE(band);
    EXPECT_TRUE(band->IsBandMode());
    q.Run(WM_LBUTTONUP, 0, At(1100, 700));
    // Neither lies whole in the band: the Set mode leaves nothing.
    EXPECT_FALSE(line->IsSelected());
    EXPECT_FALSE(other->IsSelected());

    q.Command(ID_KEL_SELECT_ALL);
    EXPECT_TRUE(line->IsSelected());
    q.Command(ID_KEL_DESELECT_ALL);
    EXPECT_FALSE(line->IsSelected());
    EXPECT_FALSE(other->IsSelected());
}

// Ctrl+Shift on a graphic of another layer makes it the draw layer, and
// the mouse is ignored until the next press.
TEST(KelTaskMgr, CtrlShiftPressSwitchesTheDrawLayer)
{
    TaskDrawing d;
    Queue q{d};
    KelLayerMgr* layers = d.doc.GetLayerMgr();
    auto* second = new KelLayer(KeString("second"));
    layers->AddNewLayer(second);
    auto* both = new KelLayerView(KeString("both"));
    both->AddLayer(d.layer);
    both->AddLayer(second);
    layers->AddNewView(both);
    layers->SetActiveView(both);
    both->SetDrawLayer(d.layer);
    KelGraphicLine* line = d.Stream({{40, 40}, {400, 40}});
    line->SetLayer(second);
    KelOptions* options = d.View()->GetOptions();
    ASSERT_NE(options->GetDrawLayer(), second);
    q.Run(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL | MK_SHIFT, At(200, 40));
    EXPECT_EQ(options->GetDrawLayer(), second);
    EXPECT_TRUE(d.TaskMgr()->IsIgnoringUntilPress());
    q.Run(WM_MOUSEMOVE, MK_LBUTTON, At(600, 480));
    q.Run(WM_LBUTTONUP, 0, At(600, 480));
    EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
    EXPECT_FALSE(line->IsSelected());
    q.Run(WM_LBUTTONDOWN, MK_LBUTTON, At(200, 40));
    EXPECT_FALSE(d.TaskMgr()->IsIgnoringUntilPress());
    q.Run(WM_LBUTTONUP, 0, At(200, 40));
    EXPECT_TRUE(line->IsSelected());
}

// Keys to a task: Escape terminates, Enter alone goes to the task,
// Ctrl+Enter finishes; 32856 and 32857 do the same as commands.
TEST(KelTaskMgr, KeysAndTaskCommands)
{
    struct Case {
        const char* name;
        std::vector<UINT> keys;   // 0x100 + id: a command
        std::string last;
        BOOL gone;
    };
    const Case cases[] = {
        {"Escape", {VK_ESCAPE}, "terminate", TRUE},
        {"Enter", {VK_RETURN}, "key 13", FALSE},
        {"Ctrl+Enter", {VK_CONTROL, VK_RETURN}, "finish", TRUE},
        {"End Task", {0x10000 + ID_KEL_END_TASK}, "finish", TRUE},
        {"Cancel Task", {0x10000 + ID_KEL_CANCEL_TASK}, "terminate", TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;   // outlives the tasks
        TaskDrawing d;
        Queue q{d};
        ASSERT_TRUE(d.TaskMgr()->StartNewTask(new ToolTask(d.View(), FALSE, &log)));
        for (UINT k : c.keys) {
            if (k >= 0x10000)
                q.Command(k - 0x10000);
            else
                q.Run(WM_KEYDOWN, k, 1);
        }
        for (UINT k : c.keys)
            if (k < 0x10000)
                q.Run(WM_KEYUP, k, 1);
        // The Ctrl press itself is a key like any other to the task.
        std::erase(log, std::string("t key 17"));
        ASSERT_GE(log.size(), 1u);
        EXPECT_EQ(log[0], "t " + c.last);
        EXPECT_EQ(d.TaskMgr()->GetActiveTask() == nullptr, bool(c.gone));
    }
}

// A keyboard arrow moves the cursor one logical unit, even at four units
// a pixel: the mouse move that setting the cursor makes brings exactly
// that point, once, to the pane and to the task.
TEST(KelTaskMgr, ArrowMovesOneLogicalUnit)
{
    TaskDrawing d;
    Queue q{d};
    KelTaskMgr* tm = d.TaskMgr();
    POINT screen{10 + 100 / 4, 200 - 100 / 4};
    d.View()->ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    d.framed->Pump();
    ASSERT_EQ(tm->GetCursorPos(), KePoint(100, 100));
    q.Key(VK_RIGHT);
    EXPECT_EQ(tm->GetCursorPos(), KePoint(101, 100));
    q.Key(VK_UP);
    EXPECT_EQ(tm->GetCursorPos(), KePoint(101, 99));
    auto* task = new ToolTask(d.View(), FALSE);
    ASSERT_TRUE(tm->StartNewTask(task));
    q.Key(VK_LEFT);
    ASSERT_FALSE(task->calls.empty());
    EXPECT_EQ(task->calls.back(), "move 100,99");
    EXPECT_EQ(std::count(task->calls.begin(), task->calls.end(), "move 100,99"), 1);
    q.Run(WM_MOUSEMOVE, 0, At(100, 100));
    EXPECT_EQ(task->calls.back(), "move 100,100") << "the next move is the mouse's own again";
}

// A sixth paused task: the new one goes unstarted, the active one stays.
TEST(KelTaskMgr, StackHoldsFivePausedTasks)
{
    std::vector<std::string> log;   // outlives the tasks
    TaskDrawing d;
    KelTaskMgr* tm = d.TaskMgr();
    std::vector<ToolTask*> tasks;
    for (int i = 0; i < 6; ++i) {
        auto* t = new ToolTask(d.View(), FALSE, &log);
        t->name = std::to_string(i);
        tasks.push_back(t);
        ASSERT_TRUE(tm->StartNewTask(t));
    }
    EXPECT_EQ(tm->GetPausedCount(), KelTaskMgr::kMaxPausedTasks);
    log.clear();
    auto* seventh = new ToolTask(d.View(), FALSE, &log);
    seventh->name = "6";
    EXPECT_FALSE(tm->StartNewTask(seventh));
    EXPECT_EQ(tm->GetActiveTask(), tasks[5]);
    EXPECT_EQ(tm->GetPausedCount(), KelTaskMgr::kMaxPausedTasks);
    EXPECT_EQ(log, std::vector<std::string>{"6 deleted"});
    EXPECT_EQ(tm->StartSubTaskHelper(new ToolTask(d.View(), FALSE)), nullptr);

    // Finishing all goes newest first, each resumed in turn.
    log.clear();
    tm->Finish(TRUE);
    EXPECT_EQ(tm->GetActiveTask(), nullptr);
    EXPECT_EQ(tm->GetPausedCount(), 0);
    const std::vector<std::string> expected = {
        "5 finish", "5 deleted", "4 resume", "4 finish", "4 deleted", "3 resume", "3 finish", "3 deleted",
        "2 resume", "2 finish", "2 deleted", "1 resume", "1 finish", "1 deleted", "0 resume", "0 finish",
        "0 deleted"};
    EXPECT_EQ(log, expected);
}

// Finish(TRUE) on a task whose Finish leaves it running: Terminate, and a
// task that stays even then stops the loop.
TEST(KelTaskMgr, FinishAllCannotLoopForEver)
{
    TaskDrawing d;
    KelTaskMgr* tm = d.TaskMgr();
    auto* stubborn = new ToolTask(d.View(), FALSE);
    stubborn->finishes = FALSE;
    ASSERT_TRUE(tm->StartNewTask(stubborn));
    tm->Finish(TRUE);
    EXPECT_EQ(tm->GetActiveTask(), nullptr);

    auto* rock = new ToolTask(d.View(), FALSE);
    rock->finishes = FALSE;
    rock->terminates = FALSE;
    ASSERT_TRUE(tm->StartNewTask(rock));
    tm->Finish(TRUE);
    EXPECT_EQ(tm->GetActiveTask(), rock);
    EXPECT_EQ(rock->calls, (std::vector<std::string>{"DoTask", "finish", "terminate"}));
}

// The destructor deletes active and paused tasks (the leak checker of
// make test-asan watches this too), newest first.
TEST(KelTaskMgr, DestructorDeletesTheTasks)
{
    std::vector<std::string> log;
    {
        TaskDrawing d;
        for (int i = 0; i < 3; ++i) {
            auto* t = new ToolTask(d.View(), FALSE, &log);
            t->name = std::to_string(i);
            ASSERT_TRUE(d.TaskMgr()->StartNewTask(t));
        }
        log.clear();
        // The frame goes without a close: the view's destructor takes the
        // task manager.
    }
    EXPECT_EQ(log, (std::vector<std::string>{"2 deleted", "1 deleted", "0 deleted"}));
}

// A sub-task that signals: the resumed task gets Signal; both share one
// action number.
TEST(KelTaskMgr, SignalAndSharedActionNumber)
{
    TaskDrawing d;
    KelTaskMgr* tm = d.TaskMgr();
    auto* outer = new ToolTask(d.View(), FALSE);
    ASSERT_TRUE(tm->StartNewTask(outer));
    const DWORD number = outer->AllocActionNum();
    auto* inner = new ToolTask(d.View(), FALSE);
    ASSERT_EQ(tm->StartSubTaskHelper(inner), inner);
    EXPECT_EQ(inner->AllocActionNum(), number);
    inner->SetTaskSignalOnCompletion(outer);
    KePoint p(0, 0);
    inner->OnLButtonUp(0, p);
    tm->PostActionMaintenance();
    EXPECT_EQ(tm->GetActiveTask(), outer);
    EXPECT_EQ(outer->calls.back(), "signal");
    EXPECT_EQ(tm->GetActionNum(), number);
    EXPECT_EQ(tm->GetActionUsers(), 1u);
}

// Closing the view mid-task finishes it; "TaskFinish" finishes the active
// one only.
TEST(KelTaskMgr, CloseAndTaskFinish)
{
    std::vector<std::string> log;   // outlives the tasks
    TaskDrawing d;
    Queue q{d};
    for (int i = 0; i < 2; ++i) {
        auto* t = new ToolTask(d.View(), FALSE, &log);
        t->name = std::to_string(i);
        ASSERT_TRUE(d.TaskMgr()->StartNewTask(t));
    }
    d.TaskMgr()->PostMsgTaskFinish();
    d.framed->Pump();
    EXPECT_EQ(d.TaskMgr()->GetPausedCount(), 0);
    ASSERT_NE(d.TaskMgr()->GetActiveTask(), nullptr);
    q.Run(WM_CLOSE);
    EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
    EXPECT_EQ(log.back(), "0 deleted");
}

// A band drag over a repaint: the band is drawn again over the copied
// image, so the release leaves the window as a fresh repaint.
TEST(KelTaskMgr, BandAcrossARepaintLeavesAFreshImage)
{
    TaskDrawing d;
    Queue q{d};
    d.Stream({{40, 40}, {400, 40}});
    d.View()->ScheduleFullBkgndRefresh();
    d.framed->Pump();
    q.Run(WM_LBUTTONDOWN, MK_LBUTTON, At(0, 300));
    q.Run(WM_MOUSEMOVE, MK_LBUTTON, At(600, 480));
    d.View()->ScheduleFullBkgndRefresh();
    d.framed->Pump();
    q.Run(WM_MOUSEMOVE, MK_LBUTTON, At(500, 420));
    q.Run(WM_LBUTTONUP, 0, At(500, 420));
    EXPECT_EQ(WindowImage(d.View()), ReferenceImage(d.View()));
}

// Timer 101 restarts with moves and goes to the task first.
TEST(KelTaskMgr, TipTimerReachesTheTask)
{
    TaskDrawing d;
    Queue q{d};
    auto* task = new ToolTask(d.View(), FALSE);
    ASSERT_TRUE(d.TaskMgr()->StartNewTask(task));
    q.Run(WM_TIMER, 101);
    EXPECT_EQ(task->calls.back(), "timer 101");
}

// 60112 switches orthogonal lines and marks the drawing modified.
TEST(KelTaskMgr, OrthoLinesMarksTheDrawing)
{
    TaskDrawing d;
    Queue q{d};
    KelOptions* options = d.View()->GetOptions();
    const BOOL was = options->IsOrthoLines();
    d.doc.SetModifiedFlag(FALSE);
    q.Command(ID_KEL_ORTHO_LINES);
    EXPECT_NE(options->IsOrthoLines(), was);
    EXPECT_TRUE(d.doc.IsModified());
}

namespace {

class PaneUI : public CCmdUI {
public:
    void SetText(LPCSTR t) override { text = t; }
    std::string text;
};

} // namespace

// The coordinates pane in millimetres, with a point whatever the locale.
TEST(KelTaskMgr, CoordinatePaneInMillimetres)
{
    TaskDrawing d;
    Queue q{d};
    q.Run(WM_MOUSEMOVE, 0, At(-1232, 568));
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    PaneUI ui;
    d.TaskMgr()->OnUpdateCoordPane(&ui);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(ui.text, "-123.2,56.8");
}

// Find Text by the name dialog: exact, case-sensitive matches selected by
// the select mode; nothing for a case variant or an empty text.
TEST(KelTaskMgr, FindText)
{
    struct Case {
        const char* name;
        const char* typed;
        BOOL addMode;
        BOOL firstSelected, secondSelected, symbolSelected;
    };
    const Case cases[] = {
        {"Set mode: exactly the two", "P-101", FALSE, TRUE, TRUE, FALSE},
        {"Add mode: the two join", "P-101", TRUE, TRUE, TRUE, TRUE},
        {"a case variant finds none", "p-101", FALSE, FALSE, TRUE, TRUE},
        {"empty text", "", FALSE, FALSE, TRUE, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskDrawing d;
        Queue q{d};
        auto text = [&](const char* s, LONG x) {
            KelGraphicText* t = GetLibClassCreate()->CreateText();
            t->SetText(KeString(s));
            t->SetDisplayEnclosure(KeRect(x, 0, x + 100, 50));
            return d.Add(t);
        };
        KelGraphic* symbol = d.Add(Boxed(KeRect(0, 0, 100, 100)).release());
        KelGraphic* first = text("P-101", 200);
        KelGraphic* other = text("P-102", 400);
        KelGraphic* second = text("P-101", 600);
        d.Select({symbol, second});
        if (c.addMode)
            d.View()->GetOptions()->SetSelectMode_Add();
        UiScript::AnswerDialog(KelNameDlg::IDD, {
            UiStep::SetText(KelNameDlg::IDC_NAME, c.typed),
            UiStep::Press(IDOK),
        });
        const size_t asked = UiScript::Requests().size();
        q.Command(ID_KEL_FIND_TEXT);
        ASSERT_EQ(UiScript::Requests().size(), asked + 1);
        EXPECT_STREQ(UiScript::Requests().back().caption, "Please enter text to find");
        EXPECT_EQ(first->IsSelected(), bool(c.firstSelected));
        EXPECT_EQ(second->IsSelected(), bool(c.secondSelected));
        EXPECT_EQ(symbol->IsSelected(), bool(c.symbolSelected));
        EXPECT_FALSE(other->IsSelected());
        EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
    }
}

namespace {

// The global options' symbol-generation switches for one test.
struct SymGen {
    KelGlobalOptions* global;
    BOOL mode, formal;
    SymGen(KelView* view, BOOL on, BOOL formalOn) : global(view->GetOptions()->GetGlobalOptions())
    {
        mode = global->IsSymGenMode();
        formal = global->IsFormalSymGen();
        global->SetSymGenMode(on);
        global->SetFormalSymGen(formalOn);
    }
    ~SymGen()
    {
        global->SetSymGenMode(mode);
        global->SetFormalSymGen(formal);
    }
};

} // namespace

// The context menu by symbol-generation mode, selection and task, as the
// right button shows it.
TEST(KelTaskMgr, ContextMenuByModeSelectionAndTask)
{
    struct Case {
        const char* name;
        BOOL gen, formal;
        int selected;   // 0 nothing, 1 a symbol, 2 a text
        BOOL task;
        WORD tool;
        const char* items;
    };
    const Case cases[] = {
        {"formal, generation off", FALSE, TRUE, 1, FALSE, KelTaskMgr::toolSelect,
         "-|&Rotate|S&ymbol|&Arrow|Str&eam|&Text|-|&Break Symbol"},
        {"informal, a symbol", FALSE, FALSE, 1, FALSE, KelTaskMgr::toolSelect,
         "-|&Rotate|S&ymbol|&Arrow|Str&eam|&Text|-|&Break Symbol|Re&create|-|&Build Symbol in"},
        {"informal, a text", FALSE, FALSE, 2, FALSE, KelTaskMgr::toolSymbol,
         "-|&Select|&Rotate|&Arrow|Str&eam|&Text|-|Re&create|-|&Build Symbol in"},
        {"generation on, nothing", TRUE, TRUE, 0, FALSE, KelTaskMgr::toolSelect,
         "-|&Rotate|S&ymbol|&Arrow|Str&eam|&Text|-|Re&create"},
        {"a task", FALSE, TRUE, 0, TRUE, KelTaskMgr::toolArrow,
         "Cancel Task|End Task|-|&Select|&Rotate|S&ymbol|Str&eam|&Text|-|&Break Symbol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The menu wants a main window to own it.
        CWinApp app("Context menu test");
        TaskDrawing d;
        Queue q{d};
        app.m_pMainWnd = d.framed->frame;
        SymGen gen(d.View(), c.gen, c.formal);
        if (c.selected) {
            KelGraphic* g = d.Add(Boxed(KeRect(0, 0, 100, 100), c.selected == 1 ? KelGraphic::typeSymbol
                                                                                 : KelGraphic::typeText)
                                      .release());
            d.Select({g});
        }
        if (c.tool != KelTaskMgr::toolSelect)
            q.Command(c.tool);
        if (c.task) {
            ASSERT_TRUE(d.TaskMgr()->StartNewTask(new ToolTask(d.View(), FALSE)));
        }
        UiScript::AnswerMenu(0);
        q.Run(WM_RBUTTONDOWN, MK_RBUTTON, At(100, 100));
        ASSERT_FALSE(UiScript::Requests().empty());
        EXPECT_EQ(UiScript::Requests().back().kind, UiRequest::menu);
        EXPECT_STREQ(UiScript::Requests().back().text, c.items);
        app.m_pMainWnd = nullptr;
    }
}

// The build-symbol popup: one item per library from id 60, and no more
// than the twenty ids the build command takes.
TEST(KelTaskMgr, BuildSymbolPopupHoldsTwentyLibraries)
{
    for (int count : {3, 25}) {
        SCOPED_TRACE(count);
        TaskDrawing d;
        SymGen gen(d.View(), TRUE, TRUE);
        d.Select({d.Add(Boxed(KeRect(0, 0, 100, 100)).release())});
        KelSymLibMgr* libs = d.View()->GetOptions()->GetGlobalOptions()->GetSymLibMgr();
        ASSERT_TRUE(libs);
        KeObjList<KelSymbolLibrary>& list = libs->GetLibraryList();
        const int before = list.GetCount();
        std::vector<KelSymbolLibrary*> added;
        for (int i = 0; i < count; ++i) {
            auto* lib = new KelSymbolLibrary;
            lib->SetName(KeString(("Lib " + std::to_string(i)).c_str()));
            list.AddTail(lib);
            added.push_back(lib);
        }
        KelContextMenu menu;
        d.TaskMgr()->EditContextMenu(menu);
        CString build;
        ASSERT_TRUE(build.LoadString(IDS_KEL_BUILD_SYMBOL_IN));
        UINT pos = 0;
        ASSERT_TRUE(menu.GetItemPos(build, pos));
        CMenu* popup = menu.GetSubMenu(int(pos));
        ASSERT_TRUE(popup);
        const int shown = std::min(before + count, 20);
        ASSERT_EQ(int(popup->GetMenuItemCount()), shown);
        for (int i = 0; i < shown; ++i) {
            EXPECT_EQ(popup->GetMenuItemID(i), UINT(60 + i));
            if (i >= before) {
                CString text;
                popup->GetMenuString(UINT(i), text, MF_BYPOSITION);
                EXPECT_EQ(text, CString(("Lib " + std::to_string(i - before)).c_str()));
            }
        }
        for (KelSymbolLibrary* lib : added) {
            list.Remove(lib);
            delete lib;
        }
    }
}

// ChangeRuvexSize: the angle folded into -179..180 whatever its size, the
// ratios crossed for a turned graphic, and a flat axis keeps its scale.
TEST(KelTaskMgr, ChangeRuvexSize)
{
    struct Case {
        const char* name;
        KeRect enclosure;
        short orientation;
        short folded;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {"upright", KeRect(0, 0, 100, 50), 0, 0, 3.0f, 2.0f},
        {"turned", KeRect(0, 0, 100, 50), 90, 90, 2.0f, 3.0f},
        {"past a turn", KeRect(0, 0, 100, 50), 400, 40, 2.0f, 3.0f},
        {"past two turns", KeRect(0, 0, 100, 50), 900, 180, 3.0f, 2.0f},
        {"below", KeRect(0, 0, 100, 50), -540, 180, 3.0f, 2.0f},
        {"flat", KeRect(0, 0, 100, 0), 0, 0, 3.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskDrawing d;
        KelGraphic* g = d.Add(Boxed(c.enclosure).release());
        g->SetDisplayEnclosure(c.enclosure);
        d.doc.SetModifiedFlag(FALSE);
        d.TaskMgr()->ChangeRuvexSize(g, RECT{0, 0, 300, 100}, c.orientation);
        EXPECT_EQ(g->GetOrientation(), c.folded);
        EXPECT_EQ(g->GetHorizontalScale(), c.horizontal);
        EXPECT_EQ(g->GetVerticalScale(), c.vertical);
        EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
        EXPECT_EQ(d.TaskMgr()->GetActionUsers(), 0u);
        EXPECT_TRUE(d.doc.IsModified());
    }
    EXPECT_EQ(KelTaskMgr::FoldOrientation(180), 180);
    EXPECT_EQ(KelTaskMgr::FoldOrientation(-179), -179);
    EXPECT_EQ(KelTaskMgr::FoldOrientation(-180), 180);
    EXPECT_EQ(KelTaskMgr::FoldOrientation(181), -179);
}

// A repaint of part of the window during a band: the band is drawn again
// only where the repaint copied, so ending it leaves the window as the same
// repaint leaves it without a band.
TEST(KelTaskMgr, PartialRepaintUnderTheBand)
{
    TaskDrawing d;
    Queue q{d};
    d.Stream({{40, 40}, {400, 40}});
    d.View()->ScheduleFullBkgndRefresh();
    d.framed->Pump();
    auto repaintPart = [&] {
        CArray<KeRect, KeRect&> rects;
        KeRect part(20, 100, 90, 180);
        rects.Add(part);
        d.View()->InvalidateRectList(rects);
        d.framed->Pump();
    };
    repaintPart();
    const Image expected = WindowImage(d.View());
    q.Run(WM_LBUTTONDOWN, MK_LBUTTON, At(0, 300));
    q.Run(WM_MOUSEMOVE, MK_LBUTTON, At(600, -200));
    ASSERT_NE(WindowImage(d.View()), expected);
    repaintPart();
    q.Key(VK_ESCAPE);
    EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
    EXPECT_EQ(WindowImage(d.View()), expected);
}
