/*
 * Checks font family enumeration through callbacks that get the caller's own data back as an
 * LPARAM. One callback records what it is shown and returns 1 to go on, the other counts its calls
 * and returns 0 to stop. The test compares the records, the count and the enumeration's result.
 */
#include "platform/wingdi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Seen {
    std::string face;
    BYTE pitchAndFamily;
    DWORD type;
    LONG height;
};

int Collect(const LOGFONT* font, const TEXTMETRIC* tm, DWORD type, LPARAM data)
{
    reinterpret_cast<std::vector<Seen>*>(data)->push_back({font->lfFaceName, font->lfPitchAndFamily, type, tm->tmHeight});
    return 1;
}

int StopAtFirst(const LOGFONT*, const TEXTMETRIC*, DWORD, LPARAM data)
{
    ++*reinterpret_cast<int*>(data);
    return 0;
}

TEST(EnumFontFamilies, TheSystemFacesAsTrueTypeFamilies)
{
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    std::vector<Seen> seen;
    EXPECT_EQ(EnumFontFamiliesA(screen, nullptr, &Collect, reinterpret_cast<LPARAM>(&seen)), 1);
    // More faces may follow, but the first three and their order are fixed. The assertion also
    // guards the indexing below.
    ASSERT_GE(seen.size(), 3u);
    const Seen expected[] = {
        {"Arial", VARIABLE_PITCH | FF_SWISS, TRUETYPE_FONTTYPE, 16},
        {"Courier New", FIXED_PITCH | FF_MODERN, TRUETYPE_FONTTYPE, 16},
        {"Times New Roman", VARIABLE_PITCH | FF_ROMAN, TRUETYPE_FONTTYPE, 16},
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i].face, expected[i].face);
        EXPECT_EQ(seen[i].pitchAndFamily, expected[i].pitchAndFamily);
        EXPECT_EQ(seen[i].type, expected[i].type);
        EXPECT_EQ(seen[i].height, expected[i].height);   // a cell height of 16 at 96 dpi
    }

    std::vector<Seen> one;
    // The name matches without regard to case, and the face comes back in its own spelling.
    EnumFontFamiliesA(screen, "courier new", &Collect, reinterpret_cast<LPARAM>(&one));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].face, "Courier New");
    std::vector<Seen> none;
    EXPECT_EQ(EnumFontFamiliesA(screen, "No Such Face", &Collect, reinterpret_cast<LPARAM>(&none)), 0);
    EXPECT_TRUE(none.empty());

    int calls = 0;
    // The result is the callback's last answer, here 0 after a single call.
    EXPECT_EQ(EnumFontFamiliesA(screen, nullptr, &StopAtFirst, reinterpret_cast<LPARAM>(&calls)), 0);
    EXPECT_EQ(calls, 1);
    ReleaseDC(nullptr, screen);
}

} // namespace
