// Regions, clipping, saved states and paths.
#include "tests/platform/GdiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Runs two overlapping squares through the five modes, writing into the same out region each time,
// so a result has to replace the previous one completely. The return value, the type from
// GetRgnBox, the bounding box and two probe points must all agree for a case to pass.
TEST(GdiRegions, CombineRgnAnswersTheKindOfItsResult)
{
    CRgn a, b, out;
    ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
    ASSERT_TRUE(b.CreateRectRgn(5, 5, 15, 15));
    // CombineRgn writes into a region that already exists, so out is created empty first.
    ASSERT_TRUE(out.CreateRectRgn(0, 0, 0, 0));
    struct Case { const char* name; int mode; int type; RECT box; POINT in, out; };
    // a spans 0 to 10 and b spans 5 to 15. The union's box is 0 to 15, yet (12, 2) lies in that
    // box and in neither square, which is why the type is complex. In the copy case (10, 10) is in
    // b but not in a, so it shows that the second source is ignored.
    const Case cases[] = {
        {"and", RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, {7, 7}, {2, 2}},
        {"or", RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, {12, 12}, {12, 2}},
        {"xor", RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, {2, 2}, {7, 7}},
        {"diff", RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, {2, 7}, {7, 7}},
        {"copy", RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, {9, 9}, {10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(out.CombineRgn(&a, &b, c.mode), c.type);
        RECT box;
        EXPECT_EQ(out.GetRgnBox(&box), c.type);
        EXPECT_TRUE(CRect(box) == CRect(c.box));
        EXPECT_TRUE(out.PtInRegion(c.in));
        EXPECT_FALSE(out.PtInRegion(c.out));
    }
    CRgn far;
    ASSERT_TRUE(far.CreateRectRgn(50, 50, 60, 60));
    // Sources that do not meet give an empty region, whose box is all zeros.
    EXPECT_EQ(out.CombineRgn(&a, &far, RGN_AND), NULLREGION);
    RECT box;
    EXPECT_EQ(out.GetRgnBox(&box), NULLREGION);
    EXPECT_TRUE(CRect(box) == CRect(0, 0, 0, 0));
    // RGN_OR needs both sources, so a null second one is an error, and so is a mode outside the
    // five.
    EXPECT_EQ(out.CombineRgn(&a, nullptr, RGN_OR), ERROR);
    EXPECT_EQ(out.CombineRgn(&a, &b, 99), ERROR);
}

TEST(GdiRegions, OffsetAndTheHalfOpenEdges)
{
    CRgn r;
    ASSERT_TRUE(r.CreateRectRgn(0, 0, 4, 3));
    // A region 4 wide and 3 high owns x 0 to 3 and y 0 to 2, so (3, 2) is its last pixel.
    EXPECT_TRUE(r.PtInRegion(3, 2));
    EXPECT_FALSE(r.PtInRegion(4, 2));
    EXPECT_FALSE(r.PtInRegion(3, 3));
    EXPECT_EQ(r.OffsetRgn(10, -1), SIMPLEREGION);
    RECT box;
    r.GetRgnBox(&box);
    EXPECT_TRUE(CRect(box) == CRect(10, -1, 14, 2));
    CRgn empty;
    // Equal left and right edges are accepted at creation and give a region that holds nothing.
    ASSERT_TRUE(empty.CreateRectRgn(5, 5, 5, 9));
    EXPECT_EQ(empty.GetRgnBox(&box), NULLREGION);
    EXPECT_EQ(::GetRgnBox(nullptr, &box), ERROR);
}

TEST(GdiClip, DrawingStaysInsideTheClip)
{
    ImageDC img(20, 20);
    CRgn clip;
    ASSERT_TRUE(clip.CreateRectRgn(5, 5, 15, 15));
    EXPECT_EQ(img.dc.SelectClipRgn(&clip), SIMPLEREGION);
    // The fill covers the whole surface, so the box of changed pixels is exactly what the clip let
    // through.
    img.dc.FillSolidRect(CRect(0, 0, 20, 20), kRed);
    const RECT box = img.InkBox(kWhite);
    EXPECT_TRUE(CRect(box) == CRect(5, 5, 15, 15));
    // Cutting the middle out of the clip leaves a ring, which one rectangle cannot describe. Its
    // bounding box is still (5, 5, 15, 15), as GetClipBox confirms below.
    EXPECT_EQ(img.dc.ExcludeClipRect(8, 8, 12, 12), COMPLEXREGION);
    img.dc.FillSolidRect(CRect(0, 0, 20, 20), kBlue);
    // The hole keeps the red of the first fill, because the blue one could not reach it.
    EXPECT_EQ(img.At(10, 10), kRed);
    EXPECT_EQ(img.At(6, 6), kBlue);
    EXPECT_FALSE(img.dc.PtVisible(10, 10));
    EXPECT_TRUE(img.dc.PtVisible(6, 6));
    EXPECT_FALSE(img.dc.PtVisible(16, 6));
    RECT cb;
    EXPECT_EQ(img.dc.GetClipBox(&cb), COMPLEXREGION);
    EXPECT_TRUE(CRect(cb) == CRect(5, 5, 15, 15));
    EXPECT_EQ(img.dc.SelectClipRgn(nullptr), SIMPLEREGION);
    EXPECT_TRUE(img.dc.PtVisible(10, 10));
}

TEST(GdiClip, ClipRectanglesAreLogicalAndTheBoxComesBackLogical)
{
    ImageDC img(40, 40);
    img.dc.SetMapMode(MM_ANISOTROPIC);
    img.dc.SetWindowExt(1, 1);
    img.dc.SetViewportExt(2, 2);
    EXPECT_EQ(img.dc.IntersectClipRect(2, 3, 10, 8), SIMPLEREGION);   // device (4, 6, 20, 16)
    RECT cb;
    img.dc.GetClipBox(&cb);
    EXPECT_TRUE(CRect(cb) == CRect(2, 3, 10, 8));
    // The clip stays where it was on the device when the mapping changes. Back in MM_TEXT the fill
    // is given in pixels, so its ink box shows the clip's device rectangle.
    img.dc.SetMapMode(MM_TEXT);
    img.dc.FillSolidRect(CRect(0, 0, 40, 40), kRed);
    EXPECT_TRUE(CRect(img.InkBox(kWhite)) == CRect(4, 6, 20, 16));
}

// Changes the state in two layers with a save before each, then unwinds them: first one level with
// -1, then to a named level with others still above it.
TEST(GdiClip, SaveDcAndRestoreDcKeepTheWholeState)
{
    ImageDC img(20, 20);
    CDC& dc = img.dc;
    CPen red(PS_SOLID, 0, kRed);
    const int level1 = dc.SaveDC();
    EXPECT_EQ(level1, 1);
    // Set before the mapping changes, so this clip is device (0, 0, 10, 10).
    dc.IntersectClipRect(0, 0, 10, 10);
    dc.SelectObject(&red);
    dc.SetROP2(R2_XORPEN);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportExt(2, 2);
    const int level2 = dc.SaveDC();
    EXPECT_EQ(level2, 2);
    // The scale is now 2, so this removes device (0, 0, 4, 4), and logical (1, 1) is device (2, 2)
    // inside it.
    dc.ExcludeClipRect(0, 0, 2, 2);
    dc.SetBkColor(kBlue);
    EXPECT_FALSE(dc.PtVisible(1, 1));

    EXPECT_TRUE(dc.RestoreDC(-1));   // back to level 2's state
    EXPECT_TRUE(dc.PtVisible(1, 1));
    EXPECT_FALSE(dc.PtVisible(6, 6));   // device (12, 12): outside the first clip
    EXPECT_EQ(dc.GetBkColor(), kWhite);
    EXPECT_EQ(dc.GetROP2(), R2_XORPEN);
    EXPECT_EQ(dc.GetViewportExt(), CSize(2, 2));
    // Handles are compared because the returned wrapper need not be the red object itself.
    EXPECT_EQ(dc.GetCurrentPen()->m_hObject, red.m_hObject);

    // One level is still saved here, so these two raise the depth to 3. Restoring level 1 then
    // empties the stack, which is why the SaveDC at the end answers 1 again.
    dc.SaveDC();
    dc.SaveDC();
    EXPECT_TRUE(dc.RestoreDC(level1));   // all the way back, dropping the others
    EXPECT_TRUE(dc.PtVisible(15, 15));
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetCurrentPen()->m_hObject, GetStockObject(BLACK_PEN));
    EXPECT_FALSE(dc.RestoreDC(-1));   // nothing saved any more
    EXPECT_FALSE(dc.RestoreDC(5));
    EXPECT_EQ(dc.SaveDC(), 1);
    // Drops the temporary wrappers that looking up current objects can leave behind.
    CGdiObject::DeleteTempMap();
}

TEST(GdiClip, DrawingBetweenSaveAndRestoreIsClippedThenFree)
{
    ImageDC img(20, 10);
    img.dc.SaveDC();
    img.dc.IntersectClipRect(0, 0, 5, 10);
    img.dc.MoveTo(0, 2);
    img.dc.LineTo(20, 2);
    // Only the clip separates the two lines: the first keeps pixels 0 to 4 of its row, the second
    // gets all 20.
    img.dc.RestoreDC(-1);
    img.dc.MoveTo(0, 5);
    img.dc.LineTo(20, 5);
    EXPECT_EQ(img.Picture(Legend(), 0, 2, 20, 3)[0], "#####...............");
    EXPECT_EQ(img.Picture(Legend(), 0, 5, 20, 6)[0], std::string(20, '#'));
}

TEST(GdiPaths, FillingAnArcFillsToItsChord)
{
    ImageDC img(40, 40);
    CBrush brush(kRed);
    img.dc.SelectObject(&brush);
    EXPECT_TRUE(img.dc.BeginPath());
    // The upper half: from the right (3 o'clock) counter-clockwise to the left.
    img.dc.Arc(0, 0, 40, 40, 40, 20, 0, 20);
    EXPECT_TRUE(img.dc.EndPath());
    EXPECT_EQ(img.Count(kRed), 0);   // a path draws nothing by itself
    // The arc is an open figure, so filling closes it with a straight line from (0, 20) back to
    // (40, 20).
    EXPECT_TRUE(img.dc.FillPath());
    EXPECT_EQ(img.At(20, 10), kRed);
    // This is about 15.3 from the centre (20, 20), within the radius of 20, while (37, 3) is about
    // 24 away.
    EXPECT_EQ(img.At(5, 17), kRed);
    EXPECT_EQ(img.At(20, 30), kWhite);   // below the chord
    EXPECT_EQ(img.At(2, 2), kWhite);     // outside the arc
    EXPECT_EQ(img.At(37, 3), kWhite);
    EXPECT_FALSE(img.dc.FillPath());     // the path was used up
    // The brush is declared after img and so is destroyed first. Selecting a stock brush keeps the
    // DC from holding a deleted one.
    img.dc.SelectStockObject(WHITE_BRUSH);
}

TEST(GdiPaths, StrokePathDrawsTheFiguresWithThePen)
{
    ImageDC img(20, 20);
    img.dc.BeginPath();
    img.dc.MoveTo(2, 2);
    img.dc.LineTo(12, 2);
    img.dc.LineTo(12, 12);
    EXPECT_TRUE(img.dc.CloseFigure());
    EXPECT_FALSE(img.dc.CloseFigure());   // already closed
    img.dc.EndPath();
    EXPECT_TRUE(img.dc.StrokePath());
    EXPECT_EQ(img.At(7, 2), kBlack);
    EXPECT_EQ(img.At(12, 7), kBlack);
    EXPECT_EQ(img.At(7, 7), kBlack);      // the closing diagonal
    // The fourth corner of the square stays clear, since the figure closes straight from (12, 12)
    // to (2, 2).
    EXPECT_EQ(img.At(2, 12), kWhite);
}

TEST(GdiPaths, FillPathUsesTheFillModeAndClosesEveryFigure)
{
    for (int mode : {ALTERNATE, WINDING}) {
        ImageDC img(30, 30);
        CBrush brush(kBlue);
        img.dc.SelectObject(&brush);
        img.dc.SetPolyFillMode(mode);
        img.dc.BeginPath();
        // Two squares, one inside the other, both clockwise.
        img.dc.MoveTo(2, 2);
        img.dc.LineTo(28, 2);
        img.dc.LineTo(28, 28);
        img.dc.LineTo(2, 28);
        // MoveTo starts a second figure without closing the first, so FillPath has to supply the
        // left side of both squares.
        img.dc.MoveTo(10, 10);
        img.dc.LineTo(20, 10);
        img.dc.LineTo(20, 20);
        img.dc.LineTo(10, 20);
        img.dc.EndPath();
        img.dc.FillPath();
        EXPECT_EQ(img.At(5, 5), kBlue);
        // A ray from the centre crosses two edges running the same way. Two is even, so ALTERNATE
        // leaves a hole; the winding number is 2, not zero, so WINDING fills it.
        EXPECT_EQ(img.At(15, 15), mode == WINDING ? kBlue : kWhite);
        img.dc.SelectStockObject(WHITE_BRUSH);
    }
}

} // namespace

namespace {

TEST(GdiClip, TheSystemClipHoldsUnderTheDcsOwn)
{
    ImageDC img(20, 20);
    const QRegion update(QRect(0, 0, 10, 20));
    ASSERT_TRUE(SetSystemClipOfDC(img.dc, &update));
    RECT cb;
    EXPECT_EQ(img.dc.GetClipBox(&cb), SIMPLEREGION);
    EXPECT_TRUE(CRect(cb) == CRect(0, 0, 10, 20));
    // The effective clip is the overlap of both, x 5 to 10. (12, 7) is inside the DC's own clip
    // and is still hidden by the system's.
    img.dc.IntersectClipRect(5, 5, 15, 15);
    EXPECT_FALSE(img.dc.PtVisible(12, 7));
    EXPECT_TRUE(img.dc.PtVisible(7, 7));
    // The system clip must also survive a save, a lift and a restore, so it is checked by drawing
    // only after this round trip.
    img.dc.SaveDC();
    img.dc.SelectClipRgn(nullptr);   // lifts the DC's clip, not the system's
    img.dc.RestoreDC(-1);
    img.dc.SelectClipRgn(nullptr);
    img.dc.FillSolidRect(CRect(0, 0, 20, 20), kRed);
    EXPECT_TRUE(CRect(img.InkBox(kWhite)) == CRect(0, 0, 10, 20));
    ASSERT_TRUE(SetSystemClipOfDC(img.dc, nullptr));
    EXPECT_TRUE(img.dc.PtVisible(15, 15));
    EXPECT_FALSE(SetSystemClipOfDC(nullptr, nullptr));
}

TEST(GdiRegions, TheWindowLayerReadsAndWritesRegions)
{
    CRgn r;
    ASSERT_TRUE(r.CreateRectRgn(0, 0, 4, 4));
    QRegion q;
    ASSERT_TRUE(QRegionOfRgn(r, q));
    EXPECT_EQ(q, QRegion(0, 0, 4, 4));
    // The new contents replace the old ones: a 2 by 2 square and a separate pixel make a complex
    // region, and (0, 0) is no longer in it.
    EXPECT_EQ(SetQRegionOfRgn(r, QRegion(1, 1, 2, 2).united(QRegion(5, 5, 1, 1))), COMPLEXREGION);
    EXPECT_TRUE(r.PtInRegion(5, 5));
    EXPECT_FALSE(r.PtInRegion(0, 0));
    // A live handle of the wrong kind has to be refused, so checking for null alone would not be
    // enough.
    HDC notARegion = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(QRegionOfRgn(reinterpret_cast<HRGN>(notARegion), q));
    EXPECT_EQ(SetQRegionOfRgn(reinterpret_cast<HRGN>(notARegion), q), ERROR);
    DeleteDC(notARegion);
}

} // namespace
