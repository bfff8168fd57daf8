// Geometry of the shapes: enclosures with and without a style's width,
// short vertex lists, flatness, the turned box of ellipses and arcs, the
// move of an arc's ends onto its ellipse, flipping and the end handles.
#include "ShapeFixtures.h"

#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelPlaneGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Comparing rectangles as text makes a failed check print all four edges.
std::string Str(const KeRect& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

std::string Str(const KePoint& p)
{
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// Keeps the stored order, so a comparison also notices corners that were swapped and not just
// moved.
std::vector<std::string> Vertices(const KelGraphic& g)
{
    std::vector<std::string> v;
    for (int i = 0; i < g.GetLineVertxCount(); ++i)
        v.push_back(Str(g.GetVertx(i)->GetPoint()));
    return v;
}

// p turned by d degrees about c, as the drawing turns points (y grows
// downwards, so positive angles turn counter-clockwise on the screen).
KePoint Turned(KePoint p, KePoint c, double d)
{
    // With y growing downwards the sine terms have these signs: (100, 0) turned by 90 about (0, 0)
    // gives x = 0 and y = -100, which is straight up on the screen.
    const double r = d * M_PI / 180, dx = p.x - c.x, dy = p.y - c.y;
    return KePoint(LONG(std::lround(c.x + dx * std::cos(r) + dy * std::sin(r))),
                   LONG(std::lround(c.y + dy * std::cos(r) - dx * std::sin(r))));
}

// Checks each axis by itself. A tolerance of 1 allows for turned points being rounded to whole
// units.
void ExpectNear(const KePoint& got, const KePoint& want, LONG tolerance)
{
    EXPECT_LE(std::abs(got.x - want.x), tolerance) << Str(got) << " against " << Str(want);
    EXPECT_LE(std::abs(got.y - want.y), tolerance) << Str(got) << " against " << Str(want);
}

} // namespace

TEST(KelGraphicShape, EnclosuresGrowByTheStylesHalfWidth)
{
    // The rectangle's vertices span (0, 0) to (200, 100): their box is
    // (0, 0, 201, 101) whatever the style.
    auto ticked = SolidStyle({{15, 0}});
    // A tick of 25 is longer than the stroke's 8, so this row shows that the larger of the two
    // decides the growth and that they are not added.
    ticked->SetTickType(3);
    ticked->SetTickSize(25);
    // In SolidStyle's pairs the width comes first and the offset from the centre second. The
    // outermost edge counts: a line at 20 that is 10 wide reaches 20 + 5 = 25, while one of 15 on
    // the centre reaches 7.5, rounded up to 8.
    const struct {
        const char* name;
        std::unique_ptr<KelLineStyle> style;
        LONG grow;
    } rows[] = {
        {"hairline", Hairline(), 0},
        {"hollow 15-unit stroke: ceil of 7.5", SolidStyle({{15, 0}}), 8},
        {"ticks reach further than the stroke", std::move(ticked), 25},
        {"strokes at 20 off the centre, 10 wide", SolidStyle({{10, 20}, {10, -20}}), 25},
        {"no style", nullptr, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(4, 4);
        // The shape is given a plain pointer to the style, which the rows keep alive until the
        // loop is over.
        KelGraphicRect rect = Rectangle(KeRect(0, 0, 200, 100), row.style.get());
        rect.SetPosition(KePoint(100, 50));
        rect.CalcAndUpdateDisplayEnclosure(&canvas.draw);
        // The right and bottom edges lie one past the last unit, hence 201 and 101. With a growth
        // of 8 the enclosure is (-8, -8, 209, 109).
        const LONG g = row.grow;
        EXPECT_EQ(Str(rect.GetDisplayEnclosure()), Str(KeRect(-g, -g, 201 + g, 101 + g)));
        KeRect basic;
        // The basic enclosure is the box of the vertices alone, so it must stay the same in each
        // row although the display enclosure grows.
        rect.CalculateBasicEnclosure(&canvas.draw, basic);
        EXPECT_EQ(Str(basic), Str(KeRect(0, 0, 201, 101)));

        KelGraphicTriangle triangle;
        // The first vertex is repeated to close the outline. The largest coordinates are 100 and
        // 80, so the box ends at 101 and 81 before it grows.
        SetVertices(triangle, {KePoint(50, 0), KePoint(0, 80), KePoint(100, 80), KePoint(50, 0)});
        triangle.SetBaseStyle(row.style.get());
        triangle.CalcAndUpdateDisplayEnclosure(&canvas.draw);
        EXPECT_EQ(Str(triangle.GetDisplayEnclosure()), Str(KeRect(-g, -g, 101 + g, 81 + g)));
    }
}

TEST(KelGraphicShape, ShortVertexListsMeasureNothingAndNeverHit)
{
    // A stroke with real width matters here: growing a box around a single point by 8 would make
    // it look like something to draw and to hit.
    auto style = SolidStyle({{15, 0}});
    const struct {
        const char* name;
        bool triangle;
        std::vector<KePoint> points;
    } rows[] = {
        {"rectangle without vertices", false, {}},
        {"rectangle of one vertex", false, {KePoint(50, 50)}},
        {"triangle of one vertex", true, {KePoint(50, 50)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(100, 100);
        KelGraphicRect rect;
        KelGraphicTriangle triangle;
        // Both shapes are built in each row but only one is used. The cast gives the two branches
        // of the conditional a common type, so that g refers to the shape itself and not to a
        // copy.
        KelGraphicLineShape& g = row.triangle ? static_cast<KelGraphicLineShape&>(triangle) : rect;
        for (const KePoint& p : row.points)
            g.AddVertx(p, TRUE);
        g.SetBaseStyle(style.get());
        // Position, vertex and tested point coincide, which is where a wrong hit would be most
        // likely.
        g.SetPosition(KePoint(50, 50));
        g.CalcAndUpdateDisplayEnclosure(&canvas.draw);
        EXPECT_TRUE(g.GetDisplayEnclosure().IsRectEmpty()) << Str(g.GetDisplayEnclosure());
        EXPECT_FALSE(g.HitTestGraphic(&canvas.draw, &canvas.options, KePoint(50, 50)));
        // With fewer than two vertices there is no extent in either direction, and that counts as
        // flat.
        EXPECT_TRUE(g.IsFlat());
        g.Draw(&canvas.draw, FALSE);
        EXPECT_EQ(canvas.Count(kWhite), 100 * 100);
    }
}

TEST(KelGraphicShape, EllipsesAndArcsMadeWithTooFewVerticesStayHarmless)
{
    auto style = SolidStyle({{15, 0}});
    // An ellipse needs two vertices and an arc four; each row stays below that number.
    const struct {
        const char* name;
        bool arc;
        int count;
    } rows[] = {
        {"ellipse without vertices", false, 0},
        {"ellipse of one corner", false, 1},
        {"arc of one corner", true, 1},
        {"arc without its end point", true, 3},
    };
    for (const auto& row : rows) {
        // Both angles are tried because at 30 degrees the enclosure comes from four turned
        // corners, while at 0 the box can be used as it stands.
        for (short orientation : {0, 30}) {
            SCOPED_TRACE(std::string(row.name) + " at " + std::to_string(orientation));
            Canvas canvas(100, 100);
            KelGraphicEllipse ellipse;
            KelGraphicArc arc;
            KelGraphicShape& g = row.arc ? static_cast<KelGraphicShape&>(arc) : ellipse;
            // Gives (10, 10), (30, 20) and (50, 30), so the handle test below aims exactly at the
            // first corner where there is one.
            for (int i = 0; i < row.count; ++i)
                g.AddVertx(KePoint(10 + 20 * i, 10 + 10 * i), TRUE);
            g.SetBaseStyle(style.get());
            g.SetOrientation(orientation);
            g.CalcAndUpdateDisplayEnclosure(&canvas.draw);
            EXPECT_TRUE(g.GetDisplayEnclosure().IsRectEmpty()) << Str(g.GetDisplayEnclosure());
            g.Draw(&canvas.draw, FALSE);
            EXPECT_EQ(canvas.Count(kWhite), 100 * 100);
            EXPECT_TRUE(g.IsFlat());
            // The value -1 means no handle, and a failed test must leave it there.
            int handle = -1;
            EXPECT_FALSE(g.HitTestHandles(&canvas.draw, &canvas.options, KePoint(10, 10), handle));
            EXPECT_EQ(handle, -1);
            // Called on the arc in the ellipse rows too, where the arc has no vertices, so that
            // case is covered as well.
            arc.EvaluateStartEndPoints();
            KePoint a(0, 0), b(0, 10);
            // Turning, flipping and sizing work on the vertices in place. Here they only have to
            // come through without adding or dropping one.
            g.Rotate(&canvas.draw, KePoint(0, 0), 90);
            g.Flip(&canvas.draw, a, b);
            g.Size(&canvas.draw, KePoint(0, 0), 2.0f, 2.0f);
            EXPECT_EQ(g.GetLineVertxCount(), row.count);
        }
    }
}

TEST(KelGraphicShape, Flatness)
{
    // A shape is flat when all its vertices share one x or all share one y. The mixed rows begin
    // like a flat shape and leave the line at a later vertex, so looking at the first two vertices
    // is not enough to decide.
    const struct {
        const char* name;
        std::vector<KePoint> points;
        BOOL flat;
    } rows[] = {
        {"a box", {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, FALSE},
        {"all on one x", {{5, 0}, {5, 10}, {5, 30}, {5, 0}}, TRUE},
        {"all on one y", {{0, 5}, {10, 5}, {30, 5}, {0, 5}}, TRUE},
        {"the second on the first's x, a later one off it", {{5, 0}, {5, 10}, {9, 10}, {5, 0}}, FALSE},
        {"the second off the first's x, all on its y but one", {{0, 5}, {10, 5}, {10, 6}, {0, 5}}, FALSE},
        {"a click: every vertex the same", {{7, 7}, {7, 7}, {7, 7}, {7, 7}, {7, 7}}, TRUE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KelGraphicRect g;
        for (const KePoint& p : row.points)
            g.AddVertx(p, TRUE);
        EXPECT_EQ(g.IsFlat(), row.flat);
    }
    // For ellipses and arcs the two corners decide: the second box has no width and the third no
    // height.
    const struct {
        KePoint a, b;
        BOOL flat;
    } boxes[] = {{{0, 0}, {10, 20}, FALSE}, {{0, 0}, {0, 20}, TRUE}, {{0, 20}, {10, 20}, TRUE}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(Str(box.a) + " " + Str(box.b));
        EXPECT_EQ(Ellipse(box.a, box.b, nullptr).IsFlat(), box.flat);
        // The arc's ends are placed on the corners, so they bring in no coordinate that the box
        // does not have.
        EXPECT_EQ(Arc(box.a, box.b, box.a, box.b, nullptr).IsFlat(), box.flat);
    }
}

// The offset is turned first and then, if flipped, its x changes sign. For (100, 50) by -90 the
// turn gives (-50, 100) and the flip (50, 100). The way back must undo the flip before the turn.
TEST(KelGraphicShape, PointTransformsAboutAnAnchor)
{
    const struct {
        KePoint offset;
        short degrees;
        BOOL flipped;
    } rows[] = {
        {{100, 0}, 90, FALSE}, {{100, 0}, 90, TRUE},  {{0, 100}, 90, FALSE}, {{100, 50}, 30, FALSE},
        {{100, 50}, 30, TRUE}, {{100, 50}, -90, TRUE}, {{-70, 20}, 180, FALSE}, {{-70, 20}, -135, TRUE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(Str(row.offset) + " by " + std::to_string(row.degrees) + (row.flipped ? " flipped" : ""));
        KePoint want = Turned(row.offset, KePoint(0, 0), row.degrees);
        if (row.flipped)
            want.x = -want.x;
        const KePoint there = RotateFlipPoint(row.offset, row.degrees, row.flipped);
        ExpectNear(there, want, 1);
        // Starts from the point already rounded, so the error of both steps together must stay
        // within one unit.
        ExpectNear(UnflipUnrotatePoint(there, row.degrees, row.flipped), row.offset, 1);
    }
    // Quarter turns are exact.
    EXPECT_EQ(Str(RotateFlipPoint(KePoint(100, 0), 90, FALSE)), "(0, -100)");
    EXPECT_EQ(Str(RotateFlipPoint(KePoint(100, 50), -90, TRUE)), "(50, 100)");
    EXPECT_EQ(Str(UnflipUnrotatePoint(KePoint(50, 100), -90, TRUE)), "(100, 50)");
}

TEST(KelGraphicShape, EllipseTurnedByRightAnglesStaysAnOrderedBox)
{
    Canvas canvas(4, 4);
    auto style = Hairline();
    KelGraphicEllipse g = Ellipse(KePoint(0, 0), KePoint(200, 100), style.get());
    g.SetPosition(KePoint(100, 50));
    // The half sizes 100 and 50 change places about the centre (100, 50): x now runs from 50 to
    // 150 and y from -50 to 150.
    g.Rotate(&canvas.draw, KePoint(100, 50), 90);
    EXPECT_EQ(g.GetOrientation(), 90);
    // Width and height exchanged about the centre, the corners reordered.
    EXPECT_EQ(Vertices(g), (std::vector<std::string>{"(50, -50)", "(150, 150)"}));
    // A hairline adds no growth, so the enclosure is the box with one unit more at the right and
    // bottom.
    EXPECT_EQ(Str(g.GetDisplayEnclosure()), "(50, -50, 151, 151)");

    // A half turn about the centre puts the box back on itself, so only the orientation changes,
    // from 90 to -90.
    g.Rotate(&canvas.draw, KePoint(100, 50), -180);
    EXPECT_EQ(g.GetOrientation(), -90);
    EXPECT_EQ(Vertices(g), (std::vector<std::string>{"(50, -50)", "(150, 150)"}));

    // A flipped ellipse turns the other way.
    KePoint a(0, 0), b(10, 0);
    // The two points differ in x, and x is what gets mirrored: 50 to 150 becomes -150 to -50, with
    // the corners put in order again. The orientation is kept, and the flip flag records the
    // mirroring.
    g.Flip(&canvas.draw, a, b);
    EXPECT_TRUE(g.IsFlipped());
    EXPECT_EQ(g.GetOrientation(), -90);
    EXPECT_EQ(Vertices(g), (std::vector<std::string>{"(-150, -50)", "(-50, 150)"}));
    // On a flipped shape the angle is subtracted: -90 - 90 is -180, which is kept as 180.
    g.Rotate(&canvas.draw, KePoint(0, 0), 90);
    EXPECT_EQ(g.GetOrientation(), 180);
}

TEST(KelGraphicShape, EllipseTurnedBy30DegreesIsItsTurnedBox)
{
    Canvas canvas(4, 4);
    auto style = SolidStyle({{15, 0}});
    const KePoint centre(100, 50);
    KelGraphicEllipse g = Ellipse(KePoint(0, 0), KePoint(200, 100), style.get());
    g.SetPosition(centre);
    g.Rotate(&canvas.draw, centre, 30);
    ASSERT_EQ(g.GetOrientation(), 30);

    KePoint corners[4];
    // The corners come in the order of box below: top left, bottom left, bottom right, top right,
    // each turned about the centre.
    g.Calc4RectVertices(corners);
    const KePoint box[4] = {{0, 0}, {0, 100}, {200, 100}, {200, 0}};
    // Starting from a corner, not from zero, keeps the origin out of the box when no corner lies
    // there.
    LONG left = corners[0].x, top = corners[0].y, right = left, bottom = top;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(corners[i], Turned(box[i], centre, 30), 1);
        left = std::min(left, corners[i].x);
        right = std::max(right, corners[i].x);
        top = std::min(top, corners[i].y);
        bottom = std::max(bottom, corners[i].y);
    }
    // The stroke adds 8 on each side, 7.5 rounded up, and the right and bottom take one more
    // because they are exclusive. The box is built from the corners the shape reported, so no
    // tolerance is needed.
    EXPECT_EQ(Str(g.GetDisplayEnclosure()), Str(KeRect(left - 8, top - 8, right + 9, bottom + 9)));

    // Sizing at 30 degrees changes nothing at all.
    const std::vector<std::string> before = Vertices(g);
    // Taken before sizing, so that the vertices, the enclosure and the scales can each be shown to
    // be untouched.
    const KeRect enclosure = g.GetDisplayEnclosure();
    g.Size(&canvas.draw, KePoint(0, 0), 2.0f, 3.0f);
    EXPECT_EQ(Vertices(g), before);
    EXPECT_EQ(Str(g.GetPosition()), Str(centre));
    EXPECT_EQ(Str(g.GetDisplayEnclosure()), Str(enclosure));
    EXPECT_EQ(g.GetHorizontalScale(), 1.0f);
    EXPECT_EQ(g.GetVerticalScale(), 1.0f);

    // Turned back to 0 it is the first box again, ordered.
    g.Rotate(&canvas.draw, centre, -30);
    ASSERT_EQ(g.GetOrientation(), 0);
    // Two turns have each rounded the corners to whole units, so the first box comes back only to
    // within one.
    ExpectNear(g.GetTopLeft(), KePoint(0, 0), 1);
    ExpectNear(g.GetBottomRight(), KePoint(200, 100), 1);
}

TEST(KelGraphicShape, SizingAtARightAngleKeepsTheBoxOrdered)
{
    Canvas canvas(4, 4);
    KelGraphicEllipse g = Ellipse(KePoint(10, 20), KePoint(110, 70), nullptr);
    g.SetPosition(KePoint(60, 45));
    // Mirrored about x = 0 by the factor -1, and twice as high.
    g.Size(&canvas.draw, KePoint(0, 0), -1.0f, 2.0f);
    EXPECT_EQ(Vertices(g), (std::vector<std::string>{"(-110, 40)", "(-10, 140)"}));
    EXPECT_EQ(Str(g.GetPosition()), "(-60, 90)");
    // The scale keeps its sign even though the corners were reordered.
    EXPECT_EQ(g.GetHorizontalScale(), -1.0f);
    EXPECT_EQ(g.GetVerticalScale(), 2.0f);
    EXPECT_EQ(Str(g.GetDisplayEnclosure()), "(-110, 40, -9, 141)");
}

TEST(KelGraphicShape, ArcEndsMoveRadiallyOntoTheEllipse)
{
    // The ray from the centre c through p meets the ellipse at
    // c + (p - c) / sqrt((dx / a)^2 + (dy / b)^2).
    auto onEllipse = [](KePoint p, double cx, double cy, double a, double b) {
        // Here a and b are half the width and half the height. For (300, 150) in the box 200 by
        // 100, dx / a and dy / b are both 2, so t is 1 / sqrt(8), about 0.354, and the point lands
        // on (171, 85).
        const double dx = p.x - cx, dy = p.y - cy, t = 1 / std::sqrt(dx * dx / (a * a) + dy * dy / (b * b));
        return KePoint(LONG(std::lround(cx + dx * t)), LONG(std::lround(cy + dy * t)));
    };
    // A flat box has a half size of zero, by which the formula would divide; such rows expect the
    // ends to stay where they are.
    const struct {
        const char* name;
        KePoint a, b, p, want;
    } rows[] = {
        {"straight right of the centre", {0, 0}, {200, 100}, {300, 50}, {200, 50}},
        {"above, off the ellipse", {0, 0}, {200, 100}, {100, -20}, {100, 0}},
        {"far below the centre keeps its x", {0, 0}, {200, 100}, {100, 900}, {100, 100}},
        {"half a unit off the centre's x keeps its own x", {0, 0}, {201, 100}, {100, -20}, {100, 0}},
        {"down and right", {0, 0}, {200, 100}, {300, 150}, onEllipse({300, 150}, 100, 50, 100, 50)},
        {"down and left", {0, 0}, {200, 100}, {-100, 150}, onEllipse({-100, 150}, 100, 50, 100, 50)},
        {"inside, up and left", {0, 0}, {200, 100}, {90, 45}, onEllipse({90, 45}, 100, 50, 100, 50)},
        {"a flat box leaves it alone", {0, 0}, {200, 0}, {300, 50}, {300, 50}},
        {"a box flat the other way", {0, 0}, {0, 100}, {300, 50}, {300, 50}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Start and end are given the same point, so one expected value checks both.
        KelGraphicArc g = Arc(row.a, row.b, row.p, row.p, nullptr);
        g.EvaluateStartEndPoints();
        EXPECT_EQ(Str(g.GetStart()), Str(row.want));
        EXPECT_EQ(Str(g.GetEnd()), Str(row.want));
    }
    // The enclosure brings them onto the ellipse too.
    Canvas canvas(4, 4);
    KelGraphicArc g = Arc(KePoint(0, 0), KePoint(200, 100), KePoint(300, 50), KePoint(100, -20), nullptr);
    // Measuring is not a passive step for an arc: it changes the stored start and end, so code
    // that reads them afterwards sees points on the ellipse.
    g.CalcAndUpdateDisplayEnclosure(&canvas.draw);
    EXPECT_EQ(Str(g.GetStart()), "(200, 50)");
    EXPECT_EQ(Str(g.GetEnd()), "(100, 0)");
}

TEST(KelGraphicShape, FlippingAnArcKeepsItsShape)
{
    // The quarter from the right-hand point counter-clockwise to the top.
    const struct {
        const char* name;
        KePoint a, b;
        // An upside-down mirroring equals a left-to-right one followed by a half turn, which is
        // why that row ends at 180 with the flip flag set.
        short orientation;
        KelGraphicArc mirrored;
    } rows[] = {
        {"upside down", {0, 0}, {0, 10}, 180,
         Arc(KePoint(0, -100), KePoint(200, 0), KePoint(100, 0), KePoint(200, -50), nullptr)},
        {"left to right", {0, 0}, {10, 0}, 0,
         Arc(KePoint(-200, 0), KePoint(0, 100), KePoint(-100, 0), KePoint(-200, 50), nullptr)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(4, 4);
        KelGraphicArc g = Arc(KePoint(0, 0), KePoint(200, 100), KePoint(200, 50), KePoint(100, 0), nullptr);
        // Measured once before the flip, so its ends already lie on the ellipse when they are
        // mirrored.
        g.CalcAndUpdateDisplayEnclosure(&canvas.draw);
        KePoint a = row.a, b = row.b;
        g.Flip(&canvas.draw, a, b);
        EXPECT_TRUE(g.IsFlipped());
        EXPECT_EQ(g.GetOrientation(), row.orientation);
        EXPECT_EQ(Vertices(g), Vertices(row.mirrored));
        // The same quarter, not the three quarters the other way round.
        KelGraphicArc direct = row.mirrored;
        direct.CalcAndUpdateDisplayEnclosure(&canvas.draw);
        EXPECT_EQ(Str(g.GetDisplayEnclosure()), Str(direct.GetDisplayEnclosure()));
        // A quarter of this ellipse is 100 by 50. The exclusive edge and one unit of rounding
        // allow 102 by 52, while the other three quarters would span the full 200 by 100.
        EXPECT_LE(g.GetDisplayEnclosure().Width(), 102);
        EXPECT_LE(g.GetDisplayEnclosure().Height(), 52);
    }
}

TEST(KelGraphicShape, ArcEndHandles)
{
    // At 96 dots an inch a handle's half size is 3 pixels: the square
    // centred on an end spans 3 either side.
    const struct {
        const char* name;
        short orientation;
        KePoint at;
        BOOL hit;
        int handle;
    } rows[] = {
        {"on the start", 0, {200, 50}, TRUE, 10},
        {"three off the start", 0, {203, 47}, TRUE, 10},
        {"four off the start", 0, {204, 50}, FALSE, -1},
        {"on the end", 0, {100, 0}, TRUE, 11},
        {"three off the end", 0, {97, 3}, TRUE, 11},
        {"between the ends", 0, {150, 25}, FALSE, -1},
        {"at 90 degrees", 90, {200, 50}, TRUE, 10},
        {"at 30 degrees there are none", 30, {200, 50}, FALSE, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(4, 4);
        KelGraphicArc g = Arc(KePoint(0, 0), KePoint(200, 100), KePoint(200, 50), KePoint(100, 0), nullptr);
        // Only the angle is set and the vertices are not turned, so the start is still at (200,
        // 50) in the row at 90 degrees.
        g.SetOrientation(row.orientation);
        int handle = -1;
        EXPECT_EQ(g.HitTestHandles(&canvas.draw, &canvas.options, row.at, handle), row.hit);
        EXPECT_EQ(handle, row.handle);
    }
}

TEST(KelGraphicShape, APrivateStyleIsACopyOfTheBaseWithItsName)
{
    auto base = SolidStyle({{15, 0}});
    KelGraphicRect g = Rectangle(KeRect(0, 0, 10, 10), base.get());
    KelLineStyle blue;
    blue.SetColor(RGB(0, 0, 255));
    // The mask selects the colour alone, so the width of 15 and the name must still come from the
    // base style.
    g.ChangeStyleAttrib(&blue, KelLineStyle::attribColor);
    ASSERT_TRUE(g.IsUsingPrivateStyle());
    KelLineStyle* used = g.GetUsedLineStyle();
    ASSERT_NE(used, nullptr);
    EXPECT_STREQ(used->GetName(), "Pipe");
    EXPECT_EQ(used->GetColor(), RGB(0, 0, 255));
    EXPECT_EQ(used->GetLine(0)->GetWidth(), 15);
    // The change went into the private copy; other shapes on the same base style must not change
    // colour with it.
    EXPECT_EQ(base->GetColor(), kInk);

    // Clones take their own copy.
    std::unique_ptr<KelGraphic> clone(g.Clone());
    ASSERT_NE(dynamic_cast<KelGraphicRect*>(clone.get()), nullptr);
    // The private style is copied with the clone, but the base style stays shared, since it
    // belongs to neither shape.
    EXPECT_NE(clone->GetUsedStyle(), g.GetUsedStyle());
    EXPECT_EQ(clone->GetBaseStyle(), base.get());
}

namespace {

// A program's own line style: private copies must keep its class.
class ProgramLineStyle : public KelLineStyle {
public:
    using KelLineStyle::KelLineStyle;
    // A copy made through a pointer to the base class reaches the right type only by this virtual
    // call. The caller owns the object returned.
    KelGraphicStyle* Clone() const override { return new ProgramLineStyle(*this); }
};

} // namespace

TEST(KelGraphicShape, PrivateCopiesKeepAProgramsOwnStyleClass)
{
    // Declared before the shapes that point to it, so it is destroyed after them.
    ProgramLineStyle base;
    base.SetName("Pipe");
    KelLineStyle blue;
    blue.SetColor(RGB(0, 0, 255));
    KelGraphicRect rect;
    KelGraphicLine line;
    for (KelGraphic* g : {static_cast<KelGraphic*>(&rect), static_cast<KelGraphic*>(&line)}) {
        g->AddVertx(KePoint(0, 0), TRUE);
        g->AddVertx(KePoint(10, 10), TRUE);
        g->SetBaseStyle(&base);
        // The used style is the base itself at this point, so changing an attribute has to make a
        // private copy first.
        g->SetUsedStyle(&base);
        g->ChangeStyleAttrib(&blue, KelLineStyle::attribColor);
        ASSERT_TRUE(g->IsUsingPrivateStyle());
        EXPECT_NE(dynamic_cast<ProgramLineStyle*>(g->GetUsedStyle()), nullptr);
        EXPECT_EQ(g->GetUsedStyle()->GetColor(), RGB(0, 0, 255));
    }
}
