// Mapping modes and conversions, device capabilities and the small
// helpers of the graphics interface.
#include "tests/platform/GdiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Checks coordinate conversion, device capabilities, MulDiv, and what new DCs, system colours and
// stock objects hold. The mapping tests put a Mapping, or single mode and extent calls, on a fresh
// ImageDC and compare LPtoDP, DPtoLP, the extents read back or the pixels drawn with figures
// worked out by hand. Each test builds its own DCs, so no mapping carries over to the next.
// Extents take effect only outside text mode, which fixes the order of the calls.
struct Mapping {
    int mode;
    POINT windowOrg, viewportOrg;
    SIZE windowExt, viewportExt;
};

// The mode must go first: in text mode SetWindowExt and SetViewportExt change nothing, so extents
// set on a new DC before SetMapMode would be lost. The window extent precedes the viewport extent
// because the isotropic mode trims the viewport against it.
void Apply(CDC& dc, const Mapping& m)
{
    dc.SetMapMode(m.mode);
    dc.SetWindowOrg(m.windowOrg.x, m.windowOrg.y);
    dc.SetViewportOrg(m.viewportOrg.x, m.viewportOrg.y);
    dc.SetWindowExt(m.windowExt);
    dc.SetViewportExt(m.viewportExt);
}

TEST(GdiMapping, LogicalToDeviceByTheDocumentedFormula)
{
    // D = (L - windowOrg) * viewportExt / windowExt + viewportOrg, the
    // quotient's halves rounded away from zero.
    struct Case { const char* name; Mapping m; POINT in, out; };
    // The origins stay outside the rounding. In "origins", x is (145 - 100) / 10 = 4.5, rounded to
    // 5, less 7 gives -2; y is (36 - 50) / 10 = -1.4, rounded to -1, plus 9 gives 8. The last case
    // is 1000 * 96 / 254 = 377.95, so 378.
    const Case cases[] = {
        {"text mode ignores extents", {MM_TEXT, {10, 20}, {3, 4}, {5, 5}, {9, 9}}, {15, 25}, {8, 9}},
        {"doubling", {MM_ANISOTROPIC, {0, 0}, {0, 0}, {1, 1}, {2, 2}}, {7, -3}, {14, -6}},
        {"halving rounds a half away from zero", {MM_ANISOTROPIC, {0, 0}, {0, 0}, {2, 2}, {1, 1}}, {3, -3}, {2, -2}},
        {"below a half rounds towards zero", {MM_ANISOTROPIC, {0, 0}, {0, 0}, {3, 3}, {1, 1}}, {4, -4}, {1, -1}},
        {"origins", {MM_ANISOTROPIC, {100, 50}, {-7, 9}, {10, 10}, {1, 1}}, {145, 36}, {-2, 8}},
        {"y up", {MM_ANISOTROPIC, {0, 0}, {0, 100}, {1, 1}, {1, -1}}, {5, 30}, {5, 70}},
        {"tenth of a millimetre at 96 dpi", {MM_ANISOTROPIC, {0, 0}, {0, 0}, {254, 254}, {96, 96}}, {1000, -1000}, {378, -378}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageDC img(4, 4);
        Apply(img.dc, c.m);
        POINT p = c.in;
        img.dc.LPtoDP(&p);
        EXPECT_EQ(p.x, c.out.x);
        EXPECT_EQ(p.y, c.out.y);
    }
}

TEST(GdiMapping, DeviceToLogicalIsTheInverseFormula)
{
    ImageDC img(4, 4);
    Apply(img.dc, {MM_ANISOTROPIC, {100, 50}, {-7, 9}, {3, 3}, {2, 2}});
    POINT p{-2, 8};
    img.dc.DPtoLP(&p);
    // (-2 + 7) * 3 / 2 = 7.5 -> 8; (8 - 9) * 3 / 2 = -1.5 -> -2.
    EXPECT_EQ(p.x, 108);
    // The window origin is added after the rounding: 100 + 8 and 50 - 2. Added before it, y would
    // be 48.5 and round to 49.
    EXPECT_EQ(p.y, 48);
    SIZE s{4, -4};
    img.dc.DPtoLP(&s);
    EXPECT_EQ(s.cx, 6);
    EXPECT_EQ(s.cy, -6);
}

TEST(GdiMapping, TheIsotropicModeShortensTheLongerViewportExtent)
{
    ImageDC img(4, 4);
    img.dc.SetMapMode(MM_ISOTROPIC);
    img.dc.SetWindowExt(1000, 1000);
    // Both axes must end with the same scale, so the smaller wins: 0.8 against 0.6 leaves 0.6, and
    // x shrinks to 600. The sign is kept, so a y axis pointing up stays up.
    img.dc.SetViewportExt(800, -600);
    EXPECT_EQ(img.dc.GetViewportExt(), CSize(600, -600));
    img.dc.SetViewportExt(300, 900);
    EXPECT_EQ(img.dc.GetViewportExt(), CSize(300, 300));
    img.dc.SetWindowExt(2000, 1000);
    img.dc.SetViewportExt(1000, 1000);
    EXPECT_EQ(img.dc.GetViewportExt(), CSize(1000, 500));
    // The anisotropic mode keeps what it is given.
    img.dc.SetMapMode(MM_ANISOTROPIC);
    img.dc.SetViewportExt(800, -600);
    EXPECT_EQ(img.dc.GetViewportExt(), CSize(800, -600));
}

TEST(GdiMapping, ExtentsAreFixedInTextModeAndZeroIsRefused)
{
    ImageDC img(4, 4);
    img.dc.SetWindowExt(5, 5);
    EXPECT_EQ(img.dc.GetWindowExt(), CSize(1, 1));
    EXPECT_EQ(img.dc.SetMapMode(MM_ANISOTROPIC), MM_TEXT);
    // The plain functions are used because they answer success or failure, while the CDC methods
    // answer the previous extent. One zero component refuses the whole pair, so the old extents
    // stay.
    EXPECT_FALSE(SetWindowExtEx(img.dc, 0, 5, nullptr));
    EXPECT_FALSE(SetViewportExtEx(img.dc, 5, 0, nullptr));
    EXPECT_EQ(img.dc.GetWindowExt(), CSize(1, 1));
    img.dc.SetViewportExt(3, 3);
    EXPECT_EQ(img.dc.SetMapMode(MM_TEXT), MM_ANISOTROPIC);
    EXPECT_EQ(img.dc.GetViewportExt(), CSize(1, 1));
    EXPECT_EQ(img.dc.SetMapMode(42), 0);
}

TEST(GdiMapping, DrawingHitsThePixelsTheConversionNames)
{
    // Points become device integers first: a line between two logical
    // points lights the device pixels LPtoDP gives for them.
    ImageDC img(40, 40);
    Apply(img.dc, {MM_ANISOTROPIC, {0, 0}, {1, 2}, {3, 3}, {2, 2}});
    img.dc.MoveTo(1, 10);   // device (2, 9): 2/3 -> 1, 20/3 -> 7
    img.dc.LineTo(40, 10);
    POINT a{1, 10}, b{40, 10};
    img.dc.LPtoDP(&a);
    img.dc.LPtoDP(&b);
    EXPECT_EQ(img.At(a.x, a.y), kBlack);
    EXPECT_EQ(img.At(a.x - 1, a.y), kWhite);
    // x = 40 gives 26.67, rounded to 27, plus 1 is 28. LineTo leaves out its end point, so 27 is
    // the last black pixel and 28 stays white.
    EXPECT_EQ(img.At(b.x - 1, b.y), kBlack);
    EXPECT_EQ(img.At(b.x, b.y), kWhite);
}

TEST(GdiDevice, TheScreenIs96DotsPerInchInWholeMillimetres)
{
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    const int w = GetDeviceCaps(screen, HORZRES), h = GetDeviceCaps(screen, VERTRES);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    // An inch is 25.4 mm, so the size is pixels * 25.4 / 96, scaled by ten to stay in integers:
    // 1920 pixels give 508.
    EXPECT_EQ(GetDeviceCaps(screen, HORZSIZE), MulDiv(w, 254, 960));
    EXPECT_EQ(GetDeviceCaps(screen, VERTSIZE), MulDiv(h, 254, 960));
    EXPECT_EQ(GetDeviceCaps(screen, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    // A memory DC made from it answers as it does.
    HDC mem = CreateCompatibleDC(screen);
    EXPECT_EQ(GetDeviceCaps(mem, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(mem, HORZRES), w);
    EXPECT_TRUE(DeleteDC(mem));
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 0);   // released
}

TEST(GdiDevice, MulDivRoundsAndFailsAsDocumented)
{
    struct Case { int a, b, c, out; };
    // -1 is both the failure value and an ordinary answer: -1 * 1 / 2 rounds to it, while a zero
    // divisor and the overflowing 0x7FFFFFFF * 2 fail with it. An intermediate product may pass 32
    // bits, as 100000 * 100000 does, if the quotient fits.
    const Case cases[] = {
        {1, 1, 2, 1}, {-1, 1, 2, -1}, {1, -1, 2, -1}, {5, 3, 4, 4}, {5, 3, -4, -4},
        {100000, 100000, 100, 100000000}, {7, 1, 0, -1}, {0x7FFFFFFF, 2, 1, -1},
        {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.out) << c.a << " " << c.b << " " << c.c;
}

TEST(GdiDevice, NewDcsStartInTheDefaultState)
{
    ImageDC img(4, 4);
    CDC& dc = img.dc;
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetBkColor(), kWhite);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetTextColor(), kBlack);
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetPolyFillMode(), ALTERNATE);
    EXPECT_EQ(dc.GetTextAlign(), UINT(TA_LEFT | TA_TOP | TA_NOUPDATECP));
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(0, 0));
    EXPECT_EQ(dc.GetCurrentPen()->m_hObject, GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.GetCurrentBrush()->m_hObject, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(dc.GetCurrentFont()->m_hObject, GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(dc.GetWindowExt(), CSize(1, 1));
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(0, 0));
    CGdiObject::DeleteTempMap();
}

TEST(GdiDevice, SystemColoursComeFromOneFixedTable)
{
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_INFOBK), RGB(255, 255, 225));
    // An index outside the table answers 0, which is also the value of black.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(999), 0u);
}

TEST(GdiDevice, StockObjectsAreFixedAndSurviveDeletion)
{
    struct Case { int index; DWORD type; };
    const Case cases[] = {
        {WHITE_BRUSH, OBJ_BRUSH}, {LTGRAY_BRUSH, OBJ_BRUSH}, {GRAY_BRUSH, OBJ_BRUSH}, {DKGRAY_BRUSH, OBJ_BRUSH},
        {BLACK_BRUSH, OBJ_BRUSH}, {NULL_BRUSH, OBJ_BRUSH}, {WHITE_PEN, OBJ_PEN}, {BLACK_PEN, OBJ_PEN},
        {NULL_PEN, OBJ_PEN}, {SYSTEM_FONT, OBJ_FONT}, {DEFAULT_GUI_FONT, OBJ_FONT}, {ANSI_VAR_FONT, OBJ_FONT},
    };
    for (const Case& c : cases) {
        HGDIOBJ h = GetStockObject(c.index);
        ASSERT_NE(h, nullptr) << c.index;
        EXPECT_EQ(GetObjectType(h), c.type);
        EXPECT_EQ(GetStockObject(c.index), h);
        // Deleting a stock object reports success but does nothing; the type read afterwards shows
        // that the handle is still live.
        EXPECT_TRUE(DeleteObject(h));
        EXPECT_EQ(GetObjectType(h), c.type);
    }
    LOGBRUSH lb{};
    ASSERT_EQ(GetObject(GetStockObject(NULL_BRUSH), sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbStyle, UINT(BS_NULL));
    LOGPEN lp{};
    ASSERT_EQ(GetObject(GetStockObject(WHITE_PEN), sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnColor, kWhite);
    EXPECT_EQ(lp.lopnWidth.x, 0);
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetStockObject(100), nullptr);
}

} // namespace
