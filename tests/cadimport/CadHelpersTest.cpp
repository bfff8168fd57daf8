/*
 * Checks the helpers that turn DXF text into numbers and handle bounded strings. Mostly
 * table-driven: each row gives an input and the exact result, and the failing text is printed. One
 * test compares short decimals with std::from_chars on generated input. Another switches the
 * process to a decimal-comma locale and back, so the tests after it depend on that last step.
 */
#include "CadTestSupport.h"

#include "cadimport/CadHelpers.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

TEST(CadHelpers, ParseRealReadsAsTheCLibraryInTheCLocale)
{
    // The longest leading number counts and the rest is ignored, so "1.5e" gives 1.5 and "0xg"
    // gives 0. Magnitudes above 1e300 become 0 instead of being clamped: 1e300 is kept, 1.1e300 is
    // not.
    struct Case { const char* text; double value; };
    const Case cases[] = {
        {"1.5", 1.5},           {"  -2.25", -2.25},     {"\t+3", 3},
        {"1e3", 1000},          {"1.5e", 1.5},          {"12abc", 12},
        {"1,5", 1},             {".5", 0.5},            {"-.5e1", -5},
        {"", 0},                {"abc", 0},             {"-", 0},
        {"0x10", 16},           {"0x1p3", 8},           {"0xg", 0},
        {"inf", 0},             {"-Infinity", 0},       {"nan", 0},
        {"1e300", 1e300},       {"-1e300", -1e300},     {"1.1e300", 0},
        {"-2e301", 0},          {"1e400", 0},           {"1e-400", 0},
        {"100000000000000000000", 1e20},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseReal(c.text), c.value) << '"' << c.text << '"';
}

TEST(CadHelpers, ParsingTellsWhetherCharactersWereLeft)
{
    // The flag concerns leftover characters, not the value: "1e400" reads as 0 yet is not cut, and
    // trailing blanks do not count as left over.
    struct Case { const char* text; bool cut; };
    const Case cases[] = {
        {"1.5", false},   {"  -2.25  ", false}, {"", false},       {"1e400", false},
        {"1,5", true},    {"-6,63671875", true}, {"12abc", true},  {"abc", true},
        {"1.5.3", true},  {"0x10", false},       {"0x10g", true},  {"7 8", true},
    };
    for (const auto& c : cases) {
        // Starting at 2 exposes a parser that leaves the flag unwritten, since 2 would pass for
        // TRUE in the rows that expect FALSE.
        BOOL real = 2, integer = 2;
        ParseReal(c.text, &real);
        ParseInt(c.text, &integer);
        EXPECT_EQ(real != FALSE, c.cut) << "real \"" << c.text << '"';
        // With a point, exponent or hex prefix the two parsers may stop at different characters,
        // so one expected flag cannot serve both.
        if (std::strpbrk(c.text, ".ex") == nullptr) {
            EXPECT_EQ(integer != FALSE, c.cut) << "integer \"" << c.text << '"';
        }
    }
}

// Short decimals take a path of their own; it must give what the general
// reading gives, bit for bit.
TEST(CadHelpers, ShortDecimalsReadAsTheGeneralReading)
{
    unsigned seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < 200000; ++i) {
        char text[64];
        const int digits = int(next() % 16) + 1;
        // Zero decimals leaves the point out, because d never reaches digits; decimals equal to
        // digits puts it first, as in ".25".
        const int decimals = int(next() % (digits + 1));
        int at = 0;
        if (next() % 2)
            text[at++] = '-';
        for (int d = 0; d < digits; ++d) {
            if (d == digits - decimals)
                text[at++] = '.';
            text[at++] = char('0' + next() % 10);
        }
        text[at] = '\0';
        double want = 0;
        // The sign is taken off and put back by negation, so "-0" must give negative zero, which
        // memcmp tells from +0 where == would not.
        const char* p = text[0] == '-' ? text + 1 : text;
        std::from_chars(p, text + at, want);
        if (text[0] == '-')
            want = -want;
        const double got = ParseReal(text);
        ASSERT_EQ(std::memcmp(&got, &want, sizeof(got)), 0) << text;
    }
}

TEST(CadHelpers, ParseIntReadsAsPercentDAndClamps)
{
    // Out-of-range values stop at the nearest limit: 2147483648 becomes 2147483647.
    struct Case { const char* text; INT value; };
    const Case cases[] = {
        {"70", 70},                  {"  -3", -3},             {"+8", 8},
        {"12.9", 12},                {"7 8", 7},               {"", 0},
        {"x1", 0},                   {"-", 0},
        {"2147483647", 2147483647},  {"2147483648", std::numeric_limits<INT>::max()},
        {"-2147483648", std::numeric_limits<INT>::min()},
        {"-99999999999999999999", std::numeric_limits<INT>::min()},
        {"99999999999999999999", std::numeric_limits<INT>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(CadHelpers, NumbersIgnoreADecimalCommaLocale)
{
    ::setenv("LOCPATH", CAD_LOCALE_DIR, 1);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    // Proves that the locale took effect; otherwise the checks below would pass without testing
    // anything.
    EXPECT_EQ(std::atof("1.5"), 1.0) << "the locale reads a comma";
    EXPECT_EQ(ParseReal("1.5"), 1.5);
    EXPECT_EQ(ParseReal("1,5"), 1.0);
    EXPECT_EQ(ParseReal("-12.75e1"), -127.5);
    EXPECT_EQ(ParseInt("62"), 62);
    std::setlocale(LC_NUMERIC, "C");
}

TEST(CadHelpers, RoundHalvesAwayFromZeroAndSaturates)
{
    struct Case { double x; INT value; };
    const Case cases[] = {
        {2.5, 3},   {-2.5, -3},   {-37.5, -38},  {0.49, 0},  {-0.49, 0},
        {1e12, std::numeric_limits<INT>::max()}, {-1e12, std::numeric_limits<INT>::min()},
        {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CadRound(c.x), c.value) << c.x;
}

TEST(CadHelpers, BoundedCopyAndAppend)
{
    char d[8];
    std::memset(d, 'z', sizeof(d));
    // The bound counts characters without the terminator: five go to d[0] to d[4] and the zero to
    // d[5].
    CopyBounded(d, "ABCDEFGHIJ", 5);
    EXPECT_STREQ(d, "ABCDE");
    EXPECT_EQ(d[6], 'z') << "nothing written past n + 1";
    CopyBounded(d, "AB", 5);
    EXPECT_STREQ(d, "AB");
    // Here the bound is the total length, so "AB" has room for three more characters.
    AppendBounded(d, "CDEFG", 5);
    EXPECT_STREQ(d, "ABCDE");
    AppendBounded(d, "X", 5);
    EXPECT_STREQ(d, "ABCDE");
    EXPECT_TRUE(EqualNoCase("ByLayer", "BYLAYER"));
    EXPECT_FALSE(EqualNoCase("SECTION ", "SECTION"));
    EXPECT_FALSE(EqualNoCase("SECTIO", "SECTION"));
}

} // namespace
