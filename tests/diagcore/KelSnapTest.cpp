// The snapping engine over a few lines and symbols on a canvas whose
// logical units are pixels, with the view's grid of 50 units and a snap
// range of 7 pixels: the priority walk and the axes it frees, each kind of
// target on its own, and what the log keeps.
#include "diagcore/interaction/KelSnap.h"
#include "diagcore/interaction/KelSnapMgr.h"
#include "diagcore/interaction/KelSnapOption.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelLineSegment.h"
#include "diagcore/model/KelSymDef.h"

#include "ShapeFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

KelGraphicLine Line(std::initializer_list<KePoint> points)
{
    KelGraphicLine line;
    SetVertices(line, points);
    return line;
}

KelGraphicSymbol SymbolAt(KelSymDef* def, const KePoint& at)
{
    KelGraphicSymbol s;
    s.SetBaseStyle(def);
    s.SetPosition(at);
    return s;
}

// Options from letters: S symbols, L lines, N lines keeping every action,
// P lines projected onto any segment, G grid. The list owns them.
struct Options {
    KeObjList<KelSnapOption> list;
    explicit Options(const std::string& letters)
    {
        for (char c : letters) {
            KelSnapOption* o = nullptr;
            if (c == 'S') {
                o = new KelSymbolSnapOption;
            } else if (c == 'G') {
                o = new KelGridSnapOption;
            } else {
                auto* line = new KelLineSnapOption;
                line->SetNearestOnly(c != 'N');
                line->SetProject(c == 'P');
                o = line;
            }
            list.AddTail(o);
        }
    }
    ~Options() { list.DeleteAll(); }
};

// A logged action, as the test reads it back.
struct Logged {
    DWORD type;
    int distance;
    const void* object;   ///< the line or symbol; null for the grid
    KePoint point;
    bool operator==(const Logged&) const = default;
};

std::vector<Logged> Read(KelSnap& snap)
{
    std::vector<Logged> out;
    KeObjList<KelAction>& actions = snap.GetActionList();
    for (POSITION p = actions.GetHeadPosition(); p;) {
        auto* a = static_cast<KelAction*>(actions.GetNext(p));
        auto* s = dynamic_cast<KelActionSnap*>(a);
        const void* object = nullptr;
        if (auto* line = dynamic_cast<KelActionSnapLine*>(a))
            object = line->GetObjectA();
        else if (auto* symbol = dynamic_cast<KelActionSnapSymbol*>(a))
            object = symbol->GetObjectA();
        out.push_back({a->GetActionType(), s ? s->GetDistance() : -1, object, s ? s->GetPoint() : KePoint(-1, -1)});
    }
    return out;
}

void PrintTo(const Logged& l, std::ostream* os)
{
    *os << "{type " << l.type << ", distance " << l.distance << ", object " << l.object << ", at " << l.point.x
        << "," << l.point.y << "}";
}

// The graphics the rows snap to.
struct Targets {
    KelSymDef def;
    KelGraphicLine h1 = Line({{0, 100}, {300, 100}});
    KelGraphicLine h2 = Line({{0, 110}, {300, 110}});
    KelGraphicLine ending = Line({{30, 107}, {287, 107}});
    KelGraphicLine slanted = Line({{0, 0}, {200, 100}});
    KelGraphicLine v = Line({{213, 0}, {213, 300}});
    KelGraphicSymbol s1, s2;
    Targets()
    {
        def.SetName("Point");
        def.AddSnapPoint(KePoint(0, 0));
        s1 = SymbolAt(&def, {140, 103});
        s2 = SymbolAt(&def, {135, 104});
    }
};

constexpr DWORD kLine = KelAction::typeSnapLine, kGrid = KelAction::typeSnapGrid;
constexpr DWORD kSymbol = KelAction::typeSnapSymbol;
constexpr WORD kBoth = kFreeAxisX | kFreeAxisY;

} // namespace

TEST(KelSnap, PriorityWalk)
{
    Targets t;
    struct Row {
        const char* name;
        std::vector<KelGraphic*> candidates;
        std::string options;
        BOOL grid;
        KePoint point;
        BOOL snapped;
        KePoint want;
        std::vector<Logged> log;
    };
    const Row rows[] = {
        {"onto a horizontal stream, then along it to the grid", {&t.h1}, "SLG", TRUE, {133, 104}, TRUE, {150, 100},
         {{kLine, 4, &t.h1, {133, 100}}, {kGrid, 17, nullptr, {150, 100}}}},
        {"two lines at one distance: the first in the list", {&t.h1, &t.h2}, "L", TRUE, {120, 105}, TRUE,
         {120, 100}, {{kLine, 5, &t.h1, {120, 100}}}},
        {"two lines at one distance, the other first", {&t.h2, &t.h1}, "L", TRUE, {120, 105}, TRUE, {120, 110},
         {{kLine, 5, &t.h2, {120, 110}}}},
        {"exactly on an end vertex: the grid is not tried", {&t.ending}, "LG", TRUE, {287, 107}, TRUE, {287, 107},
         {{kLine, 0, &t.ending, {287, 107}}}},
        {"on a slanted segment: the grid is not tried", {&t.slanted}, "PG", TRUE, {60, 30}, TRUE, {60, 30},
         {{kLine, 0, &t.slanted, {60, 30}}}},
        {"a vertical segment fixes x, the grid moves y", {&t.v}, "LG", TRUE, {216, 133}, TRUE, {213, 150},
         {{kLine, 3, &t.v, {213, 133}}, {kGrid, 17, nullptr, {213, 150}}}},
        {"the grid alone moves both", {&t.h1}, "G", TRUE, {133, 104}, TRUE, {150, 100},
         {{kGrid, 10, nullptr, {150, 100}}}},
        {"the grid switched off in the view", {&t.h1}, "G", FALSE, {133, 104}, FALSE, {133, 104}, {}},
        {"a line out of range, then the grid", {&t.h1}, "LG", TRUE, {133, 90}, TRUE, {150, 100},
         {{kGrid, 13, nullptr, {150, 100}}}},
        {"an empty option list", {&t.h1}, "", TRUE, {133, 104}, FALSE, {133, 104}, {}},
        {"a symbol first ends the walk", {&t.h1, &t.s1}, "SLG", TRUE, {133, 104}, TRUE, {140, 103},
         {{kSymbol, 3, &t.s1, {140, 103}}}},
        {"symbols in the walk: the nearer one, in the snap's range", {&t.s1, &t.s2}, "S", TRUE, {133, 104}, TRUE,
         {135, 104}, {{kSymbol, 1, &t.s2, {135, 104}}}},
        // Both lines are in range; the vertical one is nearer and fixes x,
        // the second option then finds the horizontal one for y. Each
        // option keeps its own nearest action.
        {"two line options", {&t.h1, &t.v}, "LL", TRUE, {216, 104}, TRUE, {213, 100},
         {{kLine, 3, &t.v, {213, 104}}, {kLine, 4, &t.h1, {213, 100}}}},
        // The nearest decides which axis stays free, not the last logged.
        {"keeping every line action", {&t.v, &t.h1}, "NG", TRUE, {216, 104}, TRUE, {213, 100},
         {{kLine, 3, &t.v, {213, 104}}, {kLine, 4, &t.h1, {216, 100}}, {kGrid, 4, nullptr, {213, 100}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(10, 10);
        canvas.options.GetGrid().SetGrid(row.grid);
        KelGraphicList candidates;
        for (KelGraphic* g : row.candidates)
            candidates.AddTail(g);
        Options options(row.options);
        KelSnap snap(&canvas.draw, candidates, &options.list);
        ASSERT_EQ(snap.GetSnapRange(), 7);
        KePoint p = row.point;
        EXPECT_EQ(snap.Snap(p, kBoth), row.snapped);
        EXPECT_EQ(p, row.want);
        EXPECT_EQ(Read(snap), row.log);

        // A second walk begins with an empty log; a copy keeps its own.
        KelSnap copy(snap);
        p = row.point;
        EXPECT_EQ(snap.Snap(p, kBoth), row.snapped);
        EXPECT_EQ(Read(snap), row.log);
        EXPECT_EQ(Read(copy), row.log);
    }
}

TEST(KelSnap, WithoutAListOrAnAxis)
{
    Targets t;
    Canvas canvas(10, 10);
    KelGraphicList candidates;
    candidates.AddTail(&t.h1);
    KelSnap snap(&canvas.draw, candidates, nullptr);
    KePoint p(133, 104);
    EXPECT_FALSE(snap.Snap(p, kBoth));
    EXPECT_EQ(p, KePoint(133, 104));

    Options grid("G");
    snap.SetSnapOptionsList(grid.list);
    EXPECT_EQ(snap.GetOptions(), &grid.list);
    EXPECT_FALSE(snap.Snap(p, 0));
    EXPECT_EQ(p, KePoint(133, 104));
    // Only y free: x stays.
    EXPECT_TRUE(snap.Snap(p, kFreeAxisY));
    EXPECT_EQ(p, KePoint(133, 100));
    ASSERT_TRUE(snap.GetSingleAction());
    snap.ResetActionLog();
    EXPECT_TRUE(snap.GetActionLog().IsEmpty());

    // Shapes use the drawing's shape list, Grid by default; without
    // drawing options there is none.
    p = KePoint(133, 104);
    EXPECT_FALSE(snap.SnapShape(p, kBoth));
    EXPECT_EQ(p, KePoint(133, 104));
    KelDocOptions drawing;
    drawing.GetSnapMgr()->CreateDefaultSnapOptions();
    canvas.options.SetDocOptions(&drawing);
    KelSnap shapes(&canvas.draw, candidates, nullptr);
    EXPECT_TRUE(shapes.SnapShape(p, kBoth));
    EXPECT_EQ(p, KePoint(150, 100));
    EXPECT_EQ(shapes.GetOptions(), &drawing.GetSnapMgr()->GetSnapShapeOptionList());
    canvas.options.SetDocOptions(nullptr);
}

// SnapToSymbol with an option: the option's range, the first of equals,
// a strictly nearer one replacing it unless the first hit ends the walk.
// The probe (133, 104): s1's point (140, 103) is 3 away (half of 7 pixels),
// s2's (135, 104) 1, s3's (126, 104) 3.
TEST(KelSnap, ToSymbols)
{
    Targets t;
    KelGraphicSymbol s3 = SymbolAt(&t.def, {126, 104});
    const struct {
        const char* name;
        std::vector<KelGraphic*> candidates;
        BOOL withOption;
        WORD range;
        BOOL firstHitOnly;
        const KelGraphic* want;
        int distance;
    } rows[] = {
        {"the nearer one", {&t.s1, &t.s2}, TRUE, 7, FALSE, &t.s2, 1},
        {"first hit only", {&t.s1, &t.s2}, TRUE, 7, TRUE, &t.s1, 3},
        {"equal distances: the first", {&t.s1, &s3}, TRUE, 7, FALSE, &t.s1, 3},
        {"equal distances, the other first", {&s3, &t.s1}, TRUE, 7, FALSE, &s3, 3},
        {"the option's range", {&t.s1, &t.s2}, TRUE, 2, FALSE, &t.s2, 1},
        {"the option's range 0 takes only the exact point", {&t.s1, &t.s2}, TRUE, 0, FALSE, nullptr, 0},
        {"without an option: the snap's range", {&t.s1, &s3}, FALSE, 0, FALSE, &t.s1, 3},
        {"lines are not symbols", {&t.h1}, TRUE, 7, FALSE, nullptr, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(10, 10);
        KelGraphicList candidates;
        for (KelGraphic* g : row.candidates)
            candidates.AddTail(g);
        KelSnap snap(&canvas.draw, candidates, nullptr);
        KelSymbolSnapOption option;
        option.SetRange(row.range);
        option.SetFirstHitOnly(row.firstHitOnly);
        KePoint p(133, 104);
        ASSERT_EQ(snap.SnapToSymbol(p, kBoth, row.withOption ? &option : nullptr), row.want != nullptr);
        if (!row.want) {
            EXPECT_EQ(p, KePoint(133, 104));
            EXPECT_TRUE(snap.GetActionLog().IsEmpty());
            continue;
        }
        const KePoint at = static_cast<const KelGraphicSymbol*>(row.want)->GetPosition();
        EXPECT_EQ(p, at);
        EXPECT_EQ(Read(snap), (std::vector<Logged>{{kSymbol, row.distance, row.want, at}}));
        auto* action = dynamic_cast<KelActionSnapSymbol*>(snap.GetSingleAction());
        ASSERT_TRUE(action);
        EXPECT_EQ(action->GetSnapIndex(), 0);
    }
}

// SnapToLine alone: the point moves to the nearest; with nearest-only off
// every line's action stays; the mask is left as it was.
TEST(KelSnap, ToLines)
{
    Targets t;
    Canvas canvas(10, 10);
    KelGraphicList candidates;
    candidates.AddTail(&t.h1);
    candidates.AddTail(&t.v);
    candidates.AddTail(&t.s1);
    for (BOOL nearestOnly : {TRUE, FALSE}) {
        SCOPED_TRACE(nearestOnly);
        KelSnap snap(&canvas.draw, candidates, nullptr);
        KelLineSnapOption option;
        option.SetRange(7);
        option.SetNearestOnly(nearestOnly);
        KePoint p(216, 104);
        WORD mask = kBoth;
        ASSERT_TRUE(snap.SnapToLine(p, mask, &option));
        EXPECT_EQ(p, KePoint(213, 104));
        EXPECT_EQ(mask, kBoth);
        std::vector<Logged> want = {{kLine, 4, &t.h1, {216, 100}}, {kLine, 3, &t.v, {213, 104}}};
        if (nearestOnly)
            want.erase(want.begin());
        EXPECT_EQ(Read(snap), want);
        EXPECT_FALSE(snap.SnapToLine(p, mask, nullptr));
    }
}

TEST(KelSnap, ToTheGridOutsideARectangle)
{
    Canvas canvas(10, 10);
    KelGraphicList none;
    KelSnap snap(&canvas.draw, none, nullptr);
    KeRect rect(0, 0, 50, 50);
    KePoint p(133, 104);
    ASSERT_TRUE(snap.SnapToGridOutsideRect(p, 0, kBoth, rect));
    EXPECT_EQ(p, KePoint(150, 100));
    ASSERT_TRUE(snap.GetSingleAction());
    EXPECT_EQ(snap.GetSingleAction()->GetActionType(), kGrid);
    canvas.options.GetGrid().SetGrid(FALSE);
    p = KePoint(133, 104);
    EXPECT_FALSE(snap.SnapToGridOutsideRect(p, 0, kBoth, rect));
    EXPECT_EQ(p, KePoint(133, 104));
}
