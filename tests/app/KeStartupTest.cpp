// The program's start, row by row, each as a new process would begin it:
// fresh configuration, state and data folders, the command line of the
// row, and the UI script answering the Welcome dialog and the boxes.
// Each row runs the program's own start (the platform's start without its
// message loop) and checks what it asked, opened and showed.

#include "app/KeApp.h"

#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/shell/KelWelcomeDlg.h"
#include "platform/AfxRes.h"
#include "platform/CDocManager.h"
#include "platform/CDocTemplate.h"
#include "platform/CDocument.h"
#include "platform/FileApi.h"
#include "platform/OleServer.h"
#include "platform/ShellApi.h"
#include "platform/UiScript.h"
#include "platform/VirtualKeys.h"
#include "platform/WinStyles.h"
#include "platform/WinUser.h"
#include "tests/support/MutexHolder.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using W = KelWelcomeDlg;

// The build's template for new drawings lies beside the program; this
// application is started as if it were that program.
const std::string kNewDrawing = TW_NEW_DRAWING;
const std::string kProgramFolder = kNewDrawing.substr(0, kNewDrawing.rfind('/') + 1);

// Each open, with the open-as-template flag as it stood.
struct Open {
    std::string path;
    BOOL asTemplate;
    bool operator==(const Open&) const = default;
};

class StartedApp : public KeApp {
public:
    std::vector<Open> opens;
    CString GetProgramPath() override { return (kProgramFolder + "tarnwick").c_str(); }
    CDocument* OpenDocumentFile(LPCSTR path) override
    {
        opens.push_back({path, IsOpenAsTemplate()});
        return KeApp::OpenDocumentFile(path);
    }
};

// What the Welcome dialog is answered with.
enum class Welcome { notShown, cancel, chooseTemplate, newSymbolLibrary };

// Files are named by placeholders: "@plan" a drawing, "@gone" a file that
// does not exist, "@pumps" a template of the user's, "@default" the
// template beside the program, "@backup" the crash backup.
struct Row {
    const char* name;
    std::vector<std::string> args{};      ///< after the program's name
    int welcomeDlg = -1;                  ///< profile "General"/"WelcomeDlg", -1: absent
    int symGen = -1;                      ///< profile "General"/"SymGen", -1: absent
    int formalSymGen = -1;                ///< profile "General"/"FormalSymGen", -1: absent
    Welcome welcome = Welcome::notShown;
    bool backupLeft = false;              ///< a crash backup lies in the temporary folder
    bool secondInstance = false;          ///< a first instance still holds the mutex
    // What the start must do.
    bool runsOn = true;                   ///< false: the start ended, exit code 0
    std::vector<Open> opens{};            ///< in order
    const char* failedOpen = nullptr;     ///< the file the failure box names
    bool backupOffered = false;           ///< answered Yes
    bool mutexMade = true;
    std::vector<std::string> drawings{};  ///< open afterwards: the path, "" untitled, "*" untitled and modified
    bool symGenMode = false;              ///< once the posted messages are handled
};

// The open-as-template flag when the main frame showed, activated or
// painted after the Welcome dialog; watched from the dialog's last step.
struct ShowWatch {
    struct Seen {
        UINT message;
        size_t opensBefore;
        BOOL asTemplate;
        bool operator==(const Seen&) const = default;
    };
    static inline WNDPROC s_next = nullptr;
    static inline StartedApp* s_app = nullptr;
    static inline std::vector<Seen> s_seen;
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_SHOWWINDOW || message == WM_ACTIVATE || message == WM_PAINT)
            s_seen.push_back({message, s_app->opens.size(), s_app->IsOpenAsTemplate()});
        return CallWindowProc(s_next, hwnd, message, wParam, lParam);
    }
    static void Watch(StartedApp* app)
    {
        s_app = app;
        s_seen.clear();
        s_next = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(app->m_pMainWnd->m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    }
};

std::vector<CDocument*> Documents(CWinApp& app)
{
    std::vector<CDocument*> docs;
    for (POSITION tp = app.GetFirstDocTemplatePosition(); tp;) {
        CDocTemplate* t = app.GetNextDocTemplate(tp);
        for (POSITION dp = t->GetFirstDocPosition(); dp;)
            docs.push_back(t->GetNextDoc(dp));
    }
    return docs;
}

void PumpMessages()
{
    MSG m;
    for (int i = 0; i < 1000 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++i)
        DispatchMessage(&m);
}

// Each open drawing: its path, "" when untitled, "*" when untitled and
// modified (a recovered backup).
std::vector<std::string> Drawings(CWinApp& app)
{
    std::vector<std::string> drawings;
    for (CDocument* d : Documents(app))
        drawings.push_back(d->GetPathName().IsEmpty() ? (d->IsModified() ? "*" : "") : d->GetPathName().GetString());
    return drawings;
}

class KeStartup : public testing::Test {
protected:
    KeStartup()
    {
        fs::copy_file(kNewDrawing, m_plan);
        fs::copy_file(kNewDrawing, m_pumps);
    }
    ~KeStartup() override { Close(); }

    std::string Path(const std::string& name) const
    {
        return name == "@plan" ? m_plan : name == "@gone" ? m_gone : name == "@pumps" ? m_pumps
             : name == "@default" ? kNewDrawing : name == "@backup" ? m_backup : name;
    }
    // The row's start as a new process makes it: folders of its own, the
    // script's answers, the row's command line. TRUE when the program runs on.
    BOOL Launch(const Row& row, int& exitCode);
    // What the start asked, opened and showed.
    void Check(const Row& row);
    // Everything the start opened closed; the folders go.
    void Close();

    ScratchDir m_files{"start-files"};
    const std::string m_plan = m_files / "plan.twd";
    const std::string m_gone = m_files / "gone.twd";
    const std::string m_pumps = m_files / "pumps.twt";
    std::string m_backup;
    std::unique_ptr<ScratchDir> m_run;
    std::unique_ptr<MutexHolder> m_first;   ///< the first instance, still running
    std::unique_ptr<StartedApp> m_app;
    // The command line, kept by the platform while the program runs.
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
};

BOOL KeStartup::Launch(const Row& row, int& exitCode)
{
    m_run = std::make_unique<ScratchDir>("start");
    ScratchDir& dir = *m_run;
    dir.SetEnv("HOME", dir.Path());
    dir.SetEnv("XDG_CONFIG_HOME", dir / "config");
    dir.SetEnv("XDG_STATE_HOME", dir / "state");
    dir.SetEnv("XDG_DATA_HOME", dir / "data");
    dir.SetEnv("XDG_DATA_DIRS", "/usr/share");
    GetLibGlobalOptions()->SetSymGenMode(FALSE);   // a new process starts drawing
    OleServerClearRequests();

    m_app = std::make_unique<StartedApp>();
    StartedApp& app = *m_app;
    app.SetRegistryKey("VORTANE");
    if (row.welcomeDlg >= 0)
        app.WriteProfileInt("General", "WelcomeDlg", row.welcomeDlg);
    if (row.symGen >= 0)
        app.WriteProfileInt("General", "SymGen", row.symGen);
    if (row.formalSymGen >= 0)
        app.WriteProfileInt("General", "FormalSymGen", row.formalSymGen);
    char folder[512];
    EXPECT_GT(GetTempPath(sizeof folder, folder), 0u);
    m_backup = std::string(folder) + "~twd0001.twd";
    if (row.backupLeft)
        fs::copy_file(kNewDrawing, m_backup);
    if (row.secondInstance) {
        m_first = std::make_unique<MutexHolder>("DiagcoreMutex");
        EXPECT_TRUE(m_first->Holds());
    }

    if (row.failedOpen)
        UiScript::AnswerMessageBox(IDOK, Path(row.failedOpen).c_str());
    switch (row.welcome) {
    case Welcome::notShown: break;
    case Welcome::cancel: UiScript::AnswerDialog(W::IDD, {UiStep::Key(VK_ESCAPE)}); break;
    case Welcome::chooseTemplate:
        UiScript::AnswerDialog(W::IDD, {UiStep::Press(W::IDC_USE_TEMPLATE),
                                        UiStep::SetText(W::IDC_TEMPLATE_NAMES, m_pumps.c_str()),
                                        UiStep::Call([&app](HWND) { ShowWatch::Watch(&app); }), UiStep::Press(IDOK)});
        break;
    case Welcome::newSymbolLibrary:
        UiScript::AnswerDialog(W::IDD, {UiStep::Press(W::IDC_NEW_SYMLIB), UiStep::Press(IDOK)});
        break;
    }
    if (row.backupOffered)
        UiScript::AnswerMessageBox(IDYES, "An unsaved drawing has been detected.\r\nTry to recover it?");

    m_args = {kProgramFolder + "tarnwick"};
    for (const std::string& a : row.args)
        m_args.push_back(Path(a));
    m_argv.clear();
    for (std::string& a : m_args)
        m_argv.push_back(a.data());
    m_argv.push_back(nullptr);
    return AfxWinStart(int(m_args.size()), m_argv.data(), exitCode);
}

void KeStartup::Check(const Row& row)
{
    StartedApp& app = *m_app;
    std::vector<Open> opens = row.opens;
    for (Open& o : opens)
        o.path = Path(o.path);
    EXPECT_EQ(app.opens, opens);
    EXPECT_EQ(app.GetMutexHandle() != nullptr, row.mutexMade);
    EXPECT_EQ(fs::exists(m_backup), row.backupLeft) << "left alone, or backing up the drawing recovered from it";
    EXPECT_FALSE(app.IsOpenAsTemplate());
    // Only a start that serves (and so makes no mutex) skips registering
    // the server in the system.
    const auto& ole = OleServerRequests();
    EXPECT_EQ(std::count(ole.begin(), ole.end(), CString("UpdateRegistry 0")), row.mutexMade ? 1 : 0);

    CWnd* main = app.m_pMainWnd;
    std::vector<CDocument*> docs = Documents(app);
    if (!row.runsOn) {
        EXPECT_EQ(main, nullptr) << "the main window goes with an ended start";
        EXPECT_TRUE(docs.empty());
        return;
    }
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->IsWindowVisible());
    EXPECT_FALSE(GetLibGlobalOptions()->IsSymGenMode()) << "posted, not sent";
    PumpMessages();
    EXPECT_EQ(GetLibGlobalOptions()->IsSymGenMode(), row.symGenMode);

    std::vector<std::string> expected;
    for (const std::string& d : row.drawings)
        expected.push_back(Path(d));
    EXPECT_EQ(Drawings(app), expected);
}

void KeStartup::Close()
{
    if (m_app) {
        if (CWnd* main = m_app->m_pMainWnd) {
            m_app->SetForceExitWithoutSave(TRUE);
            for (CDocument* d : Documents(*m_app))
                d->OnCloseDocument();
            main->SendMessage(WM_CLOSE);
            m_app->ExitInstance();
        }
        m_app.reset();
    }
    m_first.reset();
    m_run.reset();
    AfxSetCommandLine(0, nullptr);   // the fixture's arguments go with it
}

} // namespace

TEST_F(KeStartup, EachStartAsksOpensAndShowsWhatItsCommandLineAndProfileSay)
{
    const Row rows[] = {
        {.name = "plain: Welcome, then a new drawing of the default template", .welcome = Welcome::cancel,
         .opens = {{"@default", TRUE}}, .drawings = {""}},
        {.name = "no Welcome, then symbol generation", .welcomeDlg = 0, .symGen = 1,
         .opens = {{"@default", TRUE}}, .drawings = {""}, .symGenMode = true},
        {.name = "symbol generation asked, but no mode without the formal switch", .welcomeDlg = 0, .symGen = 1,
         .formalSymGen = 0, .opens = {{"@default", TRUE}}, .drawings = {""}},
        {.name = "Welcome: a new symbol library", .welcome = Welcome::newSymbolLibrary,
         .opens = {{"@default", TRUE}}, .drawings = {""}, .symGenMode = true},
        {.name = "a file: no Welcome, the backup offered after the open", .args = {"@plan"}, .backupLeft = true,
         .opens = {{"@plan", FALSE}, {"@backup", FALSE}}, .backupOffered = true, .drawings = {"@plan", "*"}},
        {.name = "a template chosen in Welcome", .welcome = Welcome::chooseTemplate,
         .opens = {{"@pumps", TRUE}}, .drawings = {""}},
        {.name = "/Embedding serves: nothing asked, searched or shown", .args = {"/Embedding"}, .backupLeft = true,
         .runsOn = false, .mutexMade = false},
        {.name = "/Automation likewise", .args = {"/Automation"}, .backupLeft = true, .runsOn = false,
         .mutexMade = false},
        {.name = "/dde: a plain start, the main frame alone, no backup offered", .args = {"/dde"},
         .backupLeft = true},
        {.name = "a second instance offers no backup", .welcomeDlg = 0, .backupLeft = true, .secondInstance = true,
         .opens = {{"@default", TRUE}}, .drawings = {""}},
        {.name = "a failed open runs on", .args = {"@gone"}, .opens = {{"@gone", FALSE}}, .failedOpen = "@gone"},
        {.name = "a failed print ends the start", .args = {"/p", "@gone"}, .runsOn = false,
         .opens = {{"@gone", FALSE}}, .failedOpen = "@gone"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UiScript::End();
        UiScript::Begin([](const CString& message) { ADD_FAILURE() << message.GetString(); });
        int exitCode = -1;
        const BOOL runsOn = Launch(row, exitCode);
        EXPECT_EQ(runsOn, row.runsOn);
        if (!runsOn) {
            EXPECT_EQ(exitCode, 0);
        }
        Check(row);
        Close();
        EXPECT_EQ(UiScript::Pending(), 0u);
        const bool welcomed = std::any_of(UiScript::Requests().begin(), UiScript::Requests().end(),
                                          [](const UiRequest& r) { return r.kind == UiRequest::dialog; });
        EXPECT_EQ(welcomed, row.welcome != Welcome::notShown);
        if (row.welcome == Welcome::chooseTemplate) {
            // The frame painted once the drawing was open, the flag clear.
            const auto& seen = ShowWatch::s_seen;
            ASSERT_FALSE(seen.empty());
            EXPECT_EQ(seen.back(), (ShowWatch::Seen{WM_PAINT, 1, FALSE}));
            for (const ShowWatch::Seen& s : seen)
                EXPECT_FALSE(s.asTemplate) << "message " << s.message;
        }
    }
}

TEST_F(KeStartup, FilesDroppedOnTheMainFrameOpenEachThroughTheApplication)
{
    int exitCode = -1;
    ASSERT_TRUE(Launch({.name = "no Welcome", .welcomeDlg = 0}, exitCode));
    PumpMessages();
    CWnd* main = m_app->m_pMainWnd;
    EXPECT_TRUE(main->GetExStyle() & WS_EX_ACCEPTFILES);

    // A path longer than the platform's old limit of 260 opens as it is.
    std::string deep = m_files.Path();
    while (deep.size() < 300)
        deep += "/a-folder-deep-in-a-tree";
    fs::create_directories(deep);
    const std::string far = deep + "/far.twd";
    fs::copy_file(kNewDrawing, far);
    m_app->opens.clear();
    const HDROP drop = LayerMakeDrop({m_plan.c_str(), far.c_str()}, POINT{40, 30});
    main->PostMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    PumpMessages();
    EXPECT_EQ(m_app->opens, (std::vector<Open>{{m_plan, FALSE}, {far, FALSE}}));
    EXPECT_EQ(Drawings(*m_app), (std::vector<std::string>{"", m_plan, far}));
    EXPECT_EQ(DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0), 0u) << "the frame ends the drop";
}

TEST_F(KeStartup, PrintSetupFromTheFileMenuKeepsTheChosenPrinterAndOrientation)
{
    int exitCode = -1;
    ASSERT_TRUE(Launch({.name = "no Welcome", .welcomeDlg = 0}, exitCode));
    PumpMessages();
    CWnd* main = m_app->m_pMainWnd;
    constexpr int kPrinter = 30811, kPortrait = 30812, kLandscape = 30813;
    struct Shown {
        std::string printer;
        UINT portrait = 0, landscape = 0;
    };
    const auto read = [](Shown& shown) {
        return UiStep::Call([&shown](HWND d) {
            char text[256] = {};
            GetDlgItemText(d, kPrinter, text, sizeof text);
            shown = {text, IsDlgButtonChecked(d, kPortrait), IsDlgButtonChecked(d, kLandscape)};
        });
    };
    const struct {
        const char* name;
        std::vector<UiStep> choice;
        int button;
        Shown shown;   ///< printer "": the first the system lists
        CWinApp::PrinterSettings after;
    } rows[] = {
        {"first: the default printer upright; PDF file across chosen",
         {UiStep::Select(kPrinter, "PDF file"), UiStep::Press(kLandscape)}, IDOK,
         {"", BST_CHECKED, BST_UNCHECKED}, {TRUE, "PDF file", DMORIENT_LANDSCAPE}},
        {"then: the choice held; upright again but cancelled", {UiStep::Press(kPortrait)}, IDCANCEL,
         {"PDF file", BST_UNCHECKED, BST_CHECKED}, {TRUE, "PDF file", DMORIENT_LANDSCAPE}},
        {"then: upright kept", {UiStep::Press(kPortrait)}, IDOK,
         {"PDF file", BST_UNCHECKED, BST_CHECKED}, {TRUE, "PDF file", DMORIENT_PORTRAIT}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Shown shown;
        std::vector<UiStep> steps{read(shown)};
        steps.insert(steps.end(), row.choice.begin(), row.choice.end());
        steps.push_back(UiStep::Press(row.button));
        UiScript::AnswerDialog(30810, steps);
        main->SendMessage(WM_COMMAND, ID_FILE_PRINT_SETUP);
        ASSERT_EQ(UiScript::Pending(), 0u) << "File Print Setup runs the dialog";
        if (!row.shown.printer.empty())
            EXPECT_EQ(shown.printer, row.shown.printer);
        else
            EXPECT_FALSE(shown.printer.empty());
        EXPECT_EQ(shown.portrait, row.shown.portrait);
        EXPECT_EQ(shown.landscape, row.shown.landscape);
        const CWinApp::PrinterSettings& held = m_app->GetPrinterSettings();
        EXPECT_EQ(held.held, row.after.held);
        EXPECT_STREQ(held.printerName, row.after.printerName);
        EXPECT_EQ(held.orientation, row.after.orientation);
    }
}
