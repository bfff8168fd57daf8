/*
 * Feeds short DXF texts through a file descriptor to the group reader and compares the groups,
 * line numbers and log messages that come out. A DxfFile holds the bytes, a DxfContext built on
 * its descriptor carries the buffer position and line count, and successive reads refill one
 * DxfGroup. Most tests collect the groups with ReadAllGroups; the later ones step by hand to check
 * the position, the end of file and the scanning calls that start from the current group. The log
 * is shared between cases, so loops that check it per case reset it first.
 */
#include "CadTestSupport.h"

#include "cadimport/CadHelpers.h"
#include "cadimport/CadMessages.h"

#include <clocale>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using DxfReaderTest = CadTest;

// A copy of a group's code and text, needed because the reader fills the same DxfGroup again on
// the next read.
struct Group {
    int code;
    std::string text;
    bool operator==(const Group& o) const { return code == o.code && text == o.text; }
};

// Lets the test library print a Group when a comparison fails. It has to stay in the namespace of
// Group to be found.
std::ostream& operator<<(std::ostream& os, const Group& g)
{
    return os << "{" << g.code << ", \"" << g.text << "\"}";
}

// Every group to the end of the file, with the line number after each.
std::vector<Group> ReadAllGroups(const std::string& bytes, std::vector<DWORD>* lines = nullptr)
{
    DxfFile file(bytes);
    DxfContext ctx(file.fd(), "t.dxf");
    std::vector<Group> groups;
    DxfGroup g;
    // The bound turns a reader that never reports the end into a failed comparison instead of an
    // endless loop.
    for (int guard = 0; guard < 100000; ++guard) {
        EXPECT_TRUE(ReadGroup(ctx, g));
        if (ctx.AtEof() && g.code == 0 && g.text[0] == '\0')
            break;
        groups.push_back({g.code, g.text});
        // The line count names the next unread line, so after the first two lines it is 3.
        if (lines)
            lines->push_back(ctx.line);
    }
    return groups;
}

TEST_F(DxfReaderTest, GroupCodeLines)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Group> groups;
        std::string log;
    };
    // A code may have up to two blanks or tabs before it, and three digits at most are read, so
    // 1071 gives 107. A line that is no code is logged and handed on as the text of a group of
    // code 0, and no value line is taken with it. An empty first line therefore leaves the
    // following 0 and X a proper pair. A comment goes together with its value line, even when that
    // line is empty.
    const Case cases[] = {
        {"plain", "0\nSECTION\n2\nHEADER\n", {{0, "SECTION"}, {2, "HEADER"}}, ""},
        {"one, two blanks or a tab", " 8\nA\n  8\nB\n\t 62\n7\n", {{8, "A"}, {8, "B"}, {62, "7"}}, ""},
        {"three blanks are no code", "0\nX\n   8\nLAYER\n",
         {{0, "X"}, {0, "   8"}, {0, "LAYER"}},
         "ERROR!   - Invalid DXF 'Group Code' at line 3\r\n"
         "ERROR!   - Invalid DXF 'Group Code' at line 4\r\n"},
        {"a fourth digit is ignored", "1000\nAPP\n1071\n5\n", {{100, "APP"}, {107, "5"}}, ""},
        {"text behind the digits", "10xyz\n1.0\n", {{10, "1.0"}}, ""},
        {"empty code line", "\n0\nX\n", {{0, ""}, {0, "X"}},
         "ERROR!   - Invalid DXF 'Group Code' at line 1\r\n"},
        {"value kept with its blanks", "1\n  Pump  \n0\nSECTION \n", {{1, "  Pump  "}, {0, "SECTION "}}, ""},
        {"comments are invisible", "0\nLINE\n999\nmade by hand\n8\nPIPES\n999\n\n10\n1\n",
         {{0, "LINE"}, {8, "PIPES"}, {10, "1"}}, ""},
        {"last line without a line end", "0\nEOF", {{0, "EOF"}}, ""},
        {"code line with no value at the end", "0\nEOF\n5\n", {{0, "EOF"}, {5, ""}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole log is compared, so messages of the case before must not remain in it.
        InitMessages();
        ::unlink(LogFilePath());
        EXPECT_EQ(ReadAllGroups(c.bytes), c.groups);
        EXPECT_EQ(Log(), c.log);
    }
}

TEST_F(DxfReaderTest, ValuesByCodeRange)
{
    // Both number fields are checked in each case: the one that the code does not call for must be
    // zero.
    struct Case { const char* name; int code; const char* text; double real; INT integer; };
    // The codes sit on the edges of the ranges: 59 is real and 60 integer, 79 is integer and 80
    // text, 239 is real and 240 text. An integer too large for its type stops at 2147483647, and
    // one without digits is 0.
    const Case cases[] = {
        {"10 is real", 10, "12.5", 12.5, 0},
        {"59 is real", 59, "-1e2", -100, 0},
        {"210 is real", 210, "1", 1, 0},
        {"239 is real", 239, " 0.25", 0.25, 0},
        {"60 is integer", 60, "3", 0, 3},
        {"79 is integer", 79, " -12", 0, -12},
        {"integer overflow clamps", 70, "99999999999", 0, 2147483647},
        {"integer without digits", 62, "BYLAYER", 0, 0},
        {"9 is text only", 9, "$ACADVER", 0, 0},
        {"80 is text only", 80, "42", 0, 0},
        {"240 is text only", 240, "4.5", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A group before it leaves values that must not carry over.
        DxfFile file("40\n7.5\n62\n5\n" + std::to_string(c.code) + "\n" + c.text + "\n");
        DxfContext ctx(file.fd(), "t.dxf");
        DxfGroup g;
        // The first read leaves 7.5 as the real value and the second 5 as the integer; the third
        // is the group under test.
        ASSERT_TRUE(ReadGroup(ctx, g));
        ASSERT_TRUE(ReadGroup(ctx, g));
        ASSERT_TRUE(ReadGroup(ctx, g));
        EXPECT_EQ(g.code, c.code);
        // The text stays as the file has it, blanks included, even where a number was read from
        // it.
        EXPECT_STREQ(g.text, c.text);
        EXPECT_EQ(g.real, c.real);
        EXPECT_EQ(g.integer, c.integer);
    }
}

TEST_F(DxfReaderTest, RealsUnderADecimalCommaLocale)
{
    ::setenv("LOCPATH", CAD_LOCALE_DIR, 1);
    // In this locale the C library's number functions expect a comma and would stop at the point,
    // reading 1.5 as 1. The reader must not depend on it.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    DxfFile file("10\n1.5\n20\n-2.75\n");
    DxfContext ctx(file.fd(), "t.dxf");
    DxfGroup g;
    ASSERT_TRUE(ReadGroup(ctx, g));
    EXPECT_EQ(g.real, 1.5);
    ASSERT_TRUE(ReadGroup(ctx, g));
    EXPECT_EQ(g.real, -2.75);
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    std::setlocale(LC_NUMERIC, "C");
}

TEST_F(DxfReaderTest, LongLineKeepsItsStartAndTheNextGroup)
{
    const std::string value(300, 'v');
    const auto groups = ReadAllGroups("1\n" + value + "\n8\nPIPES\n");
    ASSERT_EQ(groups.size(), 2u);
    // The text keeps 255 characters. The other 45 are read and dropped, otherwise they would be
    // taken for the next code line.
    EXPECT_EQ(groups[0], (Group{1, value.substr(0, 255)}));
    EXPECT_EQ(groups[1], (Group{8, "PIPES"}));
    // A long code line is cut too, and still counts as one line.
    const auto coded = ReadAllGroups("8" + std::string(400, ' ') + "\nL\n0\nEOF\n");
    EXPECT_EQ(coded, (std::vector<Group>{{8, "L"}, {0, "EOF"}}));
}

// One fixture, its line ends rewritten: every kind reads the same groups
// with the same line numbers.
TEST_F(DxfReaderTest, EveryKindOfLineEndReadsTheSame)
{
    const std::string lf = Lines({"0", "SECTION", "2", "TABLES", "999", "note", "0", "TABLE",
                                  "  2", "LAYER", "1", "", "0", "ENDSEC", "0", "EOF"});
    std::vector<DWORD> lfLines;
    const auto expected = ReadAllGroups(lf, &lfLines);
    // Sixteen lines make eight pairs, and the comment pair is not handed on.
    ASSERT_EQ(expected.size(), 7u);
    EXPECT_EQ(expected[4], (Group{1, ""}));
    for (const char* end : {"\r\n", "\r", "\n\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        std::string rewritten;
        for (char c : lf)
            rewritten += c == '\n' ? std::string(end) : std::string(1, c);
        std::vector<DWORD> lines;
        EXPECT_EQ(ReadAllGroups(rewritten, &lines), expected);
        // The skipped comment still counts as two lines: the numbers run 3, 5, 9, 11, 13, 15, 17.
        EXPECT_EQ(lines, lfLines);
    }
    EXPECT_EQ(Log(), "");
}

// The reader takes a line a run of bytes at a time from a 64 KiB buffer:
// a line end or a long line across the buffer's end reads as any other.
TEST_F(DxfReaderTest, LinesAcrossTheReadBufferReadTheSame)
{
    // Has to equal the reader's buffer size. With another size the cases would still pass, but the
    // line ends would no longer fall on the edge.
    constexpr size_t kBuffer = 65536;
    struct Case { const char* name; std::string bytes; std::vector<Group> groups; DWORD lines; };
    // 2 + 65533 = 65535 bytes, so whatever follows starts on the last byte of the first buffer.
    const std::string toEnd(kBuffer - 3, 'a');   // "1\n" and this fill the buffer but its last byte
    // In "CR LF split" the CR is the last byte of one buffer and the LF the first of the next, and
    // the two must still count as one line end. The last column is the number of the next unread
    // line: four lines read give 5, and the extra empty line of "LF LF split" makes it 6.
    const Case cases[] = {
        {"CR LF split", "1\n" + toEnd + "\r\n2\nB\n", {{1, std::string(255, 'a')}, {2, "B"}}, 5},
        {"LF CR split", "1\n" + toEnd + "\n\r2\nB\n", {{1, std::string(255, 'a')}, {2, "B"}}, 5},
        // Two line ends: the empty line between is a code line without a code.
        {"LF LF split", "1\n" + toEnd + "\n\n2\nB\n", {{1, std::string(255, 'a')}, {0, ""}, {2, "B"}}, 6},
        {"a long line across", "1\n" + std::string(70000, 'b') + "\n2\nC\n",
         {{1, std::string(255, 'b')}, {2, "C"}}, 5},
        {"a line end as the buffer's first byte", "1\n" + toEnd + "a\n2\nD\n",
         {{1, std::string(255, 'a')}, {2, "D"}}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DWORD> lines;
        const std::vector<Group> groups = ReadAllGroups(c.bytes, &lines);
        EXPECT_EQ(groups, c.groups);
        // back() on an empty vector is undefined, so the test stops here if no group was read.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.lines);
    }
}

TEST_F(DxfReaderTest, DoubledLineEndsAreTwoLines)
{
    struct Case { const char* name; std::string bytes; std::vector<Group> groups; };
    const Case cases[] = {
        {"CR CR", "8\r\rA\r", {{8, ""}, {0, "A"}}},
        {"LF LF", "8\n\nA\n", {{8, ""}, {0, "A"}}},
        {"CR LF LF", "8\r\n\nA\n", {{8, ""}, {0, "A"}}},
        {"LF CR CR", "8\n\r\rA\n", {{8, ""}, {0, "A"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InitMessages();
        EXPECT_EQ(ReadAllGroups(c.bytes), c.groups);
        EXPECT_EQ(Log(), "ERROR!   - Invalid DXF 'Group Code' at line 3\r\n");
    }
}

TEST_F(DxfReaderTest, LineNumbersPastSixtyFiveThousand)
{
    std::string bytes;
    for (int i = 0; i < 35000; ++i)
        bytes += "5\nAB\n";
    // 35000 groups take 70000 lines, so the bad code line is number 70001. A 16-bit count would
    // have wrapped and reported 4465.
    bytes += "?\n";
    const auto groups = ReadAllGroups(bytes);
    EXPECT_EQ(groups.size(), 35001u);
    EXPECT_EQ(Log(), "ERROR!   - Invalid DXF 'Group Code' at line 70001\r\n");
}

TEST_F(DxfReaderTest, ReadsFromTheDescriptorsPositionThroughABuffer)
{
    const std::string prefix = "not part of the drawing\n";
    std::string body;
    for (int i = 0; i < 20000; ++i)
        body += "8\nLAYER" + std::to_string(i) + "\n";
    // The descriptor is handed over already standing behind the prefix, and the reader must start
    // there instead of going back to the file's beginning.
    DxfFile file(prefix + body, prefix.size());
    DxfContext ctx(file.fd(), "t.dxf");
    DxfGroup g;
    size_t offset = prefix.size();
    for (int i = 0; i < 20000; ++i) {
        ASSERT_TRUE(ReadGroup(ctx, g));
        ASSERT_EQ(g.code, 8);
        ASSERT_EQ(std::string(g.text), "LAYER" + std::to_string(i));
        // Two bytes for the code line, six for "LAYER" and the line end, and the digits.
        // Position() has to follow the bytes handed out, not those already fetched: the body is
        // about 249 KB and takes several buffers.
        offset += 2 + 6 + std::to_string(i).size();
        ASSERT_EQ(ctx.Position(), offset) << "the next unread byte, group " << i;
    }
    // Having consumed the last byte is not yet the end. The state changes with the next read,
    // which finds nothing and still returns TRUE.
    EXPECT_FALSE(ctx.AtEof());
    ASSERT_TRUE(ReadGroup(ctx, g));
    EXPECT_TRUE(ctx.AtEof());
}

TEST_F(DxfReaderTest, ScanForChecksTheCurrentGroupFirst)
{
    struct Case {
        const char* name;
        std::string bytes;
        int reads;          // groups read before the scan
        bool a, b;
        std::string stopsAt;
    };
    // With no group read beforehand the scan starts on an empty group, which must match neither
    // keyword. Case does not matter, but code and length do: "SECTION" under code 8 or 2 and
    // "SECTION " with a blank are passed over.
    const Case cases[] = {
        {"finds A", "0\nLINE\n8\nSECTION\n0\nsection\n", 0, true, false, "section"},
        {"finds B", "0\nLINE\n0\nEOF\n", 0, false, true, "EOF"},
        {"current group counts", "0\nEOF\n0\nSECTION\n", 1, false, true, "EOF"},
        {"trailing blanks are no keyword", "0\nSECTION \n0\nEOF\n", 0, false, true, "EOF"},
        {"a code other than 0 is no keyword", "2\nSECTION\n", 0, false, false, ""},
        {"neither at end of file", "0\nLINE\n", 0, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DxfFile file(c.bytes);
        DxfContext ctx(file.fd(), "t.dxf");
        DxfGroup g;
        for (int i = 0; i < c.reads; ++i)
            ASSERT_TRUE(ReadGroup(ctx, g));
        // Both start as TRUE, so the scan has to write both answers, including the negative ones.
        BOOL a = TRUE, b = TRUE;
        ASSERT_TRUE(ScanFor(ctx, g, kKwSection, kKwEof, &a, &b));
        EXPECT_EQ(bool(a), c.a);
        EXPECT_EQ(bool(b), c.b);
        EXPECT_EQ(std::string(g.text), c.stopsAt);
    }
}

TEST_F(DxfReaderTest, SkipsAndKeywordLookup)
{
    DxfFile file(Lines({"0", "LINE", "8", "A", "2", "NAME", "0", "CIRCLE", "2", "X"}));
    DxfContext ctx(file.fd(), "t.dxf");
    DxfGroup g;
    ASSERT_TRUE(ReadGroup(ctx, g));
    ASSERT_TRUE(SkipToCode(ctx, g, 2));
    EXPECT_STREQ(g.text, "NAME");
    ASSERT_TRUE(SkipToCode(ctx, g, 2));
    EXPECT_STREQ(g.text, "NAME") << "the current group counts";
    // Unlike SkipToCode, this leaves the current group first: from NAME it goes on to the next
    // group of code 0.
    ASSERT_TRUE(NextEntity(ctx, g));
    EXPECT_STREQ(g.text, "CIRCLE");
    // With no further entity it runs to the end of the file, which counts as success; callers have
    // to ask AtEof().
    ASSERT_TRUE(NextEntity(ctx, g));
    EXPECT_TRUE(ctx.AtEof());

    struct Case { const char* text; WORD id; };
    // A keyword matches in any case, but only as a whole: "LAYERS" and " EOF" are none.
    const Case cases[] = {
        {"SECTION", kKwSection}, {"endsec", kKwEndSec}, {"EndBlk", kKwEndBlk},
        {"LAYER", kKwLayer},     {"LAYERS", kKwNone},   {"", kKwNone},
        {" EOF", kKwNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LookupKeyword(c.text, kDxfMasterKeywords), c.id) << '"' << c.text << '"';
    // Each list knows its own words. VPORT is absent from the table list, so the lookup answers
    // kKwNone.
    EXPECT_EQ(LookupKeyword("entities", kDxfSectionKeywords), kKwEntities);
    EXPECT_EQ(LookupKeyword("Style", kDxfTableKeywords), kKwStyle);
    EXPECT_EQ(LookupKeyword("VPORT", kDxfTableKeywords), kKwNone);
}

} // namespace
