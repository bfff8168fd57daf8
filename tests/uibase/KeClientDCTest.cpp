// Drawing on a view's window outside a paint.
#include "uibase/KeClientDC.h"
#include "uibase/KelDraw.h"

#include "platform/CException.h"
#include "platform/CView.h"
#include "platform/CWnd.h"
#include "platform/WinUser.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

// Shifts the viewport origin by 10 both ways and counts its calls, so a test can see that a DC was
// prepared and that the mapping took effect.
class MappedView : public CView {
public:
    int prepared = 0;
    void OnPrepareDC(CDC* dc, CPrintInfo*) override
    {
        ++prepared;
        dc->SetViewportOrg(10, 10);
    }
    void OnDraw(CDC*) override {}
};

// Uses a DC straight from GetDC, which the view never prepared, so x and y are plain client
// pixels.
COLORREF WindowPixel(HWND h, int x, int y)
{
    HDC dc = GetDC(h);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(h, dc);
    return c;
}

TEST(KeClientDC, DrawsOnTheViewsWindowWithItsMapping)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    auto* view = new MappedView;   // deleted with its window
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 60, 60}, &frame, 1));
    const HWND h = view->m_hWnd;
    const int before = view->prepared;
    {
        KelDraw draw(view, nullptr, TRUE);   // owns its client DC
        EXPECT_EQ(view->prepared, before + 1);
        // Logical 0 to 2 falls on client pixels 10 and 11 in each direction.
        draw.GetDC()->FillSolidRect(0, 0, 2, 2, kRed);
    }
    EXPECT_EQ(WindowPixel(h, 10, 10), kRed);   // moved by the view's origin
    EXPECT_NE(WindowPixel(h, 0, 0), kRed);
    {
        // With FALSE the view isn't asked to prepare the DC: the count stays and the origin
        // remains 0.
        KeClientDC plain(view, FALSE);
        EXPECT_EQ(view->prepared, before + 1);
        EXPECT_EQ(plain.GetViewportOrg().x, 0);
    }
    frame.DestroyWindow();
}

TEST(KeClientDC, AViewWithoutAWindowHasNoDC)
{
    MappedView unshown;
    EXPECT_THROW(KeClientDC dc(&unshown, TRUE), CResourceException);
    // The exception comes before the view is asked to prepare anything.
    EXPECT_EQ(unshown.prepared, 0);
}

} // namespace
