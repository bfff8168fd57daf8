#include "platform/CGdiObject.h"
#include "platform/CPaintDC.h"
#include "platform/CView.h"
#include "platform/intern/QtDC.h"
#include "platform/intern/QtWindow.h"
#include "platform/wingdi.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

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

// What the window system holds of a top-level window's client area now,
// as it last painted it (no fresh painting, unlike grab()).
QImage ShownClient(HWND hwnd)
{
    QWidget* widget = qtwindow::WidgetOf(hwnd);
    QBackingStore* store = widget ? widget->backingStore() : nullptr;
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return QImage();
    RECT window{}, client{};
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    return static_cast<QImage*>(device)
        ->copy(origin.x - window.left, origin.y - window.top, client.right, client.bottom)
        .convertToFormat(QImage::Format_RGB32);
}

// Every way of drawing on a window DC reaches the screen, whether the DC
// stays open (a task's) or is released at once: the layer shows only what
// was drawn, so a way that did not say so would leave the screen stale.
TEST(WindowSurface, EveryWayOfDrawingOnAWindowDCIsShown)
{
    struct Row {
        const char* name;
        std::function<void(HDC)> draw;
    };
    auto withPen = [](HDC dc, HPEN pen, const std::function<void()>& f) {
        HGDIOBJ old = SelectObject(dc, pen);
        f();
        SelectObject(dc, old);
        DeleteObject(pen);
    };
    const Row rows[] = {
        {"a line", [](HDC dc) { MoveToEx(dc, 3, 50, nullptr); LineTo(dc, 70, 7); }},
        {"an inverted dotted outline",
         [&](HDC dc) {
             withPen(dc, CreatePen(PS_DOT, 0, RGB(0, 0, 0)), [&] {
                 SetROP2(dc, R2_NOTXORPEN);
                 const POINT band[5] = {{5, 5}, {60, 5}, {60, 40}, {5, 40}, {5, 5}};
                 Polyline(dc, band, 5);
                 SetROP2(dc, R2_COPYPEN);
             });
         }},
        {"a wide pen", [&](HDC dc) {
             withPen(dc, CreatePen(PS_SOLID, 7, kRed), [&] { MoveToEx(dc, 10, 30, nullptr); LineTo(dc, 65, 44); });
         }},
        {"a filled rectangle", [](HDC dc) { Rectangle(dc, 12, 8, 50, 33); }},
        {"an ellipse", [](HDC dc) { Ellipse(dc, 20, 5, 75, 55); }},
        {"an arc", [](HDC dc) { Arc(dc, 4, 4, 60, 50, 60, 27, 4, 27); }},
        {"a polygon", [](HDC dc) {
             const POINT tri[3] = {{40, 2}, {78, 58}, {2, 58}};
             Polygon(dc, tri, 3);
         }},
        {"a pixel", [](HDC dc) { SetPixel(dc, 77, 3, kRed); }},
        {"FillRect", [](HDC dc) {
             RECT r{30, 30, 70, 50};
             HBRUSH b = CreateSolidBrush(kRed);
             FillRect(dc, &r, b);
             DeleteObject(b);
         }},
        {"PatBlt", [](HDC dc) { PatBlt(dc, 10, 10, 30, 20, DSTINVERT); }},
        {"a focus rectangle", [](HDC dc) {
             RECT r{6, 6, 66, 46};
             DrawFocusRect(dc, &r);
         }},
        {"a copy and a stretched copy", [](HDC dc) {
             HDC mem = CreateCompatibleDC(dc);
             HBITMAP bits = CreateCompatibleBitmap(dc, 8, 8);
             HGDIOBJ old = SelectObject(mem, bits);
             PatBlt(mem, 0, 0, 8, 8, BLACKNESS);
             BitBlt(dc, 50, 40, 8, 8, mem, 0, 0, SRCCOPY);
             SetMapMode(mem, MM_ANISOTROPIC);
             SetWindowExtEx(mem, 1, 1, nullptr);
             SetViewportExtEx(mem, 2, 2, nullptr);
             BitBlt(dc, 5, 30, 16, 16, mem, 0, 0, NOTSRCCOPY);
             SelectObject(mem, old);
             DeleteObject(bits);
             DeleteDC(mem);
         }},
        {"text", [](HDC dc) { TextOut(dc, 4, 20, "Shown", 5); }},
        {"turned text", [](HDC dc) {
             LOGFONT lf{};
             lf.lfHeight = -14;
             lf.lfEscapement = 900;
             std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
             HFONT f = CreateFontIndirect(&lf);
             HGDIOBJ old = SelectObject(dc, f);
             TextOut(dc, 40, 55, "Up", 2);
             SelectObject(dc, old);
             DeleteObject(f);
         }},
        {"a filled path", [](HDC dc) {
             BeginPath(dc);
             MoveToEx(dc, 10, 50, nullptr);
             LineTo(dc, 40, 10);
             LineTo(dc, 70, 50);
             CloseFigure(dc);
             EndPath(dc);
             FillPath(dc);
         }},
    };
    for (bool release : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (release ? ", released" : ", kept open"));
            BlueWindow w;
            ASSERT_TRUE(w.CreateEx(0, nullptr, "shown", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 80, 60, nullptr, nullptr));
            Pump();
            Pump();
            ASSERT_EQ(ShownClient(w.m_hWnd).pixel(40, 30), qRgb(0, 0, 255)) << "painted once, all blue";
            HDC dc = GetDC(w.m_hWnd);
            ASSERT_NE(dc, nullptr);
            row.draw(dc);
            const QImage drawn = GetImageOfDC(dc)->copy();
            if (release)
                ReleaseDC(w.m_hWnd, dc);
            Pump();
            Pump();
            const QImage shown = ShownClient(w.m_hWnd);
            ASSERT_EQ(shown.size(), drawn.size());
            int changed = 0, differing = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    changed += drawn.pixel(x, y) != qRgb(0, 0, 255);
                    differing += shown.pixel(x, y) != drawn.pixel(x, y);
                }
            EXPECT_GT(changed, 0) << "the row draws something";
            EXPECT_EQ(differing, 0);
            if (!release)
                ReleaseDC(w.m_hWnd, dc);
            w.DestroyWindow();
        }
    }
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
