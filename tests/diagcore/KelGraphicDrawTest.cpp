// The enclosure, the handles and the vertex marks on a memory DC of a
// 96-dot-an-inch screen, pixel by pixel.
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGraphicList.h"
#include "diagcore/model/KelOptions.h"

#include "GraphicFixtures.h"
#include "ShapeFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// Every pixel that is not white, as (x, y, colour), row by row.
std::vector<std::string> Ink(Canvas& canvas)
{
    // Because every pixel that is not white is listed, comparing this with Squares finds missing
    // pixels, stray ones and wrong colours in one check. Both functions scan row by row, so the
    // order matches.
    std::vector<std::string> ink;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            if (COLORREF c = canvas.At(x, y); c != kWhite)
                ink.push_back(std::to_string(x) + "," + std::to_string(y) + ":" + std::to_string(c));
    return ink;
}

// The pixels of half-open device rectangles filled with one colour.
std::vector<std::string> Squares(const std::vector<RECT>& squares, COLORREF c, int width, int height)
{
    std::vector<std::string> ink;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (const RECT& r : squares)
                if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
                    ink.push_back(std::to_string(x) + "," + std::to_string(y) + ":" + std::to_string(c));
                    // A pixel covered by two rectangles is listed once, as Ink would list it.
                    break;
                }
    return ink;
}

TEST(KelGraphicDraw, HandleHalfSizeIsPointSixSevenMillimetres)
{
    Canvas canvas(4, 4);
    EXPECT_EQ(canvas.dc.GetDeviceCaps(LOGPIXELSX), 96);
    // 0.67 mm at 96 dots an inch is 0.67 / 25.4 * 96 = 2.53 pixels, rounded to 3. A handle is then
    // 2 * 3 + 1 = 7 pixels wide.
    EXPECT_EQ(GetHandleHalfSizeDP(&canvas.draw), 3);
}

TEST(KelGraphicDraw, Handles)
{
    // Enclosure (20, 20, 61, 41) in device pixels: inclusive corners
    // (20, 20) and (60, 40), centre (40, 30). Handle squares are 7 pixels
    // (half size 3), drawn inwards from the corners; side handles sit on
    // the raw edges.
    const RECT corners[] = {{20, 20, 27, 27}, {54, 20, 61, 27}, {20, 34, 27, 41}, {54, 34, 61, 41}};
    // In the order top, bottom, left, right. The bottom and right squares end on the raw edges 41
    // and 61, one pixel further out than the corner squares, which end on 40 and 60.
    const RECT sides[] = {{37, 20, 44, 27}, {37, 35, 44, 42}, {20, 27, 27, 34}, {55, 27, 62, 34}};
    std::vector<RECT> both(std::begin(corners), std::end(corners));
    both.insert(both.end(), std::begin(sides), std::end(sides));
    const struct {
        const char* name;
        // Corners must scale with the mapping while the squares keep their size in pixels, so the
        // zoomed row expects the same squares as the plain one.
        BOOL zoom;            // logical units of two pixels
        BOOL selected, cornersOn, sidesOn;
        std::vector<RECT> squares;
    } rows[] = {
        {"both kinds", FALSE, TRUE, TRUE, TRUE, both},
        {"corners only", FALSE, TRUE, TRUE, FALSE, {std::begin(corners), std::end(corners)}},
        {"sides only", FALSE, TRUE, FALSE, TRUE, {std::begin(sides), std::end(sides)}},
        {"neither switched on", FALSE, TRUE, FALSE, FALSE, {}},
        {"not selected", FALSE, FALSE, TRUE, TRUE, {}},
        // Logical (10, 10, 31, 21): corners (10, 10) and (30, 20) become
        // pixels (20, 20) and (60, 40); squares stay 7 pixels.
        {"corners at twice the size", TRUE, TRUE, TRUE, FALSE, {std::begin(corners), std::end(corners)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(70, 50);
        canvas.options.SetCornerHandlesActive(row.cornersOn);
        canvas.options.SetSideHandlesActive(row.sidesOn);
        KeTestGraphic g;
        if (row.zoom) {
            canvas.Map(2);
            g.SetDisplayEnclosure(KeRect(10, 10, 31, 21));
        } else {
            g.SetDisplayEnclosure(KeRect(20, 20, 61, 41));
        }
        g.SetSelected(row.selected);
        g.DrawHandles(&canvas.draw, FALSE);
        EXPECT_EQ(Ink(canvas), Squares(row.squares, kBlack, 70, 50));
        // Erasing has to cover the very pixels that drawing set; one square placed differently
        // would leave black behind.
        g.DrawHandles(&canvas.draw, TRUE);
        EXPECT_EQ(canvas.Count(kWhite), 70 * 50);
        // Pen and brush are the DC's again.
        EXPECT_EQ(canvas.dc.GetCurrentPen()->GetSafeHandle(), ::GetStockObject(BLACK_PEN));
        EXPECT_EQ(canvas.dc.GetCurrentBrush()->GetSafeHandle(), ::GetStockObject(NULL_BRUSH));   // the canvas's
    }
}

TEST(KelGraphicDraw, HandleColourIsTheOptions)
{
    Canvas canvas(70, 50);
    // The getter returns a reference, so this assignment changes the colour held by the options.
    canvas.options.GetHandleColor() = KelPaletteRGB(0, 0, 255);
    KeTestGraphic g;
    g.SetDisplayEnclosure(KeRect(20, 20, 61, 41));
    g.DrawCornerHandles(&canvas.draw, FALSE);
    // Four squares of 7 by 7 pixels, 196 in all, none of them overlapping.
    EXPECT_EQ(canvas.Count(kBlue), 4 * 49);
}

TEST(KelGraphicDraw, HitTestHandle)
{
    // Nothing is drawn here; the canvas only supplies the draw context from which the handle size
    // is worked out.
    Canvas canvas(4, 4);
    const struct {
        const char* name;
        KePoint handle;
        // Says how the square lies around the handle point. Type 1 starts at the point, so (20,
        // 20) covers 20 to 26 both ways. Type 4 ends at it, covering 54 to 60 and 34 to 40 for
        // (60, 40). Type 8 ends at it in x and is centred in y, 55 to 61 and 27 to 33. Type 0 is
        // centred, 7 to 13 for (10, 10).
        int type;
        KePoint test;
        BOOL hit;
    } rows[] = {
        {"top-left: its corner", KePoint(20, 20), 1, KePoint(20, 20), TRUE},
        {"top-left: the far inside corner", KePoint(20, 20), 1, KePoint(26, 26), TRUE},
        {"top-left: one past", KePoint(20, 20), 1, KePoint(27, 26), FALSE},
        {"top-left: outside the enclosure", KePoint(20, 20), 1, KePoint(19, 20), FALSE},
        {"bottom-right", KePoint(60, 40), 4, KePoint(54, 34), TRUE},
        {"bottom-right: past the corner", KePoint(60, 40), 4, KePoint(61, 40), FALSE},
        {"right side", KePoint(61, 30), 8, KePoint(61, 33), TRUE},
        {"right side: below", KePoint(61, 30), 8, KePoint(61, 34), FALSE},
        {"centred: left edge", KePoint(10, 10), 0, KePoint(7, 10), TRUE},
        {"centred: beyond", KePoint(10, 10), 0, KePoint(14, 10), FALSE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(HitTestHandle(&canvas.draw, row.handle, row.test, row.type), row.hit);
    }
}

TEST(KelGraphicDraw, EnclosureIsDottedOnItsEdgesAndErases)
{
    for (BOOL zoom : {FALSE, TRUE}) {
        SCOPED_TRACE(zoom ? "at twice the size" : "pixels");
        Canvas canvas(40, 30);
        KeTestGraphic g;
        if (zoom) {
            canvas.Map(2);
            g.SetPosition(KePoint(3, 3));
            // Two pixels a unit double each edge, so both passes expect the same border on the
            // canvas.
            g.SetDisplayEnclosure(KeRect(2, 2, 15, 11));   // pixels (4, 4, 30, 22)
        } else {
            g.SetPosition(KePoint(5, 5));
            g.SetDisplayEnclosure(KeRect(4, 4, 30, 22));
        }
        g.DrawEnclosure(&canvas.draw, FALSE);
        int onEdge = 0, edge = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                // The right and bottom edges of the enclosure are exclusive, so its last column is
                // 29 and its last row 21.
                const bool border = ((x == 4 || x == 29) && y >= 4 && y <= 21) ||
                                    ((y == 4 || y == 21) && x >= 4 && x <= 29);
                const COLORREF c = canvas.At(x, y);
                if (!border) {
                    EXPECT_EQ(c, kWhite) << x << "," << y;   // hollow, and nothing outside
                    continue;
                }
                ++edge;
                EXPECT_TRUE(c == kWhite || c == kBlue) << x << "," << y;
                // Adds 1 for a blue pixel and 0 for a white gap.
                onEdge += c == kBlue;
            }
        // The border has 2 * 26 + 2 * 16 = 84 pixels, so more than 21 and fewer than 84 must be
        // blue. The exact dot pattern is left open.
        EXPECT_GT(onEdge, edge / 4);
        EXPECT_LT(onEdge, edge);             // dotted, not solid
        g.DrawEnclosure(&canvas.draw, TRUE);
        EXPECT_EQ(canvas.Count(kWhite), 40 * 30);
    }
}

TEST(KelGraphicDraw, FastEraseFillsTheEnclosure)
{
    Canvas canvas(30, 20);
    // A black ground makes the white of the erasure visible and shows where it stops.
    canvas.dc.FillSolidRect(0, 0, 30, 20, kBlack);
    KelGraphicList list;
    KeTestGraphic a, b;
    a.SetDisplayEnclosure(KeRect(2, 3, 10, 8));
    b.SetDisplayEnclosure(KeRect(20, 10, 25, 20));
    b.SetHidden(TRUE);   // erasing does not ask
    // The graphics live on the stack and the list holds only their addresses, so it must never be
    // told to delete them.
    list.AddTail(&a);
    list.AddTail(&b);
    list.FastErase(&canvas.draw);
    // The enclosures are 8 by 5 and 5 by 10 pixels, 90 together. The points below check the
    // half-open edges: (9, 7) is the last pixel inside the first one, and (10, 7) and (9, 8) lie
    // just outside.
    EXPECT_EQ(canvas.Count(kWhite), 8 * 5 + 5 * 10);
    EXPECT_EQ(canvas.At(2, 3), kWhite);
    EXPECT_EQ(canvas.At(9, 7), kWhite);
    EXPECT_EQ(canvas.At(10, 7), kBlack);
    EXPECT_EQ(canvas.At(9, 8), kBlack);
}

TEST(KelGraphicDraw, VertexMarks)
{
    const struct {
        const char* name;
        BOOL selected, shown;
        BOOL mark;
    } rows[] = {
        {"selected and shown", TRUE, TRUE, TRUE},
        {"selected, switched off", TRUE, FALSE, FALSE},
        {"not selected", FALSE, TRUE, FALSE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(50, 40);
        canvas.dc.SelectStockObject(WHITE_BRUSH);   // a DC's own, which the mark takes
        canvas.options.SetShowSpecialLineVertices(row.shown);
        // The start vertex stays unselected, so a mark can only come from the end vertex.
        KelGrLineVertx start(KePoint(5, 20)), end(KePoint(30, 20));
        end.SetSelected(row.selected);
        // MoveTo sets the DC's current position and LineTo draws from there, so the calls must
        // come in this order.
        start.MoveTo(&canvas.draw);
        end.LineTo(&canvas.draw);
        EXPECT_EQ(canvas.At(5, 20), kBlack);     // the line
        // The last pixel of the line before the mark's box, black whether a mark is drawn or not.
        EXPECT_EQ(canvas.At(19, 20), kBlack);
        // Drawing the mark must leave the current position on the vertex, or the next segment
        // would start in the wrong place.
        EXPECT_EQ(canvas.dc.GetCurrentPosition(), CPoint(30, 20));
        // The mark: (20, 10, 40, 30) with the DC's pen and brush.
        EXPECT_EQ(canvas.At(20, 10), row.mark ? kBlack : kWhite);
        EXPECT_EQ(canvas.At(39, 29), row.mark ? kBlack : kWhite);
        EXPECT_EQ(canvas.At(40, 30), kWhite);
        EXPECT_EQ(canvas.At(25, 20), row.mark ? kWhite : kBlack);   // the brush fills over the line
    }
}

TEST(KelGraphicDraw, VertexDrawShowsAndRubsOutItsMark)
{
    Canvas canvas(50, 40);
    KelGrLineVertx v(KePoint(30, 20));
    v.SetSelected(TRUE);
    // The box is 20 by 20 pixels: two full sides of 20 and two of 18 without the shared corners,
    // 76 green pixels.
    v.Draw(&canvas.draw, 0);
    // A one-pixel outline of (20, 10, 40, 30) in the selected-line colour.
    EXPECT_EQ(canvas.Count(kGreen), 2 * 20 + 2 * 18);
    EXPECT_EQ(canvas.At(20, 10), kGreen);
    EXPECT_EQ(canvas.At(39, 29), kGreen);
    EXPECT_EQ(canvas.At(30, 20), kWhite);   // hollow
    // Draw on an unselected vertex is not idle: it paints the outline in white. A mark is
    // therefore removed by clearing the selection first and then drawing again.
    v.SetSelected(FALSE);
    v.Draw(&canvas.draw, 0);
    EXPECT_EQ(canvas.Count(kWhite), 50 * 40);
    EXPECT_EQ(canvas.dc.GetCurrentPen()->GetSafeHandle(), ::GetStockObject(BLACK_PEN));
}

TEST(KelGraphicDraw, ListDrawPassesTheEraseFlagOn)
{
    // A graphic that draws its enclosure as its object.
    struct Boxed : KeTestGraphic {
        // Makes each DrawObject call visible, so the pixels tell which graphics the list reached
        // and whether the erase flag came through.
        void DrawObject(Kel2Draw* draw, BOOL erase) override { DrawEnclosure(draw, erase); }
    };
    Canvas canvas(30, 20);
    Boxed a, hidden;
    a.SetDisplayEnclosure(KeRect(2, 2, 12, 12));
    hidden.SetDisplayEnclosure(KeRect(14, 2, 24, 12));
    hidden.SetHidden(TRUE);
    KelGraphicList list;
    list.AddTail(&a);
    list.AddTail(&hidden);
    list.Draw(&canvas.draw, FALSE);
    EXPECT_EQ(canvas.At(2, 2), kBlue);
    EXPECT_EQ(canvas.At(14, 2), kWhite);   // Draw leaves hidden graphics out
    list.Erase(&canvas.draw);
    EXPECT_EQ(canvas.Count(kWhite), 30 * 20);
    // The list's own DrawObject goes straight to each graphic's DrawObject and so bypasses the
    // hidden test that Draw makes.
    list.DrawObject(&canvas.draw, FALSE);
    EXPECT_EQ(canvas.At(14, 2), kBlue);    // DrawObject does not ask
    list.DrawObject(&canvas.draw, TRUE);
    EXPECT_EQ(canvas.Count(kWhite), 30 * 20);
}

} // namespace
