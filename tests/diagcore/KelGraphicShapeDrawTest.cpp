// Shapes drawn on a memory DC, pixel by pixel: the colour each chooses,
// ellipses and arcs at right angles and turned, and erasing.
#include "diagcore/model/KelLayerMgr.h"

#include "ShapeFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The grey background differs from the ink and from white, the erase colour, so a test can tell
// untouched, drawn and erased pixels apart.
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kFill = RGB(0, 0, 200);

std::string Str(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// Compares edge by edge and lets each be one pixel off, so a box of 19 to 102 still passes against
// 20 to 101. A failure prints both rectangles in full.
void ExpectBoxNear(const RECT& got, const RECT& want)
{
    EXPECT_LE(std::abs(got.left - want.left), 1) << Str(got) << " against " << Str(want);
    EXPECT_LE(std::abs(got.top - want.top), 1) << Str(got) << " against " << Str(want);
    EXPECT_LE(std::abs(got.right - want.right), 1) << Str(got) << " against " << Str(want);
    EXPECT_LE(std::abs(got.bottom - want.bottom), 1) << Str(got) << " against " << Str(want);
}

// A manager whose draw layer is not the graphics' (they lie on none).
struct OtherDrawLayer {
    OtherDrawLayer() { mgr.CreateDefaultLayer(); }
    KelLayerMgr mgr;
};

} // namespace

// The rows rank the rules. Selection and the foreign layer stay switched on in the "Show Color
// off" and "colour mode off" rows, so the expected colour appears only if the earlier rule wins
// over them. Keep those flags set when changing a row, or it no longer proves the order.
TEST(KelGraphicShapeDraw, ColourChoice)
{
    const struct {
        const char* name;
        BOOL erase, colorOn, colorMode, selected, offLayer;
        COLORREF want;
    } rows[] = {
        {"erasing", TRUE, TRUE, TRUE, TRUE, FALSE, kWhite},
        {"Show Color off", FALSE, FALSE, TRUE, TRUE, TRUE, RGB(0, 0, 0)},
        {"colour mode off: its own, selected or not", FALSE, TRUE, FALSE, TRUE, TRUE, kInk},
        {"selected", FALSE, TRUE, TRUE, TRUE, TRUE, kGreen},
        {"on the draw layer", FALSE, TRUE, TRUE, FALSE, FALSE, kInk},
        {"off the draw layer", FALSE, TRUE, TRUE, FALSE, TRUE, RGB(192, 192, 192)},
    };
    auto style = Hairline();
    OtherDrawLayer otherLayer;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(60, 60, kGrey);
        canvas.options.SetColorOn(row.colorOn);
        canvas.draw.m_bColorMode = row.colorMode;
        // Without this call the options keep their own state, and a graphic lying on no layer
        // counts as on the draw layer.
        if (row.offLayer)
            canvas.options.SetLayerMgr(&otherLayer.mgr);
        KelGraphicRect rect = Rectangle(KeRect(10, 10, 50, 40), style.get());
        rect.SetSelected(row.selected);
        rect.Draw(&canvas.draw, row.erase);
        // x = 10 is the rectangle's left edge, while (30, 25) lies well inside and must stay grey
        // in every row, even when erasing, as this style has no fill.
        EXPECT_EQ(canvas.At(10, 25), row.want);
        EXPECT_EQ(canvas.At(30, 25), kGrey);

        // The turned outline of an ellipse follows the same choice.
        Canvas turned(60, 60, kGrey);
        turned.options.SetColorOn(row.colorOn);
        turned.draw.m_bColorMode = row.colorMode;
        if (row.offLayer)
            turned.options.SetLayerMgr(&otherLayer.mgr);
        KelGraphicEllipse ellipse = Ellipse(KePoint(10, 20), KePoint(50, 40), style.get());
        ellipse.SetSelected(row.selected);
        // The half diagonal of this 40 by 20 box is about 22.4, so turning it about its centre
        // (30, 30) keeps it within the 60 pixel canvas.
        ellipse.Rotate(&turned.draw, KePoint(30, 30), 30);
        ellipse.Draw(&turned.draw, row.erase);
        KePoint corners[4];
        ellipse.Calc4RectVertices(corners);
        // The corner comes from the shape itself, so the pixel read is exactly one the turned
        // outline passes through.
        EXPECT_EQ(turned.At(corners[0].x, corners[0].y), row.want);
    }
}

TEST(KelGraphicShapeDraw, FilledShapesFillInside)
{
    auto style = Hairline();
    style->SetFillSolid();
    style->SetFillColor(kFill);
    Canvas canvas(120, 60);
    Rectangle(KeRect(10, 10, 50, 40), style.get()).Draw(&canvas.draw, FALSE);
    Ellipse(KePoint(60, 10), KePoint(110, 50), style.get()).Draw(&canvas.draw, FALSE);
    EXPECT_EQ(canvas.At(10, 25), kInk);
    EXPECT_EQ(canvas.At(30, 25), kFill);
    EXPECT_EQ(canvas.At(85, 30), kFill);
    // About the centre (85, 30) with half axes 25 and 20, this point gives (23/25)² + (18/20)²,
    // about 1.66, which is more than 1.
    EXPECT_EQ(canvas.At(62, 12), kWhite);   // outside the ellipse, inside its box
}

TEST(KelGraphicShapeDraw, EllipsesAtRightAnglesAndTurned)
{
    // An ellipse 80 wide and 40 high about (60, 60).
    const struct {
        const char* name;
        short degrees;
        // Right and bottom are one past the last inked pixel: 20 to 100 inclusive gives 101. At 90
        // degrees the half axes 40 and 20 swap about (60, 60), giving 40 to 80 across and 20 to
        // 100 down.
        RECT box;   // of the ink
    } rows[] = {
        {"unturned", 0, {20, 40, 101, 81}},
        {"at 90: width and height exchanged", 90, {40, 20, 81, 101}},
        {"at 180", 180, {20, 40, 101, 81}},
    };
    auto style = Hairline();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(120, 120);
        KelGraphicEllipse g = Ellipse(KePoint(20, 40), KePoint(100, 80), style.get());
        g.SetPosition(KePoint(60, 60));
        g.Rotate(&canvas.draw, KePoint(60, 60), row.degrees);
        g.Draw(&canvas.draw, FALSE);
        ExpectBoxNear(canvas.BoxOf(kInk), row.box);
        // A true ellipse: its box's corners stay clear.
        EXPECT_EQ(canvas.At(row.box.left + 2, row.box.top + 2), kWhite);
    }

    // At 30 degrees the turned box itself is drawn, through its corners.
    Canvas canvas(120, 120);
    KelGraphicEllipse g = Ellipse(KePoint(20, 40), KePoint(100, 80), style.get());
    g.SetPosition(KePoint(60, 60));
    g.Rotate(&canvas.draw, KePoint(60, 60), 30);
    g.Draw(&canvas.draw, FALSE);
    KePoint corners[4];
    g.Calc4RectVertices(corners);
    // Starts as the one pixel of the first corner, with right and bottom exclusive, and grows from
    // there. Starting from zeros would hold left and top at 0.
    RECT box{corners[0].x, corners[0].y, corners[0].x + 1, corners[0].y + 1};
    for (const KePoint& c : corners) {
        EXPECT_EQ(canvas.At(c.x, c.y), kInk) << c.x << "," << c.y;
        box.left = std::min(box.left, c.x);
        box.top = std::min(box.top, c.y);
        box.right = std::max(box.right, c.x + 1);
        box.bottom = std::max(box.bottom, c.y + 1);
    }
    // The corners reach about 44.6 pixels either side of the centre, whereas a true ellipse at 30
    // degrees would reach only about 36, so this also tells the two outlines apart.
    ExpectBoxNear(canvas.BoxOf(kInk), box);
}

TEST(KelGraphicShapeDraw, ErasingTakesTheSamePixels)
{
    // On grey, so the erase colour shows.
    const struct {
        const char* name;
        bool arc;
        short degrees;
    } rows[] = {
        {"ellipse", false, 0}, {"turned ellipse", false, 30}, {"arc", true, 0}, {"turned arc", true, 30},
    };
    auto style = SolidStyle({{5, 0}});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(120, 120, kGrey);
        KelGraphicEllipse ellipse = Ellipse(KePoint(20, 40), KePoint(100, 80), style.get());
        KelGraphicArc arc = Arc(KePoint(20, 40), KePoint(100, 80), KePoint(100, 60), KePoint(60, 40), style.get());
        // The cast gives both branches one base type, so g refers to the chosen object itself and
        // no copy is made.
        KelGraphicShape& g = row.arc ? static_cast<KelGraphicShape&>(arc) : ellipse;
        g.SetPosition(KePoint(60, 60));
        g.Rotate(&canvas.draw, KePoint(60, 60), row.degrees);
        g.Draw(&canvas.draw, FALSE);
        const int inked = canvas.Count(kInk);
        // With nothing drawn, the two counts below would match at zero and prove nothing.
        ASSERT_GT(inked, 0);
        g.Draw(&canvas.draw, TRUE);
        EXPECT_EQ(canvas.Count(kInk), 0);
        // No ink is left and the white pixels equal the former ink in number, so erasing covered
        // every drawn pixel and spilled onto no grey one.
        EXPECT_EQ(canvas.Count(kWhite), inked);
    }
}

TEST(KelGraphicShapeDraw, AnArcDrawsItsQuarterOnly)
{
    // From the right-hand point counter-clockwise to the top: the upper
    // right quarter of the ellipse (20, 40)-(100, 80).
    auto style = Hairline();
    Canvas canvas(120, 120);
    KelGraphicArc g = Arc(KePoint(20, 40), KePoint(100, 80), KePoint(100, 60), KePoint(60, 40), style.get());
    // Brings the stored enclosure up to date before it is read below.
    g.CalcAndUpdateDisplayEnclosure(&canvas.draw);
    g.Draw(&canvas.draw, FALSE);
    // The quarter spans x from the centre 60 to 100 and y from 40 to the centre 60; the exclusive
    // edges make that 101 and 61.
    ExpectBoxNear(canvas.BoxOf(kInk), RECT{60, 40, 101, 61});
    // The enclosure's scan leaves out the ends' own radials, so it may
    // fall one unit short of them.
    const KeRect enclosure = g.GetDisplayEnclosure();
    ExpectBoxNear(RECT{enclosure.left, enclosure.top, enclosure.right, enclosure.bottom}, canvas.BoxOf(kInk));
}
