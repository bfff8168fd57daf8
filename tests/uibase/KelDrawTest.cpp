// The drawing context and its helpers on memory DCs.
#include "uibase/KeBitmap.h"
#include "uibase/KeDrawHelpers.h"
#include "uibase/KeFont.h"
#include "uibase/KeLogFont.h"
#include "uibase/KeRgn.h"
#include "uibase/KelDraw.h"
#include "tests/support/MemoryCanvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// The canvas background; InkRun counts a pixel of another colour as ink.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// The memory canvas with its ink box as a rectangle and the runs of ink.
class MemoryDC : public MemoryCanvas {
public:
    using MemoryCanvas::MemoryCanvas;

    CRect Ink() { return CRect(InkBox()); }

    // The columns [left, right) of row y that are drawn.
    std::pair<int, int> InkRun(int y)
    {
        // A row without ink gives {-1, -1}, whose width is 0. Otherwise the run reaches from the
        // first drawn pixel to one past the last, and gaps inside it don't split it.
        int left = -1, right = -1;
        for (int x = 0; x < width; ++x)
            if (At(x, y) != kWhite) {
                if (left < 0)
                    left = x;
                right = x + 1;
            }
        return {left, right};
    }
};

void Doubling(CDC& dc)
{
    // The mode comes first because the extents can be set freely in this mode, while fixed modes
    // such as MM_TEXT ignore them.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 2);
}

TEST(KelLPRecttoDP, KeepsTheRectangleHalfOpen)
{
    struct Case { const char* name; int zoom; RECT in, out; };
    const Case cases[] = {
        {"identity", 1, {0, 0, 10, 10}, {0, 0, 10, 10}},
        {"doubling: the inclusive edge 9 maps to 18, plus one", 2, {0, 0, 10, 10}, {0, 0, 19, 19}},
        {"doubling, negative", 2, {-5, -3, 0, 1}, {-10, -6, -1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDC m(4, 4);
        if (c.zoom == 2)
            Doubling(m.dc);
        RECT r = c.in;
        // The conversion maps the last column and row inside, then adds one. In the negative case
        // right 0 means last column -1, which maps to -2 and gives -1. The way back does the same:
        // 19 becomes 18, then 9, then 10.
        KelLPRecttoDP(&m.dc, &r);
        EXPECT_TRUE(CRect(r) == CRect(c.out));
        KelDPRecttoLP(&m.dc, &r);
        EXPECT_TRUE(CRect(r) == CRect(c.in));
    }
}

TEST(KelFillSolidRect, FillsTheDevicePixelsAndPutsTheMappingBack)
{
    MemoryDC m(30, 30);
    Doubling(m.dc);
    m.dc.SetWindowOrg(-2, -1);   // logical (0, 0) is device (4, 2)
    const RECT r{0, 0, 10, 10};
    // With this origin the last logical column 9 lands on device (9 + 2) * 2 = 22, so the
    // exclusive right edge is 23; the last row gives (9 + 1) * 2 + 1 = 21.
    KelFillSolidRect(&m.dc, &r, kRed);
    EXPECT_TRUE(m.Ink() == CRect(4, 2, 23, 21));   // 19 by 19 device pixels
    EXPECT_EQ(m.dc.GetWindowOrg(), CPoint(-2, -1));
    EXPECT_EQ(m.dc.GetViewportExt(), CSize(2, 2));
    EXPECT_EQ(m.dc.GetWindowExt(), CSize(1, 1));
    // Unlike the mapping, the background colour is not put back, so callers that draw opaque text
    // afterwards must set it again.
    EXPECT_EQ(m.dc.GetBkColor(), kRed);
}

TEST(KelSetUnityDC, UnitMappingBetweenTheTwoCalls)
{
    MemoryDC m(4, 4);
    m.dc.SetMapMode(MM_ANISOTROPIC);
    m.dc.SetWindowOrg(7, 8);
    m.dc.SetViewportOrg(-3, 4);
    m.dc.SetWindowExt(254, 254);
    m.dc.SetViewportExt(96, 96);
    CPoint wo, vo;
    CSize we, ve;
    // The four outputs hold the caller's origins and extents and must go unchanged to the
    // restoring call, window before viewport in each pair.
    KelSetUnityDC(&m.dc, wo, vo, we, ve);
    EXPECT_EQ(wo, CPoint(7, 8));
    EXPECT_EQ(vo, CPoint(-3, 4));
    EXPECT_EQ(we, CSize(254, 254));
    EXPECT_EQ(ve, CSize(96, 96));
    POINT p{123, -45};
    m.dc.LPtoDP(&p);
    EXPECT_EQ(p.x, 123);
    EXPECT_EQ(p.y, -45);
    KelRestoreFromUnityDC(&m.dc, wo, vo, we, ve);
    // Under the restored mapping x is (261 - 7) * 96 / 254 - 3 = 93 and y is (8 - 8) * 96 / 254 +
    // 4 = 4, so both origins and both extents take part.
    p = POINT{261, 8};
    m.dc.LPtoDP(&p);
    EXPECT_EQ(p.x, -3 + 96);
    EXPECT_EQ(p.y, 4);
}

TEST(SetVPortOrgAndExtEqualToWnd, LogicalAndDeviceUnitsCoincideUntilSetBack)
{
    MemoryDC m(4, 4);
    m.dc.SetMapMode(MM_ISOTROPIC);
    m.dc.SetWindowOrg(10, 20);
    // In isotropic mode the window extent has to precede the viewport extent, because the system
    // fits the viewport to it.
    m.dc.SetWindowExt(100, 100);
    m.dc.SetViewportExt(50, 50);
    m.dc.SetViewportOrg(5, 5);
    POINT org;
    SIZE ext;
    // The viewport takes over the window's origin and extent, so x maps as (37 - 10) * 100 / 100 +
    // 10 = 37. The old viewport values come back through the two pointers.
    SetVPortOrgAndExtEqualToWnd(m.dc, &org, &ext);
    POINT p{37, -2};
    m.dc.LPtoDP(&p);
    EXPECT_EQ(p.x, 37);
    EXPECT_EQ(p.y, -2);
    SetVPortOrgAndExt(m.dc, org, ext);
    EXPECT_EQ(m.dc.GetViewportOrg(), CPoint(5, 5));
    EXPECT_EQ(m.dc.GetViewportExt(), CSize(50, 50));
}

TEST(LineRect, OnePolylineRoundTheInclusiveFrame)
{
    MemoryDC m(12, 12);
    // Inverting makes a pixel drawn twice white again, so the corner where the outline starts and
    // closes would betray a second visit. Far edges 8 and 9 are themselves drawn, hence the ink
    // box ends at 9 and 10.
    m.dc.SetROP2(R2_NOT);   // each pixel drawn once shows black
    EXPECT_TRUE(LineRect(m.dc, 2, 3, 8, 9));
    EXPECT_TRUE(m.Ink() == CRect(2, 3, 9, 10));
    EXPECT_EQ(m.At(2, 3), RGB(0, 0, 0));
    EXPECT_EQ(m.At(8, 9), RGB(0, 0, 0));
    EXPECT_EQ(m.At(5, 6), kWhite);
}

TEST(BitBltDP, TransfersInDeviceUnitsAndRestoresBothMappings)
{
    MemoryDC src(20, 20), dst(40, 40);
    src.Device([&] { src.dc.FillSolidRect(2, 2, 4, 4, kRed); });
    Doubling(src.dc);      // logical (1, 1) is device (2, 2)
    dst.dc.SetMapMode(MM_ANISOTROPIC);
    dst.dc.SetWindowExt(10, 10);
    dst.dc.SetViewportExt(1, 1);   // ten logical units a pixel
    // Both rectangles are in their own logical units: the target 100, 50, 40, 40 becomes 10, 5, 4,
    // 4 pixels, and the source corner becomes (2, 2), exactly where the red square starts.
    EXPECT_TRUE(BitBltDP(dst.dc, 100, 50, 40, 40, src.dc, 1, 1, SRCCOPY));
    EXPECT_TRUE(dst.Ink() == CRect(10, 5, 14, 9));
    EXPECT_EQ(src.dc.GetViewportExt(), CSize(2, 2));
    EXPECT_EQ(dst.dc.GetViewportExt(), CSize(1, 1));
    EXPECT_EQ(dst.dc.GetWindowExt(), CSize(10, 10));
}

TEST(BitBltDP, AcrossOneDcItsMappingComesBack)
{
    MemoryDC m(40, 40);
    m.Device([&] { m.dc.FillSolidRect(0, 0, 4, 4, kRed); });
    Doubling(m.dc);
    m.dc.SetViewportOrg(1, 1);
    // Source and target share one mapping, so saving it a second time after it was replaced would
    // restore the wrong one. The target starts at 10 * 2 + 1 = 21 and is four pixels wide. The
    // source starts at device (1, 1), so three red columns arrive and the fourth, at 24, is white.
    EXPECT_TRUE(BitBltDP(m.dc, 10, 10, 2, 2, m.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(m.dc.GetViewportExt(), CSize(2, 2));
    EXPECT_EQ(m.dc.GetViewportOrg(), CPoint(1, 1));
    EXPECT_EQ(m.At(21, 21), kRed);
    EXPECT_EQ(m.At(24, 24), kWhite);
}

// Three lines in a font whose cell is 10 high, each drawn on an opaque red
// background, so each line's cell shows where TextOut put it.
class KelDrawTextTest : public testing::Test {
protected:
    void SetUp() override
    {
        KeLogFont lf;
        lf.Empty();
        // A positive height asks for the whole cell, not just the characters, and the expected
        // positions below are multiples of this 10.
        lf.lfHeight = 10;
        std::strcpy(lf.lfFaceName, "Arial");
        font = std::make_unique<KeFont>(lf);
        old = m.dc.SelectObject(font.get());
        m.dc.SetBkColor(kRed);
        TEXTMETRIC tm{};
        m.dc.GetTextMetrics(&tm);
        ASSERT_EQ(tm.tmHeight, 10);
        // Widths are measured because they depend on the font the system picks for the name.
        w1 = m.dc.GetTextExtent("M", 1).cx;
        w3 = m.dc.GetTextExtent("MMM", 3).cx;
    }
    // The font member is destroyed before the canvas, and GDI won't delete a font that is still
    // selected, so the old one must go back first.
    void TearDown() override { m.dc.SelectObject(old); }

    MemoryDC m{200, 200};
    std::unique_ptr<KeFont> font;
    CFont* old = nullptr;
    LONG w1 = 0, w3 = 0;
};

TEST_F(KelDrawTextTest, LinesStackByTheVerticalAlignment)
{
    struct Case { const char* name; WORD vAlign; int firstTop; };
    // Three lines of 10 make a block of 30: bottom starts at 100 - 30 = 70, middle at 100 - 15 =
    // 85, and top at 100 itself.
    const Case cases[] = {{"bottom", 6, 70}, {"middle", 5, 85}, {"top", 4, 100}, {"baseline: middle", 7, 85}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.Device([&] { m.dc.FillSolidRect(0, 0, 200, 200, kWhite); });
        // Needed on each pass, since the white fill above leaves white as the background colour
        // and the cells would vanish.
        m.dc.SetBkColor(kRed);
        KelDrawText(&m.dc, const_cast<char*>("M\rMMM\rMM"), POINT{50, 100}, 1, c.vAlign, 0, RGB(0, 0, 255));
        // Five rows below a line's top is the middle of its cell, so this samples the first line
        // and the next check, ten rows lower, the second.
        EXPECT_EQ(m.InkRun(c.firstTop + 5).second - m.InkRun(c.firstTop + 5).first, w1);
        EXPECT_EQ(m.InkRun(c.firstTop + 15).second - 50, w3);
        EXPECT_EQ(m.InkRun(c.firstTop + 15).first, 50);
        EXPECT_EQ(m.Ink().top, c.firstTop);
        EXPECT_EQ(m.Ink().bottom, c.firstTop + 30);
        EXPECT_EQ(m.dc.GetTextColor(), RGB(0, 0, 255));
    }
}

TEST_F(KelDrawTextTest, HorizontalAlignmentOffsetsByTheWidth)
{
    struct Case { const char* name; WORD hAlign; LONG left; };
    const Case cases[] = {{"left", 1, 100}, {"centre", 2, 100 - w3 / 2}, {"right", 3, 100 - w3}, {"out of range: centre", 9, 100 - w3 / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.Device([&] { m.dc.FillSolidRect(0, 0, 200, 200, kWhite); });
        m.dc.SetBkColor(kRed);
        // Vertical alignment 4 puts the line's top at 20, so row 25 cuts through its cell.
        KelDrawText(&m.dc, const_cast<char*>("MMM"), POINT{100, 20}, c.hAlign, 4, 0, 0);
        EXPECT_EQ(m.InkRun(25).first, c.left);
    }
}

TEST_F(KelDrawTextTest, TheOffsetTurnsWithTheAngleAndEmptyLinesKeepTheirPlace)
{
    // The second line's offset (0, 10) turned by 90 degrees is (10, 0).
    KelDrawText(&m.dc, const_cast<char*>("\rM"), POINT{60, 40}, 1, 4, 90, 0);
    // Only the line offset turns; the cell itself stays upright, still w1 wide and 10 high.
    EXPECT_TRUE(m.Ink() == CRect(70, 40, 70 + w1, 50));
}

TEST_F(KelDrawTextTest, ATrailingCarriageReturnCountsAnEmptyLastLine)
{
    // Two lines with the bottom alignment: the first stands 20 above.
    KelDrawText(&m.dc, const_cast<char*>("MMM\r"), POINT{10, 100}, 1, 6, 0, 0);
    EXPECT_TRUE(m.Ink() == CRect(10, 80, 10 + w3, 90));
    m.Device([&] { m.dc.FillSolidRect(0, 0, 200, 200, kWhite); });
    // Null text is accepted and draws nothing, so the freshly whitened canvas stays without ink.
    KelDrawText(&m.dc, nullptr, POINT{10, 100}, 1, 6, 0, 0);
    EXPECT_TRUE(m.Ink() == CRect(0, 0, 0, 0));
}

TEST(KelDrawText, WidthsBeyondSixteenBitsAreKept)
{
    // A thousand logical units a pixel: a line of a few hundred pixels is
    // several hundred thousand units wide.
    MemoryDC m(400, 60);
    m.dc.SetMapMode(MM_ANISOTROPIC);
    m.dc.SetWindowExt(1000, 1000);
    m.dc.SetViewportExt(1, 1);
    KeLogFont lf;
    lf.Empty();
    lf.lfHeight = 20000;
    std::strcpy(lf.lfFaceName, "Arial");
    KeFont font(lf);
    CFont* old = m.dc.SelectObject(&font);
    const char* text = "WWWWWWWWWW";
    // A precondition for the test: a narrower line would fit into 16 bits and prove nothing.
    ASSERT_GT(m.dc.GetTextExtent(text, 10).cx, 65535);
    m.dc.SetBkColor(kRed);
    KelDrawText(&m.dc, const_cast<char*>(text), POINT{350000, 10000}, 3, 4, 0, 0);
    // Right alignment subtracts the full width from 350000, so the line ends at 350000 / 1000 =
    // pixel 350. A width cut to 16 bits would start it too far right. One pixel is allowed for
    // rounding.
    EXPECT_NEAR(m.Ink().right, 350, 1);
    m.dc.SelectObject(old);
}

TEST(KeRgn, EmptyUntilMadeAndAfterClear)
{
    KeRgn r;
    EXPECT_TRUE(r.IsEmpty());
    ASSERT_TRUE(r.CreateRectRgn(0, 0, 5, 5));
    EXPECT_FALSE(r.IsEmpty());
    EXPECT_TRUE(r.Clear());
    // Clearing leaves a real but empty region behind, not a null handle, so the object can still
    // be passed to region calls.
    EXPECT_NE(r.m_hObject, nullptr);
    EXPECT_TRUE(r.IsEmpty());
    RECT box;
    EXPECT_EQ(r.GetRgnBox(&box), NULLREGION);
}

TEST(KeGdiObjects, EachDeletesItsObject)
{
    // The raw handles outlive the block, so they can be queried after the wrappers have gone.
    HGDIOBJ font = nullptr, bitmap = nullptr, rgn = nullptr;
    {
        KeLogFont lf;
        lf.Empty();
        lf.lfHeight = -13;
        lf.lfWeight = FW_BOLD;
        std::strcpy(lf.lfFaceName, "Times New Roman");
        KeFont f(lf);
        font = f.m_hObject;
        LOGFONT back{};
        ASSERT_EQ(f.GetLogFont(&back), int(sizeof back));
        EXPECT_TRUE(KeLogFont(back) == lf);
        KeBitmap b;
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        ASSERT_TRUE(b.CreateCompatibleBitmap(&dc, 3, 3));
        bitmap = b.m_hObject;
        KeRgn r;
        // Clearing a region that was never made creates one, which gives this test a handle to
        // follow.
        r.Clear();
        rgn = r.m_hObject;
    }
    // GetObjectType returns 0 for a handle that no longer names an object.
    EXPECT_EQ(GetObjectType(font), 0u);
    EXPECT_EQ(GetObjectType(bitmap), 0u);
    EXPECT_EQ(GetObjectType(rgn), 0u);
    KeFont none;
    EXPECT_EQ(none.m_hObject, nullptr);
}

TEST(KelDraw, UsesAGivenDcWithoutOwningIt)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    auto* options = reinterpret_cast<KelOptions*>(&dc);   // any address: only handed back
    {
        KelDraw draw(&dc, options);
        EXPECT_EQ(draw.GetDC(), &dc);
        EXPECT_EQ(draw.GetOptions(), options);
    }
    // Querying the context after the wrapper's end shows that its destructor left the caller's DC
    // alone.
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);   // still there
}

} // namespace
