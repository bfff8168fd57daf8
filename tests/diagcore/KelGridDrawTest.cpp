// The grid's dots on a view's window, at a known mapping.
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGrid.h"
#include "diagcore/model/KelOptions.h"

#include "platform/CView.h"
#include "platform/CWnd.h"
#include "platform/WinUser.h"
#include "uibase/KeClientDC.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <utility>

namespace {

constexpr COLORREF kDot = RGB(0, 128, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kClientW = 100, kClientH = 80;

// Logical units per device pixel, both axes, origins at 0.
class ScaledView : public CView {
public:
    // Read again whenever a DC is prepared, so a test may change it between two draws and the next
    // Draw uses the new scale.
    int unitsPerPixel = 10;
    void OnPrepareDC(CDC* dc, CPrintInfo*) override
    {
        // The mode has to come first: in the fixed mapping modes the two extent calls are ignored.
        // With a window extent of 10 against a viewport extent of 1, logical 50 lands on pixel 5.
        dc->SetMapMode(MM_ANISOTROPIC);
        dc->SetWindowExt(unitsPerPixel, unitsPerPixel);
        dc->SetViewportExt(1, 1);
    }
    void OnDraw(CDC*) override {}
};

using Pixels = std::set<std::pair<int, int>>;

class KelGridDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr));
        view = new ScaledView;   // deleted with its window
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, kClientW, kClientH}, &frame, 1));
        options.GetGridColor() = kDot;
        Clear();
    }
    void TearDown() override { frame.DestroyWindow(); }

    void Clear()
    {
        // FALSE here and TRUE in Draw: the fill is given in pixels. Under the view's scaling of 10
        // units a pixel, 100 by 80 would cover just 10 by 8 pixels and leave old dots behind.
        KeClientDC dc(view, FALSE);
        dc.FillSolidRect(0, 0, kClientW, kClientH, kWhite);
    }
    // The default 4000 by 4000 reaches past the client area at 10 units a pixel, so the view or
    // the area sets the limit. The tests pass an all-zero area when the whole view is to be drawn.
    void Draw(const KelGrid& grid, KeRect area, int width = 4000, int height = 4000)
    {
        KeClientDC dc(view, TRUE);
        Kel2Draw draw(&dc, &options);
        grid.Draw(view, &draw, &area, width, height);
    }
    // Every pixel not white must be a dot; the dots found.
    Pixels Dots()
    {
        Pixels dots;
        // A plain window DC has no scaling, so x and y are device pixels here whatever
        // unitsPerPixel is.
        HDC dc = GetDC(view->m_hWnd);
        for (int y = 0; y < kClientH; ++y) {
            for (int x = 0; x < kClientW; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                if (c == kWhite)
                    continue;
                EXPECT_EQ(c, kDot) << x << ", " << y;
                dots.insert({x, y});
            }
        }
        ReleaseDC(view->m_hWnd, dc);
        return dots;
    }
    // Both ends are inclusive. Lattice(0, 95, 0, 75, 5) gives 20 columns by 16 rows.
    static Pixels Lattice(int x0, int x1, int y0, int y1, int step)
    {
        Pixels out;
        for (int y = y0; y <= y1; y += step)
            for (int x = x0; x <= x1; x += step)
                out.insert({x, y});
        return out;
    }

    CWnd frame;
    ScaledView* view = nullptr;
    KelOptions options;
};

TEST_F(KelGridDraw, DotsInTheGridColourThatASecondDrawErases)
{
    KelGrid grid;   // 50 units: a dot every 5 pixels
    Draw(grid, KeRect(0, 0, 0, 0));
    EXPECT_EQ(Dots(), Lattice(0, 95, 0, 75, 5));
    // No Clear in between: the second draw itself has to take the dots away.
    Draw(grid, KeRect(0, 0, 0, 0));
    EXPECT_TRUE(Dots().empty());
}

TEST_F(KelGridDraw, DotsExactlyInsideTheAreaAndTheDrawing)
{
    // The area (120, 130, 330, 260) is pixels 12 to 33 by 13 to 26, so the multiples of 5 inside
    // are 15 to 30 and 15 to 25. For (100, 100, 300, 200) the dots at 10 count but those at 30 and
    // 20 do not: left and top are inside, right and bottom outside.
    const struct { const char* name; KeRect area; int width, height; Pixels dots; } rows[] = {
        {"a partial area", KeRect(120, 130, 330, 260), 4000, 4000, Lattice(15, 30, 15, 25, 5)},
        {"an area on multiples", KeRect(100, 100, 300, 200), 4000, 4000, Lattice(10, 25, 10, 15, 5)},
        {"a drawing smaller than the view", KeRect(0, 0, 0, 0), 1202, 802, Lattice(0, 60, 0, 40, 5)},
        {"an area outside the view", KeRect(-500, -500, -100, -100), 4000, 4000, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Clear();
        KelGrid grid;
        Draw(grid, r.area, r.width, r.height);
        EXPECT_EQ(Dots(), r.dots);
    }
}

TEST_F(KelGridDraw, NothingForDenseOrUnusableSpacings)
{
    // Two kinds of refusal: the first two spacings are usable numbers whose dots fall too close
    // together on the screen, the others give no positive step that fits 32 bits.
    const struct { const char* name; int unitsPerPixel; double spacing; } rows[] = {
        {"2 pixels per 100 units: the cell (0, 0, 2, 2)", 50, 50.0},
        {"10 units at 10 a pixel: also 2 pixels", 10, 10.0},
        {"zero", 10, 0.0},
        {"negative", 10, -50.0},
        {"not a number", 10, std::numeric_limits<double>::quiet_NaN()},
        {"infinite", 10, std::numeric_limits<double>::infinity()},
        {"beyond 32 bits", 10, 1e300},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Clear();
        view->unitsPerPixel = r.unitsPerPixel;
        KelGrid grid;
        grid.SetGridSpacing(r.spacing);
        Draw(grid, KeRect(0, 0, 0, 0));
        EXPECT_TRUE(Dots().empty());
    }
    // A cell of 3 pixels is drawn.
    Clear();
    view->unitsPerPixel = 10;
    KelGrid grid;
    grid.SetGridSpacing(30.0);
    // 30 units are 3 pixels. The area ends at pixels 30 and 10, both excluded, so the last dots
    // are at 27 and 9.
    Draw(grid, KeRect(0, 0, 300, 100));
    EXPECT_EQ(Dots(), Lattice(0, 27, 0, 9, 3));
}

} // namespace
