#include "CadTestSupport.h"

#include "cadimport/CadBlock.h"
#include "cadimport/CadMessages.h"
#include "cadimport/Cadimport.h"

#include <cstring>
#include <vector>

namespace {

class CadBlockTest : public CadTest {
protected:
    void TearDown() override
    {
        BlockFree(m_block);
        CadTest::TearDown();
    }
    void* m_block = nullptr;
};

TEST_F(CadBlockTest, GrowthIsExactAndTheHeaderTellsIt)
{
    struct Step { const char* name; DWORD count, size; DWORD total, counter; };
    const Step steps[] = {
        {"first append allocates n + 12", 1, 40, 40, 1},
        {"records add their size", 3, 40, 160, 4},
        {"bytes count one each", 7, 1, 167, 11},
        {"an empty append changes nothing", 0, 56, 167, 11},
    };
    std::vector<BYTE> source(200);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = BYTE(i * 7);
    std::vector<BYTE> expected;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(BlockAppend(m_block, source.data(), s.count, s.size));
        expected.insert(expected.end(), source.begin(), source.begin() + s.count * s.size);
        const CADBLOCKHDR* hdr = BlockHeader(m_block);
        ASSERT_NE(hdr, nullptr);
        EXPECT_EQ(static_cast<const void*>(hdr + 1), m_block) << "the data follows the header";
        EXPECT_EQ(hdr->dwOffset, 0u);
        EXPECT_EQ(hdr->dwSize, s.total + 12);
        EXPECT_EQ(hdr->dwCount, s.counter);
        EXPECT_EQ(BlockDataSize(m_block), s.total);
        EXPECT_EQ(std::memcmp(m_block, expected.data(), expected.size()), 0);
    }
    BlockFree(m_block);
    EXPECT_EQ(m_block, nullptr);
    EXPECT_EQ(BlockCount(m_block), 0u);
    EXPECT_EQ(BlockDataSize(m_block), 0u);
    EXPECT_EQ(BlockHeader(m_block), nullptr);
}

TEST_F(CadBlockTest, TableGrowsPastTheOldSixtyFourKilobytes)
{
    // 5,000 vertices were beyond the old 4,095.
    for (int i = 0; i < 5000; ++i) {
        const FPOINT p{double(i), -double(i) / 2};
        ASSERT_TRUE(BlockAppend(m_block, &p, 1, sizeof(p))) << i;
    }
    EXPECT_EQ(BlockCount(m_block), 5000u);
    EXPECT_EQ(BlockHeader(m_block)->dwSize, 5000u * 16 + 12);
    for (DWORD i : {0u, 4094u, 4095u, 4999u}) {
        EXPECT_EQ(BlockAt<FPOINT>(m_block, i)->x, double(i));
        EXPECT_EQ(BlockAt<FPOINT>(m_block, i)->y, -double(i) / 2);
    }
    EXPECT_EQ(LogWarningCount(), 0u) << "no false out-of-memory message";
}

TEST_F(CadBlockTest, AppendBlockTakesBytesAndCount)
{
    void* other = nullptr;
    const char text[] = "PUMP\0VALVE";
    ASSERT_TRUE(BlockAppend(other, text, sizeof(text), 1));
    ASSERT_TRUE(BlockAppend(m_block, "AB", 2, 1));
    ASSERT_TRUE(BlockAppendBlock(m_block, other));
    ASSERT_TRUE(BlockAppendBlock(m_block, nullptr));
    EXPECT_EQ(BlockCount(m_block), 2u + sizeof(text));
    EXPECT_EQ(BlockDataSize(m_block), 2u + sizeof(text));
    EXPECT_EQ(std::memcmp(m_block, "ABPUMP\0VALVE", 2 + sizeof(text)), 0);
    BlockFree(other);
}

TEST_F(CadBlockTest, ImpossibleSizeFailsWithMessage501AndKeepsTheBlock)
{
    const FARROW a{1, 2, 3, {}, 45, 1.5};
    ASSERT_TRUE(BlockAppend(m_block, &a, 1, sizeof(a)));
    struct Case { const char* name; bool grow; DWORD count, size; };
    const Case cases[] = {
        {"size past the header's DWORD", true, 0xFFFFFFF0u, 0},
        {"count times size past 32 bits", false, 0x10000000u, 56},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BOOL ok = c.grow ? BlockGrow(m_block, c.count) : BlockAppend(m_block, &a, c.count, c.size);
        EXPECT_FALSE(ok);
        EXPECT_EQ(BlockCount(m_block), 1u);
        EXPECT_EQ(BlockDataSize(m_block), sizeof(FARROW));
        EXPECT_EQ(BlockAt<FARROW>(m_block, 0)->angle, 45);
    }
    EXPECT_EQ(Log(), "FATAL ERROR! - Failed to allocate memory.\r\n"
                     "FATAL ERROR! - Failed to allocate memory.\r\n");
}

} // namespace
