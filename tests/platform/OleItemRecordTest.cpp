// The stored record of an embedded item: its layout, a round trip, and
// records that lie about their lengths, their version or their image.
#include "platform/CFile.h"
#include "platform/OleItemRecord.h"

#include "PngFixture.h"
#include "tests/support/ItemRecordWriter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Fixtures are written by hand (tests/support), so the layout is spelled
// out once more beside the reader.
using Fields = ItemFields;

// Goes through the test support's own writer and not through StoreOleItemRecord, so the stored
// layout can be checked against a second spelling of it.
std::vector<BYTE> Write(const Fields& f) { return WriteItemRecord(f); }

// The cause of the archive exception that ended the read, or none.
int LoadCause(const std::vector<BYTE>& bytes, OleItemRecord& record)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    // Only archive exceptions become a cause; anything else thrown leaves this helper and fails
    // the test that called it.
    try {
        LoadOleItemRecord(ar, record);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

std::vector<BYTE> Stored(const OleItemRecord& record)
{
    // The archive lives in an inner scope, so it is closed and destroyed before the file's bytes
    // are taken; reading them earlier could miss what the archive still holds.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        StoreOleItemRecord(ar, record);
        ar.Close();
    }
    return file.Data();
}

// Compares the stored bytes with the hand-written ones before reading them back. A round trip
// alone would still pass if writer and reader shared the same mistake, such as two fields swapped
// in both.
TEST(OleItemRecord, StoresTheLayoutItsReaderReads)
{
    OleItemRecord r;
    r.itemType = OT_LINK;
    r.drawAspect = DVASPECT_ICON;
    r.type = "pdf";
    r.displayName = "Flow sheet.pdf";
    // Width and height differ so that exchanging them shows; the 2 by 1 image does the same for
    // its sides.
    r.extent = SIZE{2540, 1270};
    r.data = {'/', 'a', '.', 'p', 'd', 'f'};
    r.image = png_fixture::Solid(2, 1, RGB(1, 2, 3));

    Fields f;
    f.itemType = OT_LINK;
    f.aspect = DVASPECT_ICON;
    f.type = "pdf";
    f.name = "Flow sheet.pdf";
    f.cx = 2540;
    f.cy = 1270;
    f.data = r.data;
    f.image = r.image;
    const std::vector<BYTE> bytes = Stored(r);
    EXPECT_EQ(bytes, Write(f));

    OleItemRecord back;
    // An assertion, because the comparisons below mean nothing on a record that failed to load.
    ASSERT_EQ(LoadCause(bytes, back), CArchiveException::none);
    EXPECT_EQ(back.itemType, OT_LINK);
    EXPECT_EQ(back.drawAspect, DVASPECT_ICON);
    EXPECT_EQ(back.type, "pdf");
    EXPECT_EQ(back.displayName, "Flow sheet.pdf");
    EXPECT_EQ(back.extent.cx, 2540);
    EXPECT_EQ(back.extent.cy, 1270);
    EXPECT_EQ(back.data, r.data);
    EXPECT_EQ(back.image, r.image);
}

TEST(OleItemRecord, AcceptsEveryKindAndTheLargestStatedImage)
{
    // Each row starts from the default fields and changes what its name tells. The 4096 by 4096
    // image holds a header and an end but no pixels, so accepting it shows that loading judges the
    // stated size without decoding.
    const struct {
        const char* name;
        Fields fields;
    } rows[] = {
        {"embedded without an image", Fields{}},
        {"static", [] { Fields f; f.itemType = OT_STATIC; f.data.clear(); return f; }()},
        {"thumbnail aspect", [] { Fields f; f.aspect = DVASPECT_THUMBNAIL; return f; }()},
        {"image of the largest side", [] { Fields f; f.image = png_fixture::StatedOnly(4096, 4096); return f; }()},
        {"extent of 100 m", [] { Fields f; f.cx = f.cy = kMaxOleExtent; return f; }()},
        {"empty type and name", [] { Fields f; f.type.clear(); f.name.clear(); return f; }()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        OleItemRecord r;
        EXPECT_EQ(LoadCause(Write(row.fields), r), CArchiveException::none);
        EXPECT_EQ(BYTE(r.itemType), row.fields.itemType);
        EXPECT_EQ(r.data, row.fields.data);
    }
}

TEST(OleItemRecord, RefusesWhatItCannotTrust)
{
    // The cause tells the kinds of refusal apart: badSchema for the version, generic for a value
    // outside its range, endOfFile for a length that is allowed but exceeds the bytes present. The
    // row one over kMaxOleDataBytes also has too few bytes behind it, yet expects generic, so the
    // limit has to be tested before the data is read.
    const struct {
        const char* name;
        Fields fields;
        int cause;
    } rows[] = {
        {"a later version", [] { Fields f; f.version = 2; return f; }(), CArchiveException::badSchema},
        {"version 0", [] { Fields f; f.version = 0; return f; }(), CArchiveException::badSchema},
        {"item type 0", [] { Fields f; f.itemType = 0; return f; }(), CArchiveException::generic},
        {"item type 4", [] { Fields f; f.itemType = 4; return f; }(), CArchiveException::generic},
        {"aspect 3", [] { Fields f; f.aspect = 3; return f; }(), CArchiveException::generic},
        {"negative extent", [] { Fields f; f.cy = -1; return f; }(), CArchiveException::generic},
        {"extent over 100 m", [] { Fields f; f.cx = kMaxOleExtent + 1; return f; }(), CArchiveException::generic},
        {"type over its limit", [] { Fields f; f.type.assign(kMaxOleTypeLength + 1, 'a'); return f; }(),
         CArchiveException::generic},
        {"data longer than the file holds", [] { Fields f; f.statedDataLength = 1000000; return f; }(),
         CArchiveException::endOfFile},
        {"data over its limit", [] { Fields f; f.statedDataLength = kMaxOleDataBytes + 1; return f; }(),
         CArchiveException::generic},
        {"link path over its limit",
         [] { Fields f; f.itemType = OT_LINK; f.data.assign(kMaxOleLinkPathLength + 1, 'a'); return f; }(),
         CArchiveException::generic},
        {"image that is no PNG", [] { Fields f; f.image = {'G', 'I', 'F', '8', '9', 'a'}; return f; }(),
         CArchiveException::generic},
        {"image wider than the limit", [] { Fields f; f.image = png_fixture::StatedOnly(4097, 1); return f; }(),
         CArchiveException::generic},
        {"image taller than the limit", [] { Fields f; f.image = png_fixture::StatedOnly(1, 60000); return f; }(),
         CArchiveException::generic},
        {"image of no rows", [] { Fields f; f.image = png_fixture::StatedOnly(10, 0); return f; }(),
         CArchiveException::generic},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        OleItemRecord r;
        // A marker to show that a refused load leaves the caller's name alone, even when the fault
        // is found as late as the image.
        r.displayName = "untouched";
        EXPECT_EQ(LoadCause(Write(row.fields), r), row.cause);
        EXPECT_EQ(r.displayName, "untouched");
    }
}

TEST(OleItemRecord, ACutAnywhereEndsTheRead)
{
    Fields f;
    // With an image present, cuts fall inside it too. They must report endOfFile, not generic, so
    // a shortened image may not be judged as a bad PNG.
    f.image = png_fixture::Solid(1, 1, RGB(9, 9, 9));
    const std::vector<BYTE> whole = Write(f);
    // Runs from the empty file to one byte short of the whole; the full length is left out because
    // it loads.
    for (size_t n = 0; n < whole.size(); ++n) {
        SCOPED_TRACE("cut at " + std::to_string(n));
        OleItemRecord r;
        EXPECT_EQ(LoadCause(std::vector<BYTE>(whole.begin(), whole.begin() + long(n)), r),
                  CArchiveException::endOfFile);
    }
}

TEST(OleItemRecord, ReadsThePngHeaderOnly)
{
    std::vector<BYTE> notIhdr = png_fixture::StatedOnly(5, 5);
    // Offset 12 follows the 8 signature bytes and the 4 length bytes, so this overwrites the 'I'
    // of IHDR.
    notIhdr[12] = 'X';
    std::vector<BYTE> badSignature = png_fixture::Solid(2, 2, 0);
    badSignature[1] = 'Q';
    // Signature 8, length 4, type 4, width 4 and height 4 make 24 bytes, so the row cut to 23
    // lacks the last byte of the height. A width of 70000 passes here because size limits belong
    // to loading the record, while 0x80000000 does not fit a signed 32-bit LONG.
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
        BOOL ok;
        LONG width, height;
    } rows[] = {
        {"a whole image", png_fixture::Solid(3, 2, RGB(1, 1, 1)), TRUE, 3, 2},
        {"a header stating more than any limit", png_fixture::StatedOnly(70000, 5), TRUE, 70000, 5},
        {"cut inside the header", [] { auto b = png_fixture::StatedOnly(5, 5); b.resize(23); return b; }(), FALSE, 0, 0},
        {"another signature", badSignature, FALSE, 0, 0},
        {"first chunk not the header", notIhdr, FALSE, 0, 0},
        {"width past 31 bits", png_fixture::StatedOnly(0x80000000u, 1), FALSE, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Both start at 0, the value refused rows expect, so a size handed out despite a refusal
        // would show.
        LONG w = 0, h = 0;
        EXPECT_EQ(GetPngStatedSize(row.bytes.data(), row.bytes.size(), w, h), row.ok);
        EXPECT_EQ(w, row.width);
        EXPECT_EQ(h, row.height);
    }
}

} // namespace
