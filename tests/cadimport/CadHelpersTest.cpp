#include "CadTestSupport.h"

#include "cadimport/CadHelpers.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

TEST(CadHelpers, ParseRealReadsAsTheCLibraryInTheCLocale)
{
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

TEST(CadHelpers, ParseIntReadsAsPercentDAndClamps)
{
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
    CopyBounded(d, "ABCDEFGHIJ", 5);
    EXPECT_STREQ(d, "ABCDE");
    EXPECT_EQ(d[6], 'z') << "nothing written past n + 1";
    CopyBounded(d, "AB", 5);
    EXPECT_STREQ(d, "AB");
    AppendBounded(d, "CDEFG", 5);
    EXPECT_STREQ(d, "ABCDE");
    AppendBounded(d, "X", 5);
    EXPECT_STREQ(d, "ABCDE");
    EXPECT_TRUE(EqualNoCase("ByLayer", "BYLAYER"));
    EXPECT_FALSE(EqualNoCase("SECTION ", "SECTION"));
    EXPECT_FALSE(EqualNoCase("SECTIO", "SECTION"));
}

} // namespace
