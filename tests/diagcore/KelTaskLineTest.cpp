// The Stream, Line and Symbol line tools driven through the layer's
// queue: lines drawn point by point, finished on symbols and routed,
// extended from their ends, ended and dropped by keys.
#include "diagcore/interaction/KelContextMenu.h"
#include "diagcore/interaction/KelSnapMgr.h"
#include "diagcore/interaction/KelSnapOption.h"
#include "diagcore/interaction/KelTaskExtendLine.h"
#include "diagcore/interaction/KelTaskLine.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelTaskNewLine.h"
#include "diagcore/interaction/KelViewIds.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelGrLineVertx.h"
#include "diagcore/model/KelLineSegment.h"
#include "diagcore/model/KelOptions.h"
#include "platform/CDC.h"
#include "platform/ResourceApi.h"
#include "platform/UiScript.h"
#include "platform/VirtualKeys.h"
#include "tests/diagcore/LineFixtures.h"
#include "tests/support/RouteScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr WORD kStream = KelTaskMgr::toolStream;
constexpr WORD kLine = KelTaskMgr::toolLine;
constexpr WORD kSymLine = KelTaskMgr::toolSymLine;

// Two boxes: A at (100, 100), its snap points (60, 100), (140, 100),
// (100, 60), (100, 140); B at (146, 340), its third snap point at
// (146, 300), nearly straight above A's right one.
struct TwoBoxes : LineDrawing {
    KelGraphicSymbol* a;
    KelGraphicSymbol* b;
    TwoBoxes() : a(Box(KePoint(100, 100))), b(Box(KePoint(146, 340))) {}
};

} // namespace

// Adding a point: each row starts a line with the tool at the first
// vertex, adds the others, then P. The snap to a symbol, the 7-unit
// square around the end vertex, the elbows that square a line's last
// segment onto a snap point, and the orthogonal option, which a stream
// never obeys.
TEST(KelTaskLine, AddingAPoint)
{
    struct Row {
        const char* name;
        WORD tool;
        BOOL ortho;
        std::vector<KePoint> before;   // the first vertex, then the others
        KePoint p;
        BOOL finished;
        BOOL routed;
        // The line's vertices afterwards; empty: none reached the drawing.
        // For a routed stream only its ends are known.
        std::string vertices;
    };
    const Row rows[] = {
        {"7 units from the end: finished there", kStream, TRUE, {{300, 0}, {400, 0}}, {407, -7}, TRUE, FALSE,
         "300,0 400,0"},
        {"8 units from the end: a vertex", kStream, TRUE, {{300, 0}, {400, 0}}, {408, 0}, FALSE, FALSE,
         "300,0 400,0 408,0"},
        {"P equal to E on a symbol: nothing added", kLine, TRUE, {{140, 100}}, {142, 102}, TRUE, FALSE, ""},
        {"one vertex, P had E's x: elbow below the snap point", kLine, TRUE, {{140, 0}}, {146, 300}, TRUE, FALSE,
         "140,0 140,300 146,300"},
        {"one vertex, P had E's y: elbow beside the snap point", kLine, TRUE, {{0, 96}}, {60, 100}, TRUE, FALSE,
         "0,96 60,96 60,100"},
        {"D-E and E-P differ: E moves", kLine, FALSE, {{300, 200}, {200, 200}}, {100, 140}, TRUE, FALSE,
         "300,200 100,200 100,140"},
        {"D-E and E-P equal: a vertex after E", kLine, FALSE, {{300, 260}, {250, 200}}, {100, 140}, TRUE, FALSE,
         "300,260 250,200 100,200 100,140"},
        {"a symbol line gets its elbow too", kSymLine, TRUE, {{140, 0}}, {146, 300}, TRUE, FALSE,
         "140,0 140,300 146,300"},
        {"a line kept orthogonal", kLine, TRUE, {{300, 0}}, {400, 60}, FALSE, FALSE, "300,0 400,0"},
        {"a stream never kept orthogonal", kStream, TRUE, {{300, 0}}, {400, 60}, FALSE, FALSE, "300,0 400,60"},
        {"a stream onto a symbol: no elbow, routed", kStream, TRUE, {{140, 100}}, {146, 300}, TRUE, TRUE,
         "140,100 146,300"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TwoBoxes d;
        // On in a new drawing; the command turns it off.
        ASSERT_TRUE(d.View()->GetOptions()->IsOrthoLines());
        if (!row.ortho)
            d.Command(ID_KEL_ORTHO_LINES);
        ASSERT_EQ(d.View()->GetOptions()->IsOrthoLines(), row.ortho);
        d.Command(row.tool);
        d.Click(row.before[0].x, row.before[0].y);
        KelTaskLine* task = d.LineTask();
        ASSERT_NE(task, nullptr);
        ASSERT_NE(dynamic_cast<KelTaskNewLine*>(task), nullptr);
        for (size_t i = 1; i < row.before.size(); ++i)
            task->AddPoint(row.before[i]);
        ASSERT_FALSE(task->IsComplete());
        task->AddPoint(row.p);
        EXPECT_EQ(task->IsComplete(), row.finished);
        EXPECT_EQ(task->IsAutoRoute(), row.routed);
        const KelGraphicLine* line = row.finished ? nullptr : task->GetLine();
        d.TaskMgr()->PostActionMaintenance();
        std::vector<KelGraphicLine*> lines = d.Lines();
        if (row.finished) {
            ASSERT_EQ(lines.size(), row.vertices.empty() ? 0u : 1u);
            line = lines.empty() ? nullptr : lines[0];
        } else {
            EXPECT_TRUE(lines.empty());
        }
        if (row.routed) {
            ASSERT_NE(line, nullptr);
            const std::string all = Vertices(line);
            EXPECT_EQ(all.substr(0, all.find(' ')) + all.substr(all.rfind(' ')), row.vertices);
            EXPECT_TRUE(IsOrthogonal(line)) << all;
        } else {
            EXPECT_EQ(Vertices(line), row.vertices);
        }
    }
}

// Lines drawn by messages. Each row draws on A and B and, where it says,
// a stream from (300, 0) to (400, 0); then the lines of the drawing, and
// after one undo, are as the row says.
TEST(KelTaskLine, Scenarios)
{
    enum Op { press, release, move, drag, dblclk, key, ctrlKey, command, close };
    struct Step {
        Op op;
        LONG x = 0, y = 0;   // key: x is the key; command: x is the id
    };
    struct Row {
        const char* name;
        WORD tool;
        std::vector<KePoint> existing;   // a stream of the drawing
        BOOL warnings;
        int boxes;           // message 156, answered OK
        std::vector<Step> steps;
        std::vector<std::string> after;       // each line's vertices; "first..last" for a routed one
        std::vector<std::string> afterUndo;
        BOOL newSelected = FALSE;              // the line added is selected
    };
    const std::string existing = "300,0 400,0";
    const std::vector<KePoint> kFrom300 = {{300, 0}, {400, 0}};
    const std::vector<Row> rows = {
        {"a stream from symbol to symbol, routed", kStream, {}, FALSE, 0,
         {{press, 140, 100}, {release, 140, 100}, {move, 146, 300}, {press, 146, 300}, {release, 146, 300}},
         {"140,100..146,300"}, {}, TRUE},
        {"a line to the same place: an elbow, not routed", kLine, {}, FALSE, 0,
         {{press, 140, 100}, {release, 140, 100}, {move, 146, 300}, {press, 146, 300}, {release, 146, 300}},
         {"140,100 140,300 146,300"}, {}, TRUE},
        {"first point off a symbol, warnings on", kStream, {}, TRUE, 2,
         // The box took the release: the next move shows the button up.
         {{press, 300, 200}, {move, 300, 200}, {move, 400, 200}, {press, 400, 200}, {release, 400, 200},
          {press, 404, 200}},
         {"300,200 400,200"}, {}, TRUE},
        {"first point off a symbol, warnings off", kStream, {}, FALSE, 0,
         {{press, 300, 200}, {release, 300, 200}, {move, 400, 200}, {press, 400, 200}, {release, 400, 200},
          {press, 404, 200}, {release, 404, 200}},
         {"300,200 400,200"}, {}, TRUE},
        {"extended at the tail", kStream, kFrom300, FALSE, 0,
         {{press, 400, 0}, {release, 400, 0}, {move, 460, 60}, {press, 460, 60}, {release, 460, 60},
          {ctrlKey, VK_RETURN}},
         {"300,0 400,0 460,60"}, {existing}},
        {"extended at the head, Enter adding the band's end", kStream, kFrom300, FALSE, 0,
         {{press, 300, 0}, {release, 300, 0}, {move, 240, 60}, {key, VK_RETURN}, {ctrlKey, VK_RETURN}},
         {"240,60 300,0 400,0"}, {existing}},
        {"a line tool extends a stream", kLine, kFrom300, FALSE, 0,
         {{press, 400, 0}, {release, 400, 0}, {move, 500, 60}, {press, 500, 60}, {release, 500, 60},
          {ctrlKey, VK_RETURN}},
         {"300,0 400,0 500,0"}, {existing}},
        {"an end found through the snap point it lies on", kStream, {{140, 100}, {300, 100}}, FALSE, 0,
         // Beyond the end's 5 pixels, within the snap point's 7.
         {{press, 152, 100}, {release, 152, 100}, {move, 200, 20}, {press, 200, 20}, {release, 200, 20},
          {ctrlKey, VK_RETURN}},
         {"200,20 140,100 300,100"}, {"140,100 300,100"}},
        {"extended onto a symbol: routed whole", kStream, kFrom300, FALSE, 0,
         {{press, 300, 0}, {release, 300, 0}, {move, 140, 100}, {press, 140, 100}, {release, 140, 100}},
         {"140,100..400,0"}, {existing}},
        {"an extension deleted down to one point deletes the line", kStream, kFrom300, FALSE, 0,
         {{press, 400, 0}, {release, 400, 0}, {key, VK_DELETE}, {key, VK_BACK}},
         {}, {existing}},
        {"the symbol line tool starts its own line on a stream's end", kSymLine, kFrom300, FALSE, 0,
         {{press, 400, 0}, {release, 400, 0}, {move, 400, 100}, {press, 400, 100}, {release, 400, 100},
          {ctrlKey, VK_RETURN}},
         {existing, "400,0 400,100"}, {existing}, TRUE},
        {"Delete with one vertex adds nothing", kStream, {}, FALSE, 0,
         {{press, 300, 200}, {release, 300, 200}, {key, VK_DELETE}}, {}, {}},
        {"Esc mid-line adds nothing", kStream, {}, FALSE, 0,
         {{press, 300, 200}, {release, 300, 200}, {move, 400, 200}, {press, 400, 200}, {release, 400, 200},
          {move, 450, 250}, {key, VK_ESCAPE}},
         {}, {}},
        {"a double click on the end vertex ends the line", kLine, {}, FALSE, 0,
         {{press, 300, 200}, {release, 300, 200}, {move, 400, 200}, {press, 400, 200}, {release, 400, 200},
          {dblclk, 400, 200}, {release, 400, 200}},
         {"300,200 400,200"}, {}, TRUE},
        {"a press, drag and release draws one segment", kStream, {}, FALSE, 0,
         {{press, 300, 200}, {drag, 350, 200}, {drag, 400, 200}, {release, 400, 200}},
         {"300,200 400,200"}, {}, TRUE},
        {"Zoom area during a line: the line waits, then goes on", kStream, {}, FALSE, 0,
         {{press, 300, 200}, {release, 300, 200}, {command, KelTaskMgr::toolZoomArea}, {press, 350, 250},
          {release, 350, 250}, {move, 400, 200}, {press, 400, 200}, {release, 400, 200}, {ctrlKey, VK_RETURN}},
         {"300,200 400,200"}, {}, TRUE},
        {"the view closed mid-line: finished first", kStream, {}, FALSE, 0,
         {{press, 300, 200}, {release, 300, 200}, {move, 400, 200}, {press, 400, 200}, {release, 400, 200},
          {close}},
         {"300,200 400,200"}, {}, TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TwoBoxes d;
        if (!row.existing.empty()) {
            KelGraphicLine* line = d.Stream({});
            for (const KePoint& p : row.existing)
                line->AddVertx(p, TRUE);
            line->CalcAndUpdateDisplayEnclosure(nullptr);
        }
        d.View()->GetOptions()->SetLineSnapWarning(row.warnings);
        for (int i = 0; i < row.boxes; ++i)
            UiScript::AnswerMessageBox(IDOK, "did NOT snap to a symbol");
        const size_t asked = UiScript::Requests().size();
        d.Command(row.tool);
        for (const Step& s : row.steps) {
            switch (s.op) {
            case press: d.Press(s.x, s.y); break;
            case release: d.Release(s.x, s.y); break;
            case move: d.Move(s.x, s.y); break;
            case drag: d.Move(s.x, s.y, MK_LBUTTON); break;
            case dblclk: d.Run(WM_LBUTTONDBLCLK, MK_LBUTTON, LineDrawing::At(s.x, s.y)); break;
            case key: d.Key(UINT(s.x)); break;
            case ctrlKey: d.CtrlKey(UINT(s.x)); break;
            case command: d.Command(UINT(s.x)); break;
            case close: d.Run(WM_CLOSE); break;
            }
            if (s.op == command && s.x == KelTaskMgr::toolZoomArea) {
                ASSERT_NE(d.LineTask(), nullptr);
            }
        }
        EXPECT_EQ(UiScript::Requests().size() - asked, size_t(row.boxes));
        EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
        EXPECT_EQ(d.TaskMgr()->GetToolInUse(), row.tool);
        auto texts = [&d] {
            std::vector<std::string> out;
            for (KelGraphicLine* line : d.Lines())
                out.push_back(Vertices(line));
            return out;
        };
        const std::vector<std::string> after = texts();
        ASSERT_EQ(after.size(), row.after.size()) << ::testing::PrintToString(after);
        for (size_t i = 0; i < after.size(); ++i) {
            const std::string& want = row.after[i];
            if (const size_t dots = want.find(".."); dots != std::string::npos) {
                // Routed: its ends are known, its path only as orthogonal.
                EXPECT_EQ(after[i].substr(0, after[i].find(' ')), want.substr(0, dots)) << after[i];
                EXPECT_EQ(after[i].substr(after[i].rfind(' ') + 1), want.substr(dots + 2)) << after[i];
                EXPECT_TRUE(IsOrthogonal(d.Lines()[i])) << after[i];
            } else {
                EXPECT_EQ(after[i], want);
            }
        }
        if (row.newSelected) {
            ASSERT_FALSE(d.Lines().empty());
            EXPECT_TRUE(d.Lines().back()->IsSelected());
        } else {
            for (KelGraphicLine* line : d.Lines())
                EXPECT_FALSE(line->IsSelected());
        }
        if (row.tool == kSymLine) {
            EXPECT_TRUE(d.Lines().back()->IsType(KelGraphic::typeSymLine));
        }
        d.Command(ID_KEL_UNDO);
        EXPECT_EQ(texts(), row.afterUndo);
    }
}

namespace {

// The colour shown at a logical point of a LineDrawing's view.
COLORREF PixelAt(const Image& image, KelView* view, LONG x, LONG y)
{
    RECT client{};
    view->GetClientRect(&client);
    const LPARAM at = LineDrawing::At(x, y);
    return image[size_t(HIWORD(at)) * size_t(client.right) + LOWORD(at)];
}

COLORREF Shown(COLORREF c)
{
    return c & 0x00FFFFFF;
}

} // namespace

// The band inverts what lies under it: drawn, moved and taken off, it
// leaves the image as it was.
TEST(KelTaskLine, BandLeavesTheImageAsItWas)
{
    TwoBoxes d;
    d.Command(kStream);
    const Image before = WindowImage(d.View());
    d.Click(300, 200);
    d.Move(400, 250);
    const Image banded = WindowImage(d.View());
    EXPECT_NE(PixelAt(banded, d.View(), 350, 226), PixelAt(before, d.View(), 350, 226));
    d.Move(420, 160);
    EXPECT_NE(WindowImage(d.View()), banded);
    d.Key(VK_ESCAPE);
    EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
    EXPECT_EQ(WindowImage(d.View()), before);
}

// Each segment added shows at once in the selected-line colour; once the
// stream is in the drawing, the repaint shows what a fresh one does.
TEST(KelTaskLine, SegmentsShownAsAddedAndAfterTheFinish)
{
    TwoBoxes d;
    const COLORREF selected = Shown(d.View()->GetOptions()->GetSelectedLineColor());
    d.Command(kLine);
    d.Click(300, 200);
    d.Click(400, 200);
    ASSERT_NE(d.LineTask(), nullptr);
    EXPECT_EQ(PixelAt(WindowImage(d.View()), d.View(), 350, 200), selected);
    d.Move(400, 260);
    d.Click(400, 260);
    EXPECT_EQ(PixelAt(WindowImage(d.View()), d.View(), 400, 230), selected);
    d.CtrlKey(VK_RETURN);
    ASSERT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
    ASSERT_EQ(d.Lines().size(), 1u);
    EXPECT_EQ(Difference(WindowImage(d.View()), ReferenceImage(d.View()), d.View()), "none");

    // A routed stream is drawn by the repaint alone.
    d.Command(kStream);
    d.Click(140, 100);
    d.Move(146, 300);
    d.Click(146, 300);
    ASSERT_EQ(d.Lines().size(), 2u);
    EXPECT_EQ(Difference(WindowImage(d.View()), ReferenceImage(d.View()), d.View()), "none");
}

// While a line is drawn the context menu offers "Delete last point" at
// its sixth place, and the command takes the end vertex away.
TEST(KelTaskLine, DeleteLastPointInTheContextMenu)
{
    TwoBoxes d;
    d.Command(kStream);
    d.Click(300, 200);
    d.Click(400, 200);
    KelTaskLine* task = d.LineTask();
    ASSERT_NE(task, nullptr);
    KelContextMenu menu;
    d.TaskMgr()->EditContextMenu(menu);
    EXPECT_EQ(menu.GetMenuItemID(KelTaskLine::kMenuPosition), UINT(KelTaskLine::kIdDeleteLastPoint));
    CString text;
    menu.GetMenuString(KelTaskLine::kMenuPosition, text, MF_BYPOSITION);
    EXPECT_EQ(text, CString("Delete last point\tDel"));
    d.Command(KelTaskLine::kIdDeleteLastPoint);
    EXPECT_EQ(Vertices(task->GetLine()), "300,200");
    d.Command(KelTaskLine::kIdDeleteLastPoint);
    EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
    EXPECT_TRUE(d.Lines().empty());
}

// A line never handed to the drawing goes with its task, active or paused
// beneath a zoom, when the view goes without a close (the leak checker
// watches this).
TEST(KelTaskLine, LineGoesWithTheViewMidLine)
{
    for (BOOL paused : {FALSE, TRUE}) {
        SCOPED_TRACE(paused ? "paused" : "active");
        TwoBoxes d;
        d.Command(kStream);
        d.Click(300, 200);
        d.Click(400, 200);
        ASSERT_NE(d.LineTask(), nullptr);
        if (paused) {
            d.Command(KelTaskMgr::toolZoomArea);
            d.Press(350, 250);
            ASSERT_EQ(d.TaskMgr()->GetPausedCount(), 1);
        }
        d.framed.reset();
        EXPECT_TRUE(d.Lines().empty());
    }
}

// Points snap by the drawing's Line priorities as they stand at each
// move: without the symbol option a point near a snap point stays put,
// one near a stream goes onto it; with the option back, onto the snap
// point.
TEST(KelTaskLine, PointsSnapByTheLinePriorities)
{
    TwoBoxes d;
    d.Stream({{300, 0}, {400, 0}});
    KeObjList<KelSnapOption>& priorities = d.View()->GetOptions()->GetSnapMgr()->GetSnapLineOptionList();
    ASSERT_EQ(priorities.GetCount(), 3);
    auto* symbols = static_cast<KelSnapOption*>(priorities.RemoveHead());
    ASSERT_EQ(symbols->GetType(), DWORD(KelSnapOption::typeSymbol));
    d.Command(kStream);
    d.Click(200, 200);
    KelTaskLine* task = d.LineTask();
    ASSERT_NE(task, nullptr);
    d.Move(142, 102);
    EXPECT_EQ(task->GetBandEnd(), KePoint(142, 102));
    d.Move(350, 4);
    EXPECT_EQ(task->GetBandEnd(), KePoint(350, 0));
    priorities.AddHead(symbols);
    d.Move(142, 102);
    EXPECT_EQ(task->GetBandEnd(), KePoint(140, 100));
}

namespace {

class FactoryLine : public KelGraphicLine {
public:
    KelGraphic* Clone() const override { return new FactoryLine(*this); }
};

class LineFactory : public KelClassCreate {
public:
    KelGraphicLine* CreateLine() override { return new FactoryLine; }
};

} // namespace

// Streams and lines, new or the working copy of an extension, are the
// class factory's lines; symbol lines are symbol lines.
TEST(KelTaskLine, LinesComeFromTheClassFactory)
{
    LineFactory factory;
    TwoBoxes d;
    for (WORD tool : {kStream, kLine, kSymLine}) {
        SCOPED_TRACE(tool);
        d.Command(tool);
        d.Click(300, 200);
        ASSERT_NE(d.LineTask(), nullptr);
        EXPECT_EQ(dynamic_cast<FactoryLine*>(d.LineTask()->GetLine()) != nullptr, tool != kSymLine);
        EXPECT_EQ(d.LineTask()->GetLine()->IsType(KelGraphic::typeSymLine), tool == kSymLine);
        d.Key(VK_ESCAPE);
    }
    d.Command(kStream);
    d.Click(400, 200);
    d.Click(480, 200);
    d.CtrlKey(VK_RETURN);
    ASSERT_EQ(d.Lines().size(), 1u);
    d.Click(480, 200);
    auto* extension = dynamic_cast<KelTaskExtendLine*>(d.LineTask());
    ASSERT_NE(extension, nullptr);
    EXPECT_NE(dynamic_cast<FactoryLine*>(extension->GetLine()), nullptr);
    d.Key(VK_ESCAPE);
    EXPECT_EQ(Vertices(d.Lines()[0]), "400,200 480,200");
}

// Each tool's cursor while its line is drawn: resource 200 for the
// Symbol line, 137 for the Stream, 130 for the Line.
TEST(KelTaskLine, CursorByTool)
{
    struct Case {
        WORD tool;
        UINT cursor;
    };
    for (const Case& c : {Case{kSymLine, 200}, Case{kStream, 137}, Case{kLine, 130}}) {
        SCOPED_TRACE(c.tool);
        TwoBoxes d;
        d.Command(c.tool);
        d.Click(300, 200);
        ASSERT_NE(d.LineTask(), nullptr);
        LPCSTR name = MAKEINTRESOURCE(WORD(c.cursor));
        HCURSOR expected = ::LoadCursor(AfxFindResourceHandle(name, RT_CURSOR), name);
        ASSERT_TRUE(expected != nullptr);
        ::SetCursor(nullptr);
        d.LineTask()->UpdateCursor(KePoint(300, 200));
        EXPECT_TRUE(::GetCursor() == expected);
        d.Key(VK_ESCAPE);
    }
}

// Esc takes a line off the screen; where it crossed a stream of the
// drawing the repaint puts the stream back.
TEST(KelTaskLine, EscapeRepaintsWhatTheLineCrossed)
{
    TwoBoxes d;
    d.Stream({{300, 100}, {300, 300}});
    d.View()->ScheduleFullBkgndRefresh();
    d.framed->Pump();
    d.Command(kStream);
    d.Click(250, 200);
    d.Move(350, 200);
    d.Click(350, 200);
    ASSERT_NE(d.LineTask(), nullptr);
    d.Key(VK_ESCAPE);
    EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
    EXPECT_EQ(Difference(WindowImage(d.View()), ReferenceImage(d.View()), d.View()), "none");
}
