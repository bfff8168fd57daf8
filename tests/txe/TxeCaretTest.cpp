// Positions and points: the caret at a position, a point back to the
// nearest position, clicks on and off the text, at several angles and
// every alignment.
#include "tests/txe/CaretWindow.h"

#include <vector>

namespace {

// The doubled \r makes an empty third line, so position 22 stands on a line with no characters.
// The 27 characters give 28 positions, 0 to 27.
const std::string kText = "Flow sheet\rPump P-101\r\rHX 7";

// Horizontal codes 1, 2, 3 put the origin at the left, centre and right of the text; vertical
// codes 4, 5, 6 put it at the top, middle and bottom.
struct Case {
    int angle;
    WORD hAlign, vAlign;
};

// Nine alignments for each angle in kAngles.
std::vector<Case> EveryCase()
{
    std::vector<Case> all;
    for (int angle : kAngles)
        for (WORD h : {1, 2, 3})
            for (WORD v : {4, 5, 6})
                all.push_back({angle, h, v});
    return all;
}

// Labels a failure with its case, since the loops run many cases inside one test.
std::string Name(const Case& c)
{
    return "angle " + std::to_string(c.angle) + " h " + std::to_string(c.hAlign) + " v " + std::to_string(c.vAlign);
}

// The middle of the caret bar, in device pixels.
FramePoint CaretMiddle()
{
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void.
    CaretState s;
    EXPECT_TRUE(GetCaretState(&s));
    // The caret's position is the top end of its bar, so the middle lies half a height down the
    // turned bar. With a height of 20 at 90 degrees, (0, 10) turns into (10, 0), ten pixels to the
    // right. The top end itself would lie on the border between two lines, where rounding could
    // pick the wrong one.
    const FramePoint down = Turn({0, s.height / 2.0}, s.angle);
    return FramePoint{s.pos.x + down.x, s.pos.y + down.y};
}

// Rounds to the nearest pixel on both sides of zero: -2.7 gives -3, where a plain cast would give
// -2.
POINT Rounded(FramePoint p)
{
    return POINT{LONG(std::lround(p.x)), LONG(std::lround(p.y))};
}

// Every position's caret, taken at the middle of its bar, maps back to
// the position.
TEST_F(CaretWindow, EveryPositionsCaretMapsBackToIt)
{
    for (const Case& c : EveryCase()) {
        SCOPED_TRACE(Name(c));
        TextCanvas canvas(500, 500, TextFont("Arial", -28, c.angle));
        TxeText t(kText);
        const POINT origin = canvas.Centre();
        // The canvas supplies the font and its measures while the window owns the caret. Created
        // once at position 0, the caret is then moved through the positions by the loop.
        ASSERT_TRUE(txe_CreateAndDisplayCaret(window, canvas.Hdc(), t.buf, origin, 0, c.hAlign, c.vAlign, c.angle, 1));
        // The length itself is included: it is the position behind the last character.
        for (WORD pos = 0; pos <= t.Length(); ++pos) {
            SCOPED_TRACE(testing::Message() << "pos " << pos);
            ASSERT_TRUE(txe_SetCaret_ByInsertionPos(canvas.Hdc(), t.buf, origin, pos, c.hAlign, c.vAlign, c.angle));
            // No position of this text, so a call that succeeds without storing its result still
            // fails the comparison.
            WORD found = 9999;
            ASSERT_TRUE(txe_GetInsertionPos_Mouse(canvas.Hdc(), t.buf, origin, Rounded(CaretMiddle()), c.hAlign,
                                                  c.vAlign, c.angle, &found));
            EXPECT_EQ(found, pos);
        }
    }
}

// In logical units of 0.1 mm on a 96-dpi screen the caret is placed in
// device pixels and still maps back.
TEST_F(CaretWindow, TheCaretIsPlacedInDevicePixels)
{
    for (int angle : kAngles) {
        SCOPED_TRACE(testing::Message() << "angle " << angle);
        TextCanvas canvas(500, 500, TextFont("Times New Roman", -100, angle));
        // The mode comes first because extents set under the default MM_TEXT are ignored. 254
        // units then span 96 pixels, so the font height of 100 units is about 38 pixels, and the
        // window origin puts logical 0 at 660 * 96 / 254, about pixel 249.
        canvas.dc.SetMapMode(MM_ANISOTROPIC);
        canvas.dc.SetWindowExt(254, 254);
        canvas.dc.SetViewportExt(96, 96);
        canvas.dc.SetWindowOrg(-660, -660);
        TEXTMETRIC tm{};
        canvas.dc.GetTextMetrics(&tm);
        CSize height(0, tm.tmHeight);
        // A size is scaled without the origin; converted as a point, the height would gain the 249
        // pixels of offset as well.
        canvas.dc.LPtoDP(&height);
        TxeText t(kText);
        const POINT origin{0, 0};
        ASSERT_TRUE(txe_CreateAndDisplayCaret(window, canvas.Hdc(), t.buf, origin, 0, 2, 5, angle, 1));
        CaretState s;
        ASSERT_TRUE(GetCaretState(&s));
        EXPECT_EQ(s.height, height.cy);
        EXPECT_EQ(s.angle, angle);
        for (WORD pos = 0; pos <= t.Length(); ++pos) {
            SCOPED_TRACE(testing::Message() << "pos " << pos);
            ASSERT_TRUE(txe_SetCaret_ByInsertionPos(canvas.Hdc(), t.buf, origin, pos, 2, 5, angle));
            POINT p = Rounded(CaretMiddle());
            // The caret's state is in device pixels but the lookup takes logical units, like the
            // origin. One pixel is about 2.6 units, so the rounding before this step costs up to
            // 1.3 units each way.
            canvas.dc.DPtoLP(&p);
            WORD found = 9999;
            ASSERT_TRUE(txe_GetInsertionPos_Mouse(canvas.Hdc(), t.buf, origin, p, 2, 5, angle, &found));
            EXPECT_EQ(found, pos);
        }
    }
}

TEST_F(CaretWindow, TheCaretIsABarOfLineHeightAtThePosition)
{
    TextCanvas canvas(300, 300, TextFont("Courier New", -20));
    // Courier New gives every character the same width, so the one measured here serves for whole
    // columns.
    const LONG cw = canvas.dc.GetTextExtent("M", 1).cx;
    TEXTMETRIC tm{};
    canvas.dc.GetTextMetrics(&tm);
    const LONG h = tm.tmHeight;
    TxeText t("abcd\rab");
    const POINT origin{100, 50};
    // Where the caret's top stands from the origin: characters along and
    // lines across; at right angles both in line heights.
    struct Expect {
        int angle;
        WORD hAlign, vAlign, pos;
        double cx, cy;
    };
    // The widest line has 4 characters and the second has 2, starting at position 5. Position 7 is
    // therefore 2 along and 1 down. Centred, the second line starts at -1; aligned right and
    // bottom, the end of the first line is at 0 along and 2 lines up. With the vertical middle as
    // origin, the second line's top falls on it.
    const Expect cases[] = {
        {0, 1, 4, 0, 0, 0},
        {0, 1, 4, 3, 3, 0},
        {0, 1, 4, 7, 2, 1},
        {0, 2, 4, 5, -1, 1},
        {0, 3, 6, 4, 0, -2},
        {0, 1, 5, 5, 0, 0},
        // The second line's offset (0, h) turned by 90 degrees is (h, 0).
        {90, 1, 4, 5, 1, 0},
        {180, 1, 4, 5, 0, -1},
    };
    for (const Expect& k : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << k.angle << " h " << k.hAlign << " v " << k.vAlign << " pos "
                                        << k.pos);
        ASSERT_TRUE(txe_CreateAndDisplayCaret(window, canvas.Hdc(), t.buf, origin, k.pos, k.hAlign, k.vAlign, k.angle, 1));
        CaretState s;
        ASSERT_TRUE(GetCaretState(&s));
        EXPECT_EQ(s.window, window);
        EXPECT_EQ(s.width, 1);
        EXPECT_EQ(s.height, h);
        EXPECT_EQ(s.angle, k.angle);
        EXPECT_EQ(s.hideLevel, 0);
        EXPECT_TRUE(s.drawn);
        const LONG along = k.angle == 0 ? cw : h;
        EXPECT_EQ(s.pos.x, origin.x + LONG(std::lround(k.cx * along)));
        EXPECT_EQ(s.pos.y, origin.y + LONG(std::lround(k.cy * h)));
    }
    // A missing window or text is refused, whether the caret is being created or moved.
    EXPECT_FALSE(txe_CreateAndDisplayCaret(nullptr, canvas.Hdc(), t.buf, origin, 0, 1, 4, 0, 1));
    EXPECT_FALSE(txe_CreateAndDisplayCaret(window, canvas.Hdc(), nullptr, origin, 0, 1, 4, 0, 1));
    EXPECT_FALSE(txe_SetCaret_ByInsertionPos(canvas.Hdc(), nullptr, origin, 0, 1, 4, 0));
}

// A click inside the aligned extent, turned about the origin, lands on
// the text; one just outside does not and changes nothing.
TEST_F(CaretWindow, ClicksOnAndOffTheTurnedExtent)
{
    struct Click {
        const char* name;
        double fx, fy;   // within the extent: 0 left or top, 1 right or bottom
        double dx, dy;   // then this many pixels further
        BOOL on;
    };
    // Three pixels are well beyond the rounding of a turned point, so no click depends on which
    // side of the edge it rounds to.
    const Click clicks[] = {
        {"inside the top left corner", 0, 0, 3, 3, TRUE},
        {"inside the bottom right corner", 1, 1, -3, -3, TRUE},
        {"the middle", 0.5, 0.5, 0, 0, TRUE},
        {"left of it", 0, 0.5, -3, 0, FALSE},
        {"right of it", 1, 0.5, 3, 0, FALSE},
        {"above it", 0.5, 0, 0, -3, FALSE},
        {"below it", 0.5, 1, 0, 3, FALSE},
        {"beyond a corner", 1, 1, 3, 3, FALSE},
    };
    for (const Case& c : EveryCase()) {
        TextCanvas canvas(500, 500, TextFont("Arial", -28, c.angle));
        TxeText t(kText);
        const POINT origin = canvas.Centre();
        // Measured from (0, 0), the right and bottom edges are the width and height of the
        // unturned text.
        const RECT e = TXE_GetTextStringEnc(canvas.Hdc(), t.buf, POINT{0, 0}, 0);
        const double w = e.right, h = e.bottom;
        // Half the size is taken in whole units: a width of 101 starts at -50, not -50.5.
        const double left = c.hAlign == 1 ? 0 : c.hAlign == 3 ? -w : -double(LONG(w) / 2);
        const double top = c.vAlign == 4 ? 0 : c.vAlign == 6 ? -h : -double(LONG(h) / 2);
        ASSERT_TRUE(txe_CreateAndDisplayCaret(window, canvas.Hdc(), t.buf, origin, 0, c.hAlign, c.vAlign, c.angle, 1));
        for (const Click& k : clicks) {
            SCOPED_TRACE(Name(c) + " " + k.name);
            // The extra pixels are added before turning, so they run along the text's own axes.
            // Right-aligned text 100 wide has left at -100; "right of it" gives -100 + 100 + 3 =
            // 3, just past the origin, and the turn then carries that point to its place.
            const FramePoint at = Turn({left + k.fx * w + k.dx, top + k.fy * h + k.dy}, c.angle);
            const POINT click = Rounded({origin.x + at.x, origin.y + at.y});
            // Parks the caret at a known place, so a miss that moved it would show.
            ASSERT_TRUE(SetCaretPos(1, 2));
            WORD pos = 777;
            int offset = 888;
            const BOOL on = txe_Mouse_OnLeftButtonDown(canvas.Hdc(), t.buf, origin, c.hAlign, c.vAlign, c.angle, click,
                                                       &pos, &offset);
            EXPECT_EQ(on, k.on);
            // Read before the checks below move the caret themselves.
            POINT caret{};
            GetCaretPos(&caret);
            if (!on) {
                EXPECT_EQ(pos, 777);
                EXPECT_EQ(offset, 888);
                EXPECT_EQ(caret.x, 1);
                EXPECT_EQ(caret.y, 2);
                continue;
            }
            // A hit must agree with the separate calls: the nearest position, its offset along the
            // line, and the caret placed at that position.
            WORD nearest = 0;
            ASSERT_TRUE(txe_GetInsertionPos_Mouse(canvas.Hdc(), t.buf, origin, click, c.hAlign, c.vAlign, c.angle,
                                                  &nearest));
            EXPECT_EQ(pos, nearest);
            int along = 0;
            ASSERT_TRUE(txe_GetPrefHorizPosOffset_ByInsertionPos(canvas.Hdc(), t.buf, pos, c.hAlign, c.vAlign, &along));
            EXPECT_EQ(offset, along);
            ASSERT_TRUE(txe_SetCaret_ByInsertionPos(canvas.Hdc(), t.buf, origin, pos, c.hAlign, c.vAlign, c.angle));
            POINT expected{};
            GetCaretPos(&expected);
            EXPECT_EQ(caret.x, expected.x);
            EXPECT_EQ(caret.y, expected.y);
        }
    }
}

// Far from the text a point still finds the nearest position: the line
// nearest across, then the nearest place along it.
TEST_F(CaretWindow, FarPointsTakeTheNearestLineAndEnd)
{
    TextCanvas canvas(400, 400, TextFont("Courier New", -20));
    TxeText t("abcd\rab\rabc");
    const POINT origin{100, 100};
    TEXTMETRIC tm{};
    canvas.dc.GetTextMetrics(&tm);
    const LONG cw = canvas.dc.GetTextExtent("M", 1).cx, h = tm.tmHeight;
    struct Far {
        const char* name;
        LONG x, y;
        WORD pos;
    };
    // The lines hold positions 0 to 4, 5 to 7 and 8 to 11. The point right of the short line shows
    // that the line is chosen first: the end of the longer first line, position 4, is nearer in a
    // straight line, yet 7 is expected.
    const Far points[] = {
        {"far above and left", -5000, -5000, 0},
        {"far above and right", 5000, -5000, 4},
        {"far below and left", -5000, 5000, 8},
        {"far below and right", 5000, 5000, 11},
        {"right of the short line", 100 + 30 * cw, 100 + h + h / 2, 7},
        {"left of the short line", 0, 100 + h + h / 2, 5},
    };
    for (const Far& f : points) {
        SCOPED_TRACE(f.name);
        WORD pos = 999;
        ASSERT_TRUE(txe_GetInsertionPos_Mouse(canvas.Hdc(), t.buf, origin, POINT{f.x, f.y}, 1, 4, 0, &pos));
        EXPECT_EQ(pos, f.pos);
    }
    WORD pos = 0;
    // Without text or a DC to measure with, the lookups report failure.
    EXPECT_FALSE(txe_GetInsertionPos_Mouse(canvas.Hdc(), nullptr, origin, origin, 1, 4, 0, &pos));
    EXPECT_FALSE(txe_GetInsertionPos_Mouse(nullptr, t.buf, origin, origin, 1, 4, 0, &pos));
    int offset = 0;
    EXPECT_FALSE(txe_Mouse_OnLeftButtonDown(canvas.Hdc(), nullptr, origin, 1, 4, 0, origin, &pos, &offset));
}

} // namespace
