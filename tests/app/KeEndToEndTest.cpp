// The program end to end, in process: the drawing the build writes for
// the end-to-end tests, then a person's session on it driven by the
// layer's messages on the program's own classes.
#include "app/KeApp.h"
#include "app/KeDoc.h"
#include "app/KeGraphics.h"
#include "app/KeTaskMgr.h"
#include "app/KeView.h"
#include "diagcore/interaction/KelFrameToolBars.h"
#include "diagcore/interaction/KelToolBar.h"
#include "diagcore/interaction/KelTopology.h"
#include "diagcore/model/KelGrLineVertx.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicList.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelSymbolLibrary.h"
#include "platform/AfxRes.h"
#include "platform/CMDIFrameWnd.h"
#include "platform/LayerClock.h"
#include "platform/UiScript.h"
#include "platform/WinReg.h"
#include "platform/WinUser.h"
#include "tests/app/FixtureDrawing.h"
#include "tests/support/RouteScene.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/TestFiles.h"
#include "uibase/KeClientDC.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

// The graphics of the list that are a T, in order.
template <class T> std::vector<T*> Of(KelGraphicList& list)
{
    std::vector<T*> out;
    for (POSITION p = list.GetHeadPosition(); p;)
        if (auto* g = dynamic_cast<T*>(static_cast<KelGraphic*>(list.GetNext(p))))
            out.push_back(g);
    return out;
}

std::vector<KelGraphicSymbol*> SymbolsOf(KelGraphicList& list) { return Of<KelGraphicSymbol>(list); }
std::vector<KelGraphicLine*> LinesOf(KelGraphicList& list) { return Of<KelGraphicLine>(list); }

// The numbers of a JSON array the note gives under key.
std::vector<LONG> NoteArray(const std::string& note, const std::string& key, size_t nth = 0)
{
    const std::regex item("\"" + key + "\": \\[([-0-9, ]*)\\]");
    auto it = std::sregex_iterator(note.begin(), note.end(), item);
    for (size_t i = 0; i < nth && it != std::sregex_iterator(); ++i)
        ++it;
    std::vector<LONG> out;
    if (it == std::sregex_iterator())
        return out;
    const std::string numbers = (*it)[1];
    const std::regex number("-?[0-9]+");
    for (auto n = std::sregex_iterator(numbers.begin(), numbers.end(), number); n != std::sregex_iterator(); ++n)
        out.push_back(LONG(std::stol(n->str())));
    return out;
}

std::vector<LONG> Pair(const KePoint& p)
{
    return {p.x, p.y};
}

} // namespace

TEST(KeEndToEndFixture, TheBuildsDrawingHoldsTwoSymbolsOfOnePrivateDefinitionWithTwoSnapPointsAndTheNoteAgrees)
{
    std::unique_ptr<KeDoc> doc(static_cast<KeDoc*>(RUNTIME_CLASS(KeDoc)->CreateObject()));
    ASSERT_TRUE(doc->OnOpenDocument(TW_FIXTURE_DRAWING));
    KelGraphicList& graphics = doc->GetGraphicList();
    const std::vector<KelGraphicSymbol*> symbols = SymbolsOf(graphics);
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_EQ(graphics.GetCount(), 2);   // nothing else

    KelSymLibMgr* privateLibs = doc->GetOptions()->GetDocSymLibMgr();
    ASSERT_NE(privateLibs, nullptr);
    ASSERT_EQ(privateLibs->GetCount(), 1);
    auto* def = dynamic_cast<KelSymDef*>(symbols[0]->GetBaseStyle());
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(symbols[1]->GetBaseStyle(), def);
    EXPECT_TRUE(privateLibs->IsSymDefInLib(def));
    EXPECT_STREQ(def->GetName(), kFixtureDefName);
    ASSERT_EQ(def->GetSnapPointCount(), 2);
    for (KelGraphicSymbol* s : symbols)
        EXPECT_NE(dynamic_cast<KeGraphicSymbol*>(s), nullptr);

    EXPECT_EQ(symbols[0]->GetPosition(), kFixtureFirstAt);
    EXPECT_EQ(symbols[1]->GetPosition(), kFixtureSecondAt);
    KePoint left0, right0, left1, right1;
    ASSERT_TRUE(symbols[0]->GetSnapPointPos(kFixtureSnapLeft, left0));
    ASSERT_TRUE(symbols[0]->GetSnapPointPos(kFixtureSnapRight, right0));
    ASSERT_TRUE(symbols[1]->GetSnapPointPos(kFixtureSnapLeft, left1));
    ASSERT_TRUE(symbols[1]->GetSnapPointPos(kFixtureSnapRight, right1));
    EXPECT_EQ(left0, KePoint(kFixtureFirstAt.x - kFixtureHalf, kFixtureFirstAt.y));
    EXPECT_EQ(right0, KePoint(kFixtureFirstAt.x + kFixtureHalf, kFixtureFirstAt.y));
    EXPECT_EQ(left1, KePoint(kFixtureSecondAt.x - kFixtureHalf, kFixtureSecondAt.y));
    // Each enclosure holds its square (a symbol stored unmeasured has a
    // point for one, and nothing would find or draw it), with clear space
    // between the facing sides, and a bend for the stream.
    const KeRect first = symbols[0]->GetDisplayEnclosure(), second = symbols[1]->GetDisplayEnclosure();
    for (const auto& [r, at] : {std::pair(first, kFixtureFirstAt), std::pair(second, kFixtureSecondAt)}) {
        EXPECT_LE(r.left, at.x - kFixtureHalf);
        EXPECT_LE(r.top, at.y - kFixtureHalf);
        EXPECT_GE(r.right, at.x + kFixtureHalf);
        EXPECT_GE(r.bottom, at.y + kFixtureHalf);
        EXPECT_LT(r.Width(), 3 * kFixtureHalf);
    }
    EXPECT_GT(second.left - first.right, 2 * kFixtureHalf);
    EXPECT_NE(right0.y, left1.y);

    // The note for the test on a real display names the same places.
    const std::string note = ReadFixtureText(TW_FIXTURE_POINTS);
    EXPECT_EQ(NoteArray(note, "stream_from"), Pair(right0));
    EXPECT_EQ(NoteArray(note, "stream_to"), Pair(left1));
    EXPECT_EQ(NoteArray(note, "snap_left", 0), Pair(left0));
    EXPECT_EQ(NoteArray(note, "snap_right", 1), Pair(right1));
    EXPECT_EQ(NoteArray(note, "enclosure", 0), std::vector<LONG>({first.left, first.top, first.right, first.bottom}));
    EXPECT_EQ(NoteArray(note, "enclosure", 1),
              std::vector<LONG>({second.left, second.top, second.right, second.bottom}));
}

namespace {

namespace fs = std::filesystem;

// The program as its start leaves it, its template for new drawings the
// one the build wrote beside the program.
class SessionApp : public KeApp {
public:
    CString GetProgramPath() override { return fs::path(TW_NEW_DRAWING).replace_filename("tarnwick").c_str(); }
};

constexpr int kWelcomeDialog = 150;

// A person's session with the program in a main window of 1024 x 768, in
// folders of its own: the start, Welcome left by OK on its first choice
// (a new drawing), then whatever
// the test does through the program's commands, bars and the view's mouse
// messages, each followed by the application's own message and idle
// passes.
class ProgramSession : public testing::Test {
protected:
    ProgramSession()
    {
        for (const char* folder : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const std::string path = m_scratch / folder;
            fs::create_directories(path);
            m_scratch.SetEnv(folder, path);
        }
        const std::string runtime = m_scratch / "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        m_scratch.SetEnv("XDG_RUNTIME_DIR", runtime);
        RegSetStoreFolder((m_scratch / "registry").c_str());
    }
    ~ProgramSession() override
    {
        if (m_app.m_pMainWnd) {
            m_app.SetForceExitWithoutSave(TRUE);
            m_app.m_pMainWnd->SendMessage(WM_CLOSE);
        }
        m_app.ExitInstance();
        RegSetStoreFolder(nullptr);
    }

    ::testing::AssertionResult Start()
    {
        UiScript::AnswerDialog(kWelcomeDialog, {UiStep::Press(IDOK)});
        if (!m_app.InitInstance())
            return ::testing::AssertionFailure() << "the start failed";
        Main()->MoveWindow(0, 0, 1024, 768);
        Pump();
        return ::testing::AssertionSuccess();
    }

    CMDIFrameWnd* Main() { return dynamic_cast<CMDIFrameWnd*>(m_app.m_pMainWnd); }

    KeView* ActiveView()
    {
        CMDIChildWnd* child = Main() ? Main()->MDIGetActive() : nullptr;
        return child ? dynamic_cast<KeView*>(child->GetActiveView()) : nullptr;
    }

    void Pump()
    {
        MSG m;
        for (int round = 0; round < 100; ++round) {
            while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
                if (!m_app.PreTranslateMessage(&m)) {
                    ::TranslateMessage(&m);
                    ::DispatchMessage(&m);
                }
            }
            for (LONG count = 0; count < 10 && m_app.OnIdle(count); ++count) {
            }
            if (!::PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE))
                return;
        }
    }

    void Command(UINT id)
    {
        Main()->SendMessage(WM_COMMAND, id, 0);
        Pump();
    }

    // File Open, the file dialog answered with path: the view of the
    // drawing it opened, active.
    KeView* Open(const std::string& path)
    {
        UiScript::AnswerFileDialog(IDOK, path.c_str());
        Command(ID_FILE_OPEN);
        KeView* view = ActiveView();
        KelDoc* doc = view ? view->GetDocument() : nullptr;
        return doc && fs::path(doc->GetPathName().GetString()) == fs::path(path) ? view : nullptr;
    }

    // A click on the bar's button of the command, as the mouse gives it.
    ::testing::AssertionResult PressButton(UINT command)
    {
        KelToolBar* bar = GetFrameBarSet(Main()).drawingBar;
        if (!bar)
            return ::testing::AssertionFailure() << "no drawing bar";
        const int index = bar->CommandToIndex(command);
        if (index < 0)
            return ::testing::AssertionFailure() << "no button " << command;
        RECT r{};
        bar->GetItemRect(index, &r);
        const LPARAM at = MAKELPARAM(WORD((r.left + r.right) / 2), WORD((r.top + r.bottom) / 2));
        bar->PostMessage(WM_MOUSEMOVE, 0, at);
        bar->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        bar->PostMessage(WM_LBUTTONUP, 0, at);
        Pump();
        return ::testing::AssertionSuccess();
    }

    // Where the view shows a logical point, as a mouse message carries it;
    // it must lie well inside the client area.
    static ::testing::AssertionResult ClientPoint(KeView* view, const KePoint& lp, LPARAM& out)
    {
        POINT p{lp.x, lp.y};
        {
            KeClientDC dc(view, TRUE);
            dc.LPtoDP(&p, 1);
        }
        RECT client{};
        view->GetClientRect(&client);
        const int margin = 40;
        if (p.x < client.left + margin || p.x > client.right - margin || p.y < client.top + margin ||
            p.y > client.bottom - margin)
            return ::testing::AssertionFailure() << lp.x << "," << lp.y << " shows at " << p.x << "," << p.y
                                                 << ", outside " << client.right << " x " << client.bottom;
        out = MAKELPARAM(WORD(p.x), WORD(p.y));
        return ::testing::AssertionSuccess();
    }

    void Mouse(KeView* view, UINT message, WPARAM keys, LPARAM at)
    {
        view->PostMessage(message, keys, at);
        Pump();
    }

    ScratchDir m_scratch{"ke-session"};
    SessionApp m_app;
};

// The file's bytes with its two time stamps (the header's and the body's
// save time, found by an independent reader of the header) zeroed; the
// stamps themselves in stamps.
std::vector<BYTE> WithoutStamps(const std::string& path, std::vector<BYTE>& stamps)
{
    std::vector<BYTE> bytes = ReadFixture(path);
    int status = -1;
    const std::string where = RunPython(TW_APP_TESTS_DIR "/drawing-stamps.py", {path}, status, true);
    EXPECT_EQ(status, 0) << where;
    const std::regex line("(header|body) ([0-9]+)");
    int found = 0;
    for (auto it = std::sregex_iterator(where.begin(), where.end(), line); it != std::sregex_iterator(); ++it) {
        const size_t at = std::stoul((*it)[2]);
        if (at + 4 > bytes.size()) {
            ADD_FAILURE() << "a stamp past the end: " << where;
            break;
        }
        for (size_t i = at; i < at + 4; ++i) {
            stamps.push_back(bytes[i]);
            bytes[i] = 0;
        }
        ++found;
    }
    EXPECT_EQ(found, 2) << where;
    return bytes;
}

} // namespace

TEST_F(ProgramSession, AStreamDrawnBetweenTheFixturesSnapPointsIsSavedAndReopenedJoiningThem)
{
    ASSERT_TRUE(Start());
    const std::string path = m_scratch / "two tanks.twd";
    fs::copy_file(TW_FIXTURE_DRAWING, path);

    KeView* view = Open(path);
    ASSERT_NE(view, nullptr);
    KelDoc* doc = view->GetDocument();
    const std::vector<KelGraphicSymbol*> symbols = SymbolsOf(doc->GetGraphicList());
    ASSERT_EQ(symbols.size(), 2u);
    KePoint from, to;
    ASSERT_TRUE(symbols[0]->GetSnapPointPos(kFixtureSnapRight, from));
    ASSERT_TRUE(symbols[1]->GetSnapPointPos(kFixtureSnapLeft, to));

    // Both symbols in view at the zoom the drawing opens at, each tens of
    // pixels across.
    for (KelGraphicSymbol* s : symbols) {
        const KeRect r = s->GetDisplayEnclosure();
        LPARAM a = 0, b = 0;
        ASSERT_TRUE(ClientPoint(view, KePoint(r.left, r.top), a));
        ASSERT_TRUE(ClientPoint(view, KePoint(r.right, r.bottom), b));
        EXPECT_GE(std::abs(GET_X_LPARAM(b) - GET_X_LPARAM(a)), 30);
        EXPECT_GE(std::abs(GET_Y_LPARAM(b) - GET_Y_LPARAM(a)), 30);
    }

    ASSERT_TRUE(PressButton(KelTaskMgr::toolStream));
    ASSERT_NE(dynamic_cast<KeTaskMgr*>(view->GetTaskMgr()), nullptr);
    EXPECT_TRUE(view->GetTaskMgr()->IsStreamToolInUse());

    LPARAM start = 0, end = 0;
    ASSERT_TRUE(ClientPoint(view, from, start));
    ASSERT_TRUE(ClientPoint(view, to, end));
    Mouse(view, WM_MOUSEMOVE, 0, start);
    Mouse(view, WM_LBUTTONDOWN, MK_LBUTTON, start);
    Mouse(view, WM_LBUTTONUP, 0, start);
    Mouse(view, WM_MOUSEMOVE, 0, end);
    Mouse(view, WM_LBUTTONDOWN, MK_LBUTTON, end);
    Mouse(view, WM_LBUTTONUP, 0, end);
    ASSERT_EQ(LinesOf(doc->GetGraphicList()).size(), 1u);
    EXPECT_TRUE(doc->IsModified());

    LayerClockSetTime(1700000000);
    Command(ID_FILE_SAVE);
    EXPECT_FALSE(doc->IsModified());
    std::vector<BYTE> firstStamps;
    const std::vector<BYTE> first = WithoutStamps(path, firstStamps);

    Command(ID_FILE_CLOSE);
    if (KeView* left = ActiveView()) {
        EXPECT_STRNE(left->GetDocument()->GetPathName(), path.c_str()) << "the drawing is still open";
    }

    view = Open(path);
    ASSERT_NE(view, nullptr);
    doc = view->GetDocument();
    const std::vector<KelGraphicSymbol*> read = SymbolsOf(doc->GetGraphicList());
    ASSERT_EQ(read.size(), 2u);
    const std::vector<KelGraphicLine*> lines = LinesOf(doc->GetGraphicList());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(dynamic_cast<KeGraphicLine*>(lines[0]), nullptr);

    KelTopology topology(view);
    KelGraphicLine* atFrom = nullptr;
    KelGraphicLine* atTo = nullptr;
    EXPECT_TRUE(topology.FindLineConnectedToSnap(read[0], kFixtureSnapRight, atFrom));
    EXPECT_TRUE(topology.FindLineConnectedToSnap(read[1], kFixtureSnapLeft, atTo));
    EXPECT_EQ(atFrom, lines[0]);
    EXPECT_EQ(atTo, lines[0]);
    KelGraphicSymbol* far = read[0];
    WORD farSnap = kFixtureSnapRight;
    EXPECT_TRUE(topology.FindConnectedSymbol(far, farSnap));
    EXPECT_EQ(far, read[1]);
    EXPECT_EQ(farSnap, kFixtureSnapLeft);
    EXPECT_TRUE(IsOrthogonal(lines[0])) << lines[0]->GetLineVertxCount() << " vertices";
    EXPECT_GE(lines[0]->GetLineVertxCount(), 3);   // the ends differ in y

    // Saved again, later: the same bytes but for the time stamps.
    LayerClockSetTime(1700003600);
    Command(ID_FILE_SAVE);
    std::vector<BYTE> secondStamps;
    const std::vector<BYTE> second = WithoutStamps(path, secondStamps);
    EXPECT_NE(secondStamps, firstStamps);
    EXPECT_EQ(second.size(), first.size());
    EXPECT_TRUE(second == first);
}
