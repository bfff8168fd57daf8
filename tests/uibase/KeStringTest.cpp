/*
 * Checks KeString's archive form, its searches and its in-place edits. Archive cases build the
 * expected or incoming bytes by hand and run them through Store or Load, while searches and
 * replacements are mostly table rows traced by name or input. Whole-word matching in the search
 * and replace rows rests on the same notion of a word that the last test pins down character by
 * character.
 */
#include "ArchiveFixtures.h"

#include <gtest/gtest.h>

namespace {

TEST(KeString, StoredFormAndTheFirstNul)
{
    const ByteVec bytes = StoreBytes([](KeArchive& ar) { KeString("hello").Store(ar); });
    EXPECT_EQ(bytes, Bytes().text("hello").v);

    Bytes withNul;
    // The stored length counts all five bytes, yet the loaded string stops at the zero, giving
    // length 2 and replacing the old content.
    withNul.u32(5).u8('a').u8('b').u8(0).u8('c').u8('d');
    LoadBytes(withNul.v, [](KeArchive& ar) {
        KeString s("old");
        s.Load(ar);
        EXPECT_EQ(s.GetLength(), 2);
        EXPECT_STREQ(s, "ab");
    });
}

TEST(KeString, ALengthBeyondTheFileEndsWithoutAllocatingIt)
{
    Bytes forged;
    // The length claims 4294967295 characters while five follow, so loading has to end in an
    // archive exception.
    forged.u32(0xFFFFFFFF).chars("short");
    LoadBytes(forged.v, [](KeArchive& ar) {
        KeString s;
        EXPECT_THROW(s.Load(ar), CArchiveException);
    });
}

struct FindCase {
    const char* name;
    const char* string;
    const char* text;
    BOOL wholeWord, ignoreCase;
    int start, expected;
};

TEST(KeString, Searches)
{
    // In "concat cat" the first match at 3 follows an 'n', so a whole-word search moves on to 7.
    // An empty text is not found, even with the start equal to the length.
    const FindCase cases[] = {
        {"from 3 in abc", "abc", "x", FALSE, FALSE, 3, -1},
        {"from 3 in abcx", "abcx", "x", FALSE, FALSE, 3, 3},
        {"start past the end", "abc", "c", FALSE, FALSE, 5, -1},
        {"start at the length", "abc", "", FALSE, FALSE, 3, -1},
        {"whole word skips the first", "concat cat", "cat", TRUE, FALSE, 0, 7},
        {"not whole word", "concat cat", "cat", FALSE, FALSE, 0, 3},
        {"case differs", "Big CAT", "cat", FALSE, FALSE, 0, -1},
        {"case ignored", "Big CAT", "cat", FALSE, TRUE, 0, 4},
        {"underscore joins words", "a_cat cat_", "cat", TRUE, FALSE, 0, -1},
        {"high characters delimit", "\xE9" "cat\xE9", "cat", TRUE, FALSE, 0, 1},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeString(c.string).Findx(c.text, c.wholeWord, c.ignoreCase, c.start), c.expected);
    }
}

TEST(KeString, PositionalSearches)
{
    const KeString s("a,b;c");
    // The position is both input and output: the search includes the starting index, and a miss
    // leaves the value as it was.
    DWORD pos = 2;
    EXPECT_TRUE(s.Finds(';', pos));
    EXPECT_EQ(pos, 3u);
    pos = 4;
    EXPECT_FALSE(s.Finds(';', pos));
    EXPECT_EQ(pos, 4u);
    pos = 0;
    EXPECT_TRUE(s.FindsOneOf(";,", pos));
    EXPECT_EQ(pos, 1u);
    pos = 9;
    EXPECT_FALSE(s.FindsOneOf(";,", pos));
    pos = 1;
    EXPECT_TRUE(s.Finds("b;", pos));
    EXPECT_EQ(pos, 2u);
}

TEST(KeString, Editing)
{
    KeString s("abcdef");
    s.Replace(1, 2, "XYZ");
    EXPECT_STREQ(s, "aXYZdef");
    s.Insert(0, ">");
    EXPECT_STREQ(s, ">aXYZdef");
    s.Replace(6, 40, "!");   // a length past the end takes the rest
    EXPECT_STREQ(s, ">aXYZd!");

    struct { const char* in; const char* find; const char* repl; BOOL whole, icase; const char* out; } all[] = {
        {"aba", "a", "aa", FALSE, FALSE, "aabaa"},
        {"cat concat Cat", "cat", "dog", TRUE, FALSE, "dog concat Cat"},
        {"cat concat Cat", "cat", "dog", TRUE, TRUE, "dog concat dog"},
        {"xxx", "x", "", FALSE, FALSE, ""},
        {"abc", "", "z", FALSE, FALSE, "abc"},
    };
    // Inserted text is not searched again, so "aba" with a to aa ends as "aabaa" instead of
    // growing forever. An empty search text changes nothing.
    for (const auto& c : all) {
        KeString t(c.in);
        t.ReplaceAll(c.find, c.repl, c.whole, c.icase);
        EXPECT_STREQ(t, c.out) << c.in << " / " << c.find;
    }
}

TEST(KeString, WordDelimiters)
{
    // The last two values are negative where char is signed, so a table or ctype lookup on the raw
    // value would go out of range.
    for (char c : {' ', '-', '.', '\t', char(0x80), char(0xFF)})
        EXPECT_TRUE(KeString::IsWordDelimiter(c)) << int(c);
    for (char c : {'a', 'Z', '7', '_'})
        EXPECT_FALSE(KeString::IsWordDelimiter(c)) << c;
}

} // namespace
