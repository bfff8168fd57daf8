// The drawing document on a memory DC: both boundaries, the visible
// graphics of the drawn layer view, then the reference point.

#include "diagcore/model/KelDocOptions.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/shell/KelDoc.h"

#include "ShapeFixtures.h"

#include <gtest/gtest.h>

namespace {

constexpr int kSide = 140, kMid = 70;

// 100 logical units a pixel, the drawing's centre in the canvas's middle.
void ZoomOut(Canvas& canvas)
{
    canvas.dc.SetMapMode(MM_ANISOTROPIC);
    canvas.dc.SetWindowExt(100, 100);
    canvas.dc.SetViewportExt(1, 1);
    canvas.dc.SetViewportOrg(kMid, kMid);
}

// Ink in the square of device pixels around (x, y), r either side.
bool InkNear(Canvas& canvas, int x, int y, int r = 1)
{
    for (int i = x - r; i <= x + r; ++i)
        for (int j = y - r; j <= y + r; ++j)
            if (canvas.At(i, j) != kWhite)
                return true;
    return false;
}

KelGraphic* Square(KelDoc& doc, LONG x, KelLayer* layer, KelLineStyle* style)
{
    auto* g = new KelGraphicRect(Rectangle(KeRect(x, -500, x + 1000, 500), style));
    g->SetLayer(layer);
    doc.GetGraphicList().AddTail(g);
    return g;
}

} // namespace

TEST(KelDoc, DrawsBoundariesVisibleGraphicsOfTheViewAndTheReferencePoint)
{
    KelDoc doc;
    KelLayerMgr* layers = doc.GetLayerMgr();
    layers->CreateDefaultLayer();
    KelLayer* drawn = layers->GetDrawLayer();
    ASSERT_NE(drawn, nullptr);
    auto* other = new KelLayer(KeString("Other"));
    layers->AddNewLayer(other);
    auto style = Hairline();
    // Centres at -3500, -2000 and 2500 logical units: pixels 35, 50, 95.
    Square(doc, -4000, drawn, style.get());
    Square(doc, -2500, drawn, style.get())->SetHidden(TRUE);
    Square(doc, 2000, other, style.get());
    doc.GetRefPoint().SetPosition(KePoint(0, 0));
    doc.GetRefPoint().SetHidden(FALSE);

    Canvas canvas(kSide, kSide);
    canvas.options.SetDocOptions(doc.GetOptions());
    ZoomOut(canvas);
    EXPECT_TRUE(doc.PreDraw(&canvas.draw));
    // The whole area: 12200 across, its edges 61 pixels from the middle.
    EXPECT_TRUE(InkNear(canvas, kMid + 61, kMid));
    EXPECT_TRUE(InkNear(canvas, kMid - 61, kMid));
    EXPECT_TRUE(InkNear(canvas, kMid, kMid + 61));
    // The paper, 2100 by 2970.
    EXPECT_TRUE(InkNear(canvas, kMid + 10, kMid, 1));
    EXPECT_TRUE(InkNear(canvas, kMid, kMid - 15, 1));
    EXPECT_FALSE(InkNear(canvas, kMid, kMid, 3));
    EXPECT_FALSE(InkNear(canvas, kMid - 35, kMid, 3));

    EXPECT_TRUE(doc.Draw(&canvas.draw));
    EXPECT_TRUE(InkNear(canvas, kMid - 40, kMid, 0));    // on the drawn layer
    EXPECT_FALSE(InkNear(canvas, kMid - 25, kMid, 0));   // hidden
    EXPECT_FALSE(InkNear(canvas, kMid + 20, kMid, 0));   // on a layer not in the view
    EXPECT_FALSE(InkNear(canvas, kMid, kMid, 3));

    EXPECT_TRUE(doc.PostDraw(&canvas.draw));
    EXPECT_TRUE(InkNear(canvas, kMid, kMid, 3));
}
