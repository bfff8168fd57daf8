// The framework's main and child frames, offscreen: bars and panes as
// made, auto-backup periods and ticks on the stepped clock, status texts
// and tooltips, updates with no view, the library prompt, closing, and an
// idle pass a closing frame stops.
#include "diagcore/interaction/KelFrameToolBars.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/shell/KelInPlaceFrame.h"
#include "diagcore/shell/KelMDIChildWnd.h"
#include "diagcore/shell/KelProjectFrame.h"
#include "diagcore/shell/KelDocTemplate.h"
#include "diagcore/shell/KelSymLibDoc.h"
#include "platform/CDocManager.h"
#include "platform/CToolTipCtrl.h"
#include "platform/LayerClock.h"
#include "platform/ResourceApi.h"
#include "platform/ResourceModule.h"
#include "platform/UiScript.h"
#include "tests/diagcore/FrameFixtures.h"
#include "tests/diagcore/LibraryFixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr UINT kBackupIds[] = {ID_AUTOBACKUP_1, ID_AUTOBACKUP_2, ID_AUTOBACKUP_5, ID_AUTOBACKUP_10,
                               ID_AUTOBACKUP_OFF};

// The check marks of the five backup commands, as "01000".
std::string Checks(KelMainFrame* main)
{
    std::string marks;
    for (UINT id : kBackupIds)
        marks += UpdateOf(main, id).check == 1 ? '1' : '0';
    return marks;
}

KelGlobalOptions* Global()
{
    return GetLibClassCreate()->GetGlobalOptions();
}

std::string ToolTip(CWnd* target, UINT_PTR id, UINT flags = 0)
{
    TOOLTIPTEXTA ask{};
    std::fill(std::begin(ask.szText), std::end(ask.szText), 'x');
    ask.hdr.idFrom = id;
    ask.hdr.code = TTN_NEEDTEXTA;
    ask.uFlags = flags;
    target->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&ask));
    const char* text = ask.lpszText ? ask.lpszText : ask.szText;
    return std::string(text, strnlen(text, sizeof ask.szText));
}

} // namespace

TEST(KelMainFrame, CreationBuildsBarsPanesAndStartsFiveMinuteBackups)
{
    FrameApplication f;
    ASSERT_TRUE(f.created);
    KelMainFrame* main = f.main;
    for (UINT id : {UINT(AFX_IDW_TOOLBAR), 32852u, 32897u, 32851u})
        EXPECT_NE(main->GetControlBar(id), nullptr) << id;
    EXPECT_EQ(GetFrameBarSet(main).drawingBar, main->GetControlBar(32852));
    CStatusBar& status = main->GetStatusBar();
    EXPECT_EQ(status.GetDlgCtrlID(), 59393);
    EXPECT_TRUE(status.GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(status.GetBarStyle() & CBRS_BORDER_TOP);
    ASSERT_EQ(status.GetCount(), 3);
    EXPECT_EQ(status.GetItemID(0), UINT(ID_SEPARATOR));
    EXPECT_EQ(status.GetItemID(1), 60009u);
    EXPECT_EQ(status.GetItemID(2), 60008u);
    // The status bar lies along the bottom of the client area.
    RECT client{}, bar{};
    main->GetClientRect(&client);
    status.GetWindowRect(&bar);
    main->ScreenToClient(&bar);
    EXPECT_EQ(bar.bottom, client.bottom);

    EXPECT_EQ(main->GetAutoBackupState(), WORD(4 | KelMainFrame::kBackupTimerRunning));
    EXPECT_EQ(Checks(main), "00100");
    EXPECT_EQ(main->GetAutoBackupMinutes(), 5);

    // The program's managers are the global options' for the frame's life.
    EXPECT_EQ(g_pKelAppSymLibMgr, Global()->GetSymLibMgr());
    EXPECT_EQ(g_pKelAppTextStyleMgr, Global()->GetTextStyleMgr());
    EXPECT_EQ(g_pKelAppLineStyleMgr, Global()->GetLineStyleMgr());
    main->SendMessage(WM_CLOSE);
    EXPECT_EQ(g_pKelAppSymLibMgr, nullptr);
    EXPECT_EQ(g_pKelAppTextStyleMgr, nullptr);
    EXPECT_EQ(g_pKelAppLineStyleMgr, nullptr);
}

TEST(KelMainFrame, AFailedBarFailsTheFrame)
{
    HINSTANCE program = ::GetModuleHandle("tarnwick");
    ASSERT_TRUE(program != nullptr);
    ResourceModuleWithdrawal out(program);
    FrameApplication f;
    EXPECT_FALSE(f.created);
    EXPECT_EQ(f.app.m_pMainWnd, nullptr);
}

TEST(KelMainFrame, BackupCommandsSetThePeriodChecksAndTimer)
{
    // A step with fail set runs while SetTimer fails.
    struct Step {
        UINT command;
        BOOL fail;
    };
    struct Row {
        const char* name;
        std::vector<Step> steps;
        int period;         ///< the state's low byte
        BOOL running;
        const char* checks;
    };
    const Row rows[] = {
        {"Off", {{ID_AUTOBACKUP_OFF, FALSE}}, 0x80, FALSE, "00001"},
        {"1 minute", {{ID_AUTOBACKUP_1, FALSE}}, 1, TRUE, "10000"},
        {"2 minutes after Off", {{ID_AUTOBACKUP_OFF, FALSE}, {ID_AUTOBACKUP_2, FALSE}}, 2, TRUE, "01000"},
        {"5 minutes", {{ID_AUTOBACKUP_5, FALSE}}, 4, TRUE, "00100"},
        {"10 minutes", {{ID_AUTOBACKUP_10, FALSE}}, 8, TRUE, "00010"},
        // The period stays; the running bit follows the timer that is gone.
        {"failed SetTimer", {{ID_AUTOBACKUP_2, TRUE}}, 4, FALSE, "00100"},
        {"failed after Off", {{ID_AUTOBACKUP_OFF, FALSE}, {ID_AUTOBACKUP_10, TRUE}}, 0x80, FALSE, "00001"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FrameApplication f;
        ASSERT_TRUE(f.created);
        for (const Step& s : row.steps) {
            LayerFailTimers(s.fail);
            f.main->SendMessage(WM_COMMAND, s.command);
            LayerFailTimers(FALSE);
        }
        EXPECT_EQ(f.main->GetAutoBackupState() & 0xFF, row.period);
        EXPECT_EQ(f.main->IsAutoBackupFlagSet(KelMainFrame::kBackupTimerRunning), row.running);
        EXPECT_EQ(Checks(f.main), row.checks);
        EXPECT_EQ(::KillTimer(f.main->m_hWnd, KelMainFrame::kBackupTimer), row.running) << "timer set";
    }
}

TEST(KelMainFrame, TicksBackUpTheActiveDrawingOnceThePeriodHasPassed)
{
    FrameApplication f;
    ASSERT_TRUE(f.created);
    // No drawing: nothing happens and the timer runs on.
    f.main->SendMessage(WM_TIMER, KelMainFrame::kBackupTimer);
    EXPECT_TRUE(f.main->IsAutoBackupFlagSet(KelMainFrame::kBackupTimerRunning));
    f.main->SendMessage(WM_COMMAND, ID_AUTOBACKUP_1);

    FrameDrawing* doc = f.NewDrawing();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(f.main->GetKelDocument(), doc);
    doc->EnableAutoBackup(TRUE);
    doc->SetModifiedFlag(TRUE);
    const DWORD start = LayerClockTime();
    LayerClockSetTime(start + 30);
    f.main->SendMessage(WM_TIMER, KelMainFrame::kBackupTimer);
    EXPECT_TRUE(doc->GetAutoBackupFile().IsEmpty()) << "a minute has not passed";
    LayerClockSetTime(start + 61);
    f.main->SendMessage(WM_TIMER, KelMainFrame::kBackupTimer);
    EXPECT_FALSE(doc->GetAutoBackupFile().IsEmpty());
    EXPECT_TRUE(f.main->IsAutoBackupFlagSet(KelMainFrame::kBackupTimerRunning));

    // Off: ticks do nothing.
    const CString first = doc->GetAutoBackupFile();
    f.main->SendMessage(WM_COMMAND, ID_AUTOBACKUP_OFF);
    LayerClockSetTime(start + 200);
    f.main->SendMessage(WM_TIMER, KelMainFrame::kBackupTimer);
    EXPECT_EQ(doc->GetAutoBackupFile(), first);
    EXPECT_FALSE(::KillTimer(f.main->m_hWnd, KelMainFrame::kBackupTimer));

    // A timer that cannot be set again after a backup leaves no running bit.
    f.main->SendMessage(WM_COMMAND, ID_AUTOBACKUP_1);
    LayerClockSetTime(start + 300);
    LayerFailTimers(TRUE);
    f.main->SendMessage(WM_TIMER, KelMainFrame::kBackupTimer);
    LayerFailTimers(FALSE);
    EXPECT_NE(doc->GetAutoBackupFile(), first);
    EXPECT_FALSE(f.main->IsAutoBackupFlagSet(KelMainFrame::kBackupTimerRunning));
    EXPECT_EQ(f.main->GetAutoBackupMinutes(), 1);
    EXPECT_FALSE(::KillTimer(f.main->m_hWnd, KelMainFrame::kBackupTimer));
}

TEST(KelMainFrame, StatusTextsAreTheFirstPartOfTheTaskOrResourceString)
{
    FrameApplication f;
    ASSERT_TRUE(f.created);
    struct Row {
        UINT id;
        const char* status;
    };
    const Row rows[] = {{7601, "Status alone"}, {7602, "Status part"}, {7603, "First"}, {7699, ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        CString text;
        f.main->GetMessageString(row.id, text);
        EXPECT_STREQ(text, row.status);
        f.main->SetMessageText(row.id);
        CString shown;
        f.main->GetStatusBar().GetWindowText(shown);
        EXPECT_STREQ(shown, row.status);
        EXPECT_STREQ(f.main->GetStatusBar().GetPaneText(0), row.status);
    }
    // A layer command is worded by the active view's task manager.
    FrameDrawing* doc = f.NewDrawing();
    ASSERT_NE(doc, nullptr);
    doc->GetLayerMgr()->CreateDefaultLayer();
    KelLayer* layer = doc->GetLayerMgr()->GetDrawLayer();
    ASSERT_NE(layer, nullptr);
    CString whole, status;
    ASSERT_TRUE(f.main->GetMessageString_NonResource(KelLayerMgr::kFirstLayerCmd, whole));
    f.main->GetMessageString(KelLayerMgr::kFirstLayerCmd, status);
    EXPECT_EQ(std::string(status), "Activate Layer " + std::string(layer->GetName()));
    EXPECT_FALSE(f.main->GetMessageString_NonResource(7602, whole));

    auto* view = dynamic_cast<KelView*>(doc->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->SetStatusBarText("From the view");
    EXPECT_STREQ(f.main->GetStatusBar().GetPaneText(0), "From the view");
    view->SetStatusBarText(7601u);
    EXPECT_STREQ(f.main->GetStatusBar().GetPaneText(0), "Status alone");
}

TEST(KelMainFrame, TooltipsComeFromTheActiveChildAfterTheLineFeed)
{
    FrameApplication f;
    ASSERT_TRUE(f.created);
    const std::string tip79 = std::string("0123456789").append("0123456789").append("0123456789")
                                  .append("0123456789").append("0123456789").append("0123456789")
                                  .append("0123456789").append("012345678");
    ASSERT_NE(f.NewDrawing(), nullptr);
    struct Row {
        UINT id;
        std::string tip;
    };
    const Row rows[] = {{7601, ""}, {7602, "Tip part"}, {7603, "Second\nThird"}, {7604, tip79}, {0, ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(ToolTip(f.main, row.id), row.tip);
    }
    // The wide request gets the same text, widened and ended.
    TOOLTIPTEXTW wide{};
    wide.hdr.idFrom = 7604;
    wide.hdr.code = TTN_NEEDTEXTW;
    f.main->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&wide));
    EXPECT_EQ(wide.szText[78], u'8');
    EXPECT_EQ(wide.szText[79], 0);

    // A tool given by its window answers for the window's control id.
    CWnd probe;
    ASSERT_TRUE(probe.Create(AfxRegisterWndClass(0), "probe", WS_CHILD, RECT{0, 0, 10, 10}, f.main, 7602));
    EXPECT_EQ(ToolTip(f.main, reinterpret_cast<UINT_PTR>(probe.m_hWnd), TTF_IDISHWND), "Tip part");
    probe.DestroyWindow();

    // A bar's button tip reaches it through the same road (the first
    // Standard button given a test command here).
    KelToolBar& bar = f.main->GetStandardBar();
    UINT id = 0, style = 0;
    int image = 0;
    bar.GetButtonInfo(0, id, style, image);
    bar.SetButtonInfo(0, 7602, style, image);
    RECT button{};
    bar.GetItemRect(0, &button);
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(WORD(button.left + 3), WORD(button.top + 3)));
    EXPECT_STREQ(bar.GetHotTipText(), "Tip part");
    // and its fly-by text, the first part, to the message pane.
    EXPECT_STREQ(f.main->GetStatusBar().GetPaneText(0), "Status part");
}

TEST(KelMainFrame, WithoutAViewCombosEmptySampleHiddenPanesBlank)
{
    FrameApplication f;
    ASSERT_TRUE(f.created);
    KeComboBox& tools = f.main->GetToolCombo();
    const KelFrameBarSet set = GetFrameBarSet(f.main);
    ASSERT_NE(set.layerCombo, nullptr);
    for (KeComboBox* c : {&tools, set.layerCombo, set.layerViewCombo}) {
        c->AddString("left over");
        c->EnableWindow(TRUE);
    }
    f.main->GetSampleWnd().ShowWindow(SW_SHOW);
    f.main->GetStatusBar().SetPaneText(1, "1:10");
    f.main->GetStatusBar().SetPaneText(2, "X 1 Y 2");
    f.Idle();
    for (KeComboBox* c : {&tools, set.layerCombo, set.layerViewCombo}) {
        EXPECT_EQ(c->GetCount(), 0);
        EXPECT_FALSE(c->IsWindowEnabled());
    }
    EXPECT_FALSE(f.main->GetSampleWnd().GetStyle() & WS_VISIBLE);
    EXPECT_STREQ(f.main->GetStatusBar().GetPaneText(1), "");
    EXPECT_STREQ(f.main->GetStatusBar().GetPaneText(2), "");
}

TEST(KelMainFrame, BarCommandsShowAndHideTheirBarsWithChecks)
{
    FrameApplication f;
    ASSERT_TRUE(f.created);
    for (UINT id : {32851u, 32852u, 32897u}) {
        SCOPED_TRACE(id);
        CControlBar* bar = f.main->GetControlBar(id);
        ASSERT_NE(bar, nullptr);
        const BOOL was = bar->IsVisible();
        EXPECT_EQ(UpdateOf(f.main, id).check, was ? 1 : 0);
        f.main->SendMessage(WM_COMMAND, id);
        EXPECT_EQ(bar->IsVisible(), !was);
        EXPECT_EQ(UpdateOf(f.main, id).check, was ? 0 : 1);
    }
}

TEST(KelMainFrame, HelpCommandsGoToTheHelp)
{
    FrameApplication f;
    ASSERT_TRUE(f.created);
    UiScript::Begin([](const CString& m) { ADD_FAILURE() << m.GetString(); });
    const UINT commands[] = {ID_HELP_FINDER, ID_CONTEXT_HELP, ID_HELP, ID_DEFAULT_HELP};
    for (size_t i = 0; i < std::size(commands); ++i)
        UiScript::AnswerHelp();
    for (UINT id : commands)
        f.main->SendMessage(WM_COMMAND, id);
    std::vector<UINT> asked;
    for (const UiRequest& r : UiScript::Requests())
        if (r.kind == UiRequest::help)
            asked.push_back(r.flags);
    UiScript::End();
    EXPECT_EQ(asked, (std::vector<UINT>{HELP_FINDER, HELP_CONTEXT, HELP_CONTEXT, HELP_FINDER}));
}

TEST(KelMainFrame, CloseSavesTheGlobalSettingsBeforeTheDrawingsAreAsked)
{
    FrameApplication f;
    ASSERT_TRUE(f.created);
    FrameDrawing* doc = f.NewDrawing();
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag(TRUE);
    Global()->SetSymGenMode(FALSE);
    f.app.WriteProfileInt("General", "SymGen", 7);
    UiScript::Begin([](const CString& m) { ADD_FAILURE() << m.GetString(); });
    UiScript::AnswerMessageBox(IDCANCEL);
    f.main->SendMessage(WM_CLOSE);
    UiScript::End();
    // Cancelled: the frame stays, and the settings were written first.
    EXPECT_NE(f.app.m_pMainWnd, nullptr);
    EXPECT_EQ(f.app.GetProfileInt("General", "SymGen", 7), 0u);
    EXPECT_EQ(f.app.GetProfileInt("Layout\\Drawing\\Bars-Bar32852", "BarID", 0), 32852u);
    doc->SetModifiedFlag(FALSE);
}

TEST(KelMainFrame, ClosingAChildFrameStopsTheIdlePass)
{
    FrameApplication f;
    ASSERT_TRUE(f.created);
    FrameDrawing* first = f.NewDrawing();
    FrameDrawing* second = f.NewDrawing();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    CFrameWnd* secondFrame = second->GetActiveView()->GetParentFrame();
    ASSERT_TRUE(dynamic_cast<KelMDIChildWnd*>(secondFrame));
    first->onIdle = [secondFrame] { secondFrame->SendMessage(WM_CLOSE); };
    f.drawings->OnIdle();
    EXPECT_EQ(first->idles, 1);
    EXPECT_EQ(f.app.GetDocManager()->GetDocumentCount(), 1);
    EXPECT_FALSE(f.drawings->IsIdleStop()) << "clear again for the next pass";
    first->onIdle = nullptr;
    f.drawings->OnIdle();
    EXPECT_EQ(first->idles, 2);
}

TEST(KelMainFrame, LibrariesOpenIntoTheProgramManagerAndOldOnesArePrompted)
{
    FrameApplication f;
    ASSERT_TRUE(f.created);
    KelSymLibMgr* libs = Global()->GetSymLibMgr();
    ASSERT_NE(libs, nullptr);
    const int before = libs->GetCount();
    UiScript::Begin([](const CString& m) { ADD_FAILURE() << m.GetString(); });

    // A current library by File Open: into the program's manager, no document.
    ASSERT_TRUE(WriteCompiledLibrary(f.dir + "/pumps.cmp"));
    UiScript::AnswerFileDialog(IDOK, (f.dir + "/pumps.cmp").c_str());
    f.main->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    EXPECT_EQ(libs->GetCount(), before + 1);
    EXPECT_EQ(f.app.GetDocManager()->GetDocumentCount(), 0);

    // An old library: the question comes when the main frame takes the
    // posted message, and No leaves it as read.
    std::ifstream in(std::string(TW_DETECT_FIXTURES) + "/oldlib/table-3.6.bin", std::ios::binary);
    std::ofstream(f.dir + "/old.lib", std::ios::binary) << in.rdbuf();
    CDocTemplate* libraries = nullptr;
    for (POSITION p = f.app.GetDocManager()->GetFirstDocTemplatePosition(); p;)
        if (CDocTemplate* t = f.app.GetDocManager()->GetNextDocTemplate(p); !IsKelDocTemplate(t))
            libraries = t;
    ASSERT_NE(libraries, nullptr);
    EXPECT_EQ(libraries->OpenDocumentFile((f.dir + "/old.lib").c_str()), nullptr);
    ASSERT_EQ(libs->GetCount(), before + 2);
    EXPECT_EQ(UiScript::Requests().size(), 1u) << "only the file dialog so far";
    UiScript::AnswerMessageBox(IDNO, "This library was created with a previous version");
    MSG msg;
    while (PeekMessage(&msg, f.main->m_hWnd, KelPromptUpdateLibMessage(), KelPromptUpdateLibMessage(), PM_REMOVE))
        DispatchMessage(&msg);
    EXPECT_EQ(UiScript::Pending(), 0u);
    // A library the manager does not hold is not offered.
    const size_t asked = UiScript::Requests().size();
    EXPECT_EQ(f.main->SendMessage(KelPromptUpdateLibMessage(), 0x1234), 0);
    EXPECT_EQ(UiScript::Requests().size(), asked);
    UiScript::End();
}

TEST(KelInPlaceFrame, BarsGoIntoTheContainersFrameOwnedHereUntitledUndocked)
{
    auto* container = new CFrameWnd;
    ASSERT_TRUE(container->Create(nullptr, "container"));
    container->MoveWindow(0, 0, 700, 500);
    auto* inPlace = new KelInPlaceFrame;
    ASSERT_TRUE(inPlace->Create(nullptr, "in place", WS_CHILD | WS_VISIBLE, RECT{10, 60, 400, 300}, container));
    EXPECT_EQ(inPlace->GetResizeBar().GetDlgCtrlID(), 59395);
    EXPECT_EQ(inPlace->GetResizeBar().GetParent(), inPlace);
    EXPECT_EQ(inPlace->GetDropTarget().GetRegistered(), inPlace);
    std::vector<CString> libraries;
    inPlace->GetSymLibMgr().GetSymLibNameList(libraries);
    EXPECT_TRUE(libraries.empty());

    ASSERT_TRUE(inPlace->OnCreateControlBars(container, nullptr));
    const KelFrameBarSet set = GetFrameBarSet(container);
    ASSERT_NE(set.drawingBar, nullptr);
    for (CControlBar* bar : {static_cast<CControlBar*>(&inPlace->GetStandardBar()),
                             static_cast<CControlBar*>(&inPlace->GetShapesBar()),
                             static_cast<CControlBar*>(set.drawingBar), static_cast<CControlBar*>(set.layersBar)}) {
        EXPECT_EQ(bar->GetParent(), container);
        EXPECT_EQ(bar->GetOwner(), inPlace);
        CString title;
        bar->GetWindowText(title);
        EXPECT_TRUE(title.IsEmpty());
        EXPECT_EQ(bar->GetDockSide(), 0u);
    }
    EXPECT_EQ(inPlace->GetStandardBar().GetCount(), 27);
    container->DestroyWindow();
}

TEST(KelProjectFrame, TakesTitleAndMenuButNoKeys)
{
    CFrameWnd* plain = new CFrameWnd;
    ASSERT_TRUE(plain->LoadFrame(7620));
    EXPECT_TRUE(plain->m_hAccelTable != nullptr) << "the resource does have keys";
    plain->DestroyWindow();

    auto* project = new KelProjectFrame;
    ASSERT_TRUE(project->LoadFrame(7620));
    EXPECT_TRUE(project->m_hAccelTable == nullptr);
    CString title;
    project->GetWindowText(title);
    EXPECT_STREQ(title, "Project");
    project->ActivateFrame(SW_SHOW);
    EXPECT_FALSE(project->IsWindowVisible());
    project->DestroyWindow();
}

TEST(KelMainFrame, CustomiseRemovesAButtonForTheSessionAndAddsItBack)
{
    FrameApplication f;
    ASSERT_TRUE(f.created);
    KelToolBar& bar = f.main->GetStandardBar();
    ASSERT_EQ(bar.GetItemID(0), 32900u);
    const int before = bar.GetCount();
    const LONG width = bar.CalcFixedLayout(FALSE, TRUE).cx;
    constexpr int kDialog = 30800, kAvailable = 30801, kCurrent = 30802, kAdd = 30803, kRemove = 30804;
    UiScript::Begin([](const CString& m) { ADD_FAILURE() << m.GetString(); });
    UiScript::AnswerDialog(kDialog, {UiStep::Select(kCurrent, 0), UiStep::Press(kRemove), UiStep::Press(IDCANCEL)});
    f.main->SendMessage(WM_COMMAND, ID_OPTIONS_CUSTOMISE);
    EXPECT_EQ(bar.GetCount(), before - 1);
    EXPECT_EQ(bar.GetItemID(0), UINT(ID_FILE_OPEN));
    EXPECT_LT(bar.CalcFixedLayout(FALSE, TRUE).cx, width);

    // The removed button waits among the available ones, after the separator.
    std::vector<std::string> offered;
    UiScript::AnswerDialog(kDialog, {UiStep::Call([&](HWND d) {
                                         const int n = int(SendDlgItemMessage(d, kAvailable, LB_GETCOUNT, 0, 0));
                                         for (int i = 0; i < n; ++i) {
                                             char text[100] = {};
                                             SendDlgItemMessage(d, kAvailable, LB_GETTEXT, WPARAM(i),
                                                                reinterpret_cast<LPARAM>(text));
                                             offered.push_back(text);
                                         }
                                     }),
                                     UiStep::Select(kAvailable, 1), UiStep::Select(kCurrent, 0), UiStep::Press(kAdd),
                                     UiStep::Press(IDCANCEL)});
    f.main->SendMessage(WM_COMMAND, ID_OPTIONS_CUSTOMISE);
    // Named by its tooltip, the second line of the program's command string.
    EXPECT_EQ(offered, (std::vector<std::string>{"Separator", "New"}));
    EXPECT_EQ(bar.GetCount(), before);
    EXPECT_EQ(bar.GetItemID(0), 32900u);
    ASSERT_FALSE(UiScript::Requests().empty());
    EXPECT_STREQ(UiScript::Requests().back().caption, "Customize Toolbar");
    UiScript::End();
}
