#include "platform/CGdiObject.h"
#include "platform/CPaintDC.h"
#include "platform/CView.h"
#include "platform/intern/QtWindow.h"
#include "platform/wingdi.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);

COLORREF ScreenPixel(HWND hwnd, int x, int y)
{
    // What the window system shows: the widget's own painting.
    QImage shown = qtwindow::WidgetOf(hwnd)->grab().toImage();
    QRgb p = shown.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

// Paints its whole client area blue whenever asked to paint.
class BlueWindow : public CWnd {
public:
    int paints = 0;
    void OnPaint()
    {
        CPaintDC dc(this);
        RECT r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, kBlue);
        ++paints;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BlueWindow, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void Pump()
{
    MSG m;
    for (int i = 0; i < 100 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++i)
        DispatchMessage(&m);
}

TEST(WindowSurface, AWindowDCDrawsAtAnyTimeAndTheScreenShowsIt)
{
    BlueWindow w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "surface", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 80, 60, nullptr, nullptr));
    Pump();
    EXPECT_EQ(w.paints, 1);
    EXPECT_EQ(ScreenPixel(w.m_hWnd, 40, 30), kBlue);
    {
        CClientDC dc(&w);
        dc.FillSolidRect(10, 10, 5, 5, kRed);
        EXPECT_EQ(dc.GetPixel(12, 12), kRed);
    }
    EXPECT_EQ(ScreenPixel(w.m_hWnd, 12, 12), kRed) << "outside any WM_PAINT";
    EXPECT_EQ(ScreenPixel(w.m_hWnd, 20, 20), kBlue);

    // Painting reaches only the invalid part; the rest of the image stays.
    RECT part{30, 0, 80, 60};
    w.InvalidateRect(&part, FALSE);
    Pump();
    EXPECT_EQ(w.paints, 2);
    EXPECT_EQ(ScreenPixel(w.m_hWnd, 12, 12), kRed);
    EXPECT_EQ(ScreenPixel(w.m_hWnd, 50, 12), kBlue);
    w.DestroyWindow();
}

TEST(WindowSurface, UpdateRegionsThroughRegionHandles)
{
    BlueWindow w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "regions", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 80, 60, nullptr, nullptr));
    Pump();
    CRgn a, b, got;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateRectRgn(20, 20, 30, 40);
    got.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(w.GetUpdateRgn(&got), NULLREGION);
    w.InvalidateRgn(&a, FALSE);
    w.InvalidateRgn(&b, FALSE);
    EXPECT_EQ(w.GetUpdateRgn(&got), COMPLEXREGION);
    RECT box;
    got.GetRgnBox(&box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.bottom, 40);
    ValidateRgn(w.m_hWnd, a);
    EXPECT_EQ(w.GetUpdateRgn(&got), SIMPLEREGION);
    EXPECT_TRUE(w.GetUpdateRect(&box));
    EXPECT_EQ(box.left, 20);
    EXPECT_EQ(box.right, 30);
    w.UpdateWindow();
    EXPECT_FALSE(w.GetUpdateRect(&box)) << "painted and so valid";
    w.DestroyWindow();
}

// A view prepares the DC before drawing, whoever asks it to paint.
class PreparedView : public CView {
public:
    int prepared = 0;
    POINT originSeen{-1, -1};
    void OnPrepareDC(CDC* dc, CPrintInfo*) override
    {
        ++prepared;
        dc->SetViewportOrg(5, 5);
    }
    void OnDraw(CDC* dc) override
    {
        originSeen = dc->GetViewportOrg();
        dc->FillSolidRect(0, 0, 3, 3, kRed);
    }
};

TEST(WindowSurface, AViewPreparesTheDCThenDraws)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    auto* view = new PreparedView;   // a view deletes itself with its window
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 50}, &frame, 1));
    HWND h = view->m_hWnd;
    Pump();
    EXPECT_EQ(view->prepared, 1);
    EXPECT_EQ(view->originSeen.x, 5);
    EXPECT_EQ(ScreenPixel(h, 6, 6), kRed);
    frame.DestroyWindow();
    EXPECT_FALSE(IsWindow(h));
}

} // namespace
