// Drawing: the library's drawing against the drawing context's, whole and
// in parts, erasing, redrawing after edits, and where the ink may fall.
#include "tests/txe/TxeTestSupport.h"

#include "uibase/KeDrawHelpers.h"

#include <vector>

namespace {

// 37 characters, with line ends at 10, 21 and 22; the two in a row leave an empty line.
const std::string kText = "Flow sheet\rPump P-101\r\rHeat exchanger";

struct Layout {
    int angle;
    WORD hAlign, vAlign;
};

// Nine alignments for each angle in kAngles.
std::vector<Layout> EveryLayout()
{
    std::vector<Layout> all;
    for (int angle : kAngles)
        for (WORD h : {1, 2, 3})
            for (WORD v : {4, 5, 6})
                all.push_back({angle, h, v});
    return all;
}

std::string Name(const Layout& l)
{
    return "angle " + std::to_string(l.angle) + " h " + std::to_string(l.hAlign) + " v " + std::to_string(l.vAlign);
}

// The text hangs from the canvas's centre and may run from there in any direction, so half this
// side has to hold the longest line.
constexpr int kSide = 420;
// Negative, so it asks for the height of the characters rather than of the whole line cell.
constexpr LONG kHeight = -22;

// Draws the reference picture through the drawing context. It shares its origin with DrawPart, so
// the two images can be compared pixel by pixel.
void DrawWhole(TextCanvas& c, const std::string& text, const Layout& l, COLORREF colour = kBlack)
{
    KelDrawText(&c.dc, text.c_str(), c.Centre(), l.hAlign, l.vAlign, l.angle, colour);
}

// Draws count characters from position first through the library, in the same place as DrawWhole.
BOOL DrawPart(TextCanvas& c, TxeText& t, const Layout& l, WORD first, WORD count, COLORREF colour = kBlack)
{
    return PartStringOut_DrawErase(c.Hdc(), t.buf, c.Centre(), l.hAlign, l.vAlign, l.angle, colour, first, count, 1);
}

TEST(TxeDraw, TheWholeTextDrawsAsTheDrawingContextDrawsIt)
{
    for (const Layout& l : EveryLayout()) {
        SCOPED_TRACE(Name(l));
        TextCanvas expected(kSide, kSide, TextFont("Arial", kHeight, l.angle));
        expected.dc.SetBkMode(TRANSPARENT);
        DrawWhole(expected, kText, l);
        // Two blank images would also be equal, so the reference must first prove that it holds
        // ink.
        ASSERT_GT(expected.Count(kBlack), 300);

        TextCanvas drawn(kSide, kSide, TextFont("Arial", kHeight, l.angle));
        drawn.dc.SetBkMode(TRANSPARENT);
        TxeText t(kText);
        ASSERT_TRUE(DrawPart(drawn, t, l, 0, t.Length()));
        EXPECT_EQ(Differences(drawn.image, expected.image), 0);
        EXPECT_EQ(drawn.dc.GetTextColor(), kBlack);
    }
}

TEST(TxeDraw, TheWholeTextInTheBackgroundColourErasesADrawing)
{
    for (const Layout& l : EveryLayout()) {
        // Transparent text covers just the pixels of its characters, so one character shifted by a
        // pixel would leave black behind. Opaque text could hide that under its boxes, which is
        // why both modes run.
        for (int mode : {TRANSPARENT, OPAQUE}) {
            SCOPED_TRACE(Name(l) + (mode == OPAQUE ? " opaque" : " transparent"));
            TextCanvas c(kSide, kSide, TextFont("Arial", kHeight, l.angle));
            c.dc.SetBkMode(mode);
            DrawWhole(c, kText, l);
            ASSERT_GT(c.Count(kBlack), 300);
            TxeText t(kText);
            ASSERT_TRUE(DrawPart(c, t, l, 0, t.Length(), kWhite));
            EXPECT_EQ(c.Count(kWhite), kSide * kSide);
        }
    }
}

// Parts drawn one after the other make the whole drawing: each character
// stands where the whole drawing puts it. Opaque parts tile the box only
// at right angles: turned, a part's box drawn later covers edge pixels of
// its neighbour's characters, as it would on any device.
TEST(TxeDraw, PartsTileTheWholeDrawing)
{
    struct Split {
        const char* name;
        std::vector<WORD> cuts;   // the parts run between these positions
    };
    // Neighbouring cuts bound one part: {0, 3, 40} draws positions 0 to 2 and then the rest. 40
    // lies past the 37 characters and relies on the count being stopped at the end. The part from
    // 10 to 11 holds nothing but a line end.
    const Split splits[] = {
        {"inside a word", {0, 3, 40}},
        {"at every character", {}},
        {"at line ends", {0, 10, 11, 21, 22, 40}},
        {"across lines", {0, 7, 16, 30, 40}},
    };
    const std::vector<Layout> layouts = {{0, 1, 4}, {0, 2, 5}, {90, 3, 6}, {30, 2, 4}, {-135, 1, 6}};
    for (const Layout& l : layouts) {
        for (const Split& s : splits) {
            for (int mode : {TRANSPARENT, OPAQUE}) {
                if (mode == OPAQUE && l.angle % 90 != 0)
                    continue;
                SCOPED_TRACE(Name(l) + " " + s.name + (mode == OPAQUE ? " opaque" : ""));
                TextCanvas expected(kSide, kSide, TextFont("Times New Roman", kHeight, l.angle), kWhite);
                // Grey boxes on white paper make the extent of opaque parts count in the
                // comparison, not just their characters.
                expected.dc.SetBkColor(kGrey);
                expected.dc.SetBkMode(mode);
                DrawWhole(expected, kText, l);

                TextCanvas drawn(kSide, kSide, TextFont("Times New Roman", kHeight, l.angle), kWhite);
                drawn.dc.SetBkColor(kGrey);
                drawn.dc.SetBkMode(mode);
                TxeText t(kText);
                std::vector<WORD> cuts = s.cuts;
                // An empty list stands for a cut at each position: 0 to 37 makes 38 cuts and so 37
                // parts of one character.
                if (cuts.empty())
                    for (WORD p = 0; p <= t.Length(); ++p)
                        cuts.push_back(p);
                // Adding to i instead of subtracting from the unsigned size keeps the test right
                // even for an empty list. The last part at line ends asks for 40 - 22 = 18
                // characters where 15 remain.
                for (size_t i = 0; i + 1 < cuts.size(); ++i)
                    ASSERT_TRUE(DrawPart(drawn, t, l, cuts[i], WORD(cuts[i + 1] - cuts[i])));
                EXPECT_EQ(Differences(drawn.image, expected.image), 0);
            }
        }
    }
}

TEST(TxeDraw, APartDrawsOnlyItsCharacters)
{
    TextCanvas c(kSide, 120, TextFont("Courier New", -20));
    c.dc.SetBkMode(TRANSPARENT);
    // With a fixed-pitch font, column times this width finds a character's cell.
    const LONG cw = c.dc.GetTextExtent("o", 1).cx;
    TxeText t("oooo\roooo");
    const POINT at{20, 20};
    // Positions 2 to 6: the last two characters of the first line, its
    // line end and the first character of the second. Their cells hold
    // ink, the others none.
    ASSERT_TRUE(PartStringOut_DrawErase(c.Hdc(), t.buf, at, 1, 4, 0, kBlack, 2, 4, 1));
    TEXTMETRIC tm{};
    c.dc.GetTextMetrics(&tm);
    // Counts the black pixels of one character cell, a column wide and a line height tall. It
    // reads c, so it describes the first drawing alone.
    auto ink = [&](int column, int row) {
        int n = 0;
        for (int y = at.y + row * tm.tmHeight; y < at.y + (row + 1) * tm.tmHeight; ++y)
            for (int x = at.x + column * cw; x < at.x + (column + 1) * cw; ++x)
                n += c.At(x, y) == kBlack;
        return n;
    };
    // 1 marks a cell that must hold some ink and 0 one that must stay empty; they are not pixel
    // counts.
    const int expected[2][4] = {{0, 0, 1, 1}, {1, 0, 0, 0}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 4; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            EXPECT_EQ(ink(column, row) > 0, expected[row][column] == 1);
        }
    // A count past the end stops at the end; a first past the end draws nothing.
    TextCanvas d(kSide, 120, TextFont("Courier New", -20));
    // The text has nine characters, so 9 is exactly its end: there is nothing to draw, and the
    // call still succeeds.
    ASSERT_TRUE(PartStringOut_DrawErase(d.Hdc(), t.buf, at, 1, 4, 0, kBlack, 9, 60000, 1));
    EXPECT_EQ(d.Count(kBlack), 0);
    // In 16 bits 65535 + 65535 would wrap to 65534, so this also covers a first and count whose
    // sum does not fit a WORD.
    ASSERT_TRUE(PartStringOut_DrawErase(d.Hdc(), t.buf, at, 1, 4, 0, kBlack, 65535, 65535, 1));
    EXPECT_EQ(d.Count(kBlack), 0);
    // Unlike an empty part, missing text or a missing DC is a failure.
    EXPECT_FALSE(PartStringOut_DrawErase(d.Hdc(), nullptr, at, 1, 4, 0, kBlack, 0, 1, 1));
    EXPECT_FALSE(PartStringOut_DrawErase(nullptr, t.buf, at, 1, 4, 0, kBlack, 0, 1, 1));
}

// Codes outside 1 to 3 and 4 to 6 (a style's baseline code 7 among them)
// lay out as the centre.
TEST(TxeDraw, OtherAlignmentCodesCentre)
{
    struct Case {
        WORD hAlign, vAlign;
    };
    // The pairs mix codes that are both unknown, such as {7, 7}, with pairs where one is valid,
    // such as {2, 7} and {9, 5}. {4, 3} uses a vertical code across and a horizontal one down, so
    // each code must be judged on its own axis.
    const Case cases[] = {{7, 7}, {0, 0}, {4, 3}, {2, 7}, {9, 5}};
    for (int angle : {0, 30}) {
        TextCanvas centred(kSide, kSide, TextFont("Arial", kHeight, angle));
        TxeText t(kText);
        // The reference is drawn by the same function with the true centre codes 2 and 5, so a
        // difference can come from the alignment alone.
        ASSERT_TRUE(PartStringOut_DrawErase(centred.Hdc(), t.buf, centred.Centre(), 2, 5, angle, kBlack, 0,
                                            t.Length(), 1));
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << "angle " << angle << " h " << k.hAlign << " v " << k.vAlign);
            TextCanvas c(kSide, kSide, TextFont("Arial", kHeight, angle));
            ASSERT_TRUE(PartStringOut_DrawErase(c.Hdc(), t.buf, c.Centre(), k.hAlign, k.vAlign, angle, kBlack, 0,
                                                t.Length(), 1));
            EXPECT_EQ(Differences(c.image, centred.image), 0);
        }
    }
}

// Every drawn pixel lies on the aligned extent turned about the origin,
// within a pixel for the rounding of turned positions.
TEST(TxeDraw, NoInkOutsideTheTurnedAlignedExtent)
{
    const std::string text = "Flow sheet\rPump P-101\rHX";
    for (const Layout& l : EveryLayout()) {
        SCOPED_TRACE(Name(l));
        TextCanvas c(kSide, kSide, TextFont("Arial", kHeight, l.angle));
        // Opaque grey makes the whole box of each line count as drawn, a stricter test of the
        // extent than the characters would be.
        c.dc.SetBkMode(OPAQUE);
        c.dc.SetBkColor(kGrey);
        TxeText t(text);
        ASSERT_TRUE(DrawPart(c, t, l, 0, t.Length()));
        const RECT e = TXE_GetTextStringEnc(c.Hdc(), t.buf, POINT{0, 0}, 0);
        const double w = e.right - e.left, h = e.bottom - e.top;
        // Where the unturned text starts from its origin. The half is cut to whole pixels: a width
        // of 75 starts at -37.
        const double left = l.hAlign == 1 ? 0 : l.hAlign == 3 ? -w : -double(LONG(w) / 2);
        const double top = l.vAlign == 4 ? 0 : l.vAlign == 6 ? -h : -double(LONG(h) / 2);
        int drawn = 0, outside = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                if (c.At(x, y) == kWhite)
                    continue;
                ++drawn;
                // Takes the pixel's middle relative to the origin and turns it back, so a slanted
                // extent can be checked against plain left, right, top and bottom limits. At 90
                // degrees a pixel 10 to the right of the origin comes back as 10 below it.
                const FramePoint p = Unturn({x + 0.5 - c.Centre().x, y + 0.5 - c.Centre().y}, l.angle);
                const double slack = 1.0;
                outside += p.x < left - slack || p.x > left + w + slack || p.y < top - slack || p.y > top + h + slack;
            }
        // Without this, a drawing that put down nothing would pass, having no pixel outside.
        EXPECT_GT(drawn, 1000);
        EXPECT_EQ(outside, 0);
    }
}

TEST(TxeDraw, TheExtentIsTheWidestLineByTheLines)
{
    // The font is turned by 90 degrees, yet the expected width still follows the characters and
    // the height the lines: the extent is measured before turning.
    TextCanvas c(100, 100, TextFont("Courier New", -20, 90));
    const LONG cw = c.dc.GetTextExtent("M", 1).cx;
    TEXTMETRIC tm{};
    c.dc.GetTextMetrics(&tm);
    const LONG h = tm.tmHeight;
    struct Case {
        const char* name;
        std::string text;
        LONG chars, lines;
    };
    // There is one line more than there are line ends, and they add no width: "ab\rabcde\rabc" has
    // two, so three lines, and its middle line gives the width of 5.
    const Case cases[] = {
        {"empty: one empty line", "", 0, 1},
        {"one line", "abc", 3, 1},
        {"the widest line counts", "ab\rabcde\rabc", 5, 3},
        {"an ending line end adds an empty line", "abcd\r", 4, 2},
        {"line ends only", "\r\r", 0, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TxeText t(k.text);
        // Another origin, negative on one axis, must shift the rectangle without changing its
        // size.
        for (POINT origin : {POINT{0, 0}, POINT{-250, 1300}}) {
            const RECT r = TXE_GetTextStringEnc(c.Hdc(), t.buf, origin, 0);
            EXPECT_EQ(r.left, origin.x);
            EXPECT_EQ(r.top, origin.y);
            EXPECT_EQ(r.right, origin.x + k.chars * cw);
            EXPECT_EQ(r.bottom, origin.y + k.lines * h);
        }
    }
    // Missing text measures like empty text: no width, but one line of height.
    const RECT none = TXE_GetTextStringEnc(c.Hdc(), nullptr, POINT{5, 6}, 0);
    EXPECT_EQ(none.right - none.left, 0);
    EXPECT_EQ(none.bottom - none.top, h);
}

// After each edit the image is what a fresh drawing of the new text shows.
TEST(TxeDraw, EditsLeaveAFreshDrawing)
{
    struct Step {
        enum Kind { insert, overwrite, lineEnd, remove } kind;
        WORD pos;
        char ch;
    };
    // Starting from "ab", the first eight steps give "Top\rWideab". Overwriting makes it
    // "Top\rRide!b", and removing position 3 joins the lines into "TopRide!b". A line end is then
    // put in front and taken away again, the 'o' goes, and the last steps split off "b", insert
    // and remove a 'j' before it and join up again as "TpRide!b".
    const std::vector<Step> script = {
        {Step::insert, 0, 'T'},   {Step::insert, 1, 'o'},    {Step::insert, 2, 'p'},  {Step::lineEnd, 3, 0},
        {Step::insert, 4, 'W'},   {Step::insert, 5, 'i'},    {Step::insert, 6, 'd'},  {Step::insert, 7, 'e'},
        {Step::overwrite, 4, 'R'}, {Step::overwrite, 8, '!'}, {Step::remove, 3, 0},   {Step::lineEnd, 0, 0},
        {Step::remove, 0, 0},     {Step::remove, 1, 0},      {Step::lineEnd, 7, 0},   {Step::insert, 8, 'j'},
        {Step::remove, 8, 0},     {Step::remove, 7, 0},
    };
    const std::vector<Layout> layouts = {{0, 1, 4}, {0, 2, 5}, {0, 3, 6}, {90, 2, 4}, {30, 1, 5}, {-135, 3, 4}};
    // Neither white nor the text's colour, so an edit that cleared its old characters with plain
    // white would show up as a difference.
    const COLORREF paper = RGB(250, 245, 220);
    for (const Layout& l : layouts) {
        for (int transparent : {1, 0}) {
            SCOPED_TRACE(Name(l) + (transparent ? " transparent" : " opaque"));
            TextCanvas c(kSide, kSide, TextFont("Arial", kHeight, l.angle), paper);
            c.dc.SetBkMode(transparent ? TRANSPARENT : OPAQUE);
            TxeText t("ab");
            DrawWhole(c, t.Str(), l, kBlue);
            // The same image is carried through all the steps, so ink left behind by one edit
            // cannot be hidden by a new canvas.
            for (size_t i = 0; i < script.size(); ++i) {
                const Step& s = script[i];
                SCOPED_TRACE(testing::Message() << "step " << i << " on \"" << Shown(t.Str()) << "\"");
                BOOL done = FALSE;
                switch (s.kind) {
                case Step::insert:
                case Step::overwrite:
                    // Insert and overwrite share this call and differ in one flag. The drawing
                    // mode is passed in as well, chosen to match the DC's own.
                    done = txe_InsertChar_AndRedraw(c.Hdc(), &t.buf, s.pos, c.Centre(), l.hAlign, l.vAlign, l.angle,
                                                    kBlue, s.ch, transparent, s.kind == Step::insert, 1);
                    break;
                case Step::lineEnd:
                    // Line ends and removals take no mode argument, so the mode set on the canvas
                    // at the start has to match the one the fresh drawing uses.
                    done = txe_InsertLineTerminator_AndRedraw(c.Hdc(), &t.buf, s.pos, c.Centre(), l.hAlign, l.vAlign,
                                                              l.angle, kBlue, 1);
                    break;
                case Step::remove:
                    done = txe_DeleteChar_AndRedraw(c.Hdc(), &t.buf, s.pos, c.Centre(), l.hAlign, l.vAlign, l.angle,
                                                    kBlue, 1);
                    break;
                }
                // Stops at the first failure, because each later step counts its positions on the
                // text this one leaves.
                ASSERT_TRUE(done);
                TextCanvas fresh(kSide, kSide, TextFont("Arial", kHeight, l.angle), paper);
                fresh.dc.SetBkMode(transparent ? TRANSPARENT : OPAQUE);
                // Str is read after the edit, so the reference shows the new text. It is drawn
                // whole, while the edit may redraw just a part.
                DrawWhole(fresh, t.Str(), l, kBlue);
                ASSERT_EQ(Differences(c.image, fresh.image), 0);
            }
            // Checked after the whole script: the edits must leave the DC's mode as they found it.
            EXPECT_EQ(c.dc.GetBkMode(), transparent ? TRANSPARENT : OPAQUE);
        }
    }
}

// Insertion draws in the mode it is given and leaves the DC's own.
TEST(TxeDraw, InsertionDrawsTransparentOrOpaqueAsAsked)
{
    for (int transparent : {1, 0}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        TextCanvas c(200, 80, TextFont("Arial", -20));
        c.dc.SetBkColor(kGrey);
        // The DC stays opaque in both runs, so the transparent run shows that the argument decides
        // and not the DC.
        c.dc.SetBkMode(OPAQUE);
        TxeText t("Wide");
        // "Wide" itself was not drawn beforehand, so whatever black or grey is counted below comes
        // from this call. Position 4 is the end of the text, which becomes "Wider".
        ASSERT_TRUE(txe_InsertChar_AndRedraw(c.Hdc(), &t.buf, 4, POINT{10, 10}, 1, 4, 0, kBlack, 'r', transparent, 1, 1));
        // Grey is the background colour and can come only from the box behind opaque text.
        EXPECT_EQ(c.Count(kGrey) > 0, transparent == 0);
        EXPECT_GT(c.Count(kBlack), 50);
        EXPECT_EQ(c.dc.GetBkMode(), OPAQUE);
    }
}

} // namespace
