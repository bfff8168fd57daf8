// Lines, shapes and pens on image DCs, checked pixel by pixel against the
// platform's documented rules.
#include "tests/platform/GdiTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(GdiLines, LineToLeavesOutItsEndPixel)
{
    struct Case { const char* name; int x0, y0, x1, y1; std::vector<POINT> drawn; POINT notDrawn; };
    // The start pixel is drawn and the end pixel is not, whichever way the line runs. The count of
    // black pixels below rules out strays beside those listed.
    const Case cases[] = {
        {"right", 1, 1, 4, 1, {{1, 1}, {2, 1}, {3, 1}}, {4, 1}},
        {"left", 4, 1, 1, 1, {{4, 1}, {3, 1}, {2, 1}}, {1, 1}},
        {"down", 2, 0, 2, 3, {{2, 0}, {2, 1}, {2, 2}}, {2, 3}},
        {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}, {3, 3}},
        {"up-left diagonal", 3, 3, 0, 0, {{3, 3}, {2, 2}, {1, 1}}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageDC img(6, 6);
        img.dc.MoveTo(c.x0, c.y0);
        EXPECT_TRUE(img.dc.LineTo(c.x1, c.y1));
        for (const POINT& p : c.drawn)
            EXPECT_EQ(img.At(p.x, p.y), kBlack) << p.x << "," << p.y;
        EXPECT_EQ(img.At(c.notDrawn.x, c.notDrawn.y), kWhite);
        EXPECT_EQ(img.Count(kBlack), int(c.drawn.size()));
        // The position still moves to the end point, so a following LineTo begins with the pixel
        // this one left out.
        EXPECT_EQ(img.dc.GetCurrentPosition(), CPoint(c.x1, c.y1));
    }
}

TEST(GdiLines, AZeroLengthLineDrawsNothing)
{
    ImageDC img(4, 4);
    img.dc.MoveTo(2, 2);
    // The only pixel on this line is its end pixel, which is not drawn.
    img.dc.LineTo(2, 2);
    EXPECT_EQ(img.Count(kBlack), 0);
}

TEST(GdiLines, PolylineDrawsEachVertexOnceAndLeavesOutTheLast)
{
    ImageDC img(6, 5);
    // Under XOR a pixel drawn twice turns white again, so a corner shared by two segments would
    // show as a gap if both drew it.
    img.dc.SetROP2(R2_XORPEN);
    CPen pen(PS_SOLID, 0, kWhite);   // XOR with white inverts
    img.dc.SelectObject(&pen);
    const POINT pts[] = {{0, 1}, {4, 1}, {4, 4}, {1, 4}};
    EXPECT_TRUE(img.dc.Polyline(pts, 4));
    // The corners (4, 1) and (4, 4) are inked once each, and the last point (1, 4) stays blank.
    const std::vector<std::string> expected = {
        "......",
        "#####.",
        "....#.",
        "....#.",
        "..###.",
    };
    EXPECT_EQ(img.Picture(Legend(), 0, 0, 6, 5), expected);
    img.dc.SelectStockObject(BLACK_PEN);
}

TEST(GdiLines, ShapesCoverTheHalfOpenBox)
{
    struct Case { const char* name; int shape; };
    const Case cases[] = {{"Rectangle", 0}, {"Ellipse", 1}, {"FillRect", 2}, {"FillSolidRect", 3},
                          {"Rectangle with a null pen", 4}, {"Ellipse with a null pen", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageDC img(20, 20);
        CBrush brush(kRed);
        // Left and top belong to the shape, right and bottom do not, so it covers 10 by 7 pixels.
        const RECT r{3, 4, 13, 11};
        img.dc.SelectObject(&brush);
        // Shapes 4 and 5 repeat 0 and 1 without an outline. The fill alone must still reach the
        // same four edges.
        if (c.shape >= 4)
            img.dc.SelectStockObject(NULL_PEN);
        switch (c.shape) {
        case 0: case 4: img.dc.Rectangle(&r); break;
        case 1: case 5: img.dc.Ellipse(&r); break;
        case 2: img.dc.FillRect(&r, &brush); break;
        case 3: img.dc.FillSolidRect(&r, kRed); break;
        }
        const RECT box = img.InkBox(kWhite);
        EXPECT_EQ(box.left, 3);
        EXPECT_EQ(box.top, 4);
        EXPECT_EQ(box.right, 13);
        EXPECT_EQ(box.bottom, 11);
        img.dc.SelectStockObject(WHITE_BRUSH);
        img.dc.SelectStockObject(BLACK_PEN);
    }
}

TEST(GdiLines, RectangleOutlinesWithThePenAndFillsWithTheBrush)
{
    ImageDC img(8, 6);
    CBrush brush(kRed);
    img.dc.SelectObject(&brush);
    img.dc.Rectangle(1, 1, 7, 5);
    // The box is 6 by 4 pixels. The outline takes its outermost ring and leaves 4 by 2 for the
    // brush.
    const std::vector<std::string> expected = {
        "........",
        ".######.",
        ".#rrrr#.",
        ".#rrrr#.",
        ".######.",
        "........",
    };
    EXPECT_EQ(img.Picture(Legend(), 0, 0, 8, 6), expected);
    img.dc.SelectStockObject(WHITE_BRUSH);
}

TEST(GdiLines, EllipseIsSymmetricAndTouchesEveryEdge)
{
    ImageDC img(24, 24);
    img.dc.SelectStockObject(NULL_BRUSH);
    img.dc.Ellipse(2, 3, 21, 18);   // 19 by 15 pixels
    // The box holds x 2 to 20 and y 3 to 17, so mirrored pixels add up to 22 across and 20 down.
    // Both sizes are odd, which puts the centre on the single pixel (11, 10) and gives each edge
    // one middle pixel to test.
    for (int y = 3; y < 18; ++y)
        for (int x = 2; x < 21; ++x) {
            // Mirror images about the box's centre lines.
            EXPECT_EQ(img.At(x, y), img.At(2 + 20 - x, y)) << x << "," << y;
            EXPECT_EQ(img.At(x, y), img.At(x, 3 + 17 - y)) << x << "," << y;
        }
    EXPECT_EQ(img.At(11, 3), kBlack);
    EXPECT_EQ(img.At(11, 17), kBlack);
    EXPECT_EQ(img.At(2, 10), kBlack);
    EXPECT_EQ(img.At(20, 10), kBlack);
    EXPECT_EQ(img.At(11, 10), kWhite);   // hollow
}

TEST(GdiLines, AnOutlineDrawnTwiceInAnXorModeChangesNoPixel)
{
    // Each of these modes undoes itself: d ^ p ^ p is d, ~(~(d ^ p) ^ p) is d, and ~~d is d. The
    // image comes back only if both passes touch the same pixels with the same colours, so a
    // dotted pattern has to restart identically too.
    for (int rop : {R2_XORPEN, R2_NOTXORPEN, R2_NOT}) {
        for (int shape = 0; shape < 5; ++shape) {
            SCOPED_TRACE(testing::Message() << "rop " << rop << " shape " << shape);
            ImageDC img(40, 40, kWhite);
            // A known, varied background.
            CBrush stripes(HS_DIAGCROSS, kBlue);
            img.dc.FillRect(CRect(0, 0, 40, 40), &stripes);
            // This must be a deep copy, because the image is drawn on afterwards.
            const QImage before = img.image.copy();
            // Shape 4 is the star again with a solid pen 5 wide, whose strokes overlap at corners
            // and crossings. The others use a thin dotted pen.
            CPen pen(shape == 4 ? PS_SOLID : PS_DOT, shape == 4 ? 5 : 0, RGB(10, 200, 30));
            img.dc.SelectObject(&pen);
            img.dc.SelectStockObject(NULL_BRUSH);
            img.dc.SetROP2(rop);
            for (int pass = 0; pass < 2; ++pass) {
                const POINT star[] = {{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};
                switch (shape) {
                case 0: img.dc.Polyline(star, 5); break;
                case 1: img.dc.Rectangle(3, 4, 30, 33); break;
                case 2: img.dc.Ellipse(3, 4, 37, 30); break;
                case 3: img.dc.Arc(3, 4, 37, 30, 37, 4, 3, 30); break;
                case 4: img.dc.Polyline(star, 5); break;
                }
            }
            EXPECT_TRUE(img.image == before);
            img.dc.SelectStockObject(BLACK_PEN);
        }
    }
}

// Device pixels of row y from x0 to x1 as '#' and '.'.
std::string Row(const ImageDC& img, int y, int x0, int x1)
{
    std::string s;
    for (int x = x0; x < x1; ++x)
        s += img.At(x, y) == kBlack ? '#' : '.';
    return s;
}

TEST(GdiPens, StyledPensKeepOnePatternOfDevicePixelsAtEveryZoom)
{
    struct Style { const char* name; int style; const char* pattern; };
    // A 1 is an inked device pixel and a 0 a gap. The patterns are 24 or 6 pixels long, so 72
    // pixels hold a whole number of repeats of each.
    const Style styles[] = {
        {"dash", PS_DASH, "111111111111111111000000"},
        {"dot", PS_DOT, "111000"},
        {"dash-dot", PS_DASHDOT, "111111111000000111000000"},
        {"dash-dot-dot", PS_DASHDOTDOT, "111111111000111000111000"},
    };
    for (const Style& s : styles) {
        // For styled pens widths 0 and 1 must look the same, one device pixel at both zooms.
        for (int width : {0, 1}) {
            for (int zoom : {1, 3}) {
                SCOPED_TRACE(testing::Message() << s.name << " width " << width << " zoom " << zoom);
                ImageDC img(80, 12);
                img.dc.SetMapMode(MM_ANISOTROPIC);
                img.dc.SetWindowExt(1, 1);
                img.dc.SetViewportExt(zoom, zoom);
                CPen pen(s.style, width, kBlack);
                img.dc.SelectObject(&pen);
                img.dc.SetBkMode(TRANSPARENT);
                img.dc.MoveTo(0, 1);
                // At zoom 3 this is 24 logical units, again 72 device pixels, so one expected
                // string serves both zooms.
                img.dc.LineTo(72 / zoom, 1);
                std::string expected;
                for (int x = 0; x < 72; ++x)
                    expected += s.pattern[x % strlen(s.pattern)] == '1' ? '#' : '.';
                // Logical y 1 lands on device row zoom, and the rows on either side of it must
                // stay empty.
                EXPECT_EQ(Row(img, zoom, 0, 72), expected);
                // One device pixel wide.
                EXPECT_EQ(Row(img, zoom + 1, 0, 72), std::string(72, '.'));
                EXPECT_EQ(Row(img, zoom - 1, 0, 72), std::string(72, '.'));
                img.dc.SelectStockObject(BLACK_PEN);
            }
        }
    }
}

TEST(GdiPens, TheGapsTakeTheBackgroundColourWhenOpaque)
{
    ImageDC img(30, 3, kWhite);
    CPen pen(PS_DOT, 0, kBlack);
    img.dc.SelectObject(&pen);
    // The background mode is left at its default, opaque, so the gaps are painted red instead of
    // being skipped.
    img.dc.SetBkColor(kRed);
    img.dc.MoveTo(0, 1);
    img.dc.LineTo(12, 1);
    // Twelve pixels make two repeats of three on and three off; x 12 is the end point and stays
    // blank.
    EXPECT_EQ(img.Picture(Legend(), 0, 1, 13, 2)[0], "###rrr###rrr.");
    img.dc.SelectStockObject(BLACK_PEN);
}

TEST(GdiPens, ThePatternRunsOnAlongAPolyline)
{
    ImageDC img(20, 20);
    CPen pen(PS_DOT, 0, kBlack);
    img.dc.SelectObject(&pen);
    img.dc.SetBkMode(TRANSPARENT);
    const POINT pts[] = {{0, 0}, {4, 0}, {4, 10}};
    img.dc.Polyline(pts, 3);
    // Steps 0..3 along x, then 4..13 down: on at 0-2, 6-8 and 12-13.
    EXPECT_EQ(Row(img, 0, 0, 5), "###..");
    std::string column;
    for (int y = 0; y < 10; ++y)
        column += img.At(4, y) == kBlack ? '#' : '.';
    // Row y of the column is step 4 + y. Had the pattern restarted at the corner, the string would
    // begin with three inked pixels.
    EXPECT_EQ(column, "..###...##");
    img.dc.SelectStockObject(BLACK_PEN);
}

TEST(GdiPens, WidthsScaleWithTheMappingAndWideStyledPensDrawSolid)
{
    // width is in logical units, and rows is the thickness expected in device pixels. solid tells
    // whether the stroke must be free of gaps.
    struct Case { const char* name; int style, width, zoom, rows; bool solid; };
    const Case cases[] = {
        {"width 0 at zoom 4 is one pixel", PS_SOLID, 0, 4, 1, true},
        {"width 1 at zoom 4 is four pixels", PS_SOLID, 1, 4, 4, true},
        {"width 2 at zoom 1 is two pixels", PS_SOLID, 2, 1, 2, true},
        {"dashed width 2 is solid", PS_DASH, 2, 1, 2, true},
        {"dotted width 1 at zoom 4 stays one pixel", PS_DOT, 1, 4, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageDC img(120, 40);
        img.dc.SetMapMode(MM_ANISOTROPIC);
        img.dc.SetWindowExt(1, 1);
        img.dc.SetViewportExt(c.zoom, c.zoom);
        CPen pen(c.style, c.width, kBlack);
        img.dc.SelectObject(&pen);
        // Dividing by the zoom puts the line at device y 20 from x 20 to 100 in all the cases.
        img.dc.MoveTo(20 / c.zoom, 20 / c.zoom);
        img.dc.LineTo(100 / c.zoom, 20 / c.zoom);
        // Three neighbouring columns are tested because a dotted line may have a gap at any one of
        // them: columns 60 and 61 are steps 40 and 41 of the 6 pixel pattern, both off, and 62 is
        // step 42, which is on.
        int rows = 0;
        for (int y = 0; y < 40; ++y)
            rows += img.At(60, y) == kBlack || img.At(61, y) == kBlack || img.At(62, y) == kBlack;
        EXPECT_EQ(rows, c.rows);
        int inRow = 0;
        // The 70 columns from 25 to 94 keep clear of both ends, so the shape of the caps does not
        // affect the count.
        for (int x = 25; x < 95; ++x)
            inRow += img.At(x, 20) == kBlack;
        if (c.solid)
            EXPECT_EQ(inRow, 70);
        else
            EXPECT_LT(inRow, 70);
        img.dc.SelectStockObject(BLACK_PEN);
    }
}

TEST(GdiPens, WidePensHaveRoundEnds)
{
    ImageDC img(40, 30);
    CPen pen(PS_SOLID, 9, kBlack);
    img.dc.SelectObject(&pen);
    img.dc.MoveTo(10, 15);
    img.dc.LineTo(30, 15);
    // The end cap reaches half the width beyond each end, rounded: its
    // corners stay clear.
    EXPECT_EQ(img.At(6, 15), kBlack);
    EXPECT_EQ(img.At(34, 15), kBlack);
    // This is 4 left of and 4 above the start point, about 5.7 away, while the cap's radius is
    // 4.5. A square cap would ink it.
    EXPECT_EQ(img.At(6, 11), kWhite);
    EXPECT_EQ(img.At(34, 19), kWhite);
    // Nine rows centred on y 15 are 11 to 19, so rows 10 and 20 stay white.
    EXPECT_EQ(img.At(20, 11), kBlack);
    EXPECT_EQ(img.At(20, 19), kBlack);
    EXPECT_EQ(img.At(20, 10), kWhite);
    EXPECT_EQ(img.At(20, 20), kWhite);
    img.dc.SelectStockObject(BLACK_PEN);
}

TEST(GdiPens, ANullPenDrawsNothing)
{
    ImageDC img(10, 10);
    img.dc.SelectStockObject(NULL_PEN);
    img.dc.MoveTo(0, 5);
    img.dc.LineTo(9, 5);
    // All 10 by 10 pixels are still white.
    EXPECT_EQ(img.Count(kWhite), 100);
}

TEST(GdiArcs, ArcRunsCounterClockwiseFromStartToEnd)
{
    // From the right (3 o'clock) to the top (12 o'clock) counter-clockwise
    // is the upper-right quarter only.
    ImageDC img(40, 40);
    // The last two points only give directions from the centre (20, 20): due right to start and
    // straight up to end.
    img.dc.Arc(0, 0, 40, 40, 40, 20, 20, 0);
    // The quarter's bounds allow one pixel of slack at x 19 and y 20, where the arc ends on the
    // centre lines.
    int upperRight = 0, others = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (img.At(x, y) == kBlack)
                (x >= 19 && y <= 20 ? upperRight : others)++;
    EXPECT_GT(upperRight, 20);
    EXPECT_EQ(others, 0);
}

TEST(GdiArcs, AnArcWhoseEndsCoincideIsTheWholeEllipse)
{
    ImageDC arc(40, 30), ellipse(40, 30);
    // Equal start and end points could also be read as an empty arc, so the result is compared
    // with a full ellipse.
    arc.dc.Arc(2, 2, 38, 28, 38, 15, 38, 15);
    // Ellipse also fills, which Arc does not, so the null brush reduces it to its outline.
    ellipse.dc.SelectStockObject(NULL_BRUSH);
    ellipse.dc.Ellipse(2, 2, 38, 28);
    EXPECT_TRUE(arc.image == ellipse.image);
    // Two blank images would compare equal too; this shows that something was drawn.
    EXPECT_GT(arc.Count(kBlack), 60);
}

TEST(GdiLines, SetPixelAndGetPixelUseLogicalUnits)
{
    ImageDC img(10, 10);
    img.dc.SetMapMode(MM_ANISOTROPIC);
    img.dc.SetWindowExt(1, 1);
    img.dc.SetViewportExt(2, 2);
    // Logical (2, 3) at scale 2 is device (4, 6). SetPixel answers the colour it set.
    EXPECT_EQ(img.dc.SetPixel(2, 3, kRed), kRed);
    EXPECT_EQ(img.At(4, 6), kRed);
    EXPECT_EQ(img.dc.GetPixel(2, 3), kRed);
    // Logical 50 is device 100 on a surface 10 wide, and -1 below becomes -2. Both calls report
    // the miss through their result.
    EXPECT_EQ(img.dc.GetPixel(50, 3), CLR_INVALID);   // off the surface
    EXPECT_EQ(img.dc.SetPixel(-1, 3, kRed), CLR_INVALID);
}

TEST(GdiLines, DrawFocusRectTwiceLeavesNoTrace)
{
    ImageDC img(12, 12, kGrey);
    const QImage before = img.image.copy();
    const RECT r{1, 2, 10, 11};
    img.dc.DrawFocusRect(&r);
    // Shows that the first call left a mark, since the surface has 12 by 12 pixels; without it the
    // final comparison could pass on no drawing.
    EXPECT_NE(img.Count(kGrey), 144);
    EXPECT_EQ(img.At(5, 6), kGrey);    // inside untouched
    EXPECT_EQ(img.At(1, 3), RGB(127, 127, 127));
    img.dc.DrawFocusRect(&r);
    EXPECT_TRUE(img.image == before);
}

TEST(GdiLines, LinesFarBeyondTheSurfaceAreClipped)
{
    ImageDC img(10, 10);
    img.dc.MoveTo(-2000000000, 5);
    // The two ends are 4,000,000,000 apart, more than a 32-bit int can hold, so a length taken in
    // int would overflow. Of all that only the 10 pixels of row 5 are visible.
    img.dc.LineTo(2000000000, 5);
    EXPECT_EQ(img.Count(kBlack), 10);
    img.dc.MoveTo(-2000000000, -2000000000);
    img.dc.LineTo(2000000000, 2000000000);
    // The ends lie on x = y, so clipping must keep the line on that diagonal through the surface.
    EXPECT_EQ(img.At(3, 3), kBlack);
}

} // namespace

namespace {

TEST(GdiLines, ShapesAtTheEndsOfTheRangeDrawOnlyWhatIsSeen)
{
    // Sizes as a wild zoom or a damaged file gives them: drawing must
    // neither overflow nor cost more than the visible part.
    const int lo = -2147483647 - 1, hi = 2147483647;
    // draw is a plain function pointer. The lambdas can use lo and hi without capturing them
    // because both are constants. inks says whether any pixel of the surface must change.
    struct Case { const char* name; void (*draw)(CDC&); bool inks; };
    // The arc follows the rim of the whole range, far from the surface, so it leaves no ink. The
    // PatBlt from 5 with a width of hi would end at 2147483652, past the largest int, and must
    // still fill the visible part.
    const Case cases[] = {
        {"ellipse round the surface", [](CDC& dc) { dc.Ellipse(-2000000000, -2000000000, 2000000000, 2000000000); }, true},
        {"ellipse ending on the surface", [](CDC& dc) { dc.Ellipse(-2000000000, 0, 5, 10); }, true},
        {"ellipse off the surface", [](CDC& dc) { dc.Ellipse(-2000000000, 20, 5, 2000000000); }, false},
        {"arc", [](CDC& dc) { dc.Arc(lo, lo, hi, hi, hi, 0, 0, lo); }, false},
        {"rectangle", [](CDC& dc) { dc.Rectangle(lo, lo, hi, hi); }, true},
        {"focus rectangle", [](CDC& dc) { const RECT r{lo, 5, hi, hi}; dc.DrawFocusRect(&r); }, true},
        {"wide line", [](CDC& dc) {
             CPen pen(PS_SOLID, 2000000000, kBlack);
             CPen* old = dc.SelectObject(&pen);
             dc.MoveTo(lo, lo);
             dc.LineTo(hi, hi);
             // The pen dies with the lambda while the DC lives on, so the old one goes back first.
             dc.SelectObject(old);
         }, true},
        {"block transfer", [](CDC& dc) { dc.PatBlt(-5, -5, hi, hi, BLACKNESS); }, true},
        {"block transfer past the range", [](CDC& dc) { dc.PatBlt(5, 5, hi, hi, BLACKNESS); }, true},
        {"text centred in the whole range", [](CDC& dc) { RECT r{lo, lo, hi, hi}; dc.DrawText("x", 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE); }, true},
        {"clip", [](CDC& dc) { dc.IntersectClipRect(lo, lo, hi, hi); dc.FillSolidRect(0, 0, 10, 10, kRed); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageDC img(10, 10);
        // The outlines of the huge shapes lie out of sight, so a black fill is what makes the
        // ellipse and rectangle visible on white.
        img.dc.SelectStockObject(BLACK_BRUSH);
        c.draw(img.dc);
        EXPECT_EQ(img.Count(kWhite) < 100, c.inks);
    }
    CRgn all;
    // This region is 4294967295 wide, which an int cannot hold, so tests on it have to compare
    // edges, not sizes.
    ASSERT_TRUE(all.CreateRectRgn(lo, lo, hi, hi));
    EXPECT_TRUE(all.PtInRegion(0, 0));
    CRgn none;
    // Zero width at the lowest coordinate is still an empty region.
    ASSERT_TRUE(none.CreateRectRgn(lo, 0, lo, 5));
    RECT box;
    EXPECT_EQ(none.GetRgnBox(&box), NULLREGION);
}

} // namespace
