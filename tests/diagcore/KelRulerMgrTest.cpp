// The rulers: the scale's ticks and labels as tables (apart from
// painting), label texts against python3's, and offscreen pixels of the
// rulers beside a view at fixed metrics.
#include "diagcore/interaction/KelRulerMgr.h"
#include "diagcore/interaction/KelRulerScale.h"
#include "diagcore/interaction/KelRulerWnd.h"
#include "diagcore/interaction/KelViewIds.h"
#include "diagcore/interaction/KelViewport.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/CDC.h"
#include "tests/diagcore/ViewImages.h"
#include "uibase/KeClientDC.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace {

KelRulerScale::Setup Metric(int mm)
{
    KelRulerScale::Setup s;
    s.factorLP = 100;
    s.base = 10;
    s.thicknessX = s.thicknessY = 60;
    s.mmX = s.mmY = mm;
    return s;
}

KelRulerScale::Setup Inch(int mm)
{
    KelRulerScale::Setup s = Metric(mm);
    s.factorLP = 254;
    s.base = 2;
    return s;
}

// Ticks by level: (count, length) of each.
std::map<int, std::pair<int, int>> Levels(const KelRulerScale& scale)
{
    std::map<int, std::pair<int, int>> levels;
    for (const KelRulerScale::Tick& t : scale.Ticks()) {
        auto& l = levels[t.level];
        ++l.first;
        l.second = t.length;
    }
    return levels;
}

TEST(KelRulerScale, SubdividesWhileTicksStayAScreenMillimetreApart)
{
    struct Case {
        const char* name;
        KelRulerScale::Setup setup;
        double from, to;
        std::map<int, std::pair<int, int>> levels;
    };
    const Case cases[] = {
        // 1 cm is 100 units, 3 screen mm 33: mm ticks would be 0.3 mm apart.
        {"cm ticks at 3 screen mm", Metric(33), -2, 3, {{0, {6, 40}}}},
        // 1 screen mm in 10 units: mm ticks, half as long, but not on the cm.
        {"mm ticks once a screen mm apart", Metric(10), -1, 1, {{0, {3, 40}}, {1, {18, 20}}}},
        // 1/8 inch is 31.75 units, 1/16 would be 15.9 < 20.
        {"inch halves, quarters, eighths", Inch(20), 0, 1,
         {{0, {2, 40}}, {1, {1, 30}}, {2, {2, 23}}, {3, {4, 18}}}},
        // Unit ticks 100 units apart, a screen mm 250: every third one.
        {"every third unit tick", Metric(250), -7, 7, {{0, {5, 40}}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        KelRulerScale scale(k.setup);
        scale.Horz(k.from, k.to, 40);
        EXPECT_EQ(Levels(scale), k.levels);
    }
    // The skipped unit ticks are the multiples of three, at their places.
    KelRulerScale every(Metric(250));
    every.Horz(-7, 7, 40);
    std::vector<int> places;
    for (const KelRulerScale::Tick& t : every.Ticks())
        places.push_back(t.pos);
    EXPECT_EQ(places, (std::vector<int>{-600, -300, 0, 300, 600}));
    EXPECT_EQ(every.TickSkip(1.0, TRUE), 3);
    EXPECT_EQ(every.TickSkip(0.02, TRUE), 0xFFFF) << "2 units or less end the subdivision";
}

TEST(KelRulerScale, LabelCharactersAndWidths)
{
    struct Case {
        double value;
        int chars;
    };
    const Case cases[] = {{2.5, 3}, {10, 2}, {-0.25, 5}, {0, 1}, {-2, 2}, {0.125, 5}, {0.123456789, 11}};
    for (const Case& k : cases)
        EXPECT_EQ(KelRulerScale::CountLabelChars(k.value), k.chars) << k.value;
    KelRulerScale::Setup s = Metric(10);
    s.hasMetrics = TRUE;
    s.aveCharWidth = 7;
    s.lineHeight = 30;
    KelRulerScale scale(s);
    EXPECT_EQ(scale.LabelWidth(2.5, 10, 2), (2 + 3) * 7);
    EXPECT_EQ(scale.LabelWidth(0.123456789, 10, 0), 0) << "ten characters or more: no top label";
    EXPECT_EQ(scale.LabelSpan(2.5, 10, 0.1, 2), 4);   // 35 units over spacings of 10
    EXPECT_EQ(scale.LabelLineSkip(0.1), 6);           // 60 over 10
    KelRulerScale blind(Metric(10));
    EXPECT_EQ(blind.LabelWidth(2.5, 10, 0), 0);
    EXPECT_EQ(blind.LabelLineSkip(0.1), 1);
}

TEST(KelRulerScale, WithoutMetricsOnlyTheLeftRulerLabelsItsUnits)
{
    KelRulerScale top(Metric(10));
    top.Horz(-1, 1, 40);
    EXPECT_TRUE(top.Labels().empty());
    KelRulerScale left(Metric(10));
    left.Vert(-1, 1, 40);
    ASSERT_EQ(left.Labels().size(), 3u);
    EXPECT_EQ(left.Labels()[0].y, -100) << "not shifted by half a line";
    EXPECT_STREQ(left.Labels()[0].text, "-1");
}

TEST(KelRulerScale, TopLabelsCentreOnEveryTickThatHasRoom)
{
    KelRulerScale::Setup s = Metric(33);
    s.hasMetrics = TRUE;
    s.aveCharWidth = 20;
    s.lineHeight = 30;
    KelRulerScale scale(s);
    scale.Horz(-1, 2, 40);
    // "-1" needs (2 + 2) x 20 = 80 units of the 100 between ticks: all.
    ASSERT_EQ(scale.Labels().size(), 4u);
    EXPECT_STREQ(scale.Labels()[0].text, "-1");
    EXPECT_EQ(scale.Labels()[0].x, -100 - 40 / 2);
    EXPECT_EQ(scale.Labels()[3].x, 200 - 20 / 2);
}

// python3's "%G" text and the "%.10f" count of each value, one line each.
std::vector<std::pair<std::string, int>> PythonTexts(const std::vector<double>& values)
{
    std::ostringstream script;
    script << "import sys\nfor v in [";
    for (double v : values) {
        char text[64];
        std::snprintf(text, sizeof text, "%a,", v);
        script << "float.fromhex('" << std::string(text, std::strlen(text) - 1) << "'),";
    }
    script << "]:\n    f = '%.10f' % v\n    i, d = f.split('.')\n    d = d.rstrip('0')\n"
              "    print('%G' % v, len(i) + (1 + len(d) if d else 0))\n";
    const std::string command = "/usr/bin/python3 -c \"" + script.str() + "\"";
    std::vector<std::pair<std::string, int>> out;
    FILE* p = ::popen(command.c_str(), "r");
    EXPECT_NE(p, nullptr);
    if (!p)
        return out;
    char text[64];
    int count = 0;
    while (std::fscanf(p, "%63s %d", text, &count) == 2)
        out.emplace_back(text, count);
    EXPECT_EQ(::pclose(p), 0);
    return out;
}

TEST(KelRulerScale, LabelTextsAsPythonPrintsThemInAnyLocale)
{
    const std::vector<double> values = {-2, 0.5, 1.25, 0, 10, -0.25, 0.125, 122, 1e-5, 0.0625, 3.14159265};
    const auto expected = PythonTexts(values);
    ASSERT_EQ(expected.size(), values.size());
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        const std::string was = std::setlocale(LC_ALL, nullptr);
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << "locale not installed";
        for (size_t i = 0; i < values.size(); ++i) {
            EXPECT_STREQ(KelRulerScale::LabelText(values[i]), expected[i].first.c_str()) << values[i];
            EXPECT_EQ(KelRulerScale::CountLabelChars(values[i]), expected[i].second) << values[i];
        }
        std::setlocale(LC_ALL, was.c_str());
    }
}

// ---- Rulers beside a view

struct Plain {
    KelDoc doc;
    Plain(BOOL metric, BOOL embedded)
    {
        doc.SetMetric(metric);
        doc.m_bEmbedded = embedded;
    }
};

struct RulerFixture {
    Plain plain;
    FramedView framed;
    KelRulerMgr* mgr;
    explicit RulerFixture(BOOL metric = TRUE, BOOL embedded = FALSE)
        : plain(metric, embedded), framed(&plain.doc, 400, 300),
          mgr(framed.view ? framed.view->GetRulerMgr() : nullptr)
    {
    }
    KelView* view() { return framed.view; }
    // Where a logical point of the drawing is on the screen.
    POINT OnScreen(POINT lp)
    {
        KeClientDC dc(view(), TRUE);
        dc.LPtoDP(&lp);
        view()->ClientToScreen(&lp);
        return lp;
    }
};

COLORREF At(CWnd* w, int x, int y)
{
    HDC dc = ::GetDC(w->m_hWnd);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(w->m_hWnd, dc);
    return c;
}

TEST(KelRulers, TheyStandWhereTheViewsClientAreaBegins)
{
    RulerFixture f;
    ASSERT_NE(f.mgr, nullptr);
    EXPECT_TRUE(f.mgr->IsShown());
    EXPECT_EQ(f.mgr->GetThickness(), 20);
    POINT view{0, 0}, top{0, 0}, left{0, 0};
    f.view()->ClientToScreen(&view);
    f.mgr->GetTopRuler()->ClientToScreen(&top);
    f.mgr->GetLeftRuler()->ClientToScreen(&left);
    EXPECT_EQ(top.x, view.x);
    EXPECT_EQ(left.y, view.y);
    RECT corner{};
    f.mgr->GetCorner()->GetClientRect(&corner);
    EXPECT_EQ(corner.right, 22) << "the thickness and the view's sunken edge";
    EXPECT_EQ(f.mgr->GetTopRuler()->GetDlgCtrlID(), 59397);
    EXPECT_EQ(f.mgr->GetLeftRuler()->GetDlgCtrlID(), 59398);
    EXPECT_EQ(f.mgr->GetCorner()->GetDlgCtrlID(), 59399);

    // A logical x is at the same pixel in the top ruler and in the view.
    for (double zoom : {1.0, 2.5, 6.0}) {
        SCOPED_TRACE(zoom);
        f.view()->GetViewport()->SetZoom(zoom, 0.1, -0.2);
        KeClientDC inView(f.view(), TRUE);
        CDC* inRuler = f.mgr->GetTopRuler()->GetDC();
        f.mgr->GetTopRuler()->PrepareRulerDC(inRuler);
        CDC* inLeft = f.mgr->GetLeftRuler()->GetDC();
        f.mgr->GetLeftRuler()->PrepareRulerDC(inLeft);
        for (int lp : {-3000, 0, 517, 2400}) {
            POINT a{lp, lp}, b{lp, 0}, c{0, lp};
            inView.LPtoDP(&a);
            inRuler->LPtoDP(&b);
            inLeft->LPtoDP(&c);
            EXPECT_EQ(a.x, b.x) << lp;
            EXPECT_EQ(a.y, c.y) << lp;
        }
        f.mgr->GetTopRuler()->ReleaseDC(inRuler);
        f.mgr->GetLeftRuler()->ReleaseDC(inLeft);
    }
}

TEST(KelRulers, PaperBandAndTheUnitInTheCorner)
{
    std::vector<Image> corners;
    for (BOOL metric : {TRUE, FALSE}) {
        SCOPED_TRACE(metric ? "cm" : "in");
        RulerFixture f(metric);
        ASSERT_NE(f.mgr, nullptr);
        // The whole paper in the window: the band is white, the rest grey.
        f.view()->GetViewport()->SetZoom(0, 0, 0);
        f.view()->UpdateRulers();
        KelHorzRuler* top = f.mgr->GetTopRuler();
        CDC* dc = top->GetDC();
        top->PrepareRulerDC(dc);
        POINT edges[2] = {{-f.plain.doc.GetDwgWdLP() / 2, 0}, {f.plain.doc.GetDwgWdLP() / 2, 0}};
        dc->LPtoDP(edges, 2);
        top->ReleaseDC(dc);
        ASSERT_GT(edges[0].x, 5);
        // Row 12: below most of the labels, above most of the ticks.
        auto count = [&](int x0, int x1, COLORREF c) {
            int n = 0;
            for (int x = x0; x < x1; ++x)
                n += At(top, x, 12) == c;
            return n;
        };
        const int inside = edges[1].x - edges[0].x - 2;
        EXPECT_GT(count(edges[0].x + 1, edges[1].x - 1, RGB(255, 255, 255)), inside * 3 / 4);
        EXPECT_EQ(count(0, edges[0].x - 1, RGB(255, 255, 255)), 0);
        EXPECT_GT(count(0, edges[0].x - 1, RGB(192, 192, 192)), (edges[0].x - 1) * 3 / 4);

        // The unit's two letters at the top of the corner; its foot blank.
        Image corner = WindowImage(f.mgr->GetCorner());
        int top3 = 0, foot = 0;
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 22; ++x)
                (y < 12 ? top3 : foot) += corner[size_t(y * 22 + x)] != RGB(255, 255, 255);
        EXPECT_GT(top3, 10);
        EXPECT_EQ(foot, 0) << "DT_VCENTER acts only on a single line";
        corners.push_back(corner);
    }
    ASSERT_EQ(corners.size(), 2u);
    EXPECT_NE(corners[0], corners[1]) << "cm and in";
}

TEST(KelRulers, MarkersFollowTheMouseOverViewAndRulers)
{
    RulerFixture f;
    ASSERT_NE(f.mgr, nullptr);
    KelHorzRuler* top = f.mgr->GetTopRuler();
    const Image before = WindowImage(top);
    CDC* dc = top->GetDC();
    top->DrawMarker(dc, 77);
    EXPECT_NE(WindowImage(top), before);
    top->DrawMarker(dc, 77);
    top->ReleaseDC(dc);
    EXPECT_EQ(WindowImage(top), before) << "a marker drawn twice is gone";

    // Over the view, then over the top ruler: the view hears the same place.
    f.view()->PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(50, 60));
    f.framed.Pump();
    EXPECT_EQ(f.mgr->GetCursorPoint().x, 50);
    EXPECT_EQ(f.mgr->GetCursorPoint().y, 60);
    top->PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(120, 5));
    f.framed.Pump();
    EXPECT_EQ(f.mgr->GetCursorPoint().x, 120);
    EXPECT_EQ(f.mgr->GetCursorPoint().y, 5 - 20 - 2) << "above the view's client area";
    // Moving away leaves the ruler as it was without a marker at 120.
    f.view()->PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(0, 0));
    f.framed.Pump();
    f.mgr->InvalidateRulers(TRUE);
    const Image repainted = WindowImage(top);
    f.view()->PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(200, 0));
    f.view()->PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(0, 0));
    f.framed.Pump();
    EXPECT_EQ(WindowImage(top), repainted);
}

TEST(KelRulers, HidingAndShowingKeepTheDrawingInPlace)
{
    RulerFixture f;
    ASSERT_NE(f.mgr, nullptr);
    f.view()->GetViewport()->SetZoom(3.0, 0.1, 0.1);
    f.framed.Pump();
    const POINT lp{800, 900};
    const POINT shown = f.OnScreen(lp);
    f.view()->SendMessage(WM_COMMAND, ID_KEL_OPTIONS_RULERS);
    f.framed.Pump();
    EXPECT_FALSE(f.mgr->IsShown());
    EXPECT_FALSE(f.mgr->GetTopRuler()->IsWindowVisible());
    RECT window{};
    f.view()->GetWindowRect(&window);
    POINT frame{0, 0};
    f.framed.frame->ClientToScreen(&frame);
    EXPECT_EQ(window.left, frame.x) << "the view has the whole frame";
    const POINT hidden = f.OnScreen(lp);
    EXPECT_EQ(hidden.x, shown.x);
    EXPECT_EQ(hidden.y, shown.y);
    f.view()->SendMessage(WM_COMMAND, ID_KEL_OPTIONS_RULERS);
    f.framed.Pump();
    EXPECT_TRUE(f.mgr->IsShown());
    const POINT again = f.OnScreen(lp);
    EXPECT_EQ(again.x, shown.x);
    EXPECT_EQ(again.y, shown.y);
}

TEST(KelRulers, AnEmbeddedDrawingShowsNone)
{
    RulerFixture f(TRUE, TRUE);
    ASSERT_NE(f.mgr, nullptr);
    EXPECT_FALSE(f.mgr->IsShown());
    EXPECT_FALSE(f.mgr->GetCorner()->IsWindowVisible());
}

} // namespace
