#include "CadTestSupport.h"

#include "cadimport/CadProgress.h"
#include "cadimport/DxfSections.h"

#include <unistd.h>

namespace {

using CadProgressTest = CadTest;

TEST_F(CadProgressTest, StatusNamesTheFileByTwelveCharacters)
{
    struct Case { const char* path; const char* status; };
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

} // namespace
