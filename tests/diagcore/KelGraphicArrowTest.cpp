// Arrows: their three vertices under scales, orientation and flip, the
// unflipping turn, and the filled triangle drawn on a memory DC in the
// option colours, never in the style's.
#include "diagcore/model/KelGraphicArrow.h"

#include "diagcore/model/KelLayerMgr.h"

#include "GraphicFixtures.h"
#include "ShapeFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr COLORREF kGrey = RGB(128, 128, 128);

std::vector<KePoint> Vertices(const KelGraphicArrow& arrow)
{
    KePoint v[3];
    arrow.Calc3Vertices(v);
    return {v[0], v[1], v[2]};
}

// The same triangle, whatever the order of its base corners.
std::vector<KePoint> Sorted(std::vector<KePoint> points)
{
    std::sort(points.begin(), points.end(),
              [](const KePoint& a, const KePoint& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return points;
}

KelGraphicArrow Arrow(const KePoint& tip, short orientation, BOOL flipped = FALSE, float hs = 1.0f, float vs = 1.0f)
{
    KelGraphicArrow a;
    a.SetPosition(tip);
    a.SetOrientation(orientation);
    a.SetFlipped(flipped);
    a.SetScale(hs, vs);
    return a;
}

// A manager whose draw layer is not the graphics' (they lie on none).
struct OtherDrawLayer {
    OtherDrawLayer() { mgr.CreateDefaultLayer(); }
    KelLayerMgr mgr;
};

} // namespace

TEST(KelGraphicArrow, Vertices)
{
    const struct {
        const char* name;
        KelGraphicArrow arrow;
        std::vector<KePoint> want;
    } rows[] = {
        {"plain", Arrow({1000, 500}, 0), {{1000, 500}, {920, 480}, {920, 520}}},
        {"flipped: x negated after the turn", Arrow({1000, 500}, 0, TRUE), {{1000, 500}, {1080, 480}, {1080, 520}}},
        {"at 180", Arrow({1000, 500}, 180), {{1000, 500}, {1080, 520}, {1080, 480}}},
        {"pointing up at 90", Arrow({0, 0}, 90), {{0, 0}, {-20, 80}, {20, 80}}},
        {"length and width scaled, at 90", Arrow({0, 0}, 90, FALSE, 2.0f, 0.5f), {{0, 0}, {-10, 160}, {10, 160}}},
        {"flipped at 90", Arrow({10, 10}, 90, TRUE), {{10, 10}, {30, 90}, {-10, 90}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Vertices(row.arrow), row.want);
    }
    // A flipped arrow is the same triangle as an unflipped one at 180.
    EXPECT_EQ(Sorted(Vertices(Arrow({1000, 500}, 0, TRUE))), Sorted(Vertices(Arrow({1000, 500}, 180))));
}

TEST(KelGraphicArrow, FlipToOrientKeepsTheTriangle)
{
    const struct {
        short orientation;
        BOOL flipped;
        short want;
    } rows[] = {
        {30, TRUE, 150}, {-30, TRUE, -150}, {0, TRUE, 180}, {180, TRUE, 0}, {90, TRUE, 90}, {-90, TRUE, -90},
        {-179, TRUE, -1}, {30, FALSE, 30},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.orientation);
        KelGraphicArrow arrow = Arrow({300, -40}, row.orientation, row.flipped);
        const std::vector<KePoint> before = Sorted(Vertices(arrow));
        arrow.FlipToOrient();
        EXPECT_FALSE(arrow.IsFlipped());
        EXPECT_EQ(arrow.GetOrientation(), row.want);
        // Off right angles the rounding of the two turns may differ by a unit.
        const std::vector<KePoint> after = Sorted(Vertices(arrow));
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_LE(std::abs(after[i].x - before[i].x), 1);
            EXPECT_LE(std::abs(after[i].y - before[i].y), 1);
        }
    }
}

TEST(KelGraphicArrow, DirectionsAndEnclosure)
{
    for (short o : {90, -90})
        EXPECT_TRUE(Arrow({0, 0}, o).IsVertical() && !Arrow({0, 0}, o).IsHorizontal());
    for (short o : {0, 180})
        EXPECT_TRUE(Arrow({0, 0}, o).IsHorizontal() && !Arrow({0, 0}, o).IsVertical());
    EXPECT_FALSE(Arrow({0, 0}, 45).IsHorizontal() || Arrow({0, 0}, 45).IsVertical());

    KelGraphicArrow arrow = Arrow({1000, 500}, 0);
    arrow.CalcAndUpdateDisplayEnclosure(nullptr);
    EXPECT_EQ(arrow.GetDisplayEnclosure(), KeRect(920, 480, 1001, 521));
    // Rotating turns the tip about the centre and the enclosure with it.
    arrow.Rotate(nullptr, KePoint(1000, 0), 90);
    EXPECT_EQ(arrow.GetPosition(), KePoint(1500, 0));
    EXPECT_EQ(arrow.GetOrientation(), 90);
    EXPECT_EQ(arrow.GetDisplayEnclosure(), KeRect(1480, 0, 1521, 81));
    EXPECT_EQ(arrow.GetGraphicType(), 1u);
}

TEST(KelGraphicArrow, CloneCopiesTheGraphic)
{
    auto pen = std::make_unique<KeTestPen>("Pen");
    KelGraphicArrow arrow = Arrow({5, 6}, -45, TRUE, 1.5f, 0.5f);
    arrow.SetBaseStyle(pen.get());
    arrow.SetSelected(TRUE);
    std::unique_ptr<KelGraphic> copy(arrow.Clone());
    auto* back = dynamic_cast<KelGraphicArrow*>(copy.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Vertices(*back), Vertices(arrow));
    EXPECT_TRUE(back->IsSelected());
    EXPECT_EQ(back->GetBaseStyle(), pen.get());
}

TEST(KelGraphicArrowDraw, FilledInTheOptionColours)
{
    const struct {
        const char* name;
        BOOL erase, colorOn, colorMode, selected, offLayer;
        COLORREF want;
    } rows[] = {
        {"erasing", TRUE, TRUE, TRUE, TRUE, TRUE, kWhite},
        {"Show Color off", FALSE, FALSE, TRUE, TRUE, TRUE, RGB(0, 0, 0)},
        {"colour mode off: the active colour, selected or not", FALSE, TRUE, FALSE, TRUE, TRUE, RGB(255, 85, 2)},
        {"selected", FALSE, TRUE, TRUE, TRUE, TRUE, RGB(0, 255, 0)},
        {"on the draw layer", FALSE, TRUE, TRUE, FALSE, FALSE, RGB(255, 85, 2)},
        {"off the draw layer", FALSE, TRUE, TRUE, FALSE, TRUE, RGB(192, 192, 192)},
    };
    // The arrow's style has a colour of its own, which must never show.
    KeTestPen pen("Pen", kInk);
    OtherDrawLayer otherLayer;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(100, 60, kGrey);
        canvas.options.SetColorOn(row.colorOn);
        canvas.draw.m_bColorMode = row.colorMode;
        canvas.draw.m_bUseOwnColor = TRUE;
        if (row.offLayer)
            canvas.options.SetLayerMgr(&otherLayer.mgr);
        // Tip at (90, 30), base corners (10, 10) and (10, 50).
        KelGraphicArrow arrow = Arrow({90, 30}, 0);
        arrow.SetBaseStyle(&pen);
        arrow.SetSelected(row.selected);
        arrow.Draw(&canvas.draw, row.erase);
        EXPECT_EQ(canvas.At(50, 30), row.want) << "inside";
        EXPECT_EQ(canvas.At(89, 30), row.want) << "near the tip";
        EXPECT_EQ(canvas.At(11, 12), row.want) << "near a base corner";
        EXPECT_EQ(canvas.At(50, 15), kGrey) << "outside, beside the slope";
        EXPECT_EQ(canvas.At(95, 30), kGrey) << "past the tip";
        EXPECT_EQ(canvas.Count(kInk), 0);
    }
}

TEST(KelGraphicArrowDraw, TheFillStaysInTheEnclosure)
{
    // At 96 dots an inch, a unit a pixel, scaled and turned.
    Canvas canvas(200, 200);
    KelGraphicArrow arrow = Arrow({100, 100}, 30, FALSE, 1.2f, 1.5f);
    arrow.CalcAndUpdateDisplayEnclosure(&canvas.draw);
    arrow.Draw(&canvas.draw, FALSE);
    const KeRect r = arrow.GetDisplayEnclosure();
    const COLORREF fill = RGB(255, 85, 2);
    int inside = 0, outside = 0;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            if (canvas.At(x, y) == fill)
                ++(r.PtInRect(KePoint(x, y)) ? inside : outside);
    // The triangle is 96 long and 60 wide: its area, give or take its
    // outline of some 260 pixels.
    EXPECT_GT(inside, 96 * 60 / 2 - 260);
    EXPECT_LT(inside, 96 * 60 / 2 + 260);
    EXPECT_EQ(outside, 0);
    arrow.Draw(&canvas.draw, TRUE);
    EXPECT_EQ(canvas.Count(kWhite), canvas.width * canvas.height);
}
