// Drawing with line styles, checked pixel by pixel on a memory DC whose
// logical units are pixels, the origin moved in so negative offsets show.
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGrLineVertxList.h"
#include "diagcore/model/KelLineStyle.h"

#include "platform/CGdiObject.h"
#include "tests/support/MemoryCanvas.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(200, 0, 0);
constexpr COLORREF kFill = RGB(0, 0, 200);
// On the default canvas, logical x runs from -200 to 1199 and y from -200 to 299, so both sides of
// a path 1000 long can be read back.
constexpr int kOrigin = 200;

// The memory canvas with the origin moved in and null brushes, drawing
// in the styles' own colours.
class Canvas : public MemoryCanvas {
public:
    // The base class is built before the members, so the device context exists when draw takes its
    // address.
    Canvas(int width = 1400, int height = 500) : MemoryCanvas(width, height), draw(&dc, nullptr)
    {
        dc.SetBkColor(kWhite);
        dc.SetViewportOrg(kOrigin, kOrigin);
        dc.SelectStockObject(NULL_BRUSH);
        draw.m_bUseOwnColor = TRUE;
    }
    // A pixel by its logical position.
    COLORREF Logical(int x, int y) { return At(x + kOrigin, y + kOrigin); }
    bool Inked(int x, int y) { return Logical(x, y) == kInk; }

    Kel2Draw draw;
};

KelGrLineVertxList* Path(std::initializer_list<POINT> points)
{
    auto* list = new KelGrLineVertxList;
    for (POINT p : points)
        list->AddTail(new KelGrLineVertx(KePoint(p)));
    return list;
}

struct OwnedPath {
    explicit OwnedPath(std::initializer_list<POINT> points) : list(Path(points)) {}
    ~OwnedPath()
    {
        list->DeleteAll();
        delete list;
    }
    KelGrLineVertxList* list;
};

std::unique_ptr<KelLineStyle> Style(std::initializer_list<KelLineStylePrimitive> strokes)
{
    auto s = std::make_unique<KelLineStyle>();
    // The elements of the braced list are temporaries, so the style's list gets heap copies of
    // them.
    for (const KelLineStylePrimitive& k : strokes)
        s->GetList().AddTail(new KelLineStylePrimitive(&k));
    s->SetColor(kInk);
    return s;
}

using P = KelLineStylePrimitive;

// Expects the pixels of a run along x (at y) or along y (at x) inked from
// first to last inclusive and clean one step beyond each end.
void ExpectRow(Canvas& c, int y, int first, int last)
{
    // ASSERT leaves just this helper, not the calling test: a gap in the run skips the two end
    // checks below and the test goes on.
    for (int x = first; x <= last; ++x)
        ASSERT_TRUE(c.Inked(x, y)) << "row " << y << " at " << x;
    EXPECT_FALSE(c.Inked(first - 1, y)) << "row " << y << " before " << first;
    EXPECT_FALSE(c.Inked(last + 1, y)) << "row " << y << " after " << last;
}

void ExpectColumn(Canvas& c, int x, int first, int last)
{
    for (int y = first; y <= last; ++y)
        ASSERT_TRUE(c.Inked(x, y)) << "column " << x << " at " << y;
    EXPECT_FALSE(c.Inked(x, first - 1)) << "column " << x << " before " << first;
    EXPECT_FALSE(c.Inked(x, last + 1)) << "column " << x << " after " << last;
}

TEST(KelLineStyleRender, SymmetricStrokesCloseTheCorner)
{
    Canvas c;
    auto s = Style({P(P::penSolid, 0, 20), P(P::penSolid, 0, -20)});
    // Positive offsets lie to the right of the direction of travel as seen on the screen: below a
    // segment going right, to the left of one going down. The stroke at 20 therefore turns inside
    // the corner, at (80, 20), and the one at -20 outside it, at (120, -20).
    OwnedPath path({{0, 0}, {100, 0}, {100, 100}});
    s->DrawObject(&c.draw, path.list, 0);
    // The horizontal strokes end where the vertical ones begin; a line's
    // last pixel is not drawn, but the next stroke's first is.
    ExpectRow(c, 20, 0, 80);
    ExpectRow(c, -20, 0, 120);
    ExpectColumn(c, 120, -20, 99);
    ExpectColumn(c, 80, 20, 99);
}

TEST(KelLineStyleRender, AStrokeMeetsItselfAtTheOtherCorners)
{
    Canvas c;
    auto s = Style({P(P::penSolid, 0, 20)});
    OwnedPath path({{0, 0}, {100, 0}, {100, -100}});
    s->DrawObject(&c.draw, path.list, 0);
    // Both lines end at the corner (120, 20), whose pixel neither draws.
    ExpectRow(c, 20, 0, 119);
    // The upright is drawn from its far end back to the corner, so row -100 is inked and row 19 is
    // the last.
    ExpectColumn(c, 120, -100, 19);
}

TEST(KelLineStyleRender, WideDashes)
{
    // The dashes are 20 long with a gap of 20 between them, and a segment too short for them stays
    // empty. Moving the stroke sideways must not shift them along the path.
    struct {
        const char* name;
        LONG length;
        SHORT offset;
        std::initializer_list<std::pair<int, int>> dashes;   // inked [from, to) along x
    } rows[] = {
        {"length 100", 100, 0, {{15, 35}, {55, 75}}},
        {"length 20: none", 20, 0, {}},
        {"offset moves them off the centre", 100, 30, {{15, 35}, {55, 75}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Canvas c;
        auto s = Style({P(P::penDash, 10, r.offset)});
        OwnedPath path({{0, 0}, {r.length, 0}});
        s->DrawObject(&c.draw, path.list, 0);
        const int centre = r.offset;   // rows -4 to 5 about it are covered
        int inked = 0;
        for (int x = -5; x < r.length + 5; ++x) {
            bool inDash = false;
            for (auto [from, to] : r.dashes)
                inDash = inDash || (x >= from && x < to);
            EXPECT_EQ(c.Inked(x, centre), inDash) << x;
            inked += c.Inked(x, centre);
        }
        if (r.dashes.size()) {
            // x 20 lies in the first dash, so this column measures the thickness: 10 rows, four
            // before the centre, the centre itself and five after.
            EXPECT_TRUE(c.Inked(20, centre - 4) && c.Inked(20, centre + 5) && !c.Inked(20, centre + 6) &&
                        !c.Inked(20, centre - 5));
        }
        // An offset of 30 covers rows 26 to 35, so row 0, where the path itself runs, must be
        // bare.
        EXPECT_FALSE(r.offset && c.Inked(20, 0));
    }
}

TEST(KelLineStyleRender, DottedStrokesDrawOneUnitWideAndKeepTheirWidth)
{
    Canvas c;
    // A plain GDI pen wider than one pixel comes out solid whatever its pattern, so dots need a
    // thin pen. The style's own width of 12 must survive the drawing.
    auto s = Style({P(P::penDot, 12, 0)});
    OwnedPath path({{0, 0}, {300, 0}});
    s->DrawObject(&c.draw, path.list, 0);
    int onLine = 0;
    for (int x = 0; x < 300; ++x) {
        onLine += c.Inked(x, 0);
        ASSERT_FALSE(c.Inked(x, 1) || c.Inked(x, -1)) << x;
    }
    EXPECT_GT(onLine, 0);
    EXPECT_LT(onLine, 300);   // dotted, not solid
    EXPECT_EQ(s->GetLine(0)->GetWidth(), 12);
}

TEST(KelLineStyleRender, Ticks)
{
    // On a long segment the first tick stands 100 from the start and the others follow at the
    // spacing: 862 + 254 = 1116 is past 1000, so four fit. Zero spacing would never advance, hence
    // one tick. Shorter segments get a single tick in the middle or none.
    struct {
        const char* name;
        LONG length;
        WORD spacing;
        std::initializer_list<int> at;
    } rows[] = {
        {"length 1000", 1000, 254, {100, 354, 608, 862}},
        {"length 150: one in the middle", 150, 254, {75}},
        {"length 90: none", 90, 254, {}},
        {"spacing 0: the first only", 1000, 0, {100}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Canvas c;
        // Without strokes the ticks are the sole ink, so row 10, off the path but within a tick's
        // reach of 25, shows just them.
        auto s = Style({});
        s->SetTickType(3);   // a bar across the segment
        s->SetTickSpacing(r.spacing);
        OwnedPath path({{0, 0}, {r.length, 0}});
        s->DrawObject(&c.draw, path.list, 0);
        for (int x = -5; x < r.length + 5; ++x) {
            bool tick = false;
            for (int m : r.at)
                tick = tick || x == m;
            ASSERT_EQ(c.Inked(x, 10), tick) << x;
        }
        for (int m : r.at)
            ExpectColumn(c, m, -25, 24);
    }

    // A vertical segment swaps the roles of x and y.
    Canvas v;
    auto s = Style({});
    s->SetTickType(3);
    OwnedPath path({{0, 0}, {0, 150}});
    s->DrawObject(&v.draw, path.list, 0);
    ExpectRow(v, 75, -25, 24);
}

TEST(KelLineStyleRender, Fills)
{
    struct {
        const char* name;
        int mode;   // 0 hollow, 1 solid, 2 hatched, 3 unknown pattern
        bool filledCentre, someUnfilled;
    } rows[] = {
        {"hollow", 0, false, true},
        {"solid", 1, true, false},
        {"hatched on an opaque background", 2, true, true},
        {"a pattern the platform lacks", 3, false, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Canvas c;
        auto s = Style({P(P::penSolid, 0, 0)});
        // In the hollow row the colour is set and nothing else, which must not turn filling on.
        // GDI's hatch styles end at 5, so pattern 9 names none and nothing is filled.
        s->SetFillColor(kFill);
        if (r.mode == 1)
            s->SetFillSolid();
        else if (r.mode == 2)
            s->SetFillPattern(HS_CROSS);
        else if (r.mode == 3)
            s->SetFillPattern(9);
        OwnedPath square({{0, 0}, {64, 0}, {64, 64}, {0, 64}, {0, 0}});
        s->DrawObject(&c.draw, square.list, 0);
        int filled = 0, other = 0;
        // The sampled square stays 8 pixels inside the outline, so no ink counts as unfilled; its
        // 48 pixels a side are wide enough to hold both lines and gaps of a hatch.
        for (int y = 8; y < 56; ++y)
            for (int x = 8; x < 56; ++x)
                (c.Logical(x, y) == kFill ? filled : other)++;
        EXPECT_EQ(filled > 0, r.filledCentre);
        EXPECT_EQ(other > 0, r.someUnfilled);
        EXPECT_TRUE(c.Inked(30, 0));   // the outline on top
    }
}

TEST(KelLineStyleRender, TheContextChoosesTheColour)
{
    Canvas c;
    auto s = Style({P(P::penSolid, 0, 0)});
    c.draw.m_bUseOwnColor = FALSE;
    c.draw.m_color = RGB(0, 150, 0);
    OwnedPath path({{0, 0}, {50, 0}});
    s->DrawObject(&c.draw, path.list, 0);
    EXPECT_EQ(c.Logical(10, 0), RGB(0, 150, 0));
    c.draw.m_bUseOwnColor = TRUE;
    s->DrawObject(&c.draw, POINT{0, 10}, POINT{50, 10}, 0);
    EXPECT_EQ(c.Logical(10, 10), kInk);
}

TEST(KelLineStyleRender, EndSegmentsAndShapes)
{
    Canvas c;
    auto s = Style({P(P::penSolid, 0, 0)});
    // The middle segment, at x 100, is neither first nor last and stays blank after both calls:
    // TRUE draws the start of the path and FALSE its end.
    OwnedPath path({{0, 0}, {100, 0}, {100, 100}, {200, 100}});
    s->DrawEndSegments(&c.draw, path.list, kInk, 1, TRUE);
    EXPECT_TRUE(c.Inked(50, 0));
    EXPECT_FALSE(c.Inked(100, 50));
    s->DrawEndSegments(&c.draw, path.list, kInk, 1, FALSE);
    EXPECT_TRUE(c.Inked(150, 100));
    EXPECT_FALSE(c.Inked(100, 50));

    Canvas e;
    auto round = Style({P(P::penSolid, 0, 0)});
    round->SetFillColor(kFill);
    round->SetFillSolid();
    const RECT box{0, 0, 100, 60};
    round->DrawEllipse(&e.draw, box, 0);
    EXPECT_EQ(e.Logical(50, 30), kFill);
    EXPECT_TRUE(e.Inked(50, 0) || e.Inked(50, 1));
    EXPECT_EQ(e.Logical(2, 2), kWhite);

    Canvas a;
    // The arc runs counterclockwise from the first point, at the right, over the top to the
    // second; with the points swapped the lower half would be filled.
    round->DrawArc(&a.draw, box, POINT{100, 30}, POINT{0, 30}, 0);   // the upper half
    EXPECT_EQ(a.Logical(50, 15), kFill);     // between the arc and its chord
    EXPECT_EQ(a.Logical(50, 45), kWhite);    // below the chord
}

} // namespace
