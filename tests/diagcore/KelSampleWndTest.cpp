// The symbol sample: fitted and centred in four fifths of its client area,
// drawn from a private copy, and quiet when given what it shows already.
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelLineStyle.h"
#include "diagcore/model/KelSLPrimitive.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/shell/KelSampleWnd.h"
#include "platform/CDC.h"
#include "platform/CPaintDC.h"
#include "platform/WinStyles.h"
#include "platform/wingdi.h"
#include "tests/diagcore/ShapeFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A sample of the given client size in a window of its own.
struct Sample {
    CWnd host;
    KelSampleWnd wnd;
    explicit Sample(int width, int height)
    {
        EXPECT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                  nullptr));
        EXPECT_TRUE(wnd.Create(nullptr, "MF_SAMPLEWND", WS_CHILD | WS_VISIBLE, RECT{0, 0, width, height}, &host, 60006));
    }
    ~Sample()
    {
        wnd.DestroyWindow();
        host.DestroyWindow();
    }
    // Paints what is invalid, as the queue would.
    void Paint() { wnd.UpdateWindow(); }
    BOOL IsPaintWaiting()
    {
        RECT r{};
        return ::GetUpdateRect(wnd.m_hWnd, &r, FALSE);
    }
    COLORREF Pixel(int x, int y)
    {
        HDC dc = ::GetDC(wnd.m_hWnd);
        const COLORREF c = ::GetPixel(dc, x, y);
        ::ReleaseDC(wnd.m_hWnd, dc);
        return c;
    }
    // The inclusive box of the pixels that are not white.
    RECT Ink()
    {
        RECT client{};
        wnd.GetClientRect(&client);
        RECT box{client.right, client.bottom, -1, -1};
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                if (Pixel(x, y) != RGB(0xFF, 0xFF, 0xFF)) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x);
                    box.bottom = std::max<LONG>(box.bottom, y);
                }
        return box;
    }
};

// A definition of one rectangle (or line) drawn with style.
std::unique_ptr<KelSymDef> Boxed(KelSLPrimitive* primitive, KelLineStyle* style)
{
    auto def = std::make_unique<KelSymDef>();
    def->SetName("Box");
    primitive->SetBaseStyle(style);
    def->AddPrimitive(primitive);
    return def;
}

} // namespace

TEST(SampleWnd, ADefinitionTwiceAsWideAsHighFillsFourFifthsCentred)
{
    auto style = Hairline();
    auto def = Boxed(new KelSLPRect(KeRect(0, 0, 200, 100)), style.get());
    Sample s(100, 50);
    s.wnd.SetSymDef(def.get(), TRUE);
    s.Paint();
    // 80 of width and 40 of height both fit: the scale is 80 / 200.
    EXPECT_FLOAT_EQ(s.wnd.GetLastScale(), 80.0f / 200.0f);
    const RECT ink = s.Ink();
    EXPECT_NEAR(ink.right - ink.left + 1, 80, 1);
    EXPECT_NEAR(ink.bottom - ink.top + 1, 40, 1);
    // Centred on the client's centre, within a pixel.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 49.5, 1.0);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 24.5, 1.0);
    // Outside the ink the sample is white, not the button face.
    EXPECT_EQ(s.Pixel(1, 1), RGB(0xFF, 0xFF, 0xFF));
}

TEST(SampleWnd, TheSameDefinitionAgainDoesNotRepaint)
{
    auto style = Hairline();
    auto def = Boxed(new KelSLPRect(KeRect(0, 0, 200, 100)), style.get());
    Sample s(100, 50);
    s.wnd.SetSymDef(def.get(), TRUE);
    EXPECT_TRUE(s.IsPaintWaiting());
    s.Paint();
    ASSERT_FALSE(s.IsPaintWaiting());
    const KelSymDef* copy = s.wnd.GetPrivateCopy();
    s.wnd.SetSymDef(def.get(), TRUE);
    EXPECT_FALSE(s.IsPaintWaiting());
    EXPECT_EQ(s.wnd.GetPrivateCopy(), copy);
    // Another definition without redraw changes the copy, not the screen.
    auto other = Boxed(new KelSLPRect(KeRect(0, 0, 50, 50)), style.get());
    s.wnd.SetSymDef(other.get(), FALSE);
    EXPECT_FALSE(s.IsPaintWaiting());
    EXPECT_NE(s.wnd.GetPrivateCopy(), nullptr);
    EXPECT_EQ(s.wnd.GetSymDef(), other.get());
}

TEST(SampleWnd, NoDefinitionShowsTheButtonFace)
{
    auto style = Hairline();
    auto def = Boxed(new KelSLPRect(KeRect(0, 0, 200, 100)), style.get());
    Sample s(100, 50);
    s.wnd.SetSymDef(def.get(), TRUE);
    s.Paint();
    s.wnd.SetSymDef(nullptr, TRUE);
    EXPECT_EQ(s.wnd.GetPrivateCopy(), nullptr);
    s.Paint();
    for (POINT p : {POINT{0, 0}, POINT{49, 24}, POINT{99, 49}})
        EXPECT_EQ(s.Pixel(p.x, p.y), ::GetSysColor(COLOR_BTNFACE));
}

TEST(SampleWnd, AFlatEnclosureIsFittedByItsOtherSideAndNothingDividesByZero)
{
    auto style = Hairline();
    struct Case {
        const char* name;
        KelSLPrimitive* (*make)();
        int width, height;
    } cases[] = {
        {"a vertical line", [] { return static_cast<KelSLPrimitive*>(new KelSLPLine(KePoint(0, 0), KePoint(0, 100))); },
         100, 50},
        {"a horizontal line", [] { return static_cast<KelSLPrimitive*>(new KelSLPLine(KePoint(0, 0), KePoint(100, 0))); },
         100, 50},
        {"a point", [] { return static_cast<KelSLPrimitive*>(new KelSLPLine(KePoint(3, 3), KePoint(3, 3))); }, 100, 50},
        {"no room", [] { return static_cast<KelSLPrimitive*>(new KelSLPRect(KeRect(0, 0, 20, 10))); }, 0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto def = Boxed(c.make(), style.get());
        Sample s(c.width, c.height);
        s.wnd.SetSymDef(def.get(), TRUE);
        s.Paint();
        const float scale = s.wnd.GetLastScale();
        EXPECT_TRUE(std::isfinite(scale));
        EXPECT_GE(scale, 0.0f);
        if (c.width == 0)
            EXPECT_EQ(scale, 0.0f);   // no room: nothing drawn
        else
            EXPECT_GT(scale, 0.0f);
    }
    // The vertical line's height alone decides: 40 of 50.
    auto line = Boxed(new KelSLPLine(KePoint(0, 0), KePoint(0, 100)), style.get());
    Sample s(100, 50);
    s.wnd.SetSymDef(line.get(), TRUE);
    s.Paint();
    const RECT ink = s.Ink();
    EXPECT_NEAR(ink.bottom - ink.top + 1, 40, 1);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 49.5, 1.0);
}

TEST(SampleWnd, EditingOrDeletingTheSharedStyleDoesNotReachTheSample)
{
    auto style = Hairline();
    auto def = Boxed(new KelSLPRect(KeRect(0, 0, 200, 100)), style.get());
    Sample s(100, 50);
    s.wnd.SetSymDef(def.get(), TRUE);
    s.Paint();
    const RECT ink = s.Ink();
    const COLORREF before = s.Pixel(ink.left, (ink.top + ink.bottom) / 2);
    ASSERT_NE(before, RGB(0xFF, 0xFF, 0xFF));
    style->SetColor(RGB(0xFF, 0, 0));
    def.reset();
    style.reset();
    s.wnd.Invalidate(TRUE);
    s.Paint();
    EXPECT_EQ(s.Pixel(ink.left, (ink.top + ink.bottom) / 2), before);
}

TEST(SampleWnd, ItsOptionsOwnNothingAndAnswerANewDrawingsDefaults)
{
    KelSampleWnd wnd;
    // Through the copy a sample draws with: the sample's own options.
    KelOptions plain;
    auto style = Hairline();
    auto def = Boxed(new KelSLPRect(KeRect(0, 0, 20, 10)), style.get());
    wnd.SetSymDef(def.get(), FALSE);
    ASSERT_NE(wnd.GetPrivateCopy(), nullptr);
    // Kind 3 answers what plain options answer.
    KelOptions kind3(plain, plain, 3);
    EXPECT_EQ(kind3.GetCopyKind(), 3);
    EXPECT_EQ(kind3.GetDocOptions(), nullptr);
    EXPECT_EQ(kind3.IsOrthoLines(), plain.IsOrthoLines());
    EXPECT_EQ(kind3.IsShowSnapPoints(), plain.IsShowSnapPoints());
}
