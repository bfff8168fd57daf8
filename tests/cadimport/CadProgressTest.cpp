/*
 * Checks what the progress display is fed: the status line, the percentage, the position reported
 * while reading, and the controls in the dialog resource. The reading test runs the real sequence:
 * ProgressStart takes the size from the open descriptor, ReadSections reports as it goes, and
 * ProgressClose ends it. The template test decodes the resource bytes by hand to confirm that the
 * ids used by the code exist.
 */
#include "CadTestSupport.h"

#include "cadimport/CadProgress.h"
#include "cadimport/CadStringIds.h"
#include "cadimport/CadStrings.h"
#include "platform/ResourceApi.h"
#include "platform/ResourceModule.h"
#include "cadimport/DxfSections.h"

#include <unistd.h>

namespace {

using CadProgressTest = CadTest;

TEST_F(CadProgressTest, StatusNamesTheFileByTwelveCharacters)
{
    struct Case { const char* path; const char* status; };
    // Blanks are trimmed at the ends of the path but kept inside the name. The first name is cut
    // after "sixteen-char", and a path ending in a slash leaves no name.
    const Case cases[] = {
        {"/home/ann/drawings/sixteen-chars.dx", "Importing: sixteen-char"},
        {"/home/ann/plant.dxf", "Importing: plant.dxf"},
        {" \t/home/ann/plant.dxf \t", "Importing: plant.dxf"},
        {"plant.dxf", "Importing: plant.dxf"},
        {"/home/ann/dir with blanks/a b.dxf", "Importing: a b.dxf"},
        {"/home/ann/", "Importing: "},
        {"", "Importing: "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(ProgressStatusText(c.path)), c.status) << '"' << c.path << '"';
}

TEST_F(CadProgressTest, PercentInSixtyFourBits)
{
    struct Case { ULONGLONG position, total; DWORD percent; };
    const ULONGLONG GB = 1ull << 30;
    // 43,000,000 * 100 no longer fits 32 bits, so the product needs the wider type. The quotient
    // 97.7 is cut to 97, and a total of 0 gives 0 instead of a division by zero.
    const Case cases[] = {
        {3 * GB, 4 * GB, 75},       {43 * 1000 * 1000, 44 * 1000 * 1000, 97},
        {0, 100, 0},                {99, 100, 99},           {100, 100, 100},
        {5, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressPercent(c.position, c.total), c.percent) << c.position << " of " << c.total;
}

TEST_F(CadProgressTest, ReadingReportsTheNextUnreadByte)
{
    std::string body;
    for (int i = 0; i < 2000; ++i)
        body += "8\nL\n";
    body += "0\nEOF\n";
    const std::string prefix(1000, 'x');
    // The descriptor starts behind the prefix, yet the prefix counts in both position and total,
    // as percentages refer to the whole file.
    DxfFile file(prefix + body, prefix.size());
    ASSERT_TRUE(ProgressStart("/data/plant.dxf", file.fd()));
    EXPECT_EQ(ProgressTotal(), prefix.size() + body.size());
    EXPECT_EQ(::lseek(file.fd(), 0, SEEK_CUR), off_t(prefix.size())) << "the position is kept";
    EXPECT_EQ(std::string(ProgressStatus()), "Importing: plant.dxf");
    DxfContext ctx(file.fd(), "/data/plant.dxf");
    ASSERT_TRUE(ReadSections(ctx));
    // Reported at line 3,969: 1,000 + 3,968 * 2 bytes read of 9,006.
    EXPECT_EQ(ProgressLastPercent(), (1000u + 3968u * 2u) * 100u / 9006u);
    ProgressClose();
}

// The template's bytes: style, ex-style, rectangle, point size, face,
// caption, control count, then per control class, id, styles, rectangle
// and text.
TEST_F(CadProgressTest, DialogTemplateCarriesTheControlsTheCodeNames)
{
    ResourceBytes bytes;
    ASSERT_TRUE(AfxFindResourceBytes(CadModule(), 5, MAKEINTRESOURCE(IDD_CAD_PROGRESS), bytes));
    const unsigned char* p = bytes.data;
    const unsigned char* end = p + bytes.size;
    auto word = [&] { WORD w = WORD(p[0] | p[1] << 8); p += 2; return w; };
    // Strings carry a length word and no terminator.
    auto text = [&] { const WORD n = word(); std::string s(reinterpret_cast<const char*>(p), n); p += n; return s; };
    p += 4 + 4 + 8 + 2;
    text();
    EXPECT_EQ(text(), "DXF Import");
    const WORD count = word();
    std::vector<std::pair<int, std::string>> controls;
    for (WORD i = 0; i < count && p < end; ++i) {
        word();
        const WORD id = word();
        p += 4 + 4 + 8;
        controls.emplace_back(id, text());
    }
    // Ending exactly at the last byte shows that no field was misread or left over.
    EXPECT_EQ(p, end);
    EXPECT_EQ(controls, (std::vector<std::pair<int, std::string>>{
                            {IDC_CAD_STATUS, ""}, {IDC_CAD_PERCENT, ""},
                            {IDC_CAD_COMPLETE, "%  Complete"}, {2, "Cancel"}}));
}

} // namespace
