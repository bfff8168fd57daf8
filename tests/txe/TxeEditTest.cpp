// The buffer and the edits: what each call does to the text and answers,
// over line ends and both ends, and the length limit.
#include "tests/txe/TxeTestSupport.h"

#include <vector>

namespace {

enum class Call { insert, overwrite, lineEnd, remove };

BOOL Do(Call call, HDC dc, char** buf, WORD pos, char ch = 'x', POINT origin = {40, 40})
{
    switch (call) {
    case Call::insert:
        return txe_InsertChar_AndRedraw(dc, buf, pos, origin, 1, 4, 0, kBlack, ch, 1, 1, 1);
    case Call::overwrite:
        return txe_InsertChar_AndRedraw(dc, buf, pos, origin, 1, 4, 0, kBlack, ch, 1, 0, 1);
    case Call::lineEnd:
        return txe_InsertLineTerminator_AndRedraw(dc, buf, pos, origin, 1, 4, 0, kBlack, 1);
    case Call::remove:
        return txe_DeleteChar_AndRedraw(dc, buf, pos, origin, 1, 4, 0, kBlack, 1);
    }
    return FALSE;
}

TEST(TxeBuffer, StartsAsACopyOfTheTextOrEmpty)
{
    char* buf = nullptr;
    ASSERT_TRUE(txe_InitTextString(&buf));
    ASSERT_NE(buf, nullptr);
    EXPECT_STREQ(buf, "");
    TXE_FreeBuffer(buf);

    char initial[] = "Pump\rP-101";
    buf = initial;
    ASSERT_TRUE(txe_InitTextString(&buf));
    EXPECT_NE(buf, initial);
    EXPECT_STREQ(buf, "Pump\rP-101");
    // The copy is the library's: editing it leaves the caller's text.
    TextCanvas c(120, 80, TextFont("Arial", -12));
    EXPECT_TRUE(Do(Call::insert, c.Hdc(), &buf, 0));
    EXPECT_STREQ(initial, "Pump\rP-101");
    TXE_FreeBuffer(buf);

    EXPECT_FALSE(txe_InitTextString(nullptr));
    TXE_FreeBuffer(nullptr);
}

TEST(TxeEdit, EachCallChangesTheTextAndAnswers)
{
    struct Case {
        const char* name;
        std::string text;
        WORD pos;
        Call call;
        std::string after;
        BOOL answer;
    };
    const Case cases[] = {
        {"insert at the start", "abc", 0, Call::insert, "xabc", TRUE},
        {"insert inside", "abc", 2, Call::insert, "abxc", TRUE},
        {"insert at the end", "abc", 3, Call::insert, "abcx", TRUE},
        {"insert past the end acts at the end", "abc", 40, Call::insert, "abcx", TRUE},
        {"insert into an empty text", "", 0, Call::insert, "x", TRUE},
        {"insert before a line end", "ab\rcd", 2, Call::insert, "abx\rcd", TRUE},
        {"insert after a line end", "ab\rcd", 3, Call::insert, "ab\rxcd", TRUE},
        {"overwrite inside", "abc", 1, Call::overwrite, "axc", TRUE},
        {"overwrite the first", "abc", 0, Call::overwrite, "xbc", TRUE},
        {"overwrite before a line end", "ab\rcd", 1, Call::overwrite, "ax\rcd", TRUE},
        {"overwrite a line end inserts", "ab\rcd", 2, Call::overwrite, "abx\rcd", TRUE},
        {"overwrite at the end inserts", "ab", 2, Call::overwrite, "abx", TRUE},
        {"overwrite past the end inserts at the end", "ab", 9, Call::overwrite, "abx", TRUE},
        {"overwrite an empty text inserts", "", 0, Call::overwrite, "x", TRUE},
        {"line end at the start", "ab", 0, Call::lineEnd, "\rab", TRUE},
        {"line end inside", "ab", 1, Call::lineEnd, "a\rb", TRUE},
        {"line end at the end", "ab", 2, Call::lineEnd, "ab\r", TRUE},
        {"line end beside a line end", "a\rb", 1, Call::lineEnd, "a\r\rb", TRUE},
        {"line end past the end", "ab", 300, Call::lineEnd, "ab\r", TRUE},
        {"delete the first", "abc", 0, Call::remove, "bc", TRUE},
        {"delete the last", "abc", 2, Call::remove, "ab", TRUE},
        {"delete a line end joins the lines", "ab\rcd", 2, Call::remove, "abcd", TRUE},
        {"delete at the end: nothing there", "abc", 3, Call::remove, "abc", FALSE},
        {"delete past the end", "abc", 65535, Call::remove, "abc", FALSE},
        {"delete in an empty text", "", 0, Call::remove, "", FALSE},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TextCanvas c(160, 120, TextFont("Arial", -14));
        TxeText t(k.text);
        EXPECT_EQ(Do(k.call, c.Hdc(), &t.buf, k.pos), k.answer);
        EXPECT_EQ(Shown(t.Str()), Shown(k.after));
    }
}

TEST(TxeEdit, RefusesWhatWouldBreakTheText)
{
    TextCanvas c(100, 60, TextFont("Arial", -12));
    TxeText t("abc");
    // A NUL would end the text early.
    EXPECT_FALSE(Do(Call::insert, c.Hdc(), &t.buf, 1, '\0'));
    EXPECT_FALSE(Do(Call::overwrite, c.Hdc(), &t.buf, 1, '\0'));
    EXPECT_EQ(t.Str(), "abc");
    // No DC, no buffer.
    for (Call call : {Call::insert, Call::overwrite, Call::lineEnd, Call::remove}) {
        EXPECT_FALSE(Do(call, nullptr, &t.buf, 0));
        EXPECT_FALSE(Do(call, c.Hdc(), nullptr, 0));
        char* none = nullptr;
        EXPECT_FALSE(Do(call, c.Hdc(), &none, 0));
        EXPECT_EQ(none, nullptr);
    }
    EXPECT_EQ(t.Str(), "abc");
}

TEST(TxeEdit, TypingGrowsTheBufferAndKeepsTheText)
{
    TextCanvas c(200, 200, TextFont("Arial", -8));
    TxeText t("");
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        const char ch = i % 50 == 49 ? '\r' : char('a' + i % 26);
        const WORD pos = WORD(expected.size() / 2);
        ASSERT_TRUE(ch == '\r' ? Do(Call::lineEnd, c.Hdc(), &t.buf, pos) : Do(Call::insert, c.Hdc(), &t.buf, pos, ch));
        expected.insert(expected.begin() + pos, ch);
    }
    EXPECT_EQ(t.Str(), expected);
}

TEST(TxeEdit, TheTextStopsAtTheLastPositionAWordHolds)
{
    // A long text drawn far off the image: only the buffer matters here.
    TextCanvas c(8, 8, TextFont("Arial", -2));
    TxeText t(std::string(65534, 'a'));
    const POINT away{-100000, -100000};
    EXPECT_TRUE(Do(Call::insert, c.Hdc(), &t.buf, 65534, 'b', away));
    EXPECT_EQ(t.Length(), 65535);
    // Full: nothing more goes in, but overwriting and deleting still work.
    EXPECT_FALSE(Do(Call::insert, c.Hdc(), &t.buf, 0, 'c', away));
    EXPECT_FALSE(Do(Call::lineEnd, c.Hdc(), &t.buf, 0, 'c', away));
    EXPECT_FALSE(Do(Call::overwrite, c.Hdc(), &t.buf, 65535, 'c', away));
    EXPECT_TRUE(Do(Call::overwrite, c.Hdc(), &t.buf, 0, 'c', away));
    EXPECT_EQ(t.Str().substr(0, 2), "ca");
    EXPECT_EQ(t.Str().back(), 'b');
    EXPECT_TRUE(Do(Call::remove, c.Hdc(), &t.buf, 65534, 'c', away));
    EXPECT_EQ(t.Length(), 65534);
    EXPECT_EQ(t.Str().back(), 'a');

    // A longer text handed in is kept whole; it only cannot grow.
    TxeText longer(std::string(70000, 'z'));
    EXPECT_EQ(longer.Str().size(), 70000u);
    EXPECT_FALSE(Do(Call::insert, c.Hdc(), &longer.buf, 0, 'y', away));
    EXPECT_TRUE(Do(Call::remove, c.Hdc(), &longer.buf, 0, 'y', away));
    EXPECT_EQ(longer.Str().size(), 69999u);
}

TEST(TxeMove, LineMovesAnswerFalseWhenThePositionCannotMove)
{
    enum Move { start, end, next };
    struct Case {
        const char* name;
        std::string text;
        WORD pos;
        Move move;
        BOOL answer;
        WORD after;
    };
    const Case cases[] = {
        {"start from inside the first line", "ab\rcd", 1, start, TRUE, 0},
        {"start from a line end", "ab\rcd", 2, start, TRUE, 0},
        {"start of the second line", "ab\rcd", 5, start, TRUE, 3},
        {"start when there", "ab\rcd", 3, start, FALSE, 3},
        {"start at 0", "ab\rcd", 0, start, FALSE, 0},
        {"start past the end acts at the end", "ab\rcd", 99, start, TRUE, 3},
        {"start of an empty line", "a\r\rb", 2, start, FALSE, 2},
        {"end from the start", "ab\rcd", 0, end, TRUE, 2},
        {"end when there", "ab\rcd", 2, end, FALSE, 2},
        {"end of the last line", "ab\rcd", 3, end, TRUE, 5},
        {"end at the end", "ab\rcd", 5, end, FALSE, 5},
        {"end past the end is there already", "ab\rcd", 99, end, FALSE, 99},
        {"end of an empty text", "", 0, end, FALSE, 0},
        {"next from the first line", "ab\rcd", 1, next, TRUE, 3},
        {"next from a line end", "ab\rcd", 2, next, TRUE, 3},
        {"next on the last line", "ab\rcd", 3, next, FALSE, 3},
        {"next to an empty last line", "ab\r", 0, next, TRUE, 3},
        {"next over an empty line", "a\r\rb", 2, next, TRUE, 3},
        {"next in one line", "abc", 0, next, FALSE, 0},
        {"next past the end", "ab\rcd", 77, next, FALSE, 77},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TxeText t(k.text);
        WORD pos = k.pos;
        BOOL answer = FALSE;
        switch (k.move) {
        case start: answer = txe_GetInsertionPos_StartOfLine(t.buf, &pos); break;
        case end: answer = txe_GetInsertionPos_EndOfLine(t.buf, &pos); break;
        case next: answer = txe_GetInsertionPos_StartOfNextLine(t.buf, &pos); break;
        }
        EXPECT_EQ(answer, k.answer);
        EXPECT_EQ(pos, k.after);
    }
    WORD pos = 0;
    EXPECT_FALSE(txe_GetInsertionPos_StartOfLine(nullptr, &pos));
    EXPECT_FALSE(txe_GetInsertionPos_EndOfLine(nullptr, &pos));
    EXPECT_FALSE(txe_GetInsertionPos_StartOfNextLine(nullptr, &pos));
}

// Up and down on a fixed-pitch font, where each character is as wide as
// the next: positions are counted in characters.
TEST(TxeMove, UpAndDownTakeThePositionNearestThePreferredOffset)
{
    struct Case {
        const char* name;
        WORD hAlign;
        WORD pos;        // where the preferred offset is taken
        int step;        // -1 up, +1 down
        double nudge;    // added to the offset, in characters
        BOOL answer;
        WORD after;
    };
    // Lines of 6, 2 and 4 characters, starting at 0, 7 and 10.
    const std::string text = "abcdef\rgh\rijkl";
    const Case cases[] = {
        {"left: down to a shorter line takes its end", 1, 5, +1, 0, TRUE, 9},
        {"left: down keeps the column", 1, 8, +1, 0, TRUE, 11},
        {"left: up from the last line", 1, 13, -1, 0, TRUE, 9},
        {"left: up keeps the column", 1, 8, -1, 0, TRUE, 1},
        {"left: up on the first line", 1, 3, -1, 0, FALSE, 3},
        {"left: down on the last line", 1, 12, +1, 0, FALSE, 12},
        {"left: under half a character goes back", 1, 1, +1, 0.4, TRUE, 8},
        {"left: over half a character goes on", 1, 1, +1, 0.6, TRUE, 9},
        {"centre: the shorter line stands in the middle", 2, 3, +1, 0, TRUE, 8},
        {"centre: left of a short line takes its start", 2, 0, +1, 0, TRUE, 7},
        {"centre: up from the middle", 2, 8, -1, 0, TRUE, 3},
        {"right: ends line up", 3, 6, +1, 0, TRUE, 9},
        {"right: a character right of a line's start", 3, 5, +1, 0, TRUE, 8},
        {"right: further left takes the start", 3, 1, +1, 0, TRUE, 7},
        {"right: down to the last line", 3, 8, +1, 0, TRUE, 13},
    };
    TextCanvas c(300, 200, TextFont("Courier New", -20));
    const LONG cw = c.dc.GetTextExtent("M", 1).cx;
    ASSERT_GT(cw, 5);
    ASSERT_EQ(c.dc.GetTextExtent("MMMMMM", 6).cx, 6 * cw);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TxeText t(text);
        int offset = 0;
        ASSERT_TRUE(txe_GetPrefHorizPosOffset_ByInsertionPos(c.Hdc(), t.buf, k.pos, k.hAlign, 4, &offset));
        const int preferred = offset + int(std::lround(k.nudge * cw));
        WORD pos = k.pos;
        const BOOL answer = k.step < 0 ? txe_GetInsertionPos_CaretUp(c.Hdc(), t.buf, 150, k.hAlign, 4, preferred, &pos)
                                       : txe_GetInsertionPos_CaretDown(c.Hdc(), t.buf, 150, k.hAlign, 4, preferred, &pos);
        EXPECT_EQ(answer, k.answer);
        EXPECT_EQ(pos, k.after);
    }
}

TEST(TxeMove, ThePreferredOffsetRunsAlongTheLineFromTheOrigin)
{
    TextCanvas c(300, 200, TextFont("Courier New", -20));
    const LONG cw = c.dc.GetTextExtent("M", 1).cx;
    const std::string text = "abcdef\rgh\r";
    // Each position's offset in characters, per horizontal alignment:
    // left from 0, centre from minus half the line, right from minus all.
    struct Case {
        WORD hAlign;
        std::vector<double> offsets;   // positions 0 to 10
    };
    const Case cases[] = {
        {1, {0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 0}},
        {2, {-3, -2, -1, 0, 1, 2, 3, -1, 0, 1, 0}},
        {3, {-6, -5, -4, -3, -2, -1, 0, -2, -1, 0, 0}},
        {7, {-3, -2, -1, 0, 1, 2, 3, -1, 0, 1, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "hAlign " << k.hAlign);
        TxeText t(text);
        for (WORD pos = 0; pos < k.offsets.size(); ++pos) {
            SCOPED_TRACE(testing::Message() << "pos " << pos);
            for (WORD vAlign : {4, 5, 6}) {
                int offset = 12345;
                ASSERT_TRUE(txe_GetPrefHorizPosOffset_ByInsertionPos(c.Hdc(), t.buf, pos, k.hAlign, vAlign, &offset));
                EXPECT_EQ(offset, LONG(std::lround(k.offsets[pos] * cw)));
            }
        }
        // Past the end is the end.
        int offset = 0;
        ASSERT_TRUE(txe_GetPrefHorizPosOffset_ByInsertionPos(c.Hdc(), t.buf, 500, k.hAlign, 4, &offset));
        EXPECT_EQ(offset, LONG(std::lround(k.offsets.back() * cw)));
    }
    int offset = 0;
    EXPECT_FALSE(txe_GetPrefHorizPosOffset_ByInsertionPos(c.Hdc(), nullptr, 0, 1, 4, &offset));
    EXPECT_FALSE(txe_GetPrefHorizPosOffset_ByInsertionPos(nullptr, const_cast<char*>("a"), 0, 1, 4, &offset));
}

} // namespace
