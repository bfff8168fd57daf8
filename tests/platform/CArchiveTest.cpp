#include "platform/CArchive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

// The position counts what the buffer holds, on both sides of a refill,
// and asking moves nothing.
TEST(CArchive, PositionCountsTheBuffer)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store, 128);
        for (DWORD i = 0; i < 100; ++i) {
            ASSERT_EQ(ar.GetPosition(), i * 5);
            ar << BYTE(i) << i;
        }
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load, 128);
    for (DWORD i = 0; i < 100; ++i) {
        ASSERT_EQ(ar.GetPosition(), i * 5);
        BYTE b;
        DWORD d;
        ar >> b >> d;
        ASSERT_EQ(d, i);
    }
    EXPECT_EQ(ar.GetPosition(), 500u);
}

// A loading archive keeps the file's place itself: from wherever the file
// stood when it began, through refills and reads too large for the buffer,
// and after a Flush lets the caller move the file.
TEST(CArchive, LoadingPositionFollowsTheFileThroughRefillsBypassesAndFlush)
{
    std::vector<BYTE> bytes(1000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = BYTE(i);
    CMemFile file(bytes.data(), UINT(bytes.size()));
    file.Seek(7, CFile::begin);
    CArchive ar(&file, CArchive::load, 128);
    EXPECT_EQ(ar.GetPosition(), 7u);
    BYTE small[3];
    ar.ReadExact(small, 3);
    EXPECT_EQ(ar.GetPosition(), 10u);
    BYTE rest[125];
    ar.ReadExact(rest, sizeof rest);   // empties the buffer
    EXPECT_EQ(ar.GetPosition(), 135u);
    std::vector<BYTE> large(300);
    ar.ReadExact(large.data(), UINT(large.size()));   // past the buffer
    EXPECT_EQ(ar.GetPosition(), 435u);
    EXPECT_EQ(large[0], BYTE(135));
    ar.ReadExact(small, 1);
    EXPECT_EQ(ar.GetPosition(), 436u);
    EXPECT_EQ(small[0], BYTE(435));
    ar.Flush();
    file.Seek(900, CFile::begin);
    EXPECT_EQ(ar.GetPosition(), 900u);
    ar.ReadExact(small, 2);
    EXPECT_EQ(small[1], BYTE(901));
    EXPECT_EQ(ar.GetPosition(), 902u);
}

TEST(CArchive, ValuesCrossTheBufferBoundaryIntact)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store, 128);
        for (DWORD i = 0; i < 1000; ++i) {
            ar << BYTE(i) << i << double(i) / 3;
        }
        ar.Close();
    }
    EXPECT_EQ(file.GetLength(), 1000u * 13);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load, 128);
    for (DWORD i = 0; i < 1000; ++i) {
        BYTE b;
        DWORD d;
        double g;
        ar >> b >> d >> g;
        ASSERT_EQ(b, BYTE(i));
        ASSERT_EQ(d, i);
        ASSERT_EQ(g, double(i) / 3);
    }
    BYTE extra;
    EXPECT_THROW(ar >> extra, CArchiveException);
}

TEST(CArchive, RawReadsReturnWhatThereIsAndFlushPositionsTheFile)
{
    const BYTE bytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    CMemFile file(bytes, sizeof bytes);
    CArchive ar(&file, CArchive::load);
    BYTE two[2];
    EXPECT_EQ(ar.Read(two, 2), 2u);
    EXPECT_EQ(file.GetPosition(), 10u);   // read ahead
    ar.Flush();
    EXPECT_EQ(file.GetPosition(), 2u);
    BYTE rest[20];
    EXPECT_EQ(ar.Read(rest, sizeof rest), 8u);
    EXPECT_EQ(rest[0], 3);
    EXPECT_EQ(ar.Read(rest, 1), 0u);
}

TEST(CArchive, WrongDirectionIsRefused)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    BYTE b;
    EXPECT_THROW(ar.Read(&b, 1), CArchiveException);
}

TEST(CFile, RealFilesReadWriteAndNameTheirPath)
{
    const std::string path = testing::TempDir() + "cfile-test.bin";
    std::filesystem::remove(path);
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << DWORD(0xDEADBEEF);
        ar.Close();
    }
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    EXPECT_EQ(file.GetLength(), 4u);
    EXPECT_STREQ(file.GetFileName(), "cfile-test.bin");
    CArchive ar(&file, CArchive::load);
    DWORD d;
    ar >> d;
    EXPECT_EQ(d, 0xDEADBEEF);
    try {
        ar >> d;
        FAIL() << "read past the end";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        EXPECT_STREQ(e.m_strFileName, path.c_str());
    }

    CFile exclusive;
    CFileException error;
    EXPECT_FALSE(exclusive.Open(path.c_str(), CFile::modeCreateNew | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    std::filesystem::remove(path);

    CFileException missing;
    EXPECT_FALSE(exclusive.Open(path.c_str(), CFile::modeRead, &missing));
    EXPECT_EQ(missing.m_cause, CFileException::fileNotFound);
    EXPECT_THROW(CFile(path.c_str(), CFile::modeRead), CFileException);
}

} // namespace
