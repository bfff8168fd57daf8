// The orthogonal router on a drawing in an offscreen view: whole routes
// over a table of scenes (exact where the rules fix the vertices, the rest
// judged by an outside geometry library), the obstacle tests and the small
// steps on their own, and the drivers around an edit.
#include "diagcore/interaction/KelAutoRouting.h"
#include "diagcore/model/KelGrLineVertx.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelOptions.h"
#include "tests/support/RouteScene.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Points = std::vector<KePoint>;

Points Vertices(const KelGraphicLine& line)
{
    Points out;
    for (int i = 0; i < line.GetLineVertxCount(); ++i)
        out.push_back(line.GetVertx(i)->GetPoint());
    return out;
}

std::string Text(const Points& points)
{
    std::string s;
    for (const KePoint& p : points)
        s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

void SetGrid(RouteHost& h, double spacing, BOOL on)
{
    h.View()->GetOptions()->SetGridSpacing(spacing);
    h.View()->GetOptions()->GetGrid().SetGrid(on);
}

// A router's buffer from points.
KelAutoRouting::Buffer BufferOf(const Points& points)
{
    KelAutoRouting::Buffer b;
    for (const KePoint& p : points)
        b.Append(p);
    return b;
}

} // namespace

// ---- Whole routes

// Each scene builds boxes (half side 100, display enclosure one unit
// wider to the right and down) and the stream to route; the grid is 50
// and on unless told (s 25, u 50, t 12).
TEST(KelAutoRouting, Scenes)
{
    struct Scene {
        const char* name;
        double spacing;
        BOOL gridOn;
        // Builds the scene and gives the stream to route.
        std::function<KelGraphicLine*(RouteHost&)> build;
        Points exact;   // empty: only the checker judges
        int routed;     // 1 TRUE, 0 FALSE, -1 either
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto facing = [](RouteHost& h) {
        KelGraphicSymbol* a = h.Box({0, 0});
        KelGraphicSymbol* b = h.Box({1000, 0});
        return h.Stream({RouteHost::Snap(a, kSnapRight), RouteHost::Snap(b, kSnapLeft)});
    };
    auto blocked = [](RouteHost& h) {
        KelGraphicSymbol* a = h.Box({0, 0});
        h.Box({600, 0});
        KelGraphicSymbol* b = h.Box({1200, 0});
        return h.Stream({RouteHost::Snap(a, kSnapRight), RouteHost::Snap(b, kSnapLeft)});
    };
    const Scene scenes[] = {
        // Right side: enclosure right 101, +55 = 156, the grid outside it
        // 200. Left side of the far box: 900 - 55 = 845, outside 800.
        {"facing exits, nothing between", 50, TRUE, facing,
         {{100, 0}, {200, 0}, {800, 0}, {900, 0}}, 1},
        // The grid off: exits stay 55 out (no snap).
        {"facing exits, grid off", 50, FALSE, facing,
         {{100, 0}, {156, 0}, {845, 0}, {900, 0}}, 1},
        {"a blocking symbol between the exits", 50, TRUE, blocked, {}, -1},
        {"a corridor between two symbols",
         50, TRUE,
         [](RouteHost& h) {
             KelGraphicSymbol* a = h.Box({0, 0});
             h.Box({600, -260});
             h.Box({600, 260});
             KelGraphicSymbol* b = h.Box({1200, 0});
             return h.Stream({RouteHost::Snap(a, kSnapRight), RouteHost::Snap(b, kSnapLeft)});
         },
         {}, -1},
        {"a boxed-in start",
         50, TRUE,
         [](RouteHost& h) {
             KelGraphicSymbol* a = h.Box({0, 0});
             h.Box({330, 0});
             h.Box({0, 330});
             h.Box({0, -330});
             KelGraphicSymbol* b = h.Box({1200, 600});
             return h.Stream({RouteHost::Snap(a, kSnapRight), RouteHost::Snap(b, kSnapLeft)});
         },
         {}, -1},
        {"a stream alongside",
         50, TRUE,
         [](RouteHost& h) {
             KelGraphicSymbol* a = h.Box({0, 0});
             KelGraphicSymbol* b = h.Box({1000, 0});
             h.Stream({{150, 5}, {850, 5}});
             return h.Stream({RouteHost::Snap(a, kSnapRight), RouteHost::Snap(b, kSnapLeft)});
         },
         {}, -1},
        {"u = 10: exits from the line's direction, not the sides", 10, FALSE,
         [](RouteHost& h) {
             KelGraphicSymbol* a = h.Box({0, 0});
             KelGraphicSymbol* b = h.Box({0, 1000});
             // Right side of a to the right side of b: the side scan would
             // say 2 for both; the line's direction says 3 and 1.
             return h.Stream({RouteHost::Snap(a, kSnapRight), RouteHost::Snap(b, kSnapRight)});
         },
         // Start exit below the enclosure (bottom 101 + 55), end exit
         // above b's (899 - 55), both on x = 100.
         {{100, 0}, {100, 156}, {100, 845}, {100, 1000}}, 1},
        {"u = 11: exits from the side windows", 11, FALSE,
         [](RouteHost& h) {
             KelGraphicSymbol* a = h.Box({0, 0});
             KelGraphicSymbol* b = h.Box({0, 1000});
             return h.Stream({RouteHost::Snap(a, kSnapRight), RouteHost::Snap(b, kSnapRight)});
         },
         {}, -1},
        {"free ends keep their vertices as exits", 50, TRUE,
         [](RouteHost& h) { return h.Stream({{0, 0}, {500, 300}}); }, {}, 1},
        // Found drawing a stream with the line tool: a free start beside a
        // symbol, to another symbol's snap point below it.
        {"a free start past a symbol to a snap point", 50, TRUE,
         [](RouteHost& h) {
             h.Box({100, 100}, 40);
             KelGraphicSymbol* b = h.Box({146, 340}, 40);
             return h.Stream({{140, 0}, RouteHost::Snap(b, kSnapTop)});
         },
         {}, -1},
        {"start and end on one point", 50, TRUE,
         [](RouteHost& h) {
             KelGraphicSymbol* a = h.Box({0, 0});
             return h.Stream({RouteHost::Snap(a, kSnapRight), RouteHost::Snap(a, kSnapRight)});
         },
         {}, -1},
        {"an end beyond the routing area", 50, TRUE,
         [](RouteHost& h) {
             KelGraphicSymbol* a = h.Box({0, 0});
             KelGraphicSymbol* b = h.Box({6050, 3000});
             return h.Stream({RouteHost::Snap(a, kSnapRight), RouteHost::Snap(b, kSnapRight)});
         },
         {}, -1},
        // Found among the bench's routes. A dead end on the run down from
        // the start exit backed C up past the run's start, through the
        // box below, and the route went on from there as a success.
        {"backing off a dead end past the run's start", 50, TRUE,
         [](RouteHost& h) {
             KelGraphicSymbol* a = h.Box({1750, 700});
             h.Box({1800, 1100});
             h.Stream({{500, -1700}, {400, -1700}, {400, -900}, {950, -900}, {950, 925}, {2300, 925},
                       {2300, 950}, {2300, 1050}});
             h.Stream({{-2000, 0}, {-2100, 0}, {-2100, 900}, {2100, 900}, {2100, 100}, {2100, 100}, {2000, 100}});
             return h.Stream({RouteHost::Snap(a, kSnapBottom), {1650, -600}});
         },
         {}, 1},
        // The same through the start symbol itself, with no clean way left.
        {"backing off a dead end through the start symbol", 50, TRUE,
         [](RouteHost& h) {
             h.Box({-2300, 550});
             KelGraphicSymbol* a = h.Box({-1900, 600});
             h.Stream({{-2000, 0}, {-2100, 0}, {-2100, 900}, {2100, 900}, {2100, 100}, {2100, 100}, {2000, 100}});
             h.Stream({{-2500, -200}, {-2500, -300}, {-2750, -300}, {-2750, 250}, {-2075, 250}, {-2075, 1150},
                       {-2000, 1150}, {-1900, 1150}});
             return h.Stream({RouteHost::Snap(a, kSnapLeft), {-3600, 1900}});
         },
         {}, -1},
        // A turn shifted past another stream, no level served: the run
        // toward the reach at C's own level went back through the start
        // symbol.
        {"a shifted turn's run to the reach at C's level", 50, TRUE,
         [](RouteHost& h) {
             for (KePoint at : {KePoint(-1900, -1200), KePoint(50, -1150)})
                 h.Box(at);
             KelGraphicSymbol* a = h.Box({-1800, -700});
             for (KePoint at : {KePoint(-1250, -500), KePoint(-1900, 0), KePoint(-1100, -100)})
                 h.Box(at);
             h.Stream({{-2950, -2400}, {-2950, -2500}, {-2100, -2500}, {-2100, -950}, {1425, -950}, {1425, 550},
                       {1350, 550}, {1250, 550}});
             h.Stream({{-2500, 1200}, {-2500, 1300}, {-2700, 1300}, {-2700, -900}, {-900, -900}, {-900, -2100},
                       {-300, -2100}, {-300, -2550}, {500, -2550}, {500, -3000}, {600, -3000}});
             h.Stream({{2950, -1150}, {2950, -1050}, {2950, -800}, {1450, -800}, {1450, -300}, {150, -300},
                       {150, 650}, {150, 650}, {50, 650}});
             h.Stream({{-2900, -1700}, {-2800, -1700}, {-2550, -1700}, {-2550, -800}, {-2000, -800}, {-2000, -175},
                       {-1650, -175}, {-1650, 875}, {2950, 875}, {2950, 900}, {2950, 1000}});
             return h.Stream({RouteHost::Snap(a, kSnapLeft), {-600, 1300}});
         },
         {}, 1},
        // Found by the fuzzer: a free start at a dead end backed off in
        // the buffer while the line kept its head, a slanted first run.
        {"a free start at a dead end", 50, TRUE,
         [](RouteHost& h) {
             h.Box({6089, 0}, 5);
             return h.Stream({{6100, 69}, {6089, 0}});
         },
         {}, -1},
        // Found by the fuzzer: the two-stage middle snapped to a grid of
        // 6,137 lay beyond the drawing's edge.
        {"spacing 6137: the middle on a coarse grid", 6137, TRUE,
         [](RouteHost& h) {
             KelGraphicSymbol* a = h.Box({0, 0});
             return h.Stream({{102, 351}, RouteHost::Snap(a, kSnapRight)});
         },
         {}, -1},
        // Found by the fuzzer: a level snapped to a grid of 7,424 fell
        // past the band's other limit, off the drawing.
        {"spacing 7424: a level off the drawing", 7424, TRUE,
         [](RouteHost& h) {
             KelGraphicSymbol* a = h.Box({-512, 5836}, 258);
             h.Box({5913, 5913}, 181);
             h.Box({5994, 0}, 100);
             h.Box({5893, -5893}, 201);
             return h.Stream({{6100, -6100}, RouteHost::Snap(a, kSnapLeft)});
         },
         {}, -1},
        // The start exit lies inside a neighbour: no clean way out.
        {"an exit inside a neighbour", 50, TRUE,
         [](RouteHost& h) {
             KelGraphicSymbol* a = h.Box({0, 0});
             h.Box({280, 0});
             KelGraphicSymbol* b = h.Box({1500, 600});
             return h.Stream({RouteHost::Snap(a, kSnapRight), RouteHost::Snap(b, kSnapLeft)});
         },
         {}, 0},
        {"spacing 0", 0, TRUE, blocked, {}, -1},
        {"spacing 0.5", 0.5, TRUE, blocked, {}, -1},
        {"spacing NaN", nan, TRUE, blocked, {}, -1},
        {"spacing 1e300", 1e300, TRUE, blocked, {}, -1},
    };
    ScratchDir dir("routes");
    const std::string file = dir / "routes.txt";
    std::ofstream out(file);
    for (const Scene& s : scenes) {
        SCOPED_TRACE(s.name);
        RouteHost h;
        ASSERT_TRUE(h.View());
        SetGrid(h, s.spacing, s.gridOn);
        KelGraphicLine* line = s.build(h);
        const KePoint head = line->GetFirstVertx()->GetPoint(), tail = line->GetLastVertx()->GetPoint();
        KelAutoRouting router(h.View(), h.Doc().GetGraphicList());
        const BOOL ok = router.AutoRouteLine(line);
        if (s.routed >= 0) {
            EXPECT_EQ(ok, s.routed);
        }
        if (!s.exact.empty()) {
            EXPECT_EQ(Text(Vertices(*line)), Text(s.exact));
        }
        EXPECT_LE(line->GetLineVertxCount(), KelAutoRouting::kMaxPoints + 2);
        out << "scene " << s.name << "\n";
        out << "tolerance " << router.GetTolerance() << "\n";
        const KeRect m = router.GetMaxRect();
        out << "max " << m.left << ' ' << m.top << ' ' << m.right << ' ' << m.bottom << '\n';
        KelGraphicList& all = h.Doc().GetGraphicList();
        for (POSITION p = all.GetHeadPosition(); p;) {
            auto* g = static_cast<KelGraphic*>(all.GetNext(p));
            if (g->IsType(KelGraphic::typeSymbol))
                WriteBox(out, *g);
            else if (g != line)
                WriteLine(out, "stream", *static_cast<KelGraphicLine*>(g));
        }
        out << "ends " << head.x << ',' << head.y << ' ' << tail.x << ',' << tail.y << '\n';
        WriteLine(out, ok ? "route ok" : "route gaveup", *line);
    }
    out.close();
    const std::string command = std::string("/usr/bin/python3 ") + TW_ROUTE_CHECKER + " " + file;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// The bench's lattice of 125 boxes and streams between random snap
// points, routed in turn: the checker judges every route against the
// boxes and the streams routed before it.
TEST(KelAutoRouting, LatticeRoutesJudged)
{
    RouteLattice lattice(125);
    ScratchDir dir("lattice");
    const std::string file = dir / "routes.txt";
    std::ofstream out(file);
    KelAutoRouting router(lattice.host.View(), lattice.host.Doc().GetGraphicList());
    const KeRect m = router.GetMaxRect();
    out << "scene lattice of 125\nsequence\ntolerance " << router.GetTolerance() << "\n";
    out << "max " << m.left << ' ' << m.top << ' ' << m.right << ' ' << m.bottom << '\n';
    for (const KelGraphicSymbol* box : lattice.boxes)
        WriteBox(out, *box);
    int ok = 0;
    for (size_t i = 0; i < lattice.streams.size(); ++i) {
        WriteLine(out, lattice.routed[i] ? "route ok" : "route gaveup", *lattice.streams[i]);
        ok += lattice.routed[i] ? 1 : 0;
    }
    out.close();
    // Some routes succeed, or the checker would judge nothing.
    EXPECT_GT(ok, 0);
    const std::string command = std::string("/usr/bin/python3 ") + TW_ROUTE_CHECKER + " " + file;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// The clash tests go by an index of the symbols and the streams' runs;
// they answer as a plain walk over the document does, for segments long
// and short, across the drawing's edge and beyond it.
TEST(KelAutoRouting, ClashTestsAnswerAsTheWalk)
{
    RouteLattice lattice(125);
    RouteHost& h = lattice.host;
    // Boxes across and beyond the drawing's edge (6101).
    h.Box({6101, 0});
    h.Box({7000, 7000});
    h.Box({-6150, -3000});
    KelAutoRouting router(h.View(), h.Doc().GetGraphicList());
    const int t = router.GetTolerance();
    std::vector<KeRect> grown;
    std::vector<std::pair<KePoint, KePoint>> runs;
    KelGraphicList& all = h.Doc().GetGraphicList();
    for (POSITION p = all.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(all.GetNext(p));
        if (g->IsType(KelGraphic::typeSymbol)) {
            KeRect r = g->GetDisplayEnclosure();
            grown.push_back(KeRect(r.left - 50, r.top - 50, r.right + 50, r.bottom + 50));
        } else if (g->IsType(KelGraphic::typeStream)) {
            const auto* line = static_cast<KelGraphicLine*>(g);
            for (int i = 1; i < line->GetLineVertxCount(); ++i)
                runs.push_back({line->GetVertx(i - 1)->GetPoint(), line->GetVertx(i)->GetPoint()});
        }
    }
    auto meets = [](const KePoint& a, const KePoint& b, const KeRect& r) {
        return std::max(a.x, b.x) >= r.left && std::min(a.x, b.x) <= r.right && std::max(a.y, b.y) >= r.top &&
               std::min(a.y, b.y) <= r.bottom;
    };
    std::mt19937 random(7);
    std::uniform_int_distribution<int> at(-7000, 7000), length(1, 9000), pick(0, 3);
    const KelAutoRouting::Buffer none;
    for (int n = 0; n < 2000; ++n) {
        const KePoint a(at(random), at(random));
        const int d = pick(random), len = n % 4 == 0 ? length(random) : length(random) % 400 + 1;
        const KePoint b = d == 0 ? KePoint(a.x + len, a.y) : d == 1 ? KePoint(a.x - len, a.y)
                        : d == 2 ? KePoint(a.x, a.y + len) : KePoint(a.x, a.y - len);
        SCOPED_TRACE(Text({a, b}));
        // Nearest in the direction of travel, ties to the first in the list.
        BOOL unit = FALSE;
        KeRect nearest(0, 0, 0, 0);
        for (const KeRect& r : grown) {
            if (!meets(a, b, r))
                continue;
            const BOOL better = !unit || (d == 0 && r.left < nearest.left) || (d == 1 && r.right > nearest.right) ||
                                (d == 2 && r.top < nearest.top) || (d == 3 && r.bottom > nearest.bottom);
            if (better)
                nearest = r;
            unit = TRUE;
        }
        BOOL line = FALSE;
        for (const auto& [p, q] : runs) {
            const BOOL vert = a.x == b.x;
            if (vert ? (p.x != q.x || p.y == q.y) : (p.y != q.y || p.x == q.x))
                continue;
            const LONG apart = vert ? std::abs(p.x - a.x) : std::abs(p.y - a.y);
            const LONG lo = vert ? std::max(std::min(a.y, b.y), std::min(p.y, q.y)) : std::max(std::min(a.x, b.x), std::min(p.x, q.x));
            const LONG hi = vert ? std::min(std::max(a.y, b.y), std::max(p.y, q.y)) : std::min(std::max(a.x, b.x), std::max(p.x, q.x));
            line = line || (apart < t && lo < hi);
        }
        EXPECT_EQ(router.IsUnitClash(a, b), unit);
        KeRect hit;
        EXPECT_EQ(router.IsUnitClash2(a, b, hit), unit);
        EXPECT_EQ(hit, nearest);
        EXPECT_EQ(router.IsLineClash(a, b, 0, none), line);
    }
}

// Spacings from which no sound step comes give way to the drawing's
// default; others give their own values.
TEST(KelAutoRouting, ValuesFromTheGrid)
{
    struct Row {
        double spacing;
        BOOL gridOn, metric;
        double step;
        int unit, half, tolerance;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Row rows[] = {
        {50, TRUE, TRUE, 25, 50, 25, 12},       {50, FALSE, TRUE, 50, 50, 25, 25},
        {31, TRUE, TRUE, 15.5, 31, 15, 7},      {2, TRUE, TRUE, 1, 2, 1, 0},
        {1.5, TRUE, TRUE, 50.0 / 2, 50, 25, 12}, {0, FALSE, TRUE, 50, 50, 25, 25},
        {0, FALSE, FALSE, 127, 127, 63, 63},    {inf, TRUE, TRUE, 25, 50, 25, 12},
        {-50, TRUE, TRUE, 25, 50, 25, 12},      {24400, TRUE, TRUE, 12200, 24400, 12200, 6100}, {24402, TRUE, TRUE, 25, 50, 25, 12},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.spacing);
        RouteHost h;
        h.Doc().SetMetric(r.metric);
        SetGrid(h, r.spacing, r.gridOn);
        KelAutoRouting router(h.View(), h.Doc().GetGraphicList());
        EXPECT_EQ(router.GetStep(), r.step);
        EXPECT_EQ(router.GetUnit(), r.unit);
        EXPECT_EQ(router.GetHalfUnit(), r.half);
        EXPECT_EQ(router.GetTolerance(), r.tolerance);
        const KeRect m = router.GetMaxRect(), a = router.GetRoutingArea();
        EXPECT_EQ(a.left - m.left, r.unit);
        EXPECT_EQ(m.bottom - a.bottom, r.unit);
    }
}

// ---- Obstacle tests and steps

// A symbol (display enclosure -100,-100,101,101; grown by 50:
// -150,-150,151,151) and a stream along y = 500 from 0 to 400.
struct Obstacles {
    RouteHost h;
    KelGraphicLine* other = nullptr;
    KelGraphicLine* self = nullptr;
    std::unique_ptr<KelAutoRouting> router;
    Obstacles()
    {
        h.Box({0, 0});
        other = h.Stream({{0, 500}, {400, 500}});
        self = h.Stream({{0, 900}, {50, 900}});
        router = std::make_unique<KelAutoRouting>(h.View(), h.Doc().GetGraphicList());
    }
};

TEST(KelAutoRouting, UnitClashBoundsInclusive)
{
    Obstacles o;
    struct Row {
        KePoint a, b;
        BOOL clash;
    };
    const Row rows[] = {
        {{151, -500}, {151, 500}, TRUE},    // on the grown right edge
        {{152, -500}, {152, 500}, FALSE},
        {{-150, 151}, {-150, 300}, TRUE},   // touches the grown bottom at one end
        {{-150, 152}, {-150, 300}, FALSE},
        {{-300, -150}, {-150, -150}, TRUE}, // corner to corner
        {{0, 0}, {0, 0}, FALSE},            // zero length
        {{-300, -300}, {300, 300}, FALSE},  // slanted
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(Text({r.a, r.b}));
        EXPECT_EQ(o.router->IsUnitClash(r.a, r.b), r.clash);
    }
}

TEST(KelAutoRouting, LineClashStrictOverlapsWithinTolerance)
{
    Obstacles o;
    o.router->SetRouteState(o.self->GetID(), KePoint(0, 0), 0);
    const KelAutoRouting::Buffer buffer = BufferOf({{1000, 0}, {1000, 300}, {1200, 300}});
    struct Row {
        KePoint a, b;
        BOOL clash;
    };
    const int t = o.router->GetTolerance();   // 12
    const Row rows[] = {
        {{100, 500 + t - 1}, {200, 500 + t - 1}, TRUE},
        {{100, 500 + t}, {200, 500 + t}, FALSE},          // t apart: no clash
        {{400, 505}, {600, 505}, FALSE},                  // only touches the end
        {{399, 505}, {600, 505}, TRUE},
        {{200, 400}, {200, 600}, FALSE},                  // crossing, not along
        {{1000, 100}, {1000, 200}, TRUE},                 // along its own buffer
        {{1001, 100}, {1001, 200}, FALSE},                // own runs: same x only
        {{1200, 300}, {1300, 300}, FALSE},                // continues its own run
        {{0, 900}, {50, 900}, FALSE},                     // its own old vertices do not count
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(Text({r.a, r.b}));
        EXPECT_EQ(o.router->IsLineClash(r.a, r.b, o.self->GetID(), buffer), r.clash);
    }
}

// The nearest grown enclosure in the direction of travel; of two at the
// same distance the first stays.
TEST(KelAutoRouting, UnitClash2Nearest)
{
    RouteHost h;
    h.Box({0, 0});        // grown -150..151
    h.Box({0, 1000});     // grown 850..1151
    h.Box({1000, 1000});  // grown 850..1151 in y, 850..1151 in x
    h.Box({0, -1000});    // grown -1150..-849
    KelAutoRouting router(h.View(), h.Doc().GetGraphicList());
    struct Row {
        KePoint a, b;
        BOOL found;
        KeRect hit;
    };
    const Row rows[] = {
        {{0, 500}, {0, 5000}, TRUE, {-150, 850, 151, 1151}},      // down: smallest top
        {{0, 500}, {0, -5000}, TRUE, {-150, -150, 151, 151}},     // up: largest bottom
        {{-5000, 1000}, {5000, 1000}, TRUE, {-150, 850, 151, 1151}},   // right: smallest left
        {{5000, 1000}, {-5000, 1000}, TRUE, {850, 850, 1151, 1151}},   // left: largest right
        {{500, 500}, {500, 5000}, FALSE, {0, 0, 0, 0}},
        // Two met at one y going right from between them: the same top, the first kept.
        {{-5000, 900}, {5000, 900}, TRUE, {-150, 850, 151, 1151}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(Text({r.a, r.b}));
        KeRect hit(1, 1, 1, 1);
        EXPECT_EQ(router.IsUnitClash2(r.a, r.b, hit), r.found);
        EXPECT_EQ(hit, r.hit);
    }
}

TEST(KelAutoRouting, LineDirTiesToY)
{
    struct Row {
        KePoint a, b;
        int dir;
    };
    const Row rows[] = {
        {{0, 0}, {0, -5}, 1}, {{0, 0}, {5, 0}, 2},  {{0, 0}, {0, 5}, 3},   {{0, 0}, {-5, 0}, 4},
        {{0, 0}, {5, 5}, 3},  {{0, 0}, {5, -5}, 1}, {{0, 0}, {6, -5}, 2}, {{0, 0}, {0, 0}, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(KelAutoRouting::GetLineDir(r.a, r.b), r.dir) << Text({r.a, r.b});
}

TEST(KelAutoRouting, SimplifyStreamOnePass)
{
    struct Row {
        Points in, out;
    };
    const Row rows[] = {
        // A straight run loses its middle point; C (the last) stays.
        {{{0, 0}, {10, 0}, {20, 0}, {20, 10}}, {{0, 0}, {20, 0}, {20, 10}}},
        // Two in a row: the point after a removed one is not looked at.
        {{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {40, 10}}, {{0, 0}, {20, 0}, {40, 0}, {40, 10}}},
        {{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, 10}, {30, 20}}, {{0, 0}, {20, 0}, {30, 0}, {30, 20}}},
        // A repeated point goes; a turn back stays.
        {{{0, 0}, {0, 0}, {10, 0}}, {{0, 0}, {10, 0}}},
        {{{0, 0}, {10, 0}, {5, 0}}, {{0, 0}, {10, 0}, {5, 0}}},
        // The points before C only: C equal to its predecessor stays.
        {{{0, 0}, {10, 0}, {10, 0}}, {{0, 0}, {10, 0}, {10, 0}}},
    };
    for (const Row& r : rows) {
        KelAutoRouting::Buffer b = BufferOf(r.in);
        KelAutoRouting::SimplifyStream(b);
        EXPECT_EQ(Text(Points(b.pts.begin(), b.pts.begin() + b.count)), Text(r.out)) << Text(r.in);
    }
}

// Windows of half-width 10k for 10k < u, bounds exclusive, in the order
// left, right, top, bottom.
TEST(KelAutoRouting, ExitWindows)
{
    struct Row {
        double spacing;   // grid off: u is the spacing
        KePoint p;
        int side;
    };
    const KeRect r(0, 0, 200, 100);
    const Row rows[] = {
        {50, {9, 50}, 4},  {50, {10, 50}, 4},  {50, {40, 50}, 0},  {50, {39, 50}, 4}, {50, {191, 50}, 2},
        {50, {100, 9}, 1}, {50, {100, 91}, 3}, {50, {5, 5}, 4},    {21, {20, 50}, 0}, {21, {19, 50}, 4},
        {10, {0, 50}, 0},  {11, {0, 50}, 4},   {11, {10, 50}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.spacing) + Text({row.p}));
        RouteHost h;
        SetGrid(h, row.spacing, FALSE);
        KelAutoRouting router(h.View(), h.Doc().GetGraphicList());
        EXPECT_EQ(router.ExitSide(r, row.p), row.side);
    }
}

// FinishY steps x from T away from its symbol, clamped to M; FinishX the
// same in y. A free path appends turn, two corners and T.
TEST(KelAutoRouting, FinishClampedToMax)
{
    RouteHost h;
    SetGrid(h, 50, FALSE);   // s = 50
    KelAutoRouting router(h.View(), h.Doc().GetGraphicList());
    const KeRect m = router.GetMaxRect();
    // Blocks x = T.x .. T.x + 3s on the run down to T.y; only x at M's
    // right edge (T.x + 4s is beyond it, clamped) passes.
    const LONG tx = m.right - 160;
    h.Box({tx + 75, 300}, 25);   // grown x: tx .. tx + 151; y 225 .. 376
    KelAutoRouting blocked(h.View(), h.Doc().GetGraphicList());
    blocked.SetRouteState(0, KePoint(tx, 600), KelAutoRouting::dirRight);
    KelAutoRouting::Buffer b = BufferOf({{tx - 1000, 0}});
    EXPECT_TRUE(blocked.FinishY(b, KePoint(tx - 1000, 0)));
    EXPECT_EQ(Text(Points(b.pts.begin() + 1, b.pts.begin() + b.count)),
              Text({{tx - 1000, 0}, {m.right, 0}, {m.right, 600}, {tx, 600}}));
    // A vertical end exit: FinishY declines, FinishX serves.
    router.SetRouteState(0, KePoint(0, m.top + 60), KelAutoRouting::dirUp);
    KelAutoRouting::Buffer c = BufferOf({{500, 0}});
    EXPECT_FALSE(router.FinishY(c, KePoint(500, 0)));
    EXPECT_EQ(c.count, 1);
    EXPECT_TRUE(router.FinishX(c, KePoint(500, 0)));
    EXPECT_EQ(Text(Points(c.pts.begin() + 1, c.pts.begin() + c.count)),
              Text({{500, 0}, {500, m.top + 60}, {0, m.top + 60}, {0, m.top + 60}}));
}

// The buffer holds 100 points; one more is refused and marks the route.
TEST(KelAutoRouting, BufferNeverPastItsEnd)
{
    KelAutoRouting::Buffer b;
    for (int i = 0; i < KelAutoRouting::kMaxPoints; ++i)
        EXPECT_TRUE(b.Append(KePoint(i, 0)));
    EXPECT_FALSE(b.Append(KePoint(0, 0)));
    EXPECT_TRUE(b.overflow);
    EXPECT_EQ(b.count, KelAutoRouting::kMaxPoints);
}
