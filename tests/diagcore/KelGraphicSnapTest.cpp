// Snap-point markers and their tips: colour, the circle in device pixels,
// print preview, the enclosure, copies, and the tip's box.
#include "diagcore/interaction/KelTextTip.h"
#include "diagcore/model/KelGraphicSnap.h"

#include "diagcore/model/KelLayerMgr.h"

#include "ShapeFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Differs from the white that erasing paints, so erased pixels can be told from untouched ones.
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kOwn = RGB(10, 20, 30);

// A manager whose draw layer is not the graphics' (they lie on none).
struct OtherDrawLayer {
    // The manager needs a layer before it can have a draw layer that differs from a marker's.
    OtherDrawLayer() { mgr.CreateDefaultLayer(); }
    KelLayerMgr mgr;
};

RECT InkBox(Canvas& canvas, COLORREF background)
{
    // Starts inside out, so the first pixel of ink sets all four sides. The right and bottom are
    // the last inked pixels themselves, not one past them, and a canvas without ink leaves the box
    // inverted.
    RECT box{canvas.width, canvas.height, -1, -1};
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            if (canvas.At(x, y) != background) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x);
                box.bottom = std::max<LONG>(box.bottom, y);
            }
    return box;
}

std::string Str(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

KelGraphicSnap MarkerAt(LONG x, LONG y)
{
    KelGraphicSnap g;
    g.SetPosition(KePoint(x, y));
    return g;
}

} // namespace

TEST(KelGraphicSnap, ColourChoice)
{
    // The rows follow the order of precedence: each leaves conditions on that are ranked lower, to
    // show that they lose. The row for the marker's own colour, for example, is also selected and
    // off the draw layer, with Show Color off.
    const struct {
        const char* name;
        BOOL erase, own, colorOn, colorMode, selected, offLayer;
        COLORREF want;
    } rows[] = {
        {"erasing", TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, KelPaletteRGB(255, 255, 255)},
        {"its own colour before everything else", FALSE, TRUE, FALSE, FALSE, TRUE, TRUE, kOwn},
        {"Show Color off", FALSE, FALSE, FALSE, TRUE, TRUE, TRUE, 0},
        {"colour mode off: the active colour, selected or not", FALSE, FALSE, TRUE, FALSE, TRUE, TRUE,
         KelPaletteRGB(0, 0, 255)},
        {"selected", FALSE, FALSE, TRUE, TRUE, TRUE, TRUE, KelPaletteRGB(0, 255, 0)},
        {"on the draw layer", FALSE, FALSE, TRUE, TRUE, FALSE, FALSE, KelPaletteRGB(0, 0, 255)},
        {"off the draw layer", FALSE, FALSE, TRUE, TRUE, FALSE, TRUE, KelPaletteRGB(192, 192, 192)},
    };
    OtherDrawLayer otherLayer;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(4, 4);
        canvas.options.SetColorOn(row.colorOn);
        canvas.draw.m_bColorMode = row.colorMode;
        if (row.offLayer)
            canvas.options.SetLayerMgr(&otherLayer.mgr);
        KelGraphicSnap g;
        // The colour is handed over in each row; the flag alone decides whether it counts.
        g.SetColor(kOwn, row.own);
        g.SetSelected(row.selected);
        EXPECT_EQ(g.GetPenColor(&canvas.draw, row.erase), row.want);
    }
}

TEST(KelGraphicSnap, TheCircleIsInDevicePixelsAtEveryZoom)
{
    // Each row puts the marker at device (30, 30): 10 times 3 in the zoomed one, and 10 + 20 and
    // 40 - 10 with the origin moved. One expected box therefore serves all of them.
    const struct {
        const char* name;
        int scale;
        POINT origin;
        KePoint at;
    } rows[] = {
        {"one to one", 1, {0, 0}, {30, 30}},
        {"logical units of three pixels", 3, {0, 0}, {10, 10}},
        {"origin moved", 1, {20, -10}, {10, 40}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(60, 60);
        canvas.Map(row.scale, row.origin);
        MarkerAt(row.at.x, row.at.y).Draw(&canvas.draw, FALSE);
        // Radius 7 about device (30, 30); the last row and column of the
        // rectangle are outside it.
        EXPECT_EQ(Str(InkBox(canvas, kWhite)), "(23, 23, 36, 36)");
        EXPECT_EQ(canvas.At(23, 30), RGB(0, 0, 255));
        EXPECT_EQ(canvas.At(30, 30), kWhite);   // the DC's hollow brush
        // The mapping is the DC's again.
        POINT p{row.at.x, row.at.y};
        canvas.dc.LPtoDP(&p);
        EXPECT_EQ(p.x, 30);
        EXPECT_EQ(p.y, 30);
    }
    // A larger snap range draws a larger circle.
    Canvas canvas(60, 60);
    // The radius is the snap range, so the ink runs from 30 - 12 = 18 to 30 + 12 - 1 = 41.
    canvas.options.SetSnapRange(12);
    MarkerAt(30, 30).Draw(&canvas.draw, FALSE);
    EXPECT_EQ(Str(InkBox(canvas, kWhite)), "(18, 18, 41, 41)");
}

TEST(KelGraphicSnap, NothingIsDrawnWhereTheAttributeDCStandsApart)
{
    // With one DC for both the marker has to appear. Without that row, a marker that was never
    // drawn would pass.
    for (bool preview : {true, false}) {
        SCOPED_TRACE(preview ? "print preview" : "one DC for both");
        Canvas out(60, 60);
        Canvas printer(60, 60);
        CDC dc;
        // Output goes to one canvas, while questions about the device go to the other in print
        // preview.
        dc.SetOutputDC(out.dc.GetSafeHdc());
        dc.SetAttribDC(preview ? printer.dc.GetSafeHdc() : out.dc.GetSafeHdc());
        {
            // The scope ends the drawing object before its DC is taken apart.
            Kel2Draw draw(&dc, &out.options);
            MarkerAt(30, 30).Draw(&draw, FALSE);
        }
        // The handles belong to the canvases. CDC's destructor would delete an output handle still
        // attached, so both are released first.
        dc.ReleaseOutputDC();
        dc.ReleaseAttribDC();
        EXPECT_EQ(out.Count(kWhite) == 60 * 60, preview);
    }
}

TEST(KelGraphicSnap, EnclosureHoldsTheCircleInLogicalUnits)
{
    // The reach is the range in logical units plus one, with one more at the right and bottom. At
    // four units a pixel, 7 pixels are 28 units: 100 - 29 is 71 and 100 + 30 is 130.
    const struct {
        const char* name;
        int windowExt, viewportExt;
        WORD range;
        KeRect want;
    } rows[] = {
        {"one to one", 1, 1, 7, {92, 192, 109, 209}},
        {"four units a pixel", 4, 1, 7, {71, 171, 130, 230}},
        {"a range of 10", 1, 1, 10, {89, 189, 112, 212}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(4, 4);
        // The default mapping mode ignores extents, so the mode has to be set before them.
        canvas.dc.SetMapMode(MM_ANISOTROPIC);
        canvas.dc.SetWindowExt(row.windowExt, row.windowExt);
        canvas.dc.SetViewportExt(row.viewportExt, row.viewportExt);
        canvas.options.SetSnapRange(row.range);
        KelGraphicSnap g = MarkerAt(100, 200);
        g.CalcAndUpdateDisplayEnclosure(&canvas.draw);
        EXPECT_EQ(Str(g.GetDisplayEnclosure()), Str(row.want));
    }
}

TEST(KelGraphicSnap, CopiesNeverShareATip)
{
    Canvas canvas(4, 4);
    KelGraphicSnap marker = MarkerAt(5, 6);
    marker.SetColor(kOwn, TRUE);
    // The number counts from zero and the text from one, so 4 reads as 5.
    marker.SetTipNum(4);
    marker.UpdateToolTips(nullptr, &canvas.draw);
    ASSERT_STREQ(marker.GetTip()->GetText(), "Snap-point 5");

    std::unique_ptr<KelGraphic> clone(marker.Clone());
    auto* copy = dynamic_cast<KelGraphicSnap*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPosition(), KePoint(5, 6));
    EXPECT_STREQ(copy->GetTip()->GetText(), "");   // made afresh
    EXPECT_NE(copy->GetTip(), marker.GetTip());
    EXPECT_EQ(copy->GetPenColor(&canvas.draw, FALSE), KelPaletteRGB(0, 0, 255));   // no own colour

    // Assignment copies the graphic: the target's tip goes, its own colour
    // stays.
    KelGraphicSnap target = MarkerAt(0, 0);
    target.SetColor(RGB(1, 2, 3), TRUE);
    // Gives the target a tip with text, so the empty text after the assignment shows that the old
    // tip was dropped and not merely never made.
    target.UpdateToolTips(nullptr, &canvas.draw);
    target = marker;
    EXPECT_EQ(target.GetPosition(), KePoint(5, 6));
    EXPECT_STREQ(target.GetTip()->GetText(), "");
    EXPECT_EQ(target.GetPenColor(&canvas.draw, FALSE), RGB(1, 2, 3));
    // The source must still have its own tip after being both cloned and assigned from.
    EXPECT_STREQ(marker.GetTip()->GetText(), "Snap-point 5");
}

TEST(KelGraphicSnap, TipTexts)
{
    // The last row is the largest WORD: adding one must give 65536 and not wrap round to 0.
    const struct {
        WORD number;
        const char* text;
    } rows[] = {{0, "Snap-point 1"}, {9, "Snap-point 10"}, {65535, "Snap-point 65536"}};
    Canvas canvas(4, 4);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        KelGraphicSnap g;
        EXPECT_TRUE(g.CreateSnapPtTips(nullptr));
        // A marker makes its tip once; a second call reports FALSE because the tip is already
        // there.
        EXPECT_FALSE(g.CreateSnapPtTips(nullptr));
        g.SetTipNum(row.number);
        g.UpdateToolTips(nullptr, &canvas.draw);
        EXPECT_STREQ(g.GetTip()->GetText(), row.text);
        // With TRUE as the last argument the text is the plain word, whatever the tip number.
        g.UpdateToolTip(nullptr, g.GetTip(), KePoint(0, 0), TRUE);
        EXPECT_STREQ(g.GetTip()->GetText(), "Snap");
    }
}

TEST(KelGraphicSnap, ShowingAndHidingTheTip)
{
    Canvas canvas(120, 60, kGrey);
    KelGraphicSnap g = MarkerAt(20, 15);
    g.SetTipNum(1);
    g.ShowSnapPtTips(TRUE, nullptr, &canvas.draw);
    ASSERT_STREQ(g.GetTip()->GetText(), "Snap-point 2");
    const KeRect box = g.GetTip()->GetBox();
    // The tip's box begins at the marker's own position, one to one on this canvas.
    EXPECT_EQ(box.left, 20);
    EXPECT_EQ(box.top, 15);
    EXPECT_EQ(canvas.At(20, 15), RGB(0, 0, 0));   // the frame's corner

    g.EraseTips(&canvas.draw);
    // Erasing paints the box white and does not bring back the grey that was under it. The pixel
    // just left of the box must stay grey.
    EXPECT_EQ(canvas.At(20, 15), kWhite);
    EXPECT_EQ(canvas.At(19, 15), kGrey);

    // Hiding empties the tip's text, so the erase that follows has no box to paint.
    g.ShowSnapPtTips(FALSE, nullptr, &canvas.draw);
    g.EraseTips(&canvas.draw);   // nothing left to erase
    EXPECT_STREQ(g.GetTip()->GetText(), "");
}

TEST(KelTextTip, TheBoxIsTheTextAndAMargin)
{
    // The Arial of 8 points at the DC's resolution, measured apart.
    auto extent = [](Canvas& canvas, const char* text) {
        LOGFONT lf;
        std::memset(&lf, 0, sizeof lf);
        // A negative height asks for the height of the characters without the leading above them.
        // At 96 dots an inch this is 8 * 96 / 72, rounded to 11.
        lf.lfHeight = -MulDiv(8, canvas.dc.GetDeviceCaps(LOGPIXELSY), 72);
        lf.lfWeight = 100;
        std::strcpy(lf.lfFaceName, "Arial");
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* old = canvas.dc.SelectObject(&font);
        const CSize size = canvas.dc.GetTextExtent(text, int(std::strlen(text)));
        // The old font goes back in before the new one is destroyed, as GDI cannot properly delete
        // a font still selected into a DC.
        canvas.dc.SelectObject(old);
        return size;
    };
    const struct {
        const char* name;
        const char* text;
        int scale;
        KePoint anchor;
        POINT device;
    } rows[] = {
        {"one to one", "Snap-point 1", 1, {10, 10}, {10, 10}},
        {"a longer text", "Snap-point 100", 1, {10, 10}, {10, 10}},
        {"zoomed: the same size at the anchor's pixel", "Snap-point 1", 3, {5, 4}, {15, 12}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(160, 60, kGrey);
        canvas.Map(row.scale, POINT{0, 0});
        KelTextTip tip;
        EXPECT_TRUE(tip.Create(nullptr));
        tip.SetText(row.text);
        tip.Draw(&canvas.draw, row.anchor);
        // Text is measured on a canvas without zoom, since the tip keeps its size in pixels at any
        // scale.
        Canvas measure(4, 4);
        const CSize size = extent(measure, row.text);
        const KeRect box = tip.GetBox();
        // The box is in device pixels: the anchor (5, 4) at scale 3 gives (15, 12). The text's
        // size is widened by 10 and heightened by 6.
        EXPECT_EQ(Str(box), Str(RECT{row.device.x, row.device.y, row.device.x + size.cx + 10,
                                     row.device.y + size.cy + 6}));
        // A black frame on the tip colour, and text inside.
        EXPECT_EQ(canvas.At(box.left, box.top), RGB(0, 0, 0));
        EXPECT_EQ(canvas.At(box.right - 1, box.bottom - 1), RGB(0, 0, 0));
        // Two pixels in from the corner is past the frame but still in the margin before the text.
        EXPECT_EQ(canvas.At(box.left + 2, box.top + 2), GetSysColor(COLOR_INFOBK));
        int dark = 0;
        // The loops leave out the frame, so any pixel that differs from the tip colour comes from
        // the text.
        for (int y = box.top + 1; y < box.bottom - 1; ++y)
            for (int x = box.left + 1; x < box.right - 1; ++x)
                dark += canvas.At(x, y) != GetSysColor(COLOR_INFOBK);
        EXPECT_GT(dark, 0);
        EXPECT_EQ(canvas.At(box.right, box.bottom), kGrey);

        tip.Erase(&canvas.draw);
        // White and grey together make up the whole canvas, so the erase covered the box exactly,
        // neither leaving ink nor spilling over.
        EXPECT_EQ(canvas.Count(kWhite), box.Width() * box.Height());
        EXPECT_EQ(canvas.Count(kGrey), 160 * 60 - box.Width() * box.Height());
    }
}

TEST(KelTextTip, AnEmptyOrUndrawnTipLeavesTheScreenAlone)
{
    Canvas canvas(40, 40, kGrey);
    // This tip has text but was not drawn, so there is no box to erase; having text alone must not
    // cause painting.
    KelTextTip never;
    never.SetText("Snap-point 1");
    never.Erase(&canvas.draw);
    EXPECT_EQ(canvas.Count(kGrey), 40 * 40);

    KelTextTip empty;
    // Without text, drawing paints nothing and leaves the box empty, and the erase after it relies
    // on that.
    empty.Draw(&canvas.draw, KePoint(5, 5));
    EXPECT_TRUE(empty.GetBox().IsRectEmpty());
    empty.Erase(&canvas.draw);
    EXPECT_EQ(canvas.Count(kGrey), 40 * 40);
}
