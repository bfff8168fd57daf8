// The reference-point marker on a memory DC of the 96-dot-an-inch screen:
// when it shows, its pixels and colours, what hits it, its enclosure.
#include "diagcore/model/KelGraphicRef.h"

#include "OleFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace ole_test;

TEST(KelGraphicRef, IsOnePointThreeMillimetresAtFractionalResolution)
{
    Canvas canvas(4, 4);
    const int res = canvas.dc.GetDeviceCaps(HORZRES), size = canvas.dc.GetDeviceCaps(HORZSIZE);
    ASSERT_GT(size, 0);
    // About 3.78 pixels a millimetre; as a whole number it would be 3,
    // and the radius 4.
    EXPECT_EQ(res / size, 3);
    EXPECT_EQ(KelGraphicRef::GetRefDimDP(&canvas.draw), 5);
}

TEST(KelGraphicRef, StartsHiddenAndShowsOnlyWithTheOption)
{
    const struct {
        const char* name;
        BOOL shown, option;
        bool ink, hit;
    } rows[] = {
        {"as constructed", FALSE, TRUE, false, false},
        {"shown", TRUE, TRUE, true, true},
        {"shown, option off: not drawn, still hit", TRUE, FALSE, false, true},
        {"hidden, option off", FALSE, FALSE, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(40, 40);
        canvas.options.SetShowRefPoint(row.option);
        KelGraphicRef ref;
        EXPECT_TRUE(ref.IsHidden());
        ref.SetPosition(KePoint(20, 20));
        if (row.shown)
            ref.SetHidden(FALSE);
        ref.Draw(&canvas.draw, FALSE);
        EXPECT_EQ(canvas.Count(kWhite) != 40 * 40, row.ink);
        EXPECT_EQ(bool(ref.HitTestGraphic(&canvas.draw, &canvas.options, KePoint(20, 20))), row.hit);
    }
}

TEST(KelGraphicRef, AnElevenPixelCircleWithItsCentreDot)
{
    const struct {
        const char* name;
        BOOL selected;
        COLORREF colour;
    } rows[] = {
        {"unselected", FALSE, kMagenta},
        {"selected", TRUE, kGreen},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(40, 40);
        KelGraphicRef ref;
        ref.SetHidden(FALSE);
        ref.SetSelected(row.selected);
        ref.SetPosition(KePoint(20, 20));
        const HGDIOBJ pen = canvas.dc.GetCurrentPen()->GetSafeHandle();
        const HGDIOBJ brush = canvas.dc.GetCurrentBrush()->GetSafeHandle();
        ref.Draw(&canvas.draw, FALSE);
        const RECT box = canvas.InkBox();
        EXPECT_EQ(box.left, 15);
        EXPECT_EQ(box.top, 15);
        EXPECT_EQ(box.right, 26);
        EXPECT_EQ(box.bottom, 26);
        EXPECT_EQ(canvas.At(20, 20), row.colour);
        EXPECT_EQ(canvas.At(15, 20), row.colour);
        EXPECT_EQ(canvas.At(25, 20), row.colour);
        EXPECT_EQ(canvas.At(20, 15), row.colour);
        EXPECT_EQ(canvas.At(20, 25), row.colour);
        // Hollow: between the ring and the dot nothing is painted.
        EXPECT_EQ(canvas.At(18, 20), kWhite);
        EXPECT_EQ(canvas.At(15, 15), kWhite);
        // Only the marker's colour, and only the circle and the dot.
        EXPECT_EQ(canvas.Count(kWhite) + canvas.Count(row.colour), 40 * 40);
        // Pen and brush are the DC's again.
        EXPECT_EQ(canvas.dc.GetCurrentPen()->GetSafeHandle(), pen);
        EXPECT_EQ(canvas.dc.GetCurrentBrush()->GetSafeHandle(), brush);

        ref.Draw(&canvas.draw, TRUE);
        EXPECT_EQ(canvas.Count(kWhite), 40 * 40);
    }
}

TEST(KelGraphicRef, TheMarkerKeepsItsPixelSizeAtEveryZoom)
{
    Canvas canvas(60, 60);
    canvas.Map(2);
    KelGraphicRef ref;
    ref.SetHidden(FALSE);
    ref.SetPosition(KePoint(15, 15));   // pixel (30, 30)
    ref.Draw(&canvas.draw, FALSE);
    const RECT box = canvas.InkBox();
    EXPECT_EQ(box.left, 25);
    EXPECT_EQ(box.top, 25);
    EXPECT_EQ(box.right, 36);
    EXPECT_EQ(box.bottom, 36);
    EXPECT_EQ(canvas.At(30, 30), kMagenta);
    EXPECT_EQ(canvas.dc.GetViewportExt().cx, 2);   // the mapping is back
}

TEST(KelGraphicRef, HitsInsideTheEllipseHalfAPixelOffCentre)
{
    // The square is (x - 5, y - 5, x + 6, y + 6): its centre lies half a
    // pixel right of and below the position, so one more pixel hits on
    // the right and below than on the left and above.
    const struct {
        const char* name;
        int dx, dy;
        BOOL hit;
    } rows[] = {
        {"the position", 0, 0, TRUE},
        {"5 right", 5, 0, TRUE},
        {"6 right", 6, 0, FALSE},
        {"4 left", -4, 0, TRUE},
        {"5 left", -5, 0, FALSE},
        {"5 below", 0, 5, TRUE},
        {"6 below", 0, 6, FALSE},
        {"4 above", 0, -4, TRUE},
        {"5 above", 0, -5, FALSE},
        {"diagonal 4, 4", 4, 4, TRUE},
        {"diagonal 5, 5", 5, 5, FALSE},
        {"diagonal -3, -3", -3, -3, TRUE},
        {"diagonal -4, -4", -4, -4, FALSE},
    };
    Canvas canvas(4, 4);
    KelGraphicRef ref;
    ref.SetHidden(FALSE);
    ref.SetPosition(KePoint(100, 100));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const KePoint p(100 + row.dx, 100 + row.dy);
        EXPECT_EQ(KelGraphicRef::IsPointOnRef(&canvas.draw, ref.GetPosition(), p), row.hit);
        EXPECT_EQ(ref.HitTestGraphic(&canvas.draw, &canvas.options, p), row.hit);
    }
    // At twice the size the pixels count: 2 logical units are 4 pixels.
    canvas.Map(2);
    EXPECT_TRUE(KelGraphicRef::IsPointOnRef(&canvas.draw, KePoint(50, 50), KePoint(52, 50)));
    EXPECT_FALSE(KelGraphicRef::IsPointOnRef(&canvas.draw, KePoint(50, 50), KePoint(53, 50)));
}

TEST(KelGraphicRef, EnclosureIsTheSquareInDeviceUnitsBroughtBack)
{
    Canvas canvas(4, 4);
    KelGraphicRef ref;
    ref.SetPosition(KePoint(20, 20));
    KeRect r = ref.GetDisplayEnclosure(&canvas.draw);
    EXPECT_EQ(r, KeRect(15, 15, 26, 26));
    KeRect around;
    KelGraphicRef::GetRefEnclosure(&canvas.draw, KePoint(-3, 7), around);
    EXPECT_EQ(around, KeRect(-8, 2, 3, 13));
    // Pixels (15, 15) to (25, 25) inclusive are logical 7.5 and 12.5,
    // rounded away from zero.
    canvas.Map(2);
    ref.SetPosition(KePoint(10, 10));
    r = ref.GetDisplayEnclosure(&canvas.draw);
    EXPECT_EQ(r, KeRect(8, 8, 14, 14));
}

TEST(KelGraphicRef, DrawAtMovesTheMarkerWithoutATrace)
{
    Canvas canvas(60, 40);
    KelGraphicRef ref;
    ref.SetHidden(FALSE);
    ref.SetPosition(KePoint(10, 10));
    ref.Draw(&canvas.draw, FALSE);
    ref.DrawAt(&canvas.draw, KePoint(40, 25));
    EXPECT_EQ(ref.GetPosition(), KePoint(40, 25));
    RECT box = canvas.InkBox();
    EXPECT_EQ(box.left, 35);
    EXPECT_EQ(box.top, 20);
    EXPECT_EQ(box.right, 46);
    EXPECT_EQ(box.bottom, 31);

    // The centre of (0, 0, 21, 11) is (10, 5).
    KeTestGraphic g;
    g.SetDisplayEnclosure(KeRect(0, 0, 21, 11));
    ref.DrawAtGraphicCentre(&canvas.draw, &g);
    EXPECT_EQ(ref.GetPosition(), KePoint(10, 5));
    box = canvas.InkBox();
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 16);
    EXPECT_EQ(box.bottom, 11);
}

TEST(KelGraphicRef, StoresTheBaseRecord)
{
    KelGraphicRef ref;
    ref.SetHidden(FALSE);
    ref.SetPosition(KePoint(-70, 300));
    ref.SetDisplayEnclosure(KeRect(-75, 295, -64, 306));
    const ByteVec bytes = StoreWith([&](KeArchive& ar) { ref.Store(ar); });
    KelGraphicRef back;
    EXPECT_EQ(LoadCauseAt(bytes, 4, 44, [&](KeArchive& ar) { back.Load(ar); }), CArchiveException::none);
    EXPECT_FALSE(back.IsHidden());
    EXPECT_EQ(back.GetPosition(), ref.GetPosition());
    EXPECT_EQ(back.GetDisplayEnclosure(), ref.GetDisplayEnclosure());
}

} // namespace
