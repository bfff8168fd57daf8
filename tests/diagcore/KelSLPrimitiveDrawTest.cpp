// Primitives drawn under a placement on a memory DC: the pixels each kind
// puts down, their enclosures, texts turned and flipped, and snapping.
#include "diagcore/model/KelPlaneGeometry.h"
#include "diagcore/model/KelSLPrimitive.h"
#include "diagcore/model/KelTextStyle.h"

#include "ShapeFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

// Whether each device pixel is inked (not white), read in one pass.
std::vector<bool> Inked(Canvas& canvas)
{
    std::vector<bool> inked(size_t(canvas.width * canvas.height));
    const int saved = canvas.dc.SaveDC();
    canvas.dc.SetMapMode(MM_TEXT);
    canvas.dc.SetWindowOrg(0, 0);
    canvas.dc.SetViewportOrg(0, 0);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            inked[size_t(y * canvas.width + x)] = canvas.dc.GetPixel(x, y) != kWhite;
    canvas.dc.RestoreDC(saved);
    return inked;
}

// The inclusive box of the pixels that are not white; left > right when
// there are none.
RECT InkBox(Canvas& canvas)
{
    const std::vector<bool> inked = Inked(canvas);
    RECT box{canvas.width, canvas.height, -1, -1};
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            if (inked[size_t(y * canvas.width + x)]) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x);
                box.bottom = std::max<LONG>(box.bottom, y);
            }
    return box;
}

// Ink outside the half-open rectangle.
int InkOutside(Canvas& canvas, const RECT& r)
{
    const std::vector<bool> inked = Inked(canvas);
    int n = 0;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            if (inked[size_t(y * canvas.width + x)] && (x < r.left || x >= r.right || y < r.top || y >= r.bottom))
                ++n;
    return n;
}

std::string Str(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

KePoint Placed(const KePoint& p, const KePoint& origin, float sx, float sy, SHORT degrees, BOOL flip)
{
    KePoint r(0, 0);
    ScaleRotateFlipPoint(&r, &p, sx, sy, degrees, flip);
    return KePoint(r.x + origin.x, r.y + origin.y);
}

KeLogFont Font(LONG height)
{
    KeLogFont f;
    f.Empty();
    f.lfHeight = height;
    std::strcpy(f.lfFaceName, "Sans");
    return f;
}

} // namespace

TEST(KelSLPrimitiveDraw, PlacementTable)
{
    auto hairline = Hairline();
    KelLineStyle* style = hairline.get();
    const struct {
        const char* name;
        std::function<KelSLLinePrimitive*()> make;
        // The points whose placed box the enclosure is at this own angle.
        std::function<std::vector<KePoint>(BOOL rightAngle)> points;
    } kinds[] = {
        {"polyline",
         [] {
             auto* p = new KelSLPLine(KePoint(0, 0), KePoint(30, 10));
             p->AddVertx(KePoint(-10, 25));
             return p;
         },
         [](BOOL) { return std::vector<KePoint>{{0, 0}, {30, 10}, {-10, 25}}; }},
        {"rectangle", [] { return new KelSLPRect(KeRect(0, 0, 31, 21)); },
         [](BOOL) { return std::vector<KePoint>{{0, 0}, {0, 20}, {30, 20}, {30, 0}}; }},
        {"triangle", [] { return new KelSLPTriangle(KePoint(0, 0), KePoint(30, 5), KePoint(10, 25)); },
         [](BOOL) { return std::vector<KePoint>{{0, 0}, {30, 5}, {10, 25}}; }},
        {"ellipse", [] { return new KelSLPEllipse(KeRect(-20, -10, 21, 11)); },
         [](BOOL right) {
             if (right)
                 return std::vector<KePoint>{{-20, -10}, {20, 10}};
             return std::vector<KePoint>{{-20, -10}, {-20, 10}, {20, 10}, {20, -10}};
         }},
        {"arc (upper half)", [] { return new KelSLPArc(KeRect(-20, -20, 21, 21), KePoint(20, 0), KePoint(-20, 0)); },
         [](BOOL) {
             KeRect box;
             CalcArcEnclosure(-20, -20, 20, 20, 20, 0, -20, 0, &box);
             return std::vector<KePoint>{{box.left, box.top}, {box.left, box.bottom}, {box.right, box.bottom},
                                         {box.right, box.top}};
         }},
    };
    const SHORT angles[] = {0, 45, 90, 180};
    const struct {
        float sx, sy;
    } scales[] = {{1, 1}, {2, 0.5f}};
    const KePoint origin(70, 70);
    for (const auto& kind : kinds)
        for (SHORT degrees : angles)
            for (BOOL flip : {FALSE, TRUE})
                for (const auto& s : scales) {
                    SCOPED_TRACE(std::string(kind.name) + " at " + std::to_string(degrees) +
                                 (flip ? " flipped" : "") + " scale " + std::to_string(s.sx) + "," +
                                 std::to_string(s.sy));
                    std::unique_ptr<KelSLLinePrimitive> p(kind.make());
                    p->SetBaseStyle(style);
                    Canvas canvas(140, 140);
                    canvas.draw.m_bUseOwnColor = TRUE;
                    p->DrawObject(&canvas.draw, origin, s.sx, s.sy, degrees, flip);
                    KeRect enclosure;
                    p->CalculateDisplayEnclosure(&canvas.draw, enclosure, origin, s.sx, s.sy, degrees, flip,
                                                 TRUE);
                    const BOOL right = degrees % 90 == 0;
                    KeRect want;
                    want.SetRectEmpty();
                    for (const KePoint& q : kind.points(right))
                        want |= Placed(q, origin, s.sx, s.sy, degrees, flip);
                    EXPECT_EQ(Str(enclosure), Str(want));
                    const RECT ink = InkBox(canvas);
                    ASSERT_LE(ink.left, ink.right) << "nothing drawn";
                    // An arc's box leaves out its two end points, so the curve
                    // drawn through them may stand a scaled unit outside.
                    const bool arcCurve = p->IsType(KelSLPrimitive::typeArc) && right;
                    const int slack = arcCurve ? 1 + int(std::ceil(std::max(s.sx, s.sy))) : 1;
                    KeRect allowed(enclosure);
                    allowed.InflateRect(slack - 1, slack - 1);
                    EXPECT_EQ(InkOutside(canvas, allowed), 0) << Str(ink) << " in " << Str(enclosure);
                    // The drawing reaches the enclosure's sides.
                    EXPECT_LE(std::abs(ink.left - enclosure.left), slack) << Str(ink);
                    EXPECT_LE(std::abs(ink.top - enclosure.top), slack) << Str(ink);
                    EXPECT_LE(std::abs(ink.right - (enclosure.right - 1)), slack) << Str(ink);
                    EXPECT_LE(std::abs(ink.bottom - (enclosure.bottom - 1)), slack) << Str(ink);
                    // Curves at right angles come through the line style; at
                    // other angles their box's outline in the current pen.
                    const bool curve = p->IsType(KelSLPrimitive::typeEllipse | KelSLPrimitive::typeArc);
                    if (curve && !right) {
                        EXPECT_EQ(canvas.Count(kInk), 0);
                        EXPECT_GT(canvas.Count(kBlack), 0);
                    } else {
                        EXPECT_GT(canvas.Count(kInk), 0);
                    }
                }
}

TEST(KelSLPrimitiveDraw, AMirroredArcRunsTheOtherWay)
{
    auto style = Hairline();
    // The upper half: from the right-hand point round to the left one.
    KelSLPArc arc(KeRect(-20, -20, 21, 21), KePoint(20, 0), KePoint(-20, 0));
    arc.SetBaseStyle(style.get());
    const struct {
        const char* name;
        BOOL placementFlip, ownFlip;
        SHORT degrees;
        bool upper;
    } rows[] = {
        {"plain", FALSE, FALSE, 0, true},
        {"placement flipped", TRUE, FALSE, 0, true},
        {"primitive flipped", FALSE, TRUE, 0, true},
        {"both flipped", TRUE, TRUE, 0, true},
        {"turned half round", FALSE, FALSE, 180, false},
        {"flipped and turned half round", TRUE, FALSE, 180, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        arc.SetFlipped(row.ownFlip);
        Canvas canvas(100, 100);
        canvas.draw.m_bUseOwnColor = TRUE;
        arc.DrawObject(&canvas.draw, KePoint(50, 50), 1, 1, row.degrees, row.placementFlip);
        const RECT ink = InkBox(canvas);
        ASSERT_LE(ink.left, ink.right);
        if (row.upper) {
            EXPECT_LE(ink.bottom, 51) << Str(ink);
            EXPECT_LE(ink.top, 31) << Str(ink);
        } else {
            EXPECT_GE(ink.top, 49) << Str(ink);
            EXPECT_GE(ink.bottom, 69) << Str(ink);
        }
    }
}

TEST(KelSLPrimitiveDraw, WithoutAStyleNothingIsDrawn)
{
    KelSLPRect rect(KeRect(0, 0, 10, 10));
    KelSLPEllipse ellipse(KeRect(0, 0, 10, 10));
    KelSLPText text("Hello", KePoint(0, 0));
    Canvas canvas(50, 50);
    rect.DrawObject(&canvas.draw, KePoint(10, 10), 1, 1, 0, FALSE);
    ellipse.DrawObject(&canvas.draw, KePoint(10, 10), 1, 1, 0, FALSE);
    text.DrawObject(&canvas.draw, KePoint(10, 10), 1, 1, 30, TRUE);
    EXPECT_EQ(canvas.Count(kWhite), 50 * 50);
    KeRect r;
    rect.CalculateDisplayEnclosure(&canvas.draw, r, KePoint(10, 10), 1, 1, 0, FALSE, TRUE);
    EXPECT_EQ(Str(r), "(10, 10, 20, 20)");
    text.CalculateDisplayEnclosure(&canvas.draw, r, KePoint(10, 10), 1, 1, 0, FALSE, TRUE);
    EXPECT_TRUE(r.IsRectEmpty());
}

TEST(KelSLPrimitiveDraw, WideStylesWidenTheEnclosure)
{
    auto wide = SolidStyle({{40, 0}});
    KelSLPRect rect(KeRect(0, 0, 10, 10));
    rect.SetBaseStyle(wide.get());
    Canvas canvas(10, 10);
    KeRect plain, widened;
    rect.CalculateDisplayEnclosure(&canvas.draw, plain, KePoint(0, 0), 1, 1, 0, FALSE, FALSE);
    rect.CalculateDisplayEnclosure(&canvas.draw, widened, KePoint(0, 0), 1, 1, 0, FALSE, TRUE);
    const int d = wide->GetMaxHalfWidth(TRUE);
    ASSERT_GT(d, 0);
    EXPECT_EQ(Str(widened), Str(KeRect(plain.left - d, plain.top - d, plain.right + d, plain.bottom + d)));
    KeRect back(widened);
    rect.InflateRectForStyle(back, FALSE);
    EXPECT_EQ(Str(back), Str(plain));
}

TEST(KelSLPrimitiveDraw, TextEnclosureHoldsEveryPixel)
{
    const struct {
        const char* name;
        SHORT degrees, orientation;
        BOOL flip;
        WORD hAlign, vAlign;
        float sx, sy;
    } rows[] = {
        {"plain", 0, 0, FALSE, 1, 4, 1, 1},
        {"centred", 0, 0, FALSE, 2, 5, 1, 1},
        {"at 30", 30, 0, FALSE, 1, 4, 1, 1},
        {"at 30 flipped", 30, 0, TRUE, 3, 6, 1, 1},
        {"flipped", 0, 0, TRUE, 1, 4, 1, 1},
        {"oriented 30", 0, 30, FALSE, 2, 5, 1, 1},
        {"at 30 flipped, oriented 30", 30, 30, TRUE, 1, 4, 1, 1},
        {"at 90, scaled", 90, 0, FALSE, 1, 4, 2, 0.5f},
        {"at 180 flipped, scaled", 180, 0, TRUE, 3, 4, 2, 2},
        {"at -45 oriented 10", -45, 10, FALSE, 2, 6, 1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KelTextStyle style("T", Font(-24), 0);
        style.SetAlignment(row.hAlign, row.vAlign);
        style.SetOrientation(row.orientation);
        style.SetColor(kInk);
        KelSLPText text("Heater 12", KePoint(10, -5));
        text.SetBaseStyle(&style);
        Canvas canvas(300, 300);
        canvas.draw.m_bUseOwnColor = TRUE;
        text.DrawObject(&canvas.draw, KePoint(150, 150), row.sx, row.sy, row.degrees, row.flip);
        KeRect enclosure;
        text.CalculateDisplayEnclosure(&canvas.draw, enclosure, KePoint(150, 150), row.sx, row.sy, row.degrees,
                                       row.flip, TRUE);
        ASSERT_GT(canvas.Count(kWhite), 0);
        EXPECT_LT(canvas.Count(kWhite), 300 * 300) << "nothing drawn in " << Str(enclosure);
        EXPECT_EQ(InkOutside(canvas, enclosure), 0) << Str(InkBox(canvas)) << " in " << Str(enclosure);
    }
}

TEST(KelSLPrimitiveDraw, TextAlignmentAndZeroHeight)
{
    Canvas canvas(200, 100);
    KelTextStyle style("T", Font(-20), 0);
    KelSLPText text("Wide text", KePoint(100, 50));
    text.SetBaseStyle(&style);
    KeRect left, right, centre;
    style.SetAlignment(1, 4);
    text.CalcUnrotatedEnclosure(&canvas.draw, left, 1, 1);
    style.SetAlignment(3, 4);
    text.CalcUnrotatedEnclosure(&canvas.draw, right, 1, 1);
    style.SetAlignment(2, 6);
    text.CalcUnrotatedEnclosure(&canvas.draw, centre, 1, 1);
    const LONG w = left.Width(), h = left.Height();
    ASSERT_GT(w, 0);
    EXPECT_EQ(left.left, 100);
    EXPECT_EQ(left.top, 50);
    EXPECT_EQ(right.right, 100);
    EXPECT_EQ(right.Width(), w);
    EXPECT_EQ(centre.left, 100 - w / 2);
    EXPECT_EQ(centre.right, 100 + w - w / 2);
    EXPECT_EQ(centre.bottom, 50);
    EXPECT_EQ(centre.top, 50 - h);

    // A height that scales to nothing draws nothing, yet measures.
    canvas.draw.m_bUseOwnColor = TRUE;
    text.DrawObject(&canvas.draw, KePoint(0, 0), 1, 0.01f, 0, FALSE);
    EXPECT_EQ(canvas.Count(kWhite), 200 * 100);
    KeRect tiny;
    text.CalculateDisplayEnclosure(&canvas.draw, tiny, KePoint(0, 0), 1, 0.01f, 0, FALSE, TRUE);
    EXPECT_FALSE(tiny.IsRectEmpty());
}

TEST(KelSLPrimitiveDraw, SnapPointConstrain)
{
    const struct {
        const char* name;
        int zoom;
        WORD range;
        KePoint probe;
        BOOL accepted;
        int distance;
    } rows[] = {
        {"at range", 1, 5, {15, 15}, TRUE, 2},
        {"at range the other way", 1, 5, {5, 5}, TRUE, 2},
        {"at range in x only", 1, 5, {15, 10}, TRUE, 2},
        {"one past in x", 1, 5, {16, 10}, FALSE, 0},
        {"one past in y", 1, 5, {10, 4}, FALSE, 0},
        {"range 0, the point", 1, 0, {10, 10}, TRUE, 0},
        {"range 0, one off", 1, 0, {11, 10}, FALSE, 0},
        {"zoomed: one unit is three pixels", 3, 5, {11, 11}, TRUE, 1},
        {"zoomed: two units are past range", 3, 5, {12, 10}, FALSE, 0},
        {"zoomed: range 0 stays exact", 3, 0, {10, 10}, TRUE, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(100, 100);
        if (row.zoom != 1)
            canvas.Map(row.zoom, POINT{7, 3});
        KelSLPSnapPt snap(KePoint(4, 6));
        KePoint out(-1, -1);
        int distance = -1;
        EXPECT_EQ(snap.Constrain(&canvas.draw, KePoint(6, 4), 1, 1, 0, FALSE, row.probe, out, row.range, 0, distance),
                  row.accepted);
        if (row.accepted) {
            EXPECT_EQ(out, KePoint(10, 10));
            EXPECT_EQ(distance, row.distance);
        } else {
            EXPECT_EQ(out, KePoint(-1, -1));
        }
        // The viewport is as it was.
        POINT p{10, 10};
        canvas.dc.LPtoDP(&p);
        EXPECT_EQ(p.x, 7 * (row.zoom != 1) + 10 * row.zoom);
        // Other kinds never constrain.
        KelSLPRect rect(KeRect(0, 0, 20, 20));
        EXPECT_FALSE(rect.Constrain(&canvas.draw, KePoint(0, 0), 1, 1, 0, FALSE, row.probe, out, row.range, 0,
                                    distance));
    }
}

TEST(KelSLPrimitiveDraw, SnapPointCircleAndPrintPreview)
{
    KelSLPSnapPt snap(KePoint(5, -5));
    {
        Canvas canvas(60, 60);
        canvas.options.SetSnapRange(9);
        snap.DrawObject(&canvas.draw, KePoint(25, 35), 1, 1, 0, FALSE);
        EXPECT_EQ(Str(InkBox(canvas)), "(21, 21, 38, 38)");
        KeRect r;
        snap.CalculateDisplayEnclosure(&canvas.draw, r, KePoint(25, 35), 1, 1, 0, FALSE, TRUE);
        EXPECT_EQ(Str(r), "(30, 30, 31, 31)");
    }
    for (bool preview : {true, false}) {
        SCOPED_TRACE(preview ? "print preview" : "one DC for both");
        Canvas out(60, 60);
        Canvas printer(60, 60);
        CDC dc;
        dc.SetOutputDC(out.dc.GetSafeHdc());
        dc.SetAttribDC(preview ? printer.dc.GetSafeHdc() : out.dc.GetSafeHdc());
        {
            Kel2Draw draw(&dc, &out.options);
            snap.DrawObject(&draw, KePoint(25, 35), 1, 1, 0, FALSE);
        }
        dc.ReleaseOutputDC();
        dc.ReleaseAttribDC();
        EXPECT_EQ(out.Count(kWhite) == 60 * 60, preview);
    }
}

TEST(KelSLPrimitiveDraw, ListsDrawAndMeasureEveryPrimitive)
{
    auto style = Hairline();
    KelSLPList list;
    Canvas canvas(100, 100);
    KeRect r(1, 2, 3, 4);
    list.CalculateDisplayEnclosure(&canvas.draw, r, KePoint(0, 0), 1, 1, 0, FALSE, TRUE);
    EXPECT_TRUE(r.IsRectEmpty());
    auto* a = new KelSLPRect(KeRect(0, 0, 10, 10));
    auto* b = new KelSLPLine(KePoint(30, 40), KePoint(50, 45));
    a->SetBaseStyle(style.get());
    b->SetBaseStyle(style.get());
    b->SetHidden(TRUE);
    list.AddTail(a);
    list.AddTail(new KelSLPFillCentre);
    list.AddTail(b);
    list.CalculateDisplayEnclosure(&canvas.draw, r, KePoint(10, 10), 1, 1, 0, FALSE, TRUE);
    EXPECT_EQ(Str(r), "(10, 10, 61, 56)");
    canvas.draw.m_bUseOwnColor = TRUE;
    list.DrawObject(&canvas.draw, KePoint(10, 10), 1, 1, 0, FALSE);
    // A polyline stops short of its last point, as lines on the DC do.
    EXPECT_EQ(Str(InkBox(canvas)), "(10, 10, 59, 55)");
    list.DeleteAll();
}
