// The selection enclosure on a memory DC of a 96-dot-an-inch screen: which
// handles it draws and which it hits for flat and point enclosures, pixel
// by pixel; erasing; the manager's rectangle over the document's selected
// graphics; and the document drawing it under the reference point.
#include "diagcore/interaction/KelGraphicSelEnc.h"
#include "diagcore/interaction/KelSelectMgr.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/shell/KelDoc.h"

#include "GraphicFixtures.h"
#include "ShapeFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both colours differ from each other and from the white canvas, so a pixel's colour alone tells a
// handle from the outline.
constexpr COLORREF kHandle = RGB(0, 0, 255);
constexpr COLORREF kEnclosure = RGB(0, 160, 0);

// One expected handle. Right and bottom are excluded, so {20, 20, 27, 27} covers pixels 20 to 26
// both ways, seven by seven. The type is the number the hit test must report: 1 to 4 for corners,
// 5 to 8 for sides.
struct Square {
    RECT r;     ///< device pixels, half-open
    int type;
};

// The first square holding each pixel, as "x,y:type"; the same order as
// the hit test's.
std::vector<std::string> Expected(const std::vector<Square>& squares, int width, int height)
{
    std::vector<std::string> out;
    // Rows run outside and columns inside, as in Ink and Hits, because the tests compare the
    // vectors element by element.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (const Square& s : squares)
                if (x >= s.r.left && x < s.r.right && y >= s.r.top && y < s.r.bottom) {
                    // A pixel gets one entry even where squares overlap. In the row 2 units high,
                    // (20, 30) lies in squares 1, 3 and 7, and 1 is recorded because it stands
                    // first.
                    out.push_back(std::to_string(x) + "," + std::to_string(y) + ":" + std::to_string(s.type));
                    break;
                }
    return out;
}

// Lists the pixels that are no longer white. A colour other than the handle's is written as its
// number, so stray ink fails the comparison and shows what it was.
std::vector<std::string> Ink(Canvas& canvas)
{
    std::vector<std::string> out;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            if (COLORREF c = canvas.At(x, y); c != kWhite)
                out.push_back(std::to_string(x) + "," + std::to_string(y) + ":" +
                              (c == kHandle ? std::string("handle") : std::to_string(c)));
    return out;
}

// The drawing shows where a handle is but not which one, so the type is cut off and replaced:
// "20,20:1" becomes "20,20:handle".
std::vector<std::string> Handles(const std::vector<Square>& squares, int width, int height)
{
    std::vector<std::string> out = Expected(squares, width, height);
    for (std::string& s : out)
        s = s.substr(0, s.find(':')) + ":handle";
    return out;
}

// Asks the hit test about each pixel of the canvas. A miss must leave the type argument alone; a
// changed one adds an entry that no expected list contains.
std::vector<std::string> Hits(Canvas& canvas, KelGraphicSelEnc& enc)
{
    std::vector<std::string> out;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            int type = -1;
            if (enc.HitTestHandles(&canvas.draw, &canvas.options, KePoint(x, y), type))
                out.push_back(std::to_string(x) + "," + std::to_string(y) + ":" + std::to_string(type));
            else if (type != -1)
                out.push_back("type changed without a hit");
        }
    return out;
}

} // namespace

// Handles are 7 pixels square (half size 3), drawn inwards from the
// inclusive corners; side handles sit on the raw edges at the middle of
// the inclusive ones.
TEST(KelGraphicSelEnc, HandlesDrawnAndHit)
{
    // The rectangles exclude right and bottom, so {20, 20, 61, 41} has its inclusive corners at 20
    // and 60, 20 and 40. Corner square 2 therefore covers x 54 to 60. The right side square ends
    // on the raw edge and covers 55 to 61, one pixel further out, while its y runs 3 either way
    // from the middle: 27 to 33.
    const struct {
        const char* name;
        KeRect rect;
        std::vector<Square> corners, sides;
    } rows[] = {
        {"normal: corners (20, 20) and (60, 40), middle (40, 30)",
         {20, 20, 61, 41},
         {{{20, 20, 27, 27}, 1}, {{54, 20, 61, 27}, 2}, {{20, 34, 27, 41}, 3}, {{54, 34, 61, 41}, 4}},
         {{{37, 20, 44, 27}, 5}, {{37, 35, 44, 42}, 6}, {{20, 27, 27, 34}, 7}, {{55, 27, 62, 34}, 8}}},
        {"2 units high is not flat: squares overlap, the first wins",
         {20, 30, 61, 32},
         {{{20, 30, 27, 37}, 1}, {{54, 30, 61, 37}, 2}, {{20, 25, 27, 32}, 3}, {{54, 25, 61, 32}, 4}},
         {{{37, 30, 44, 37}, 5}, {{37, 26, 44, 33}, 6}, {{20, 27, 27, 34}, 7}, {{55, 27, 62, 34}, 8}}},
        {"under 2 units high: the left and right handles only", {20, 30, 61, 31}, {},
         {{{20, 27, 27, 34}, 7}, {{55, 27, 62, 34}, 8}}},
        {"under 2 units wide: the top and bottom handles only", {40, 20, 41, 41}, {},
         {{{37, 20, 44, 27}, 5}, {{37, 35, 44, 42}, 6}}},
        {"a point: no handle", {40, 30, 41, 31}, {}, {}},
        {"empty: no handle", {40, 30, 40, 50}, {}, {}},
    };
    // These are the drawing's own switches. A row with empty square lists must stay blank under
    // all four settings.
    const struct {
        const char* name;
        BOOL corners, sides;
    } switches[] = {{"both", TRUE, TRUE}, {"corners", TRUE, FALSE}, {"sides", FALSE, TRUE}, {"none", FALSE, FALSE}};
    for (const auto& row : rows)
        for (const auto& on : switches) {
            SCOPED_TRACE(std::string(row.name) + ", " + on.name);
            // 80 by 60 leaves room beyond the furthest squares, which end before x 62 and y 42, so
            // nothing is cut off at the border.
            Canvas canvas(80, 60);
            canvas.options.GetHandleColor() = kHandle;
            canvas.options.SetCornerHandlesActive(on.corners);
            canvas.options.SetSideHandlesActive(on.sides);
            KelGraphicSelEnc enc;
            enc.SetRect(row.rect);
            std::vector<Square> shown;
            // Corners go in before sides because Expected takes the first match, and the hit test
            // must prefer a corner where the two overlap.
            if (on.corners)
                shown.insert(shown.end(), row.corners.begin(), row.corners.end());
            if (on.sides)
                shown.insert(shown.end(), row.sides.begin(), row.sides.end());

            enc.Draw(&canvas.draw, FALSE);
            EXPECT_EQ(Ink(canvas), Handles(shown, canvas.width, canvas.height));
            // The ink proves the places and the hits prove the types; a swapped pair of handle
            // numbers would show only here.
            EXPECT_EQ(Hits(canvas, enc), Expected(shown, canvas.width, canvas.height));
            // TRUE erases. The whole canvas must be white again, not just the middles of the
            // handles.
            enc.Draw(&canvas.draw, TRUE);
            EXPECT_EQ(canvas.Count(kWhite), canvas.width * canvas.height);

            // This switch belongs to the enclosure, not to the drawing options, and must silence
            // drawing and hit testing whatever those options say.
            enc.SetHandlesEnabled(FALSE);
            enc.Draw(&canvas.draw, FALSE);
            EXPECT_EQ(canvas.Count(kWhite), canvas.width * canvas.height);
            EXPECT_TRUE(Hits(canvas, enc).empty());
        }
}

TEST(KelGraphicSelEnc, NewEnclosureAndItsOutline)
{
    KelGraphicSelEnc enc;
    EXPECT_TRUE(enc.IsHandlesEnabled());
    EXPECT_TRUE(enc.IsSelected());
    EXPECT_TRUE(enc.IsEmpty());
    EXPECT_EQ(enc.GetPosition(), KePoint(0, 0));
    EXPECT_EQ(enc.GetGraphicType(), 0u);

    enc.SetRect(KeRect(20, 20, 61, 41));
    EXPECT_FALSE(enc.IsFlat());
    // A new enclosure has its handles enabled, so finding them disabled in the copy proves that
    // assignment carries the flag over.
    enc.SetHandlesEnabled(FALSE);
    KelGraphicSelEnc copy;
    copy = enc;
    EXPECT_FALSE(copy.IsHandlesEnabled());
    EXPECT_EQ(copy.GetRect(), KeRect(20, 20, 61, 41));

    // The dotted outline when the drawing shows enclosures; erased with
    // the handles.
    Canvas canvas(80, 60);
    canvas.options.GetEnclosureColor() = kEnclosure;
    canvas.options.GetHandleColor() = kHandle;
    canvas.options.SetDrawEnclosureActive(TRUE);
    // The copied flag is off and has to be turned on again, or no handle would be drawn for the
    // count below.
    copy.SetHandlesEnabled(TRUE);
    copy.Draw(&canvas.draw, FALSE);
    // Only the presence of the outline is checked, since the number of dots depends on the
    // pattern.
    EXPECT_GT(canvas.Count(kEnclosure), 0);
    EXPECT_GT(canvas.Count(kHandle), 0);
    copy.Draw(&canvas.draw, TRUE);
    EXPECT_EQ(canvas.Count(kWhite), canvas.width * canvas.height);
}

namespace {

// A drawing of three test graphics on its draw layer.
struct Selection {
    KelDoc doc;
    KeTestGraphic* g[3] = {};
    Selection()
    {
        // The layer comes first because the loop places the graphics on the draw layer.
        doc.GetLayerMgr()->CreateDefaultLayer();
        // The third rectangle is empty and sits at the origin, so a union that wrongly counted it
        // would be pulled to (0, 0).
        const KeRect rects[3] = {{10, 10, 30, 20}, {50, 5, 60, 40}, {0, 0, 0, 0}};
        for (int i = 0; i < 3; ++i) {
            g[i] = new KeTestGraphic(4);
            g[i]->SetLayer(doc.GetLayerMgr()->GetDrawLayer());
            g[i]->SetDisplayEnclosure(rects[i]);
            doc.GetGraphicList().AddTail(g[i]);
        }
    }
};

} // namespace

TEST(KelSelectMgr, UpdateTakesTheSelectedGraphics)
{
    Selection s;
    KelSelectMgr& mgr = s.doc.GetSelectionMgr();
    EXPECT_EQ(mgr.GetDocument(), &s.doc);
    // The rows share one manager and run in order. The last one selects nothing after earlier rows
    // did, which shows that Update starts afresh instead of growing the old rectangle. In "two",
    // (10, 10, 30, 20) and (50, 5, 60, 40) join to (10, 5, 60, 40).
    const struct {
        const char* name;
        std::vector<int> selected;
        BOOL any;
        KeRect rect;
    } rows[] = {
        {"none", {}, FALSE, {0, 0, 0, 0}},
        {"one", {0}, TRUE, {10, 10, 30, 20}},
        {"two", {0, 1}, TRUE, {10, 5, 60, 40}},
        {"an empty enclosure adds nothing", {1, 2}, TRUE, {50, 5, 60, 40}},
        {"back to none", {}, FALSE, {0, 0, 0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the selection of the row before, which would otherwise stay on the shared
        // graphics.
        s.doc.GetGraphicList().SetSelected(FALSE);
        for (int i : row.selected)
            s.g[i]->SetSelected(TRUE);
        mgr.Update();
        EXPECT_EQ(mgr.IsAnythingSelected(), row.any);
        // With nothing selected only emptiness is required, so the zero rectangles in the table
        // are never compared.
        if (row.any)
            EXPECT_EQ(mgr.GetRect(), row.rect);
        else
            EXPECT_TRUE(mgr.IsEmpty());
    }

    // A manager without a document must get through Update and stay empty. Assignment then takes
    // over the document pointer.
    KelSelectMgr other;
    EXPECT_EQ(other.GetDocument(), nullptr);
    other.Update();
    EXPECT_TRUE(other.IsEmpty());
    other = mgr;
    EXPECT_EQ(other.GetDocument(), &s.doc);
}

// The enclosure first, the reference point over it.
TEST(KelSelectMgr, TheDocumentDrawsItUnderTheReferencePoint)
{
    Selection s;
    s.g[0]->SetSelected(TRUE);
    // Drawing uses the rectangle of the last Update, so it must follow the selection.
    s.doc.GetSelectionMgr().Update();
    KelGraphicRef& ref = s.doc.GetRefPoint();
    ref.SetHidden(FALSE);
    ref.SetPosition(KePoint(13, 13));   // on the top-left handle

    auto image = [](Canvas& c) {
        std::vector<COLORREF> out;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                out.push_back(c.At(x, y));
        return out;
    };
    auto canvas = [&](Canvas& c) {
        c.options.SetDocOptions(s.doc.GetOptions());
        c.options.GetHandleColor() = kHandle;
    };
    // One canvas is drawn by the document, the other two by hand in the two possible orders.
    // Handle 1 covers 10 to 16 both ways, so the reference point at (13, 13) lands on its middle
    // and the order shows in the pixels.
    Canvas posted(40, 30), handlesFirst(40, 30), refFirst(40, 30);
    canvas(posted);
    canvas(handlesFirst);
    canvas(refFirst);
    EXPECT_TRUE(s.doc.PostDraw(&posted.draw));
    s.doc.GetSelectionMgr().Draw(&handlesFirst.draw, FALSE);
    ref.Draw(&handlesFirst.draw, FALSE);
    ref.Draw(&refFirst.draw, FALSE);
    s.doc.GetSelectionMgr().Draw(&refFirst.draw, FALSE);
    // Stops the test if both orders look alike, because the comparison after it would then prove
    // nothing.
    ASSERT_NE(image(handlesFirst), image(refFirst));
    EXPECT_EQ(image(posted), image(handlesFirst));
    // Guards against two equal pictures that lack the handles altogether.
    EXPECT_GT(posted.Count(kHandle), 0);
}
