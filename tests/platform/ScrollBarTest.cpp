// A window's own scroll bars and the scrolling of its picture, the system
// metrics table, and fills with system colour brushes.
#include "platform/CDC.h"
#include "platform/CGdiObject.h"
#include "platform/CWnd.h"
#include "platform/wingdi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records every size it hears of, as it hears it.
class SizedWindow : public CWnd {
public:
    std::vector<std::pair<int, int>> sizes;
    // Reached through the message map when WM_SIZE arrives; the sizes are those of the client
    // area, so a bar that appears changes them.
    void OnSize(UINT, int cx, int cy) { sizes.emplace_back(cx, cy); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SizedWindow, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

struct Child {
    // Declared before the child, so the child is destroyed first and never outlives its parent.
    CWnd parent;
    SizedWindow child;
    Child(DWORD exStyle = 0)
    {
        // Creation is checked with EXPECT because a constructor cannot use gtest's fatal
        // assertions, which return from the function.
        EXPECT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPED, 0, 0, 300, 200, nullptr, nullptr));
        EXPECT_TRUE(child.CreateEx(exStyle, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 10, 10, 120, 90, parent.m_hWnd,
                                   HMENU(UINT_PTR(7))));
        // Drops the sizes heard during creation, so that the tests count from none.
        child.sizes.clear();
    }
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    SIZE Client()
    {
        RECT r{};
        child.GetClientRect(&r);
        return SIZE{r.right, r.bottom};
    }
};

// Every pixel of the strip is in the update region.
void KeRgnCheck(CWnd& w, const RECT& strip)
{
    // GetUpdateRgn fills an existing region, so an empty one is made first.
    CRgn update;
    update.CreateRectRgn(0, 0, 0, 0);
    w.GetUpdateRgn(&update, FALSE);
    // Goes pixel by pixel, since the update region can hold more than the strip and comparing
    // bounds would not show a hole. The fatal assertion leaves at the first miss instead of
    // reporting thousands.
    for (int y = strip.top; y < strip.bottom; ++y)
        for (int x = strip.left; x < strip.right; ++x)
            ASSERT_TRUE(update.PtInRegion(x, y)) << x << "," << y;
}

// Reads the window's own picture through a client DC, which is released before returning.
COLORREF Pixel(CWnd& w, int x, int y)
{
    HDC dc = ::GetDC(w.m_hWnd);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(w.m_hWnd, dc);
    return c;
}

TEST(ScrollBar, ABarShowsWhileItsRangeIsNotEmptyAndTheWindowHearsAtOnce)
{
    Child c;
    EXPECT_EQ(c.Client().cx, 120);
    c.child.SetScrollRange(SB_VERT, 0, 50, TRUE);
    EXPECT_EQ(c.Client().cx, 120 - ::GetSystemMetrics(SM_CXVSCROLL));
    // The test runs no message loop, so a posted WM_SIZE would not have arrived by now.
    ASSERT_EQ(c.child.sizes.size(), 1u) << "sent, not posted";
    // The vertical bar takes 17 of the 120 pixels in width and leaves the height at 90.
    EXPECT_EQ(c.child.sizes[0], std::make_pair(120 - 17, 90));
    c.child.SetScrollRange(SB_HORZ, 0, 9, TRUE);
    EXPECT_EQ(c.Client().cy, 90 - ::GetSystemMetrics(SM_CYHSCROLL));
    ASSERT_EQ(c.child.sizes.size(), 2u);

    // A new range of the same kind leaves the size alone.
    c.child.SetScrollRange(SB_VERT, 0, 80, TRUE);
    // The bar was already showing, so no further size message is due.
    EXPECT_EQ(c.child.sizes.size(), 2u);
    // Starting values outside the range show whether both are written.
    int lo = -1, hi = -1;
    c.child.GetScrollRange(SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 80);

    // Positions stay in the range, even when it shrinks.
    EXPECT_EQ(c.child.SetScrollPos(SB_VERT, 200, TRUE), 0);
    EXPECT_EQ(c.child.GetScrollPos(SB_VERT), 80);
    // The position was 80 and is pulled down to the new upper end, 30.
    c.child.SetScrollRange(SB_VERT, 0, 30, TRUE);
    EXPECT_EQ(c.child.GetScrollPos(SB_VERT), 30);
    // SetScrollPos returns the position before the call, here 30, while -5 is held at the lower
    // end, 0.
    EXPECT_EQ(c.child.SetScrollPos(SB_VERT, -5, TRUE), 30);
    EXPECT_EQ(c.child.GetScrollPos(SB_VERT), 0);

    // An empty range hides the bar and gives the room back.
    c.child.SetScrollRange(SB_VERT, 4, 4, TRUE);
    // Lower and upper end are equal, which is empty even though they are not 0. The horizontal bar
    // stays, so the last size is 120 by 90 - 17 = 73.
    EXPECT_EQ(c.Client().cx, 120);
    EXPECT_EQ(c.child.sizes.back(), std::make_pair(120, 90 - 17));
    EXPECT_FALSE(::SetScrollRange(c.child.m_hWnd, SB_CTL, 0, 1, TRUE)) << "a window has no control bar";
}

TEST(ScrollBar, TheLayoutLeavesBarsAndTheClientEdgeInsideThePane)
{
    Child c(WS_EX_CLIENTEDGE);
    // The client edge takes 2 pixels on each side, leaving 120 - 4 = 116 for the client.
    const int e = ::GetSystemMetrics(SM_CXEDGE);
    EXPECT_EQ(c.Client().cx, 120 - 2 * e);
    c.child.SetScrollRange(SB_VERT, 0, 50, TRUE);
    // For adjustBorder the rectangle is the whole pane, so it stays as it is and the edge and bar
    // come out of its inside.
    RECT border{0, 0, 100, 80};
    c.child.CalcWindowRect(&border, CWnd::adjustBorder);
    EXPECT_EQ(border.left, 0);
    EXPECT_EQ(border.right, 100);
    EXPECT_EQ(border.bottom, 80);
    // For adjustOutside the rectangle is the client area and grows: by the edge of 2 on each side
    // and by the 17 of the vertical bar on the right, to 119. There is no horizontal bar, so the
    // bottom gets just the edge, 82.
    RECT outside{0, 0, 100, 80};
    c.child.CalcWindowRect(&outside, CWnd::adjustOutside);
    EXPECT_EQ(outside.left, -e);
    EXPECT_EQ(outside.top, -e);
    EXPECT_EQ(outside.right, 100 + e + 17);
    EXPECT_EQ(outside.bottom, 80 + e);
}

TEST(ScrollWindow, ThePictureMovesAndOnlyTheUncoveredStripIsInvalid)
{
    struct Case {
        const char* name;
        int dx, dy;
        // The strip lies on the side the picture moved away from: 30 to the left uncovers columns
        // 90 to 119.
        RECT strip;   // uncovered, in a 120 x 90 client
    };
    const Case cases[] = {
        {"left by 30", -30, 0, {90, 0, 120, 90}},
        {"right by 30", 30, 0, {0, 0, 30, 90}},
        {"up by 20", 0, -20, {0, 70, 120, 90}},
        {"down by 20", 0, 20, {0, 0, 120, 20}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Child c;
        // Starts with nothing invalid, so what is found later comes from the pending pixel and the
        // scrolling.
        c.child.ValidateRect(nullptr);
        // A picture whose pixels tell where they were: a red mark at (50, 40).
        HDC dc = ::GetDC(c.child.m_hWnd);
        // A white ground over the whole client makes the mark's old place white again after the
        // move, when a neighbouring pixel has come to lie there.
        RECT all{0, 0, 120, 90};
        ::FillRect(dc, &all, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        ::SetPixel(dc, 50, 40, RGB(255, 0, 0));
        ::ReleaseDC(c.child.m_hWnd, dc);
        // A pending invalid pixel moves with the picture.
        RECT pending{60, 45, 61, 46};
        c.child.InvalidateRect(&pending, FALSE);

        c.child.ScrollWindow(k.dx, k.dy);
        // Moved left by 30, the mark is found at (20, 40).
        EXPECT_EQ(Pixel(c.child, 50 + k.dx, 40 + k.dy), RGB(255, 0, 0));
        EXPECT_EQ(Pixel(c.child, 50, 40), RGB(255, 255, 255));
        RECT update{};
        ASSERT_TRUE(c.child.GetUpdateRect(&update, FALSE));
        // The strip is invalid as a whole: validated, only the moved pixel stays.
        KeRgnCheck(c.child, k.strip);
        // The moved pixel lies outside the strip in each of the four cases, so this cannot take it
        // along. Moved left by 30 it is at column 30, and the strip begins at 90.
        c.child.ValidateRect(&k.strip);
        ASSERT_TRUE(c.child.GetUpdateRect(&update, FALSE)) << "the pending pixel, moved";
        EXPECT_EQ(update.left, 60 + k.dx);
        EXPECT_EQ(update.top, 45 + k.dy);
        EXPECT_EQ(update.right, 61 + k.dx);
        EXPECT_EQ(update.bottom, 46 + k.dy);
        RECT moved{60 + k.dx, 45 + k.dy, 61 + k.dx, 46 + k.dy};
        // Validating that one pixel must empty the region; anything left would mean more was
        // invalidated than the strip.
        c.child.ValidateRect(&moved);
        EXPECT_FALSE(c.child.GetUpdateRect(&update, FALSE)) << "nothing else invalid";
    }
}

TEST(SystemMetrics, TestsReplaceTheWholeTable)
{
    EXPECT_EQ(::GetSystemMetrics(SM_CXEDGE), 2);
    EXPECT_EQ(::GetSystemMetrics(SM_CYEDGE), 2);
    // Kept to compare with once the built-in table is back.
    const int screen = ::GetSystemMetrics(SM_CXSCREEN);
    const SYSTEM_METRIC table[] = {{SM_CXSCREEN, 1280}, {SM_CYSCREEN, 1024}, {SM_CXEDGE, 3}};
    // The table replaces the built-in one instead of adding to it, so a metric it does not list
    // reads as 0.
    SetSystemMetricsTable(table, 3);
    EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(::GetSystemMetrics(SM_CXEDGE), 3);
    EXPECT_EQ(::GetSystemMetrics(SM_CYMENU), 0) << "absent from the table";
    // The screen's millimetres follow its pixels at 96 dpi.
    HDC dc = ::GetDC(nullptr);
    // Rounded to the nearest millimetre; cutting off the fraction would give 338 here and 270
    // below.
    EXPECT_EQ(::GetDeviceCaps(dc, HORZSIZE), 339);   // 1280 / 96 x 25.4 = 338.67
    EXPECT_EQ(::GetDeviceCaps(dc, VERTSIZE), 271);   // 1024 / 96 x 25.4 = 270.93
    ::ReleaseDC(nullptr, dc);
    // A null table brings the built-in one back. It is shared by the process, and other tests here
    // count on its edge and scroll bar widths.
    SetSystemMetricsTable(nullptr, 0);
    EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN), screen);
    EXPECT_EQ(::GetSystemMetrics(SM_CYMENU), 20);
}

// FillRect takes a real brush or a colour index plus one cast to a brush; the one is added because
// index 0 would otherwise look like a null brush.
TEST(SysColorBrush, FillsTakeTheBrushOrTheColourPlusOneForm)
{
    struct Case {
        const char* name;
        HBRUSH brush;
        COLORREF expected;
    };
    const Case cases[] = {
        {"button face brush", GetSysColorBrush(COLOR_BTNFACE), RGB(192, 192, 192)},
        {"window brush", GetSysColorBrush(COLOR_WINDOW), RGB(255, 255, 255)},
        {"button face + 1", reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), RGB(192, 192, 192)},
        {"window + 1", reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), RGB(255, 255, 255)},
    };
    // Asking twice gives the same handle, so it is shared and not the caller's to delete.
    EXPECT_EQ(GetSysColorBrush(COLOR_WINDOW), GetSysColorBrush(COLOR_WINDOW)) << "one brush, kept";
    EXPECT_EQ(GetSysColorBrush(99), nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CDC mem;
        ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&mem, 8, 8));
        // The former bitmap goes back in at the end of the pass, because bitmap is destroyed
        // before mem and a selected bitmap cannot be deleted.
        CBitmap* old = mem.SelectObject(&bitmap);
        mem.FillSolidRect(0, 0, 8, 8, RGB(0, 0, 0));
        // Right and bottom are exclusive: (5, 5) is the last pixel filled, and (6, 6) keeps the
        // black ground.
        RECT r{2, 2, 6, 6};
        EXPECT_NE(::FillRect(mem.GetSafeHdc(), &r, k.brush), 0);
        EXPECT_EQ(mem.GetPixel(2, 2), k.expected);
        EXPECT_EQ(mem.GetPixel(5, 5), k.expected);
        EXPECT_EQ(mem.GetPixel(6, 6), RGB(0, 0, 0));
        mem.SelectObject(old);
    }
}

} // namespace
