#include "platform/CDocument.h"
#include "platform/CFrameWnd.h"
#include "platform/CMenu.h"
#include "platform/CView.h"
#include "platform/CWinApp.h"
#include "platform/UiScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kViewOnly = 1000, kDocOnly = 1001, kFrameOnly = 1002, kAppOnly = 1003, kNobody = 1004,
               kDisabled = 1005, kViewAndFrame = 1007, kContinue = 1008, kExDecline = 1009, kRangeFirst = 2000,
               kRangeLast = 2010;
constexpr UINT kFrameResource = 300;

std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

UINT TestRegisteredMessage()
{
    static const UINT m = RegisterWindowMessage("TaskFinish");
    return m;
}
UINT s_taskFinish = 0;

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Routing test") {}
    void OnAppOnly() { Calls().push_back("app"); }
    void OnViewAndFrameApp() { Calls().push_back("app:shared"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
    ON_COMMAND(kAppOnly, &TestApp::OnAppOnly)
    ON_COMMAND(kViewAndFrame, &TestApp::OnViewAndFrameApp)
END_MESSAGE_MAP()

class TestDoc : public CDocument {
public:
    void OnDocOnly() { Calls().push_back("doc"); }
    void OnUpdateDisabled(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnUpdateContinue(CCmdUI* ui)
    {
        Calls().push_back("doc:update");
        ui->SetCheck(1);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDoc, CDocument)
    ON_COMMAND(kDocOnly, &TestDoc::OnDocOnly)
    ON_UPDATE_COMMAND_UI(kDisabled, &TestDoc::OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(kContinue, &TestDoc::OnUpdateContinue)
END_MESSAGE_MAP()

class TestView : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnViewOnly() { Calls().push_back("view"); }
    void OnViewAndFrame() { Calls().push_back("view:shared"); }
    BOOL OnExDecline(UINT id)
    {
        Calls().push_back("view:declined " + std::to_string(id));
        return FALSE;
    }
    void OnUpdateContinue(CCmdUI* ui)
    {
        Calls().push_back("view:update");
        ui->ContinueRouting();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestView, CView)
    ON_COMMAND(kViewOnly, &TestView::OnViewOnly)
    ON_COMMAND(kViewAndFrame, &TestView::OnViewAndFrame)
    ON_COMMAND_EX(kExDecline, &TestView::OnExDecline)
    ON_UPDATE_COMMAND_UI(kContinue, &TestView::OnUpdateContinue)
END_MESSAGE_MAP()

class BaseFrame : public CFrameWnd {
public:
    void OnFrameOnly() { Calls().push_back("frame"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseFrame, CFrameWnd)
    ON_COMMAND(kFrameOnly, &BaseFrame::OnFrameOnly)
END_MESSAGE_MAP()

// Handlers of the base class's map are found through this one's.
class TestFrame : public BaseFrame {
public:
    void OnViewAndFrame() { Calls().push_back("frame:shared"); }
    void OnDisabled() { Calls().push_back("frame:disabled ran"); }
    void OnExDecline() { Calls().push_back("frame:after decline"); }
    void OnRange(UINT id) { Calls().push_back("frame:range " + std::to_string(id)); }
    LRESULT OnTaskFinish(WPARAM w, LPARAM) { Calls().push_back("frame:registered " + std::to_string(w)); return 7; }
    LRESULT OnUser5(WPARAM, LPARAM l) { Calls().push_back("frame:user5 " + std::to_string(l)); return 9; }
    void OnUpdateViewOnly(CCmdUI* ui) { ui->SetText("&View it\tCtrl+V"); }
    void OnUpdateFrameOnly(CCmdUI* ui) { ui->SetCheck(1); }
    void OnUpdateDocOnly(CCmdUI* ui)
    {
        EXPECT_EQ(ui->m_nIndex, 1u) << "the item's position";
        EXPECT_NE(ui->m_pMenu, nullptr);
        ui->SetRadio(TRUE);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestFrame, BaseFrame)
    ON_COMMAND(kViewAndFrame, &TestFrame::OnViewAndFrame)
    ON_COMMAND(kDisabled, &TestFrame::OnDisabled)
    ON_COMMAND(kExDecline, &TestFrame::OnExDecline)
    ON_COMMAND_RANGE(kRangeFirst, kRangeLast, &TestFrame::OnRange)
    ON_REGISTERED_MESSAGE(s_taskFinish, &TestFrame::OnTaskFinish)
    ON_MESSAGE(WM_USER + 5, &TestFrame::OnUser5)
    ON_UPDATE_COMMAND_UI(kViewOnly, &TestFrame::OnUpdateViewOnly)
    ON_UPDATE_COMMAND_UI(kFrameOnly, &TestFrame::OnUpdateFrameOnly)
    ON_UPDATE_COMMAND_UI(kDocOnly, &TestFrame::OnUpdateDocOnly)
END_MESSAGE_MAP()

// Application, frame (made with new: it deletes itself), view and document.
struct Routing {
    TestApp app;
    TestDoc doc;
    TestFrame* frame = new TestFrame;
    TestView* view = new TestView;

    Routing()
    {
        s_taskFinish = TestRegisteredMessage();
        Calls().clear();
        EXPECT_TRUE(frame->LoadFrame(kFrameResource));
        hwnd = frame->m_hWnd;
        app.m_pMainWnd = frame;
        EXPECT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, frame, 0xE900));
        view->SetDocument(&doc);
        frame->SetActiveView(view, FALSE);
    }
    ~Routing()
    {
        if (IsWindow(frameHandle()))
            frame->DestroyWindow();
    }
    HWND frameHandle() const { return hwnd; }
    HWND hwnd = nullptr;
};

TEST(CommandRouting, ViewDocumentFrameApplicationInThatOrder)
{
    struct Row {
        const char* name;
        UINT id;
        BOOL handled;
        std::vector<std::string> calls;
    } rows[] = {
        {"the view's own", kViewOnly, TRUE, {"view"}},
        {"the document after the view", kDocOnly, TRUE, {"doc"}},
        {"the frame after the document", kFrameOnly, TRUE, {"frame"}},
        {"the application last", kAppOnly, TRUE, {"app"}},
        {"the view before the frame and the application", kViewAndFrame, TRUE, {"view:shared"}},
        {"a declining handler lets routing go on", kExDecline, TRUE,
         {"view:declined 1009", "frame:after decline"}},
        {"a range handler gets the id", 2005, TRUE, {"frame:range 2005"}},
        {"nobody", kNobody, FALSE, {}},
    };
    Routing r;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Calls().clear();
        EXPECT_EQ(r.frame->OnCmdMsg(row.id, CN_COMMAND, nullptr, nullptr), row.handled);
        EXPECT_EQ(Calls(), row.calls);
    }
}

TEST(CommandRouting, ACommandItsUpdateHandlerDisablesIsNotRun)
{
    Routing r;
    SendMessage(r.frame->m_hWnd, WM_COMMAND, MAKEWPARAM(kDisabled, 0), 0);
    EXPECT_EQ(Calls(), std::vector<std::string>{}) << "from a menu: dropped";
    SendMessage(r.frame->m_hWnd, WM_COMMAND, MAKEWPARAM(kDisabled, 1), 0);
    EXPECT_EQ(Calls(), std::vector<std::string>{}) << "from an accelerator: dropped";

    PostMessage(r.frame->m_hWnd, WM_COMMAND, MAKEWPARAM(kFrameOnly, 0), 0);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&m);
    EXPECT_EQ(Calls(), std::vector<std::string>{"frame"}) << "an enabled one is";
}

TEST(CommandRouting, UpdateHandlersAndContinueRouting)
{
    Routing r;
    CCmdUI ui;
    ui.m_nID = kContinue;
    EXPECT_TRUE(r.frame->OnCmdMsg(kContinue, CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"view:update", "doc:update"}));
}

TEST(CommandRouting, RegisteredAndPlainMessagesThroughTheMaps)
{
    Routing r;
    EXPECT_EQ(SendMessage(r.frame->m_hWnd, s_taskFinish, 3, 0), 7);
    EXPECT_EQ(SendMessage(r.frame->m_hWnd, WM_USER + 5, 0, 11), 9);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"frame:registered 3", "frame:user5 11"}));
}

// A popup's items are brought up to date when it opens: the handlers set
// text and checks, an item nobody handles is disabled.
TEST(CommandRouting, MenuItemsFollowTheirUpdateHandlers)
{
    Routing r;
    CMenu* bar = r.frame->GetMenu();
    ASSERT_NE(bar, nullptr);
    CMenu* popup = bar->GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    SendMessage(r.frame->m_hWnd, WM_INITMENUPOPUP, WPARAM(popup->m_hMenu), MAKELPARAM(0, FALSE));

    struct Row {
        UINT id;
        UINT state;
        const char* text;
    } rows[] = {
        {kViewOnly, 0, "&View it\tCtrl+V"},
        {kDocOnly, MF_CHECKED, "&Document"},
        {kFrameOnly, MF_CHECKED, "&Frame"},
        {kAppOnly, 0, "&Application"},
        {kNobody, MF_GRAYED | MF_DISABLED, "&Nobody"},
        {kDisabled, MF_GRAYED | MF_DISABLED, "D&isabled"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(popup->GetMenuState(row.id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED | MF_CHECKED), row.state);
        CString text;
        popup->GetMenuString(row.id, text, MF_BYCOMMAND);
        EXPECT_STREQ(text, row.text);
    }
    EXPECT_EQ(popup->GetMenuState(7, MF_BYPOSITION) >> 8, 1u) << "the sub-menu keeps its one item";
    MENUITEMINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    ASSERT_TRUE(popup->GetMenuItemInfo(kDocOnly, &info));
    EXPECT_EQ(info.fType & MFT_RADIOCHECK, UINT(MFT_RADIOCHECK)) << "a radio check";
}

TEST(CommandRouting, AcceleratorsOfTheFrame)
{
    Routing r;
    SetFocus(r.view->m_hWnd);
    MSG m{r.view->m_hWnd, WM_KEYDOWN, VK_F5, 1, 0, POINT{0, 0}};
    EXPECT_TRUE(r.app.PreTranslateMessage(&m));
    EXPECT_EQ(Calls(), std::vector<std::string>{"frame"});
    MSG plain{r.view->m_hWnd, WM_KEYDOWN, 'V', 1, 0, POINT{0, 0}};
    EXPECT_FALSE(r.app.PreTranslateMessage(&plain)) << "Ctrl is not down";
}

TEST(CommandRouting, TheMainWindowsEndEndsTheApplication)
{
    Routing r;
    r.frame->DestroyWindow();
    EXPECT_EQ(r.app.m_pMainWnd, nullptr);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, UINT(WM_QUIT));
}

// ---- The loop

class IdleApp : public CWinApp {
public:
    IdleApp() : CWinApp("Idle test") {}
    BOOL OnIdle(LONG count) override
    {
        log.push_back("idle" + std::to_string(count));
        CWinApp::OnIdle(count);
        if (count == 2) {
            // Each idle round ends by posting: first more work, then the end.
            if (++rounds == 1)
                PostMessage(window, WM_USER + 1, 0, 0);
            else
                PostQuitMessage(42);
            return FALSE;
        }
        return TRUE;
    }
    std::vector<std::string> log;
    HWND window = nullptr;
    int rounds = 0;
};

LRESULT LoggingProc(HWND hwnd, UINT message, WPARAM w, LPARAM l)
{
    if (message >= WM_USER && message < WM_USER + 100) {
        auto* app = static_cast<IdleApp*>(AfxGetApp());
        app->log.push_back("msg" + std::to_string(message - WM_USER));
        return 0;
    }
    if (message == WM_IDLEUPDATECMDUI) {
        static_cast<IdleApp*>(AfxGetApp())->log.push_back("update ui");
        return 0;
    }
    return DefWindowProc(hwnd, message, w, l);
}

TEST(ApplicationLoop, IdleUntilItSaysNoThenAgainAfterAMessageThenQuit)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = LoggingProc;
    wc.lpszClassName = "IdleTestWindow";
    RegisterClass(&wc);
    IdleApp app;
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, "IdleTestWindow", "main", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                              nullptr));
    app.m_pMainWnd = &main;
    app.window = main.m_hWnd;
    ValidateRect(main.m_hWnd, nullptr);
    PostMessage(main.m_hWnd, WM_USER, 0, 0);

    EXPECT_EQ(app.Run(), 42) << "WM_QUIT's code is the result";
    EXPECT_EQ(app.log, (std::vector<std::string>{"msg0", "idle0", "update ui", "idle1", "idle2", "msg1", "idle0",
                                                 "update ui", "idle1", "idle2"}));
    app.m_pMainWnd = nullptr;
}

TEST(ApplicationLoop, PaintsAndStillMouseMovesLeaveIdleAlone)
{
    IdleApp app;
    MSG paint{nullptr, WM_PAINT, 0, 0, 0, POINT{0, 0}};
    MSG move{nullptr, WM_MOUSEMOVE, 0, 0, 0, POINT{5, 5}};
    MSG user{nullptr, WM_USER, 0, 0, 0, POINT{5, 5}};
    EXPECT_FALSE(app.IsIdleMessage(&paint));
    EXPECT_TRUE(app.IsIdleMessage(&move)) << "the first move moves";
    EXPECT_FALSE(app.IsIdleMessage(&move)) << "the same point again does not";
    move.pt.x = 6;
    EXPECT_TRUE(app.IsIdleMessage(&move));
    EXPECT_TRUE(app.IsIdleMessage(&user));
}

TEST(ApplicationLoop, TitleHelpFileAndWaitCursor)
{
    {
        CWinApp unnamed;
        EXPECT_STREQ(unnamed.m_pszAppName, "Test Title") << "string AFX_IDS_APP_TITLE of the chain";
        EXPECT_STREQ(AfxGetAppName(), "Test Title");
        CString help(unnamed.m_pszHelpFilePath);
        EXPECT_EQ(help.Right(18), "platform_tests.hlp") << help.GetString();
        EXPECT_EQ(help[0], '/');
    }
    CWinApp app("Named");
    EXPECT_STREQ(AfxGetAppName(), "Named");
    EXPECT_EQ(AfxGetApp(), &app);
    app.BeginWaitCursor();
    {
        CWaitCursor wait;
        EXPECT_EQ(app.GetWaitCursorCount(), 2);
    }
    EXPECT_EQ(app.GetWaitCursorCount(), 1);
    app.EndWaitCursor();
    app.EndWaitCursor();
    EXPECT_EQ(app.GetWaitCursorCount(), 0) << "never below none";
}

} // namespace
