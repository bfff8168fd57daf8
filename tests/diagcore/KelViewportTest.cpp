// The viewport of a drawing view at fixed metrics (a 1024 x 768 screen of
// 271 x 203 mm): its extents, zooms, scrolls and size handling, the
// mapping it prepares, and a scroll against a repaint that is running.
#include "diagcore/interaction/KelDocViewUpdateMgr.h"
#include "diagcore/interaction/KelViewport.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/Caret.h"
#include "platform/CDC.h"
#include "platform/LayerClock.h"
#include "diagcore/model/KelGraphicLineShape.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "tests/diagcore/DocFixtures.h"
#include "tests/diagcore/ShapeFixtures.h"
#include "tests/diagcore/ViewImages.h"
#include "uibase/KeClientDC.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kFrameW = 400, kFrameH = 300;

struct Plain {
    KelDoc doc;
    explicit Plain(BOOL metric) { doc.SetMetric(metric); }
};

// A view in its frame over an empty drawing.
struct ViewportFixture {
    Plain plain;
    FramedView framed;
    KelViewport* vp;
    explicit ViewportFixture(BOOL metric = TRUE, int w = kFrameW, int h = kFrameH)
        : plain(metric), framed(&plain.doc, w, h), vp(framed.view ? framed.view->GetViewport() : nullptr)
    {
        TakeMessageBeeps();
    }
    KelView* view() { return framed.view; }
    void Post(UINT message, WPARAM wParam, LPARAM lParam = 0)
    {
        view()->PostMessage(message, wParam, lParam);
        framed.Pump();
    }
    // Where the window's centre is, in halves of the area from its centre.
    void Centre(double& cx, double& cy)
    {
        KeClientDC dc(view(), TRUE);
        vp->GetCentreRatio(dc.GetSafeHdc(), cx, cy);
    }
    int Range(int bar)
    {
        int lo = 0, hi = 0;
        view()->GetScrollRange(bar, &lo, &hi);
        return hi - lo;
    }
};

TEST(KelViewport, ExtentsAreTheAreasTrueSizeOnTheScreen)
{
    struct Case {
        const char* name;
        BOOL metric;
        int areaLP;
        int device1X, device1Y;   // 1024 / 271 x mm, 768 / 203 x mm, truncated
    };
    const Case cases[] = {
        {"metric: 1220 mm", TRUE, 12200, 4609, 4615},
        // 48 inches are 1219.2 mm, not the 480 mm of w x 10.
        {"inch: 1219.2 mm", FALSE, 12192, 4606, 4612},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ViewportFixture f(k.metric);
        ASSERT_NE(f.vp, nullptr);
        EXPECT_TRUE(f.vp->IsReady());
        EXPECT_EQ(f.vp->GetAreaWdLP(), k.areaLP);
        EXPECT_EQ(f.vp->GetAreaHtLP(), k.areaLP);
        EXPECT_EQ(f.vp->GetDeviceWd1(), k.device1X);
        EXPECT_EQ(f.vp->GetDeviceHt1(), k.device1Y);
        // The initial update shows actual size, centred.
        EXPECT_EQ(f.vp->GetZoom(), 1.0);
        EXPECT_EQ(f.view()->GetWdDP(), k.device1X);
        double cx = 9, cy = 9;
        f.Centre(cx, cy);
        EXPECT_NEAR(cx, 0, 0.001);
        EXPECT_NEAR(cy, 0, 0.001);
    }
}

TEST(KelViewport, ZoomInAndOutAroundTheCentre)
{
    ViewportFixture f;
    ASSERT_NE(f.vp, nullptr);
    // Somewhere off-centre first: the steps keep that point in the middle.
    f.Post(WM_HSCROLL, SB_PAGERIGHT);
    f.Post(WM_VSCROLL, SB_PAGEDOWN);
    double cx0 = 0, cy0 = 0;
    f.Centre(cx0, cy0);
    ASSERT_GT(cx0, 0.05);
    f.view()->EffectZoomIn();
    EXPECT_EQ(f.vp->GetZoom(), 1.5);
    double cx = 0, cy = 0;
    f.Centre(cx, cy);
    // One pixel of the area at this zoom, in halves of the area.
    const double pixel = 2.0 / f.vp->GetDeviceWd();
    EXPECT_NEAR(cx, cx0, 2 * pixel);
    EXPECT_NEAR(cy, cy0, 2 * pixel);
    f.view()->EffectZoomOut();
    EXPECT_EQ(f.vp->GetZoom(), 1.0);
    f.Centre(cx, cy);
    EXPECT_NEAR(cx, cx0, 4 * pixel);
    EXPECT_NEAR(cy, cy0, 4 * pixel);
    EXPECT_TRUE(TakeMessageBeeps().empty());
}

TEST(KelViewport, TheAreaStaysWithin32767PixelsAndAskingAgainBeeps)
{
    ViewportFixture f;
    ASSERT_NE(f.vp, nullptr);
    f.vp->SetZoom(8.0, 0, 0);
    // floor(32767 / 4609) = 7; the height's 4615 gives 7 too.
    EXPECT_EQ(f.vp->GetZoom(), 7.0);
    EXPECT_LE(f.view()->GetWdDP(), 32767);
    EXPECT_TRUE(TakeMessageBeeps().empty()) << "the zoom changed";
    f.vp->SetZoom(9.0, 0, 0);
    EXPECT_EQ(f.vp->GetZoom(), 7.0);
    EXPECT_EQ(TakeMessageBeeps(), std::vector<UINT>{0xFFFFFFFFu});
    f.vp->ClampZoom(-3);
    EXPECT_EQ(f.vp->GetZoom(), 0.01);
}

TEST(KelViewport, BelowTheFitZoomTheAreaFitsCentredWithoutBars)
{
    ViewportFixture f;
    ASSERT_NE(f.vp, nullptr);
    f.vp->SetZoom(0.001, 0.5, 0.5);
    EXPECT_EQ(f.Range(SB_HORZ), 0);
    EXPECT_EQ(f.Range(SB_VERT), 0);
    RECT client{};
    f.view()->GetClientRect(&client);
    const int cw = client.right - 1, ch = client.bottom - 1;
    // Zoomed from a view with bars, a bar's room counts one pixel less than
    // the bar (SM_CXVSCROLL - 1 on a client width that is already less 1).
    EXPECT_DOUBLE_EQ(f.vp->GetZoom(), std::min(double(cw - 1) / 4609, double(ch - 1) / 4615));
    EXPECT_EQ(f.vp->GetHorzOffset(), (cw - 1) / -2);
    EXPECT_EQ(f.vp->GetVertOffset(), (ch - 1) / -2);
    // The area's centre is the window's centre.
    KeClientDC dc(f.view(), TRUE);
    POINT origin{0, 0};
    dc.LPtoDP(&origin);
    EXPECT_EQ(origin.x, (cw - 1) / 2);
    EXPECT_EQ(origin.y, (ch - 1) / 2);
    EXPECT_TRUE(TakeMessageBeeps().empty()) << "both flags were set";
    // Out again, without bars, stays at the fit of the whole client.
    f.view()->EffectZoomOut();
    EXPECT_DOUBLE_EQ(f.vp->GetZoom(), std::min(double(cw) / 4609, double(ch) / 4615));
    EXPECT_EQ(f.Range(SB_HORZ), 0);
    EXPECT_EQ(f.vp->GetHorzOffset(), cw / -2);
}

TEST(KelViewport, AClickReCentresAtAboutTheSameZoom)
{
    ViewportFixture f;
    ASSERT_NE(f.vp, nullptr);
    f.vp->SetZoom(2.0, 0, 0);
    KeRect click(1200, -800, 1200, -800);
    f.view()->OnZoomarea(&click);
    EXPECT_NEAR(f.vp->GetZoom(), 2.0, 0.02);
    double cx = 0, cy = 0;
    f.Centre(cx, cy);
    EXPECT_NEAR(cx, 1200 / 6100.0, 0.002);
    EXPECT_NEAR(cy, -800 / 6100.0, 0.002);
}

TEST(KelViewport, ZoomRectanglesAreConfinedToTheArea)
{
    ViewportFixture f;
    ASSERT_NE(f.vp, nullptr);
    struct Case {
        const char* name;
        RECT in, out;
    };
    const Case cases[] = {
        {"larger than the area", {-9000, -7000, 9000, 7000}, {-6100, -6100, 6100, 6100}},
        {"partly left and above", {-6500, -6300, -5500, -5300}, {-6100, -6100, -5100, -5100}},
        {"partly right and below", {5000, 5800, 6400, 6200}, {4700, 5700, 6100, 6100}},
        {"unordered, inside", {300, 200, -100, -400}, {-100, -400, 300, 200}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RECT r = k.in;
        f.vp->ConfineRectToArea(&r);
        EXPECT_EQ(r.left, k.out.left);
        EXPECT_EQ(r.top, k.out.top);
        EXPECT_EQ(r.right, k.out.right);
        EXPECT_EQ(r.bottom, k.out.bottom);
    }
    // The whole area asked for: it fits the window; the zoom is not 0.
    KeRect whole(-9000, -9000, 9000, 9000);
    f.view()->EffectZoomLPArea(&whole);
    RECT client{};
    f.view()->GetClientRect(&client);
    EXPECT_GT(f.vp->GetZoom(), 0.05);
    EXPECT_LE(f.view()->GetWdDP(), client.right);
    // A small rectangle: its width fills the window, its centre is the centre.
    KeRect part(1000, 1000, 2000, 1500);
    f.view()->EffectZoomLPArea(&part);
    double cx = 0, cy = 0;
    f.Centre(cx, cy);
    EXPECT_NEAR(cx, 1500 / 6100.0, 0.002);
    EXPECT_NEAR(cy, 1250 / 6100.0, 0.002);
    EXPECT_NEAR(f.vp->GetZoom(), double(f.vp->GetClientWd()) / 4609 * 12.2, 0.2);
}

TEST(KelViewport, EachScrollCodeMovesAndStopsAtTheEnds)
{
    struct Case {
        const char* name;
        UINT code;
        int pos;
        int expected;   // the new position, from the one before
    };
    ViewportFixture f;
    ASSERT_NE(f.vp, nullptr);
    f.vp->SetZoom(2.0, 0, 0);
    const int step = f.vp->GetHorzStep();
    ASSERT_GT(step, 50);
    const int hi = f.Range(SB_HORZ);
    const Case cases[] = {
        {"top", SB_TOP, 0, 0},
        {"a line left at the top stays", SB_LINELEFT, 0, 0},
        {"a line right", SB_LINERIGHT, 0, step},
        {"a page is three lines", SB_PAGERIGHT, 0, 4 * step},
        {"a page back", SB_PAGELEFT, 0, step},
        {"the thumb", SB_THUMBPOSITION, 700, 700},
        {"the thumb dragged", SB_THUMBTRACK, 650, 650},
        {"the thumb beyond the end", SB_THUMBTRACK, 30000, hi},
        {"the end scroll is not handled", SB_ENDSCROLL, 0, hi},
        {"a line right at the end stays", SB_LINERIGHT, 0, hi},
        {"bottom", SB_BOTTOM, 0, hi},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        f.Post(WM_HSCROLL, MAKEWPARAM(WORD(k.code), WORD(k.pos)));
        EXPECT_EQ(f.view()->GetScrollPos(SB_HORZ), k.expected);
        EXPECT_EQ(f.vp->GetHorzOffset(), k.expected - f.view()->GetWdDP() / 2);
    }
    // Vertically the same.
    f.Post(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0));
    EXPECT_EQ(f.view()->GetScrollPos(SB_VERT), 0);
    f.Post(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0));
    EXPECT_EQ(f.view()->GetScrollPos(SB_VERT), 3 * f.vp->GetVertStep());
    EXPECT_EQ(f.vp->GetVertOffset(), 3 * f.vp->GetVertStep() - f.view()->GetHtDP() / 2);
    EXPECT_FALSE(f.vp->OnVScroll(SB_ENDSCROLL, 0, nullptr));
}

TEST(KelViewport, SizeChangesKeepTheZoomWhileTheAreaOverflows)
{
    ViewportFixture f;
    ASSERT_NE(f.vp, nullptr);
    f.vp->SetZoom(1.0, 0.2, 0.1);
    const int horz = f.vp->GetHorzOffset(), vert = f.vp->GetVertOffset();
    // Shrinking and growing with both bars: the ranges follow the client,
    // the place and the zoom stay.
    for (int w : {300, 520}) {
        SCOPED_TRACE(w);
        f.framed.Resize(w, w - 60);
        EXPECT_EQ(f.vp->GetZoom(), 1.0);
        EXPECT_EQ(f.vp->GetHorzOffset(), horz);
        EXPECT_EQ(f.vp->GetVertOffset(), vert);
        RECT client{};
        f.view()->GetClientRect(&client);
        EXPECT_EQ(f.vp->GetClientWd(), client.right - 1);
        EXPECT_EQ(f.Range(SB_HORZ), 4609 - f.vp->GetClientWd());
        EXPECT_EQ(f.Range(SB_VERT), 4615 - f.vp->GetClientHt());
        EXPECT_EQ(f.vp->GetHorzStep(), f.vp->GetClientWd() / 3);
    }
    // At the fit zoom a larger window fits again, larger.
    f.vp->SetZoom(0, 0, 0);
    const double fit = f.vp->GetZoom();
    f.framed.Resize(700, 600);
    EXPECT_GT(f.vp->GetZoom(), fit);
    EXPECT_EQ(f.Range(SB_HORZ), 0);
    EXPECT_EQ(f.Range(SB_VERT), 0);
}

// Asks for a zoom and a size change while a zoom is running (a bar that
// comes or goes sends a size at once).
class ReentrantView : public KelView {
    DECLARE_DYNCREATE(ReentrantView)
public:
    int ignored = 0;
    void OnSize(UINT type, int cx, int cy)
    {
        KelView::OnSize(type, cx, cy);
        KelViewport* vp = GetViewport();
        if (!vp || !vp->IsBusy())
            return;
        const double zoom = vp->GetZoom();
        const int step = vp->GetHorzStep();
        vp->SetZoom(5.0, 0, 0);
        vp->OnSize(SIZE_RESTORED, 50, 50);
        ignored += vp->GetZoom() == zoom && vp->GetHorzStep() == step;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(ReentrantView, KelView)
BEGIN_MESSAGE_MAP(ReentrantView, KelView)
    ON_WM_SIZE()
END_MESSAGE_MAP()

TEST(KelViewport, ZoomsAndSizesWhileAZoomRunsAreIgnored)
{
    Plain plain(TRUE);
    FramedView framed(&plain.doc, kFrameW, kFrameH, RUNTIME_CLASS(ReentrantView));
    auto* view = dynamic_cast<ReentrantView*>(framed.view);
    ASSERT_NE(view, nullptr);
    view->ignored = 0;
    view->GetViewport()->SetZoom(0.01, 0, 0);   // the bars go
    view->GetViewport()->SetZoom(2.0, 0, 0);    // and come back
    EXPECT_GE(view->ignored, 2);
    EXPECT_EQ(view->GetViewport()->GetZoom(), 2.0);
}

TEST(KelViewport, PrepareDCGivesTheDocumentedAnisotropicMapping)
{
    ViewportFixture f;
    ASSERT_NE(f.vp, nullptr);
    struct Case {
        const char* name;
        double zoom, cx, cy;
    };
    const Case cases[] = {
        {"actual size, centred", 1.0, 0, 0},
        {"zoom 2.5 right and above", 2.5, 0.4, -0.3},
        {"zoom 6 at the bottom left", 6.0, -1, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        f.vp->SetZoom(k.zoom, k.cx, k.cy);
        KeClientDC dc(f.view(), TRUE);
        EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
        const long double wx = 12200, wy = 12200;
        const long double vx = std::trunc(f.vp->GetDeviceWd()), vy = std::trunc(f.vp->GetDeviceHt());
        const long double ox = -f.vp->GetHorzOffset(), oy = -f.vp->GetVertOffset();
        for (int y = -6100; y <= 6100; y += 1017)
            for (int x = -6100; x <= 6100; x += 611) {
                POINT p{x, y};
                dc.LPtoDP(&p);
                // D = (L - window origin) x viewport extent / window extent + viewport origin
                EXPECT_EQ(p.x, std::llroundl(x * vx / wx + ox)) << x << "," << y;
                EXPECT_EQ(p.y, std::llroundl(y * vy / wy + oy)) << x << "," << y;
            }
    }
}

// A box that moves the stepped clock on as it draws, so a repaint slice
// draws only a few.
class SlowBox : public KelGraphicRect {
public:
    SlowBox(const KeRect& r, KelLineStyle* line) : KelGraphicRect(Rectangle(r, line)) {}
    void Draw(Kel2Draw* draw, BOOL erase) override
    {
        KelGraphicRect::Draw(draw, erase);
        LayerClockStep(100);
    }
};

TEST(KelViewport, ALineScrollWhileARepaintRunsEndsAsAFreshRepaint)
{
    LayerClockUseSteps(TRUE);
    {
        FixedMetrics metrics;
        Drawing drawing;
        // Without a layer view, only the draw layer shows.
        drawing.doc.GetLayerMgr()->SetDrawLayer(drawing.pipes);
        for (int i = 0; i < 12; ++i)
            drawing.Add(new SlowBox(KeRect(-120 + 25 * i, -60, -100 + 25 * i, -30),
                                    LiveLines().GetDefaultLineStyle()));
        FramedView framed(&drawing.doc, kFrameW, kFrameH);
        KelView* view = framed.view;
        ASSERT_NE(view, nullptr);
        view->GetViewport()->SetZoom(4.0, 0, 0);
        framed.Pump();
        for (BOOL running : {FALSE, TRUE}) {
            SCOPED_TRACE(running ? "repaint running" : "nothing pending");
            if (running) {
                view->ScheduleFullBkgndRefresh();
                // Scheduled, the whole client taken in, then a first slice
                // drawn at the present offsets.
                for (int i = 0; i < 3; ++i)
                    ASSERT_TRUE(view->DoUpdate());
                ASSERT_TRUE(view->GetUpdateMgr()->IsUpdateInProgress());
            }
            view->SendMessage(WM_HSCROLL, SB_LINELEFT);
            framed.Pump();
            EXPECT_FALSE(view->IsRefreshWaiting());
            const Image reference = ReferenceImage(view);
            int inked = 0;
            for (COLORREF c : reference)
                inked += c != view->GetUpdateMgr()->GetWindowEraseColor();
            EXPECT_GT(inked, 200) << "the boxes show, or the comparison proves little";
            EXPECT_EQ(WindowImage(view), reference);
        }
    }
    LayerClockUseSteps(FALSE);
}

} // namespace
