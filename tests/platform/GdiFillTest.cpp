// Brushes, fill modes, raster operations and block transfers on image DCs.
#include "tests/platform/GdiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A hatch's 8 by 8 tile as the platform numbers its styles, '#' for a line
// pixel, from the device origin.
const char* const kHatchTiles[6][8] = {
    {"########", "........", "........", "........", "........", "........", "........", "........"},
    {"#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#......."},
    {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..", "......#.", ".......#"},
    {".......#", "......#.", ".....#..", "....#...", "...#....", "..#.....", ".#......", "#......."},
    {"########", "#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#......."},
    {"#......#", ".#....#.", "..#..#..", "...##...", "...##...", "..#..#..", ".#....#.", "#......#"},
};

TEST(GdiBrushes, HatchesTileFromTheDeviceOriginInBothBackgroundModes)
{
    // The style value indexes kHatchTiles directly, so the loop depends on the six styles being
    // numbered from 0 without gaps.
    for (int hatch = HS_HORIZONTAL; hatch <= HS_DIAGCROSS; ++hatch) {
        for (int mode : {OPAQUE, TRANSPARENT}) {
            SCOPED_TRACE(testing::Message() << "hatch " << hatch << (mode == OPAQUE ? " opaque" : " transparent"));
            ImageDC img(30, 30, kGrey);
            CBrush brush(hatch, kBlack);
            img.dc.SetBkMode(mode);
            img.dc.SetBkColor(kRed);
            // A logical origin away from the device's does not move the tiles.
            img.dc.SetWindowOrg(-3, -5);
            const RECT r{0, 0, 21, 19};   // device (3, 5) to (24, 24)
            img.dc.FillRect(&r, &brush);
            for (int y = 5; y < 24; ++y)
                for (int x = 3; x < 24; ++x) {
                    // The tile is looked up by device position, not by distance from the
                    // rectangle's corner. The first filled pixel (3, 5) takes column 3 of tile row
                    // 5, and horizontal lines fall on y 8 and 16.
                    const bool line = kHatchTiles[hatch][y % 8][x % 8] == '#';
                    // Pixels between the lines take the background colour in opaque mode and keep
                    // the surface's grey in transparent mode.
                    const COLORREF want = line ? kBlack : (mode == OPAQUE ? kRed : kGrey);
                    // An assertion ends the test at the first wrong pixel instead of reporting
                    // hundreds.
                    ASSERT_EQ(img.At(x, y), want) << x << "," << y;
                }
            // The columns just left and right of the rectangle must stay untouched.
            EXPECT_EQ(img.At(2, 10), kGrey);
            EXPECT_EQ(img.At(24, 10), kGrey);
        }
    }
}

TEST(GdiBrushes, AStarFillsItsMiddleOnlyWhenWinding)
{
    // The vertices are joined in an order that makes the sides cross, so the middle is enclosed
    // twice and each tip once.
    const POINT star[] = {{50, 5}, {79, 95}, {3, 39}, {97, 39}, {21, 95}};
    for (int mode : {ALTERNATE, WINDING}) {
        SCOPED_TRACE(mode == ALTERNATE ? "alternate" : "winding");
        ImageDC img(100, 100);
        CBrush brush(kRed);
        img.dc.SelectObject(&brush);
        // Without an outline, the probed pixels show the fill alone.
        img.dc.SelectStockObject(NULL_PEN);
        // The setter answers the previous mode. The DC is new on each pass, so that is the default
        // both times.
        EXPECT_EQ(img.dc.SetPolyFillMode(mode), ALTERNATE);   // the default
        img.dc.Polygon(star, 5);
        EXPECT_EQ(img.At(50, 20), kRed);    // a point
        EXPECT_EQ(img.At(20, 45), kRed);    // another point
        // With a winding number of 2 the middle counts as outside for ALTERNATE, because the
        // crossings are even, and as inside for WINDING.
        EXPECT_EQ(img.At(50, 55), mode == WINDING ? kRed : kWhite);   // the pentagon in the middle
        EXPECT_EQ(img.At(50, 90), kWhite);  // between two lower points
        img.dc.SelectStockObject(WHITE_BRUSH);
        img.dc.SelectStockObject(BLACK_PEN);
    }
}

TEST(GdiBrushes, APolygonFillsPixelsWhoseCornerIsInside)
{
    // A right triangle with whole-number corners: its left and top edges
    // belong to it, the hypotenuse's pixels only when their top-left
    // corner is inside.
    ImageDC img(8, 8);
    CBrush brush(kRed);
    img.dc.SelectObject(&brush);
    img.dc.SelectStockObject(NULL_PEN);
    const POINT tri[] = {{1, 1}, {7, 1}, {1, 7}};
    img.dc.Polygon(tri, 3);
    // The slanted edge is x + y = 8, and a corner lying on it is outside. Row y therefore holds x
    // from 1 to 7 - y: six pixels at y = 1, one at y = 6 and none at y = 7.
    const std::vector<std::string> expected = {
        "........",
        ".rrrrrr.",
        ".rrrrr..",
        ".rrrr...",
        ".rrr....",
        ".rr.....",
        ".r......",
        "........",
    };
    EXPECT_EQ(img.Picture(Legend(), 0, 0, 8, 8), expected);
    img.dc.SelectStockObject(WHITE_BRUSH);
    img.dc.SelectStockObject(BLACK_PEN);
}

// The sixteen binary operations on pen P and destination D, per channel.
BYTE Expected(int rop, BYTE p, BYTE d)
{
    // The operands are promoted to int, so a complement sets the high bits as well and the cast
    // cuts them off: ~0x33 becomes 0xCC.
    switch (rop) {
    case R2_BLACK: return 0;
    case R2_NOTMERGEPEN: return BYTE(~(d | p));
    case R2_MASKNOTPEN: return BYTE(d & ~p);
    case R2_NOTCOPYPEN: return BYTE(~p);
    case R2_MASKPENNOT: return BYTE(p & ~d);
    case R2_NOT: return BYTE(~d);
    case R2_XORPEN: return BYTE(d ^ p);
    case R2_NOTMASKPEN: return BYTE(~(d & p));
    case R2_MASKPEN: return BYTE(d & p);
    case R2_NOTXORPEN: return BYTE(~(d ^ p));
    case R2_NOP: return d;
    case R2_MERGENOTPEN: return BYTE(d | ~p);
    case R2_COPYPEN: return p;
    case R2_MERGEPENNOT: return BYTE(p | ~d);
    case R2_MERGEPEN: return BYTE(d | p);
    case R2_WHITE: return 255;
    }
    // Reached only for a value outside the sixteen codes.
    return 0;
}

TEST(GdiRasterOps, EverySixteenOperationForPensAndFills)
{
    // In the red channel 0x5A and 0x33 pair their bits in all four ways: both clear, either one
    // set, both set. No two of the sixteen operations can therefore give the same red value.
    const COLORREF background = RGB(0x5A, 0xC3, 0x0F);
    const COLORREF ink = RGB(0x33, 0x0F, 0xA5);
    // The codes run consecutively from R2_BLACK to R2_WHITE, so counting visits all sixteen.
    for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
        SCOPED_TRACE(testing::Message() << "R2 " << rop);
        ImageDC img(20, 20, background);
        CPen pen(PS_SOLID, 0, ink);
        CBrush brush(ink);
        img.dc.SelectObject(&pen);
        img.dc.SelectObject(&brush);
        EXPECT_EQ(img.dc.SetROP2(rop), R2_COPYPEN);
        img.dc.MoveTo(0, 1);
        img.dc.LineTo(10, 1);
        img.dc.Rectangle(2, 4, 12, 14);   // outline and fill, both in ink
        // For R2_XORPEN this gives red 0x5A ^ 0x33 = 0x69, green 0xC3 ^ 0x0F = 0xCC and blue 0x0F
        // ^ 0xA5 = 0xAA.
        const COLORREF want = RGB(Expected(rop, GetRValue(ink), GetRValue(background)),
                                  Expected(rop, GetGValue(ink), GetGValue(background)),
                                  Expected(rop, GetBValue(ink), GetBValue(background)));
        EXPECT_EQ(img.At(5, 1), want);    // the line
        EXPECT_EQ(img.At(7, 8), want);    // the fill
        EXPECT_EQ(img.At(15, 15), background);
        img.dc.SelectStockObject(BLACK_PEN);
        img.dc.SelectStockObject(WHITE_BRUSH);
    }
}

// The mode is left at XOR throughout, so a call that honoured it would mix its colour with the
// grey and miss the exact colour expected.
TEST(GdiRasterOps, TextAndFillSolidRectIgnoreTheOperation)
{
    ImageDC img(60, 30, kGrey);
    img.dc.SetROP2(R2_XORPEN);
    img.dc.FillSolidRect(CRect(0, 0, 10, 10), kRed);
    EXPECT_EQ(img.At(5, 5), kRed);
    EXPECT_EQ(img.dc.GetBkColor(), kRed);   // as the platform's, it keeps the colour
    img.dc.SetTextColor(kBlue);
    // FillSolidRect has just made the background colour red, and transparent mode keeps the text
    // from painting it behind the letters.
    img.dc.SetBkMode(TRANSPARENT);
    img.dc.TextOut(12, 2, "HH", 2);
    // Glyph shapes depend on the font, so only a minimum of pure text colour is asked for.
    EXPECT_GT(img.Count(kBlue), 10);
}

TEST(GdiBlits, EveryCodeOnAKnownBackground)
{
    const COLORREF dstColour = RGB(0x5A, 0xC3, 0x0F);
    const COLORREF srcColour = RGB(0x33, 0x0F, 0xA5);
    const COLORREF brushColour = RGB(0x81, 0x7E, 0x18);
    // op works on one channel of source, pattern and destination, in that order. The lambdas
    // capture nothing, so they convert to plain function pointers.
    struct Case { const char* name; DWORD rop; BYTE (*op)(BYTE s, BYTE p, BYTE d); };
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, [](BYTE s, BYTE, BYTE) { return s; }},
        {"SRCINVERT", SRCINVERT, [](BYTE s, BYTE, BYTE d) { return BYTE(s ^ d); }},
        {"SRCAND", SRCAND, [](BYTE s, BYTE, BYTE d) { return BYTE(s & d); }},
        {"SRCPAINT", SRCPAINT, [](BYTE s, BYTE, BYTE d) { return BYTE(s | d); }},
        {"NOTSRCCOPY", NOTSRCCOPY, [](BYTE s, BYTE, BYTE) { return BYTE(~s); }},
        {"DSTINVERT", DSTINVERT, [](BYTE, BYTE, BYTE d) { return BYTE(~d); }},
        {"PATCOPY", PATCOPY, [](BYTE, BYTE p, BYTE) { return p; }},
        {"PATINVERT", PATINVERT, [](BYTE, BYTE p, BYTE d) { return BYTE(p ^ d); }},
        {"BLACKNESS", BLACKNESS, [](BYTE, BYTE, BYTE) { return BYTE(0); }},
        {"WHITENESS", WHITENESS, [](BYTE, BYTE, BYTE) { return BYTE(255); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageDC dst(20, 20, dstColour);
        CDC mem;
        ASSERT_TRUE(mem.CreateCompatibleDC(&dst.dc));
        CBitmap bitmap;
        // The bitmap is made compatible with the image's DC, because a fresh memory DC holds a
        // monochrome bitmap and would yield another of that kind.
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dst.dc, 8, 8));
        CBitmap* old = mem.SelectObject(&bitmap);
        mem.FillSolidRect(CRect(0, 0, 8, 8), srcColour);
        CBrush brush(brushColour);
        dst.dc.SelectObject(&brush);
        // Reads source x 1 to 6 and y 1 to 7, all within the 8 by 8 bitmap, and writes the
        // destination box (4, 5, 10, 12).
        EXPECT_TRUE(dst.dc.BitBlt(4, 5, 6, 7, &mem, 1, 1, c.rop));
        const COLORREF want = RGB(c.op(GetRValue(srcColour), GetRValue(brushColour), GetRValue(dstColour)),
                                  c.op(GetGValue(srcColour), GetGValue(brushColour), GetGValue(dstColour)),
                                  c.op(GetBValue(srcColour), GetBValue(brushColour), GetBValue(dstColour)));
        const RECT box = dst.InkBox(dstColour);
        // If an operation gave back the destination's own colour there would be no ink to measure,
        // so the box is checked only when the colour changes.
        if (want != dstColour) {
            EXPECT_EQ(box.left, 4);
            EXPECT_EQ(box.top, 5);
            EXPECT_EQ(box.right, 10);
            EXPECT_EQ(box.bottom, 12);
        }
        EXPECT_EQ(dst.At(6, 8), want);
        dst.dc.SelectStockObject(WHITE_BRUSH);
        // The bitmap is destroyed before mem, so it has to be out of the DC by then.
        mem.SelectObject(old);
    }
}

TEST(GdiBlits, OtherCodesFailAndChangeNothing)
{
    ImageDC dst(10, 10, kGrey);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&dst.dc));
    const DWORD kMergeCopy = 0x00C000CA, kSrcErase = 0x00440328;
    EXPECT_FALSE(dst.dc.BitBlt(0, 0, 5, 5, &mem, 0, 0, kMergeCopy));
    EXPECT_FALSE(dst.dc.BitBlt(0, 0, 5, 5, &mem, 0, 0, kSrcErase));
    // PatBlt has no source, so a code that needs one must be refused.
    EXPECT_FALSE(dst.dc.PatBlt(0, 0, 5, 5, SRCCOPY));
    EXPECT_EQ(dst.Count(kGrey), 100);
}

TEST(GdiBlits, XorTwiceRestoresAndInvertTwiceToo)
{
    ImageDC dst(16, 16, kWhite);
    CBrush hatch(HS_CROSS, kBlue);
    dst.dc.FillRect(CRect(0, 0, 16, 16), &hatch);
    // A deep copy is needed, since later drawing changes the pixels of dst.image.
    const QImage before = dst.image.copy();
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&dst.dc));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dst.dc, 16, 16));
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.FillSolidRect(CRect(0, 0, 16, 16), RGB(12, 34, 56));
    // PATINVERT uses the brush selected in dst, which is still the default because FillRect took
    // hatch as an argument. Each code is its own inverse: d ^ k ^ k is d, and ~~d is d.
    for (DWORD rop : {SRCINVERT, DSTINVERT, PATINVERT}) {
        dst.dc.BitBlt(2, 2, 10, 10, &mem, 0, 0, rop);
        // Shows that the first transfer changed something, as otherwise the restored image would
        // prove nothing.
        EXPECT_FALSE(dst.image == before);
        dst.dc.BitBlt(2, 2, 10, 10, &mem, 0, 0, rop);
        EXPECT_TRUE(dst.image == before) << rop;
    }
    mem.SelectObject(old);
}

TEST(GdiBlits, ADcCanCopyOntoItself)
{
    ImageDC img(10, 4, kWhite);
    img.dc.SetPixel(0, 0, kRed);
    img.dc.SetPixel(1, 0, kBlue);
    // Source x 0 to 4 overlaps target x 1 to 5. Copying in place from left to right would read
    // pixels already overwritten and smear the red along the row; the blue at x 2 shows that the
    // old source was used.
    EXPECT_TRUE(img.dc.BitBlt(1, 0, 5, 1, &img.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(img.Picture(Legend(), 0, 0, 7, 1)[0], "rrb....");
}

} // namespace
