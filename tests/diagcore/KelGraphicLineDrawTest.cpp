// Streams drawn on a memory DC: the colour each chooses and its end
// segments.
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelLayerMgr.h"

#include "ShapeFixtures.h"

#include <gtest/gtest.h>

namespace {

// The ground colour differs from every colour a row can ask for, so erased, black and untouched
// pixels can be told apart.
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kTemp = RGB(0, 0, 200);

// A manager whose draw layer is not the lines' (they lie on none).
struct OtherDrawLayer {
    OtherDrawLayer() { mgr.CreateDefaultLayer(); }
    KelLayerMgr mgr;
};

} // namespace

TEST(KelGraphicLineDraw, ColourChoice)
{
    // The rows follow the order of precedence: erasing, Show Color, colour mode, temporary colour,
    // selection, layer. From the second to the fifth, each leaves the later conditions switched
    // on, to show that the earlier one wins.
    const struct {
        const char* name;
        BOOL erase, colorOn, colorMode, temp, selected, offLayer;
        COLORREF want;
    } rows[] = {
        {"erasing", TRUE, TRUE, TRUE, TRUE, TRUE, FALSE, kWhite},
        {"Show Color off", FALSE, FALSE, TRUE, TRUE, TRUE, TRUE, RGB(0, 0, 0)},
        {"colour mode off: its own", FALSE, TRUE, FALSE, TRUE, TRUE, TRUE, kInk},
        {"a temporary colour before the selection", FALSE, TRUE, TRUE, TRUE, TRUE, TRUE, kTemp},
        {"selected", FALSE, TRUE, TRUE, FALSE, TRUE, TRUE, RGB(0, 255, 0)},
        {"on the draw layer", FALSE, TRUE, TRUE, FALSE, FALSE, FALSE, kInk},
        {"off the draw layer", FALSE, TRUE, TRUE, FALSE, FALSE, TRUE, RGB(192, 192, 192)},
    };
    auto style = Hairline();
    OtherDrawLayer otherLayer;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(60, 60, kGrey);
        canvas.options.SetColorOn(row.colorOn);
        canvas.draw.m_bColorMode = row.colorMode;
        if (row.offLayer)
            canvas.options.SetLayerMgr(&otherLayer.mgr);
        KelGraphicLine line;
        SetVertices(line, {{10, 25}, {50, 25}, {50, 50}});
        line.SetBaseStyle(style.get());
        line.SetSelected(row.selected);
        if (row.temp)
            line.SetTempColor(kTemp);
        // The value is 0 in every row, whatever colour is drawn, so the choice can only be checked
        // from the pixels.
        EXPECT_EQ(line.GetPenColor(&canvas.draw, row.erase), 0u);
        line.Draw(&canvas.draw, row.erase);
        EXPECT_EQ(canvas.At(30, 25), row.want);
        EXPECT_EQ(canvas.At(50, 40), row.want);
        // Inside the bend but off both segments: drawing must leave the rest of the enclosure
        // alone.
        EXPECT_EQ(canvas.At(30, 40), kGrey);
    }
}

TEST(KelGraphicLineDraw, FastEraseRubsOutTheLineOnly)
{
    Canvas canvas(60, 60, kGrey);
    auto style = Hairline();
    KelGraphicLine line;
    SetVertices(line, {{10, 25}, {50, 25}});
    line.SetBaseStyle(style.get());
    line.Draw(&canvas.draw, FALSE);
    // Without this, the check after FastErase could not tell a line rubbed out from one that was
    // never drawn.
    ASSERT_EQ(canvas.At(30, 25), kInk);
    line.FastErase(&canvas.draw);
    EXPECT_EQ(canvas.At(30, 25), kWhite);
    EXPECT_EQ(canvas.At(30, 27), kGrey);   // not the enclosure's box
}

TEST(KelGraphicLineDraw, HiddenLinesAndLinesWithoutStyleDrawNothing)
{
    auto style = Hairline();
    Canvas canvas(60, 60);
    KelGraphicLine hidden;
    SetVertices(hidden, {{10, 25}, {50, 25}});
    hidden.SetBaseStyle(style.get());
    hidden.SetHidden(TRUE);
    hidden.Draw(&canvas.draw, FALSE);
    KelGraphicLine bare;
    SetVertices(bare, {{10, 30}, {50, 30}});
    // Without a base style the line has nothing to draw with, and Draw must return without leaving
    // a pixel.
    bare.Draw(&canvas.draw, FALSE);
    EXPECT_EQ(canvas.Count(kWhite), 60 * 60);
}

TEST(KelGraphicLineDraw, EndSegmentsInTheGivenColour)
{
    Canvas canvas(80, 60);
    auto style = Hairline();
    KelGraphicLine line;
    // Three segments: along y = 10, down x = 40, along y = 50. One pixel in the middle of each
    // tells which were drawn.
    SetVertices(line, {{10, 10}, {40, 10}, {40, 50}, {70, 50}});
    line.SetBaseStyle(style.get());
    // With TRUE the count of 1 runs from the first vertex, so only the segment along y = 10 is
    // coloured.
    line.DrawEndSegments(&canvas.draw, 1, TRUE, kTemp, FALSE);
    EXPECT_EQ(canvas.At(25, 10), kTemp);
    EXPECT_EQ(canvas.At(40, 30), kWhite);
    EXPECT_EQ(canvas.At(55, 50), kWhite);
    // With FALSE it runs from the last vertex. The middle segment belongs to neither end and stays
    // white after both calls.
    line.DrawEndSegments(&canvas.draw, 1, FALSE, kTemp, FALSE);
    EXPECT_EQ(canvas.At(55, 50), kTemp);
    EXPECT_EQ(canvas.At(40, 30), kWhite);
}
