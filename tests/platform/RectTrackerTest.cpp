// The tracker frame of an embedded item, pixel by pixel: drawn in device
// units whatever the mapping, and the DC left as it was.
#include "platform/CRectTracker.h"

#include "GdiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The right and bottom sides are exclusive, so the last frame pixels are column 24 and row 18. The
// 32 x 24 canvas leaves a margin around it where stray drawing would show.
constexpr RECT kFrame{5, 4, 25, 19};   // 20 x 15 pixels

// True for the ring one pixel wide just inside the rectangle; a corner satisfies both halves of
// the test but is still one pixel.
bool OnEdge(int x, int y)
{
    return ((x == kFrame.left || x == kFrame.right - 1) && y >= kFrame.top && y < kFrame.bottom) ||
           ((y == kFrame.top || y == kFrame.bottom - 1) && x >= kFrame.left && x < kFrame.right);
}

// Starts one pixel in from the ring, so a pixel is never both edge and inside: columns 6 to 23 and
// rows 5 to 17.
bool Inside(int x, int y)
{
    return x > kFrame.left && x < kFrame.right - 1 && y > kFrame.top && y < kFrame.bottom - 1;
}

struct Counts {
    int edgeBlack = 0, edgeOther = 0, insideBlack = 0, insideOther = 0, outsideChanged = 0;
};

// Sorts each canvas pixel into edge, inside or outside. Outside, any difference from the
// background counts, not just black.
Counts CountPixels(const ImageDC& canvas, COLORREF background)
{
    Counts c;
    for (int y = 0; y < canvas.image.height(); ++y)
        for (int x = 0; x < canvas.image.width(); ++x) {
            const COLORREF p = canvas.At(x, y);
            if (OnEdge(x, y))
                (p == kBlack ? c.edgeBlack : c.edgeOther)++;
            else if (Inside(x, y))
                (p == kBlack ? c.insideBlack : c.insideOther)++;
            else
                c.outsideChanged += p != background;
        }
    return c;
}

TEST(CRectTracker, DrawsEachStyleInDeviceUnits)
{
    // The four corners belong to two sides each and are taken off once: 2 * 35 - 4 = 66.
    constexpr int kEdge = 2 * (20 + 15) - 4;
    constexpr int kInside = 18 * 13;
    const struct {
        const char* name;
        UINT style;
        bool solidEdge, dottedEdge, hatched;
    } rows[] = {
        {"solid", CRectTracker::solidLine, true, false, false},
        {"dotted", CRectTracker::dottedLine, false, true, false},
        {"hatched inside alone", CRectTracker::hatchInside, false, false, true},
        {"solid and hatched", CRectTracker::solidLine | CRectTracker::hatchInside, true, false, true},
        {"dotted and hatched", CRectTracker::dottedLine | CRectTracker::hatchInside, false, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A red picture under the frame shows through the hatching's gaps.
        ImageDC canvas(32, 24, kRed);
        // The mode comes first because extents are ignored in the fixed mapping modes. Taken as
        // logical units, the frame's left side would land at (5 - 100) * 3 = -285, off the canvas.
        canvas.dc.SetMapMode(MM_ANISOTROPIC);
        canvas.dc.SetWindowOrg(100, 100);
        canvas.dc.SetWindowExt(1, 1);
        canvas.dc.SetViewportExt(3, 3);
        // With an opaque background a hatch brush fills its gaps in the background colour, so the
        // tracker has to switch the mode itself and put it back.
        canvas.dc.SetBkMode(OPAQUE);
        CRectTracker(&kFrame, row.style).Draw(&canvas.dc);

        const Counts c = CountPixels(canvas, kRed);
        EXPECT_EQ(c.outsideChanged, 0);
        if (row.solidEdge) {
            EXPECT_EQ(c.edgeBlack, kEdge);
        } else if (row.dottedEdge) {
            // Loose bounds leave the dot pattern free: more than 16 of the 66 edge pixels must be
            // black and more than 16 must not.
            EXPECT_GT(c.edgeBlack, kEdge / 4);
            EXPECT_GT(c.edgeOther, kEdge / 4);
        }
        if (row.hatched) {
            EXPECT_GT(c.insideBlack, kInside / 10);
            EXPECT_GT(c.insideOther, kInside / 2);
            EXPECT_EQ(canvas.Count(kWhite), 0);   // the gaps are not painted
        } else {
            EXPECT_EQ(c.insideBlack, 0);
        }

        EXPECT_EQ(canvas.dc.GetMapMode(), MM_ANISOTROPIC);
        EXPECT_EQ(canvas.dc.GetWindowOrg().x, 100);
        EXPECT_EQ(canvas.dc.GetViewportExt().cx, 3);
        EXPECT_EQ(canvas.dc.GetBkMode(), OPAQUE);
    }
}

} // namespace
