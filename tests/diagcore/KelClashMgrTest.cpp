// Clash gaps: which crossings of streams make a gap and how big, and the
// gap cut out of the vertical stream when the streams are drawn.
#include "diagcore/model/KelClashMgr.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicList.h"
#include "diagcore/model/KelGraphicSymLine.h"
#include "diagcore/model/KelLayerMgr.h"

#include "ShapeFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

// Checks gap detection by building small lists of streams, running KelClashMgr over them and
// comparing the gaps with worked numbers or with a plain search over every pair. Streams holds the
// test's lines and the list handed to the manager, while a canvas supplies the options, the layer
// view and the mapping. The order is fixed: detection fills the manager, setup turns its gaps into
// device rectangles, and after that a stream's Draw or Erase can keep out of them. The last tests
// read pixels back to see that the cut lands where the gaps say and that the DC is left as it was.
static_assert(!std::is_copy_constructible_v<KelClashMgr>, "copies would delete the gaps twice");
static_assert(!std::is_copy_assignable_v<KelClashMgr>, "copies would delete the gaps twice");

namespace {

// Streams owned by the test, listed in order.
struct Streams {
    // These pointers own the lines and the list refers to the same objects by raw pointer, so one
    // stream can be listed twice without being owned twice. Styles stay with the test, which
    // declares them before its Streams so that they outlive the lines.
    std::vector<std::unique_ptr<KelGraphicLine>> lines;
    KelGraphicList list;

    template <class Line = KelGraphicLine>
    Line* Add(std::initializer_list<KePoint> points, KelLineStyle* style)
    {
        // The explicit vector selects the other overload. Passing the initializer list on as it is
        // would call this one again without end.
        return Add<Line>(std::vector<KePoint>(points), style);
    }
    template <class Line = KelGraphicLine>
    Line* Add(const std::vector<KePoint>& points, KelLineStyle* style)
    {
        auto line = std::make_unique<Line>();
        for (const KePoint& p : points)
            line->AddVertx(p, TRUE);
        line->SetBaseStyle(style);
        // The raw pointer is taken before the move below empties the unique_ptr. It stays good
        // because moving the owner into the vector does not move the line itself.
        Line* raw = line.get();
        list.AddTail(raw);
        lines.push_back(std::move(line));
        return raw;
    }
};

// The result refers to a gap the manager owns, so i must be below GetCount(), and the reference
// must not be used after a new detection, which replaces the gaps.
const KelClashGap& GapAt(const KelClashMgr& mgr, int i)
{
    return *mgr.GetAt(i);
}

// A canvas that shows every layer, as a view of all layers draws; its
// draw layer is none, the layer of the test's streams.
struct ShownCanvas : Canvas {
    ShownCanvas(int width, int height) : Canvas(width, height)
    {
        // The options are given the address of a member, so the canvas has to stay where it was
        // built.
        options.SetLayerMgr(&layers);
        draw.m_pLayerView = layers.GetAllLayerView();
    }
    KelLayerMgr layers;
};

} // namespace

TEST(KelClashMgr, CrossingHairlinesMakeOneGapInTheVerticalStream)
{
    auto hair = Hairline();
    Streams s;
    KelGraphicLine* vertical = s.Add({{0, -100}, {0, 100}}, hair.get());
    s.Add({{-100, 0}, {100, 0}}, hair.get());
    ShownCanvas canvas(10, 10);
    KelClashMgr mgr;
    mgr.DetectAllLineClashes(s.list, &canvas.draw);
    ASSERT_EQ(mgr.GetCount(), 1);
    const KelClashGap& gap = GapAt(mgr, 0);
    EXPECT_EQ(gap.GetGapLine(), vertical);
    EXPECT_EQ(gap.GetPosition(), KePoint(0, 0));
    // A hairline reaches 1 to either side of its path. The horizontal's reach and the clash
    // distance, 10 here, set the height: 0 - 1 - 10 = -11 and 0 + 1 + 10 = 11. The vertical's own
    // reach alone sets the width, -1 to 1.
    EXPECT_EQ(gap.GetTop(), -11);
    EXPECT_EQ(gap.GetBottom(), 11);
    EXPECT_EQ(gap.GetLeft(), -1);
    EXPECT_EQ(gap.GetRight(), 1);
    EXPECT_EQ(mgr.GetDraw(), &canvas.draw);

    // A fresh detection replaces the gaps, it does not add to them.
    mgr.DetectAllLineClashes(s.list, &canvas.draw);
    EXPECT_EQ(mgr.GetCount(), 1);
}

TEST(KelClashMgr, GapFollowsTheStylesAndTheGapDistance)
{
    // A width of 6 at offset 0 reaches 3 to either side. Below, a width of 9 at offset 2 reaches
    // from 2 - 4.5 to 2 + 4.5, so its two sides differ and a mix-up of the sides would show in the
    // result.
    auto cutStyle = SolidStyle({{6, 0}});      // -3 .. 3
    auto crossStyle = SolidStyle({{9, 2}});    // -2.5 .. 6.5
    Streams s;
    s.Add({{40, -100}, {40, 100}}, cutStyle.get());
    s.Add({{-100, 20}, {100, 20}}, crossStyle.get());
    ShownCanvas canvas(10, 10);
    canvas.options.SetClashGap(25);
    KelClashMgr mgr;
    mgr.DetectAllLineClashes(s.list, &canvas.draw);
    ASSERT_EQ(mgr.GetCount(), 1);
    const KelClashGap& gap = GapAt(mgr, 0);
    EXPECT_EQ(gap.GetPosition(), KePoint(40, 20));
    // The crossing stream's reach of -2.5 to 6.5 is rounded outwards to -3 and 7, so the gap runs
    // from -8 to 52. Rounding to the nearest or towards zero would let the stream's edge come
    // closer than the distance asked for.
    EXPECT_EQ(gap.GetTop(), 20 - 3 - 25);
    EXPECT_EQ(gap.GetBottom(), 20 + 7 + 25);
    EXPECT_EQ(gap.GetLeft(), 40 - 3);
    EXPECT_EQ(gap.GetRight(), 40 + 3);
}

TEST(KelClashMgr, CrossingsThatMakeNoGap)
{
    // Each row builds streams that meet or nearly meet but must leave the manager empty. In the
    // row of the stream crossing itself, the last segment along y = 0 passes strictly through the
    // first one at (0, 0), so it is left out only because both belong to one stream.
    const struct {
        const char* name;
        std::function<void(Streams&, KelLineStyle*)> build;
    } rows[] = {
        {"a horizontal ending on the vertical",
         [](Streams& s, KelLineStyle* st) {
             // The limits are strict: x = 0 is the end of the horizontal's range -100 .. 0, not
             // inside it. The next row is the same case for the y range of the vertical.
             s.Add({{0, -100}, {0, 100}}, st);
             s.Add({{-100, 0}, {0, 0}}, st);
         }},
        {"a vertical ending on the horizontal",
         [](Streams& s, KelLineStyle* st) {
             s.Add({{0, 0}, {0, 100}}, st);
             s.Add({{-100, 0}, {100, 0}}, st);
         }},
        {"a crossing at a vertex of the vertical",
         [](Streams& s, KelLineStyle* st) {
             // The vertex splits the vertical into y -100 .. 0 and y 0 .. 100. The crossing at y =
             // 0 is an end of both and inside neither, so segments are judged one by one and not
             // joined into a longer run.
             s.Add({{0, -100}, {0, 0}, {0, 100}}, st);
             s.Add({{-100, 0}, {100, 0}}, st);
         }},
        {"a crossing at a vertex of the horizontal",
         [](Streams& s, KelLineStyle* st) {
             s.Add({{0, -100}, {0, 100}}, st);
             s.Add({{-100, 0}, {0, 0}, {100, 0}}, st);
         }},
        {"a hidden vertical",
         [](Streams& s, KelLineStyle* st) {
             s.Add({{0, -100}, {0, 100}}, st)->SetHidden(TRUE);
             s.Add({{-100, 0}, {100, 0}}, st);
         }},
        {"a horizontal hidden for editing",
         [](Streams& s, KelLineStyle* st) {
             s.Add({{0, -100}, {0, 100}}, st);
             s.Add({{-100, 0}, {100, 0}}, st)->SetHiddenForEdit(TRUE);
         }},
        {"a symbol line as the vertical",
         [](Streams& s, KelLineStyle* st) {
             s.Add<KelGraphicSymLine>({{0, -100}, {0, 100}}, st);
             s.Add({{-100, 0}, {100, 0}}, st);
         }},
        {"a symbol line as the horizontal",
         [](Streams& s, KelLineStyle* st) {
             s.Add({{0, -100}, {0, 100}}, st);
             s.Add<KelGraphicSymLine>({{-100, 0}, {100, 0}}, st);
         }},
        {"a sloping segment across",
         [](Streams& s, KelLineStyle* st) {
             s.Add({{0, -100}, {0, 100}}, st);
             // Only an exactly level segment crosses: here y differs between the ends, -10 and 10,
             // although the line does pass through (0, 0).
             s.Add({{-100, -10}, {100, 10}}, st);
         }},
        {"a stream crossing itself",
         [](Streams& s, KelLineStyle* st) { s.Add({{0, -100}, {0, 100}, {50, 100}, {50, 0}, {-100, 0}}, st); }},
        {"a stream of one vertex",
         [](Streams& s, KelLineStyle* st) {
             s.Add({{0, -100}, {0, 100}}, st);
             // One vertex makes no segment, so there is nothing to test against the vertical even
             // though the point lies on it.
             s.Add({{0, 0}}, st);
         }},
    };
    auto hair = Hairline();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Streams s;
        row.build(s, hair.get());
        ShownCanvas canvas(10, 10);
        KelClashMgr mgr;
        mgr.DetectAllLineClashes(s.list, &canvas.draw);
        EXPECT_EQ(mgr.GetCount(), 0);
    }
}

TEST(KelClashMgr, OnlyStreamsOnLayersOfTheViewClash)
{
    // Layers a (the draw layer) and b; a view of a alone.
    KelLayerMgr layers;
    layers.CreateDefaultLayer();
    auto* b = new KelLayer(KeString("b"));
    layers.AddNewLayer(b);
    KelLayer* a = layers.GetLayerList().GetAt(0);
    // The two rows without a view rest on this: with a null view only the draw layer counts as
    // shown, and that has to be a.
    ASSERT_EQ(layers.GetDrawLayer(), a);
    auto* viewOfA = new KelLayerView(KeString("only a"));
    viewOfA->AddLayer(a);
    layers.AddNewView(viewOfA);

    const struct {
        const char* name;
        KelLayer *cut, *crossing;
        KelLayerView* view;
        int gaps;
    } rows[] = {
        {"both in the view", a, a, viewOfA, 1},
        {"an off-view layer gives no gap: the cut stream", b, a, viewOfA, 0},
        {"an off-view layer gives no gap: the crossing stream", a, b, viewOfA, 0},
        {"every layer shown", b, b, layers.GetAllLayerView(), 1},
        {"no view: the draw layer only", a, a, nullptr, 1},
        {"no view, another layer", a, b, nullptr, 0},
    };
    auto hair = Hairline();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Streams s;
        s.Add({{0, -100}, {0, 100}}, hair.get())->SetLayer(row.cut);
        s.Add({{-100, 0}, {100, 0}}, hair.get())->SetLayer(row.crossing);
        // A plain Canvas is used because ShownCanvas would bring its own layer manager and show
        // every layer, and then the row's view would decide nothing.
        Canvas canvas(10, 10);
        canvas.options.SetLayerMgr(&layers);
        canvas.draw.m_pLayerView = row.view;
        KelClashMgr mgr;
        mgr.DetectAllLineClashes(s.list, &canvas.draw);
        EXPECT_EQ(mgr.GetCount(), row.gaps);
    }
}

TEST(KelClashMgr, EachCrossingItsGap)
{
    auto hair = Hairline();
    Streams s;
    // a: down x = 0, then right along y = 100; b: right along y = 0, then
    // down x = 100. Each vertical crosses the other's horizontal.
    KelGraphicLine* a = s.Add({{0, -100}, {0, 100}, {200, 100}}, hair.get());
    KelGraphicLine* b = s.Add({{-100, 0}, {100, 0}, {100, 200}}, hair.get());
    // c crosses a's vertical twice.
    s.Add({{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}, hair.get());
    ShownCanvas canvas(10, 10);
    KelClashMgr mgr;
    mgr.DetectAllLineClashes(s.list, &canvas.draw);
    // In list order of the cut stream, then of the crossing one: a's
    // vertical against b, then against c's two horizontals; b's vertical
    // against a; c's vertical (x = 50, y -50 .. 50) against b.
    const struct {
        KelGraphicLine* line;
        // The fourth gap, for example, is b's vertical x = 100, y 0 .. 200, against a's horizontal
        // y = 100, x 0 .. 200, which meet inside both at (100, 100). No gap comes from b's
        // vertical and c, whose horizontals end at x = 50.
        KePoint at;
    } want[] = {{a, {0, 0}}, {a, {0, -50}}, {a, {0, 50}}, {b, {100, 100}}, {s.lines[2].get(), {50, 0}}};
    ASSERT_EQ(mgr.GetCount(), int(std::size(want)));
    for (int i = 0; i < int(std::size(want)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(GapAt(mgr, i).GetGapLine(), want[i].line);
        EXPECT_EQ(GapAt(mgr, i).GetPosition(), want[i].at);
    }

    // One line against the rest of a list, from an iterator.
    KelClashMgr one;
    // The iterator starts at the head, so b meets the whole list, itself included. Only b's
    // vertical is cut: the crossing at (0, 0), where b is the horizontal, belongs to a and is not
    // reported.
    one.DetectLineClashes(b, KeListIterator<const KelGraphicList, KelGraphic>(s.list));
    ASSERT_EQ(one.GetCount(), 1);
    EXPECT_EQ(GapAt(one, 0).GetPosition(), KePoint(100, 100));
    KelClashMgr pair;
    // A stream given as both arguments is not tested against itself.
    pair.DetectLineClashes(a, a);
    EXPECT_EQ(pair.GetCount(), 0);
    // The first argument is the stream to be cut. The two streams cross twice, at (0, 0) and (100,
    // 100), but only a's vertical counts here, so there is one gap. Both crossings need a second
    // call with the arguments swapped.
    pair.DetectLineClashes(a, b);
    EXPECT_EQ(pair.GetCount(), 1);
}

TEST(KelClashMgr, SegmentClashIsStrictAndOrdered)
{
    KelClashMgr mgr;
    KelClashGap gap;
    // The vertical runs from y = 10 to -10 and the horizontal from x = 10 to -10, so the direction
    // in which a segment is drawn must not matter.
    EXPECT_TRUE(mgr.DetectSegmentClash(gap, {5, 10}, {5, -10}, {10, 3}, {-10, 3}));
    EXPECT_EQ(gap.GetPosition(), KePoint(5, 3));
    // The first segment must be the vertical one.
    EXPECT_FALSE(mgr.DetectSegmentClash(gap, {10, 3}, {-10, 3}, {5, 10}, {5, -10}));
    // Here the vertical starts at y = 3, on the horizontal itself, and in the next call x = 10 is
    // the horizontal's end. Touching an end is no clash in either direction.
    EXPECT_FALSE(mgr.DetectSegmentClash(gap, {5, 3}, {5, -10}, {10, 3}, {-10, 3}));
    EXPECT_FALSE(mgr.DetectSegmentClash(gap, {10, 10}, {10, -10}, {10, 3}, {-10, 3}));
}

TEST(KelClashMgr, GapCopiesLeaveTheClipRectangle)
{
    auto hair = Hairline();
    Streams s;
    s.Add({{0, -100}, {0, 100}}, hair.get());
    s.Add({{-100, 0}, {100, 0}}, hair.get());
    ShownCanvas canvas(10, 10);
    KelClashMgr mgr;
    mgr.DetectAllLineClashes(s.list, &canvas.draw);
    mgr.SetupForAllLineClashDraw(&canvas.draw);
    const KelClashGap& gap = GapAt(mgr, 0);
    // Left and right are widened by one pixel, -1 to -2 and 1 to 2, while top and bottom keep the
    // gap's size. Right and bottom then lie one further, 3 and 12, since a rectangle leaves out
    // its last column and row.
    EXPECT_EQ(gap.GetGapEncDP(), KeRect(-2, -11, 3, 12));
    KelClashGap copy(gap);
    EXPECT_EQ(copy.GetGapLine(), gap.GetGapLine());
    EXPECT_EQ(copy.GetTop(), gap.GetTop());
    EXPECT_EQ(copy.GetRight(), gap.GetRight());
    // A copy keeps the stream and the logical size but starts with an empty rectangle.
    EXPECT_EQ(copy.GetGapEncDP(), KeRect(0, 0, 0, 0));

    // At two device pixels a unit, one pixel is half a unit: rounded, the
    // rectangle is widened by that.
    Canvas zoomed(10, 10);
    zoomed.Map(2, POINT{0, 0});
    // Setup can run again on the gaps already found, with another mapping and no new detection,
    // and it overwrites the rectangles.
    mgr.SetupForAllLineClashDraw(&zoomed.draw);
    const KeRect r = GapAt(mgr, 0).GetGapEncDP();
    EXPECT_EQ(r.top, -11);
    EXPECT_EQ(r.bottom, 12);
    // Half a unit puts the left edge at -1.5 and the right one at 2.5. The bounds accept rounding
    // either way, but the rectangle must not be narrower than the gap itself, -1 to 2 with the
    // right edge left out.
    EXPECT_LE(r.left, -1);
    EXPECT_GE(r.right, 2);
}

namespace {

// The gaps as the rule gives them, found the plain way: every visible
// stream against every other in list order, every segment of the one
// against every segment of the other.
struct WantedGap {
    const KelGraphicLine* line;
    KePoint at;
    LONG top, bottom, left, right;
};

// The result is ordered by cut stream, crossing stream, cut segment and crossing segment. The
// manager's gaps are compared with it index by index, so changing the order of these loops changes
// what the test demands.
std::vector<WantedGap> GapsByEveryPair(const KelGraphicList& list, Kel2Draw& draw)
{
    struct Visible {
        const KelGraphicLine* line;
        std::vector<KePoint> points;
        LONG neg, pos;
    };
    std::vector<Visible> streams;
    for (POSITION p = list.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(list.GetNext(p));
        // Streams that are of another type, not visible or off the view are dropped before
        // pairing, so they neither are cut nor cut others. Symbol lines go out by the type test.
        if (!g->IsType(KelGraphic::typeStream) || !g->IsVisibleForDraw() ||
            !draw.GetOptions()->IsLayerInView(g->GetLayer(), draw.m_pLayerView))
            continue;
        Visible v{static_cast<const KelGraphicLine*>(g), {}, 0, 0};
        double pos = 0, neg = 0;
        v.line->GetLineUsedStyle()->ComputePosNegWidth(pos, neg);
        // Both sides are rounded away from the path: -2.5 becomes -3 and 6.5 becomes 7. A style
        // may also lie mostly on one side, as a width of 40 at offset -15 does with -35 to 5.
        v.neg = LONG(std::floor(neg));
        v.pos = LONG(std::ceil(pos));
        const KelGrLineVertxList& vertices = v.line->GetListOfVertx();
        for (POSITION q = vertices.GetHeadPosition(); q;)
            v.points.push_back(static_cast<const KelGrLineVertx*>(vertices.GetNext(q))->GetPoint());
        streams.push_back(std::move(v));
    }
    const LONG distance = draw.GetOptions()->GetClashGap();
    std::vector<WantedGap> gaps;
    for (size_t l = 0; l < streams.size(); ++l)
        for (size_t m = 0; m < streams.size(); ++m) {
            // Positions in the list are compared, not line pointers, so a stream listed twice is
            // two entries and each can cut the other.
            if (l == m)
                continue;
            const Visible &cut = streams[l], &crossing = streams[m];
            for (size_t i = 0; i + 1 < cut.points.size(); ++i)
                for (size_t j = 0; j + 1 < crossing.points.size(); ++j) {
                    const KePoint a = cut.points[i], b = cut.points[i + 1];
                    const KePoint c = crossing.points[j], d = crossing.points[j + 1];
                    // Strict comparisons reject segments that only touch. They also reject
                    // repeated vertices: with both ends equal, the smallest and the largest value
                    // are the same and nothing lies between them.
                    if (a.x == b.x && c.y == d.y && std::min(a.y, b.y) < c.y && c.y < std::max(a.y, b.y) &&
                        std::min(c.x, d.x) < a.x && a.x < std::max(c.x, d.x))
                        gaps.push_back({cut.line, KePoint(a.x, c.y), c.y + crossing.neg - distance,
                                        c.y + crossing.pos + distance, a.x + cut.neg, a.x + cut.pos});
                }
        }
    return gaps;
}

} // namespace

TEST(KelClashMgr, ManyStreamsGiveTheGapsOfEveryPairInTheirOrder)
{
    // Layers a (in the view) and b (not).
    KelLayerMgr layers;
    layers.CreateDefaultLayer();
    KelLayer* a = layers.GetLayerList().GetAt(0);
    auto* b = new KelLayer(KeString("b"));
    layers.AddNewLayer(b);
    auto* viewOfA = new KelLayerView(KeString("only a"));
    viewOfA->AddLayer(a);
    layers.AddNewView(viewOfA);
    std::unique_ptr<KelLineStyle> styles[] = {Hairline(), SolidStyle({{6, 0}}), SolidStyle({{9, 2}}),
                                              SolidStyle({{40, -15}})};

    // A coarse lattice makes many ties: segments that end on others,
    // crossings at vertices, verticals at the same x, overlapping and
    // repeated segments; a wide one makes sparse crossings far out.
    const struct {
        const char* name;
        uint32_t seed;
        int streams;
        LONG step, cells;
    } rows[] = {
        {"dense lattice", 1, 600, 10, 30},
        {"medium lattice", 7, 500, 10, 200},
        {"far and wide", 99, 300, 1000000, 300},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        uint32_t seed = row.seed;
        // The numbers come from the row's seed alone and unsigned overflow wraps by definition, so
        // a failure can be repeated. The low eight bits are dropped because they repeat soonest in
        // a generator of this kind.
        auto next = [&seed](uint32_t n) {
            seed = seed * 1664525u + 1013904223u;
            return LONG((seed >> 8) % n);
        };
        Streams s;
        for (int i = 0; i < row.streams; ++i) {
            const LONG half = row.cells / 2;
            // Starts lie on the lattice around zero: with 30 cells of 10 they run from -150 to
            // 140. In the widest row a start and six moves, each at most 150 million, stay within
            // 1050 million, which fits a 32-bit LONG, as does the difference of two such values.
            KePoint p((next(uint32_t(row.cells)) - half) * row.step, (next(uint32_t(row.cells)) - half) * row.step);
            std::vector<KePoint> points{p};
            // From 0 to 6 further vertices follow, so some streams have a single vertex and no
            // segment.
            const int count = int(next(7));
            for (int v = 0; v < count; ++v) {
                const LONG length = (next(uint32_t(row.cells)) - half) * row.step;
                switch (next(8)) {
                case 0: p.x += length; p.y += length / 2; break;   // sloping
                case 1: break;                                     // a repeated vertex
                // The parity of v + i makes the straight moves take turns between down and across,
                // and lets neighbouring streams start in different directions.
                default: (v + i) % 2 ? p.x += length : p.y += length;
                }
                points.push_back(p);
            }
            // About one line in twenty is a symbol line, one in ten lies on the hidden layer and a
            // few are hidden in one of two ways, so every reason for leaving a stream out occurs
            // among the crossings.
            KelGraphicLine* line = next(20) == 0 ? s.Add<KelGraphicSymLine>(points, styles[next(4)].get())
                                                 : s.Add(points, styles[next(4)].get());
            line->SetLayer(next(10) == 0 ? b : a);
            if (next(25) == 0)
                line->SetHidden(TRUE);
            else if (next(25) == 0)
                line->SetHiddenForEdit(TRUE);
        }
        // A stream listed twice crosses itself as any two entries do.
        s.list.AddTail(s.lines[3].get());

        Canvas canvas(10, 10);
        canvas.options.SetLayerMgr(&layers);
        canvas.options.SetClashGap(7);
        canvas.draw.m_pLayerView = viewOfA;
        // The plain search gets the same list and the same draw as the manager, so both see the
        // same view, visibility and distance.
        const std::vector<WantedGap> want = GapsByEveryPair(s.list, canvas.draw);
        // Without this, a change to the generator that left hardly any crossings would let the
        // comparison pass with nothing to compare.
        EXPECT_GT(want.size(), 200u);
        KelClashMgr mgr;
        mgr.DetectAllLineClashes(s.list, &canvas.draw);
        // The count must stop the test when it differs, since the loop below indexes both results
        // up to it.
        ASSERT_EQ(mgr.GetCount(), int(want.size()));
        for (int i = 0; i < int(want.size()); ++i) {
            const KelClashGap& gap = GapAt(mgr, i);
            const WantedGap& w = want[size_t(i)];
            ASSERT_EQ(gap.GetGapLine(), w.line) << "gap " << i;
            ASSERT_EQ(gap.GetPosition(), w.at) << "gap " << i;
            ASSERT_EQ(gap.GetTop(), w.top) << "gap " << i;
            ASSERT_EQ(gap.GetBottom(), w.bottom) << "gap " << i;
            ASSERT_EQ(gap.GetLeft(), w.left) << "gap " << i;
            ASSERT_EQ(gap.GetRight(), w.right) << "gap " << i;
        }
    }
}

namespace {

// Two hairline streams crossing at the centre of a 201-pixel canvas, at
// one unit a pixel, with their gaps detected and set up for drawing.
struct Crossing {
    // The order of the members matters: the manager goes first at destruction, while the streams
    // its gaps point to still exist, and the style goes last.
    std::unique_ptr<KelLineStyle> hair = Hairline();
    Streams s;
    ShownCanvas canvas{201, 201};
    KelClashMgr mgr;
    KelGraphicLine* vertical;
    KelGraphicLine* horizontal;

    Crossing()
    {
        // The origin sits at pixel 100, so logical -100 .. 100 falls on pixels 0 .. 200, and
        // AtLogical adds the same 100.
        canvas.Map(1, POINT{100, 100});
        vertical = s.Add({{0, -100}, {0, 100}}, hair.get());
        horizontal = s.Add({{-100, 0}, {100, 0}}, hair.get());
        canvas.options.SetClashMgr(&mgr);
        mgr.DetectAllLineClashes(s.list, &canvas.draw);
        // Setup needs both the mapping made above and the gaps just detected, so it comes last.
        mgr.SetupForAllLineClashDraw(&canvas.draw);
    }
    COLORREF AtLogical(int x, int y) { return canvas.At(x + 100, y + 100); }
    // The DC's save depth and clip box, to see that drawing left them.
    std::pair<int, RECT> State()
    {
        // SaveDC returns the level it saved, and restoring to that level takes it off again, so
        // the probe changes nothing. If drawing left a save behind, the next probe would return a
        // higher number.
        const int depth = canvas.dc.SaveDC();
        canvas.dc.RestoreDC(depth);
        RECT box{};
        canvas.dc.GetClipBox(&box);
        return {depth, box};
    }
};

bool SameState(const std::pair<int, RECT>& a, const std::pair<int, RECT>& b)
{
    return a.first == b.first && EqualRect(&a.second, &b.second);
}

} // namespace

TEST(KelClashMgrDraw, TheVerticalStreamIsCutByTheGap)
{
    Crossing c;
    const auto before = c.State();
    // The horizontal goes first, so its ink is already inside the gap when the vertical is drawn
    // with that area clipped out.
    c.horizontal->Draw(&c.canvas.draw, FALSE);
    EXPECT_TRUE(SameState(c.State(), before));   // a stream without gaps
    c.vertical->Draw(&c.canvas.draw, FALSE);
    EXPECT_TRUE(SameState(c.State(), before));
    EXPECT_FALSE(c.canvas.draw.m_bClipSaved);

    // (The last pixel of a line is not drawn.)
    for (int y = -100; y < 100; ++y) {
        SCOPED_TRACE(y);
        const BOOL inGap = y >= -11 && y <= 11;
        // Within the gap only y = 0 is inked, by the horizontal. For instance y = -11 and y = 11
        // are white, while y = -12 and y = 12 belong to the vertical again.
        EXPECT_EQ(c.AtLogical(0, y), inGap && y != 0 ? kWhite : kInk);
    }
    for (int x = -100; x < 100; ++x)
        EXPECT_EQ(c.AtLogical(x, 0), kInk) << x;

    // Whatever is drawn next is not clipped.
    KelGraphicLine after;
    SetVertices(after, {{0, -30}, {0, 30}});
    after.SetBaseStyle(c.hair.get());
    after.Draw(&c.canvas.draw, FALSE);
    // This pixel was white inside the gap. The new stream runs over the same place and inks it, so
    // the gap holds for the stream it was made for and not for the area.
    EXPECT_EQ(c.AtLogical(0, 5), kInk);
}

TEST(KelClashMgrDraw, ErasingKeepsToTheGapToo)
{
    Crossing c;
    c.horizontal->Draw(&c.canvas.draw, FALSE);
    c.vertical->Draw(&c.canvas.draw, FALSE);
    c.vertical->Erase(&c.canvas.draw);
    // Erasing the vertical paints over its path, and without the same clipping it would wipe out
    // the horizontal's pixel at the crossing.
    EXPECT_EQ(c.AtLogical(0, 0), kInk);      // the horizontal stream stays whole
    EXPECT_EQ(c.AtLogical(0, 50), kWhite);
}

TEST(KelClashMgrDraw, WithoutDetectionOrManagerStreamsDrawWhole)
{
    // The gaps are detected and set up before the option is changed, so drawing itself must ignore
    // them in both variants. Only the vertical is drawn, so ink from -11 to 11 can come from
    // nothing else.
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant == 0 ? "detection off" : "no manager");
        Crossing c;
        if (variant == 0)
            c.canvas.options.SetLineClashDetection(FALSE);
        else
            c.canvas.options.SetClashMgr(nullptr);
        c.vertical->Draw(&c.canvas.draw, FALSE);
        for (int y = -11; y <= 11; ++y)
            EXPECT_EQ(c.AtLogical(0, y), kInk) << y;
    }
}
