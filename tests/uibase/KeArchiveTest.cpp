#include "ArchiveFixtures.h"

#include "uibase/KeLogFont.h"
#include "uibase/KeMetaFile.h"
#include "uibase/KePoint.h"
#include "tests/support/LiveBlocks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A registered class whose name is as long as a file may carry.
class KeLongNamed : public CObject {
    KE_DECLARE_CLASS(KeLongNamed)
public:
    virtual KeRuntimeClass* GetKeRuntimeClass() const;
};
KE_IMPLEMENT_CLASS(KeLongNamed, "KeLongxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx")

// A class that is never made by name.
class KeAbstractTest : public CObject {
    KE_DECLARE_CLASS(KeAbstractTest)
public:
    virtual KeRuntimeClass* GetKeRuntimeClass() const;
};
KE_IMPLEMENT_ABSTRACT_CLASS(KeAbstractTest, "KeAbstractTest")

namespace {

constexpr DWORD kStamp = 0x5F5E1000;

ByteVec HeaderFixture()
{
    Bytes b;
    b.header(100, kStamp, "notice", "App Drawing").u8(0x00);   // null header object
    return b.v;
}

void SetDrawingHeader(KeArchive& ar)
{
    ar.SetHeaderBytes(100, 100, 4, 44, 2);
    ar.GetText1() = "notice";
    ar.GetText2() = "App Drawing";
}

TEST(KeArchiveHeader, WritesTheTableByteForByte)
{
    DWORD stamp = 0;
    const ByteVec written = StoreBytes([&](KeArchive& ar) {
        SetDrawingHeader(ar);
        stamp = ar.GetTimeStamp();
        ar.WriteHeader();
    });
    Bytes expected;
    expected.header(100, stamp, "notice", "App Drawing").u8(0x00);
    EXPECT_EQ(written, expected.v);
    EXPECT_EQ(written.size(), 90u + 4 + 6 + 4 + 11 + 1);
}

TEST(KeArchiveHeader, ReadsEveryField)
{
    LoadBytes(HeaderFixture(), [](KeArchive& ar) {
        ar.ReadHeader();
        EXPECT_FALSE(ar.IsStopped());
        EXPECT_EQ(ar.GetFormat(), 100);
        EXPECT_EQ(ar.GetKind(), 100);
        EXPECT_TRUE(ar.IsVersion(4, 44));
        EXPECT_EQ(ar.GetFifthByte(), 2);
        EXPECT_EQ(ar.GetSizeOfInt(), 4);
        EXPECT_TRUE(ar.GetSurplusSkip());
        EXPECT_EQ(ar.GetTimeStamp(), kStamp);
        EXPECT_STREQ(ar.GetText1(), "notice");
        EXPECT_STREQ(ar.GetText2(), "App Drawing");
        EXPECT_EQ(ar.GetHeaderObject(), nullptr);
    });
}

TEST(KeArchiveHeader, AHeaderObjectIsLoadedAndFreedWithTheArchive)
{
    Bytes b;
    b.header(200, kStamp, "", "").u8(0x80).className("KeMetaFile");
    const int64_t kept = BlocksKeptBy([&] {
        LoadBytes(b.v, [](KeArchive& ar) {
            ar.ReadHeader();
            EXPECT_NE(ar.GetHeaderObject(), nullptr);
        });
    });
    EXPECT_EQ(kept, 0) << "the header object outlived its archive";
}

TEST(KeArchiveHeader, WrongMagicStopsAfterThreeBytes)
{
    const ByteVec starts[] = {
        {'K', 'E', 'M', 1, 2, 3, 4, 5, 6, 7},
        {'k', 'e', 'l', 1, 2, 3, 4, 5, 6, 7},
        {0, 0, 0, 1, 2, 3, 4, 5, 6, 7},
    };
    for (const ByteVec& start : starts) {
        LoadBytes(start, [](KeArchive& ar) {
            ar.ReadHeader();
            EXPECT_TRUE(ar.IsStopped());
            EXPECT_EQ(ar.GetKind(), 0);
            DWORD d = 77;
            BYTE b = 9;
            BOOL f = 5;
            ar.ReadDWord(d);
            ar.ReadByte(b);
            ar.ReadBool(f);
            EXPECT_EQ(d, 77u);
            EXPECT_EQ(b, 9);
            EXPECT_EQ(f, 5);
            char raw[4] = {};
            EXPECT_EQ(ar.Read(raw, 4), 0u);
            ar.SetStopped(FALSE);   // what file detection does
            EXPECT_EQ(ar.GetPosition(), 3u);
        });
    }
}

TEST(KeArchiveHeader, AFileShorterThanTheMagicIsStopped)
{
    LoadBytes({'K', 'E'}, [](KeArchive& ar) {
        ar.ReadHeader();
        EXPECT_TRUE(ar.IsStopped());
    });
}

TEST(KeArchiveTypes, WidthsAndSignsInTheFile)
{
    const ByteVec bytes = StoreBytes([](KeArchive& ar) {
        ar.WriteChar('A');
        ar.WriteByte(0xFE);
        ar.WriteInt(-2);
        ar.WriteWord(0x1234);
        ar.WriteShort(-3);
        ar.WriteLong(0x01020304);
        ar.WriteDWord(0xA0B0C0D0u);
        ar.WriteFloat(1.5f);
        ar.WriteDouble(-0.25);
        ar.WriteOrdinate(-1);
        ar.WriteBool(0x1FF);   // the low byte only
    });
    Bytes expected;
    expected.u8('A').u8(0xFE).u32(0xFFFFFFFE).u16(0x1234).u16(0xFFFD).u32(0x01020304).u32(0xA0B0C0D0);
    expected.u32(0x3FC00000).u32(0).u32(0xBFD00000).u32(0xFFFFFFFF).u8(0xFF);
    EXPECT_EQ(bytes, expected.v);

    LoadBytes(bytes, [](KeArchive& ar) {
        char c; BYTE b; int i; WORD w; SHORT s; LONG l; DWORD d; float f; double g; LONG o; BOOL t;
        ar.ReadChar(c); ar.ReadByte(b); ar.ReadInt(i); ar.ReadWord(w); ar.ReadShort(s);
        ar.ReadLong(l); ar.ReadDWord(d); ar.ReadFloat(f); ar.ReadDouble(g); ar.ReadOrdinate(o);
        ar.ReadBool(t);
        EXPECT_EQ(c, 'A'); EXPECT_EQ(b, 0xFE); EXPECT_EQ(i, -2); EXPECT_EQ(w, 0x1234);
        EXPECT_EQ(s, -3); EXPECT_EQ(l, 0x01020304); EXPECT_EQ(d, 0xA0B0C0D0u);
        EXPECT_EQ(f, 1.5f); EXPECT_EQ(g, -0.25); EXPECT_EQ(o, -1);
        EXPECT_EQ(t, -1);   // widened with its sign
    });
}

TEST(KeArchiveTypes, AShortTypedReadIsEndOfFileWithThePath)
{
    LoadBytes({1, 2, 3}, [](KeArchive& ar) {
        DWORD d = 0;
        try {
            ar.ReadDWord(d);
            FAIL() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
            EXPECT_STREQ(e.m_strFileName, "fixture.twd");
        }
    });
}

// The inline path of the typed values that Load and Store of points and
// graphics take must write and read what the virtuals do, honour a
// derived archive's overrides, and move nothing while the archive is
// stopped.
class MirroringArchive : public KeArchive {
public:
    using KeArchive::KeArchive;
    void ReadOrdinate(LONG& v) override
    {
        KeArchive::ReadOrdinate(v);
        v = -v;
    }
    void WriteOrdinate(const LONG& v) override { KeArchive::WriteOrdinate(-v); }
};

TEST(KeArchiveTypes, TheFastPathMovesWhatTheVirtualsMove)
{
    const ByteVec bytes = StoreBytes([](KeArchive& ar) {
        ar.FastWriteByte(0xFE);
        ar.FastWriteWord(0x1234);
        ar.FastWriteShort(-3);
        ar.FastWriteDWord(0xA0B0C0D0u);
        ar.FastWriteFloat(1.5f);
        ar.FastWriteOrdinate(-1);
        KePoint(7, -8).Store(ar);
    });
    Bytes expected;
    expected.u8(0xFE).u16(0x1234).u16(0xFFFD).u32(0xA0B0C0D0).u32(0x3FC00000).u32(0xFFFFFFFF);
    expected.u32(7).u32(0xFFFFFFF8);
    EXPECT_EQ(bytes, expected.v);

    LoadBytes(bytes, [](KeArchive& ar) {
        BYTE b = 0; WORD w = 0; SHORT s = 0; DWORD d = 0; float f = 0; LONG o = 0;
        KePoint p;
        ar.FastReadByte(b); ar.FastReadWord(w); ar.FastReadShort(s); ar.FastReadDWord(d);
        ar.FastReadFloat(f); ar.FastReadOrdinate(o);
        p.Load(ar);
        EXPECT_EQ(b, 0xFE); EXPECT_EQ(w, 0x1234); EXPECT_EQ(s, -3); EXPECT_EQ(d, 0xA0B0C0D0u);
        EXPECT_EQ(f, 1.5f); EXPECT_EQ(o, -1); EXPECT_EQ(p, KePoint(7, -8));
        DWORD beyond = 5;
        EXPECT_THROW(ar.FastReadDWord(beyond), CArchiveException);
    });
}

TEST(KeArchiveTypes, TheFastPathTakesADerivedArchivesOverrides)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        MirroringArchive ka(&ar);
        KePoint(3, -4).Store(ka);
        ar.Close();
    }
    Bytes expected;
    expected.u32(0xFFFFFFFD).u32(4);
    ASSERT_EQ(file.Data(), expected.v);

    const ByteVec bytes = file.Data();
    CMemFile in(bytes.data(), UINT(bytes.size()));
    CArchive ar(&in, CArchive::load);
    MirroringArchive ka(&ar);
    KePoint p;
    p.Load(ka);
    EXPECT_EQ(p, KePoint(3, -4));
}

TEST(KeArchiveTypes, TheFastPathMovesNothingWhileStopped)
{
    LoadBytes({'K', 'E', 'M', 1, 2, 3, 4, 5, 6, 7}, [](KeArchive& ar) {
        WORD first = 0;
        ar.FastReadWord(first);   // the path is found before the stop
        EXPECT_EQ(first, 0x454B);
        ar.SetStopped(TRUE);
        KePoint p(9, 9);
        p.Load(ar);
        EXPECT_EQ(p, KePoint(9, 9));
        ar.SetStopped(FALSE);
        BYTE next = 0;
        ar.FastReadByte(next);
        EXPECT_EQ(next, 'M');
    });
    const ByteVec written = StoreBytes([](KeArchive& ar) {
        ar.FastWriteByte(1);
        ar.SetStopped(TRUE);
        KePoint(5, 6).Store(ar);
        ar.FastWriteDWord(7);
        ar.SetStopped(FALSE);
        ar.FastWriteByte(2);
    });
    EXPECT_EQ(written, (ByteVec{1, 2}));
}

// Reference sequences

struct Items {
    std::unique_ptr<KeTestItem> a{new KeTestItem}, b{new KeTestItem};
};

TEST(KeArchiveReferences, TagSequences)
{
    Items items;
    items.a->m_value = 7;
    items.b->m_value = 8;
    const ByteVec bytes = StoreBytes([&](KeArchive& ar) {
        EXPECT_FALSE(ar.WriteObject(nullptr, &KeMetaFile::classKeMetaFile));   // a null header object
        EXPECT_TRUE(ar.WriteObject(items.a.get(), &KeTestItem::classKeTestItem));
        ar.WriteLong(items.a->m_value);
        EXPECT_FALSE(ar.WriteObject(items.a.get(), &KeTestItem::classKeTestItem));
        EXPECT_TRUE(ar.WriteObject(items.b.get(), &KeTestItem::classKeTestItem));
        ar.WriteLong(items.b->m_value);
        EXPECT_FALSE(ar.WriteObject(items.b.get(), &KeTestItem::classKeTestItem));
    });
    Bytes expected;
    expected.u8(0x00);                                        // null takes no index
    expected.u8(0x80).className("KeTestItem").u32(7);         // class 1, object a 2
    expected.u8(0x40).u16(2);                                 // a again
    expected.u8(0xC0).u16(1).u32(8);                          // class 1 again, object b 3
    expected.u8(0x40).u16(3);                                 // b again
    EXPECT_EQ(bytes, expected.v);

    KeTestItem::s_made = 0;
    LoadBytes(bytes, [](KeArchive& ar) {
        CObject* header = nullptr;
        CObject *a = nullptr, *a2 = nullptr, *b = nullptr, *b2 = nullptr;
        LONG va = 0, vb = 0;
        EXPECT_FALSE(ar.ReadObject(header));
        EXPECT_EQ(header, nullptr);
        ASSERT_TRUE(ar.ReadObject(a));
        std::unique_ptr<CObject> ownA(a);
        ar.ReadLong(va);
        EXPECT_FALSE(ar.ReadObject(a2));
        ASSERT_TRUE(ar.ReadObject(b));
        std::unique_ptr<CObject> ownB(b);
        ar.ReadLong(vb);
        EXPECT_FALSE(ar.ReadObject(b2));
        EXPECT_EQ(a2, a);
        EXPECT_EQ(b2, b);
        EXPECT_NE(a, b);
        EXPECT_EQ(va, 7);
        EXPECT_EQ(vb, 8);
        EXPECT_EQ(KeTestItem::s_made, 2);
    });
}

TEST(KeArchiveReferences, ObjectsComeBackOnceAsTheSamePointer)
{
    Items items;
    items.a->m_value = 1;
    items.b->m_value = 2;
    items.a->m_link = items.b.get();
    items.b->m_link = items.a.get();   // a cycle: b refers back to a
    const ByteVec bytes = StoreBytes([&](KeArchive& ar) {
        for (KeTestItem* item : {items.a.get(), items.b.get(), items.a.get()})
            if (ar.WriteObject(item, &KeTestItem::classKeTestItem))
                item->Store(ar);
    });

    KeTestItem::s_made = 0;
    LoadBytes(bytes, [](KeArchive& ar) {
        CObject* first = nullptr;
        CObject* second = nullptr;
        CObject* third = nullptr;
        ASSERT_TRUE(ar.ReadObject(first));
        static_cast<KeTestItem*>(first)->Load(ar);
        EXPECT_FALSE(ar.ReadObject(second));   // b was read inside a
        EXPECT_FALSE(ar.ReadObject(third));
        auto* a = static_cast<KeTestItem*>(first);
        std::unique_ptr<KeTestItem> ownA(a), ownB(a->m_link);
        EXPECT_EQ(KeTestItem::s_made, 2);
        EXPECT_EQ(a->m_value, 1);
        ASSERT_NE(a->m_link, nullptr);
        EXPECT_EQ(a->m_link->m_value, 2);
        EXPECT_EQ(a->m_link->m_link, a);
        EXPECT_EQ(second, a->m_link);
        EXPECT_EQ(third, a);
    });
}

std::string Name(int length)
{
    std::string s = "KeLong";
    s.resize(size_t(length), 'x');
    return s;
}

TEST(KeArchiveReferences, ClassNamesOf63RoundTripAnd64AreRefused)
{
    ASSERT_EQ(Name(63), KeLongNamed::classKeLongNamed.m_lpszClassName);
    KeLongNamed object;
    const ByteVec bytes = StoreBytes([&](KeArchive& ar) {
        EXPECT_TRUE(ar.WriteObject(&object, &KeLongNamed::classKeLongNamed));
    });
    EXPECT_EQ(bytes.size(), 1u + 2 + 63);
    LoadBytes(bytes, [](KeArchive& ar) {
        CObject* o = nullptr;
        ASSERT_TRUE(ar.ReadObject(o));
        std::unique_ptr<CObject> own(o);
        EXPECT_NE(dynamic_cast<KeLongNamed*>(o), nullptr);
    });

    Bytes b;
    b.u8(0x80).className(Name(64).c_str());
    LoadBytes(b.v, [](KeArchive& ar) {
        CObject* o = nullptr;
        try {
            ar.ReadObject(o);
            FAIL() << "a 64-character name was accepted";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badClass);
        }
    });
}

// An archive that knows an old name, as the framework's does.
class RenamingArchive : public KeArchive {
public:
    using KeArchive::KeArchive;

protected:
    BOOL MapOldToNewClassName(char* name) override
    {
        if (std::string(name) != "OldTestItem")
            return FALSE;
        std::strcpy(name, "KeTestItem");
        return TRUE;
    }
};

TEST(KeArchiveReferences, OldClassNamesAreMappedOnlyWhenUnknown)
{
    Bytes b;
    b.u8(0x80).className("OldTestItem").u32(5).u8(0x00);
    CMemFile file(b.v.data(), UINT(b.v.size()));
    CArchive ar(&file, CArchive::load);
    RenamingArchive ka(&ar);
    CObject* o = nullptr;
    ASSERT_TRUE(ka.ReadObject(o));
    std::unique_ptr<CObject> own(o);
    auto* item = dynamic_cast<KeTestItem*>(o);
    ASSERT_NE(item, nullptr);
    item->Load(ka);
    EXPECT_EQ(item->m_value, 5);
}

// Damaged files

struct Damage {
    const char* name;
    ByteVec bytes;
    int cause;
};

Bytes Obj() { return std::move(Bytes().u8(0x80).className("KeTestItem").u32(1)); }

TEST(KeArchiveDamage, EndsInTheArchiveException)
{
    const Damage cases[] = {
        {"old-object tag naming a class record", Obj().u8(0x40).u16(1).v, CArchiveException::badIndex},
        {"old-class tag naming an object", Obj().u8(0xC0).u16(2).v, CArchiveException::badIndex},
        {"old-object tag past the next free index", Obj().u8(0x40).u16(3).v, CArchiveException::badIndex},
        {"old-object tag far past the table", Bytes().u8(0x7F).u16(0xFFFF).v, CArchiveException::badIndex},
        {"old-object tag naming index 0", Bytes().u8(0x40).u16(0).v, CArchiveException::badIndex},
        {"old-class tag in an empty table", Bytes().u8(0xC0).u16(1).v, CArchiveException::badIndex},
        {"unknown class name", Bytes().u8(0x80).className("KeNoSuchClass").v, CArchiveException::badClass},
        {"class name cut short", Bytes().u8(0x80).u16(10).chars("KeTe").v, CArchiveException::badClass},
        {"abstract class named", Bytes().u8(0x80).className("KeAbstractTest").v, CArchiveException::badClass},
        {"object record cut short", Bytes().u8(0x80).className("KeTestItem").u16(1).v, CArchiveException::endOfFile},
        {"tag word cut short", Bytes().u8(0x40).u8(1).v, CArchiveException::endOfFile},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        LoadBytes(d.bytes, [&](KeArchive& ar) {
            std::vector<std::unique_ptr<CObject>> made;
            try {
                for (;;) {
                    CObject* o = nullptr;
                    if (ar.ReadObject(o)) {
                        made.emplace_back(o);
                        static_cast<KeTestItem*>(o)->Load(ar);
                    }
                }
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.m_cause, d.cause);
                EXPECT_STREQ(e.m_strFileName, "fixture.twd");
            }
        });
    }
}

TEST(KeArchiveDamage, HeaderFaults)
{
    Bytes wrongHeaderClass;
    wrongHeaderClass.header(100, 0, "", "").u8(0x80).className("KeTestItem").u32(0).u8(0);
    Bytes backReference;
    backReference.header(100, 0, "", "").u8(0x40).u16(1);
    Bytes hugeText;
    hugeText.archiveStart().zeros(14).zeros(40).u32(0xFFFFFFF0).chars("abc");
    Bytes cutInBlock;
    cutInBlock.chars("KEL").zeros(6);

    const Damage cases[] = {
        {"header object of another class", wrongHeaderClass.v, CArchiveException::badClass},
        {"header object as a back-reference", backReference.v, CArchiveException::badIndex},
        {"text length beyond the file", hugeText.v, CArchiveException::endOfFile},
        {"cut in the constant block", cutInBlock.v, CArchiveException::endOfFile},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        LoadBytes(d.bytes, [&](KeArchive& ar) {
            try {
                ar.ReadHeader();
                FAIL() << "read without exception";
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.m_cause, d.cause);
            }
        });
    }
}

TEST(KeArchiveOwnership, ASecondClaimIsBadIndex)
{
    LoadBytes(Obj().u8(0x00).v, [](KeArchive& ar) {
        CObject* o = nullptr;
        ASSERT_TRUE(ar.ReadObject(o));
        std::unique_ptr<CObject> own(o);
        ar.ClaimObject(o);
        try {
            ar.ClaimObject(o);
            FAIL() << "claimed twice";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
        }
    });
}

TEST(KeArchiveOwnership, AForgottenObjectIsNoLongerReachable)
{
    LoadBytes(Obj().u8(0x00).u8(0x40).u16(2).v, [](KeArchive& ar) {
        CObject* o = nullptr;
        ASSERT_TRUE(ar.ReadObject(o));
        static_cast<KeTestItem*>(o)->Load(ar);
        ar.ForgetObject(o);
        delete o;
        CObject* again = nullptr;
        try {
            ar.ReadObject(again);
            FAIL() << "a forgotten object was handed out";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
        }
    });
}

// Older raw records

struct SizedInt {
    const char* name;
    BYTE intSize;
    BOOL skip;
    ByteVec bytes;
    int value;
    DWORD consumed;
};

TEST(KeArchiveOlderFiles, ReadSizedInt)
{
    const SizedInt cases[] = {
        {"2 bytes, positive", 2, TRUE, {0xFF, 0x7F, 0xEE}, 32767, 2},
        {"2 bytes, minus one", 2, TRUE, {0xFF, 0xFF, 0xEE}, -1, 2},
        {"1 byte, sign", 1, TRUE, {0x80, 0xEE}, -128, 1},
        {"3 bytes, sign", 3, TRUE, {0x00, 0x00, 0x80, 0xEE}, -8388608, 3},
        {"4 bytes", 4, TRUE, {0x01, 0x00, 0x00, 0x80, 0xEE}, int(0x80000001), 4},
        {"6 bytes, surplus skipped", 6, TRUE, {1, 0, 0, 0, 9, 9, 0xEE}, 1, 6},
        {"6 bytes, surplus kept", 6, FALSE, {1, 0, 0, 0, 9, 9, 0xEE}, 1, 4},
        {"no bytes", 0, TRUE, {0xEE}, 0, 0},
    };
    for (const SizedInt& c : cases) {
        SCOPED_TRACE(c.name);
        LoadBytes(c.bytes, [&](KeArchive& ar) {
            ar.SetTypeSizes(1, 2, c.intSize, 4);
            ar.SetSurplusSkip(c.skip);
            int v = 12345;
            ar.ReadSizedInt(v);
            EXPECT_EQ(v, c.value);
            EXPECT_EQ(ar.GetPosition(), c.consumed);
        });
    }
}

TEST(KeArchiveOlderFiles, PointsFollowThePackingOfTheirRecord)
{
    // A record starting at 1: one char, then a POINT of 2-byte ints aligned to 2.
    Bytes b;
    b.u8(0xAA).u8('c').u8(0xEE).u16(5).u16(0xFFFA);
    LoadBytes(b.v, [](KeArchive& ar) {
        ar.SetTypeSizes(1, 2, 2, 4);
        ar.SetPacking(2);
        BYTE lead, c;
        ar.ReadByte(lead);
        const DWORD start = ar.GetPosition();
        ar.ReadByte(c);
        POINT p{};
        ar.Read_tagPOINT(p, start);
        EXPECT_EQ(p.x, 5);
        EXPECT_EQ(p.y, -6);
        EXPECT_EQ(ar.GetPosition(), 7u);
    });
    LoadBytes(Bytes().u8(1).u16(3).v, [](KeArchive& ar) {
        ar.SetPacking(0);   // from a damaged header: no alignment, no fault
        ar.SeekToNextStructMem(4, 0);
        EXPECT_EQ(ar.GetPosition(), 0u);
    });
}

TEST(KeArchiveOlderFiles, VersionsFromDoublesAndRanges)
{
    struct { double v; BYTE major, minor; } recovered[] = {
        {4.2, 4, 2}, {3.6, 3, 6}, {2.1, 2, 1}, {3.0, 3, 0}, {4.0, 4, 0},
    };
    for (const auto& r : recovered) {
        LoadBytes({}, [&](KeArchive& ar) {
            ar.PreV5_RecoverVerInfo(r.v);
            EXPECT_TRUE(ar.IsVersion(r.major, r.minor)) << r.v;
        });
    }

    struct { BYTE major, minor; BOOL inRange, orLater, orBefore; } ranges[] = {
        {4, 0, TRUE, FALSE, TRUE},
        {4, 44, TRUE, TRUE, TRUE},
        {4, 45, FALSE, TRUE, FALSE},
        {3, 99, FALSE, FALSE, TRUE},
        {5, 0, FALSE, TRUE, FALSE},
    };
    for (const auto& r : ranges) {
        SCOPED_TRACE(std::to_string(r.major) + "." + std::to_string(r.minor));
        LoadBytes({}, [&](KeArchive& ar) {
            ar.SetVersion(r.major, r.minor);
            EXPECT_EQ(ar.IsVersionInRange(4, 0, 4, 44), r.inRange);
            EXPECT_EQ(ar.IsVersionOrLater(4, 44), r.orLater);
            EXPECT_EQ(ar.IsVersionOrBefore(4, 44), r.orBefore);
        });
    }
}

TEST(KeArchiveState, CancelAndDefaults)
{
    LoadBytes({}, [](KeArchive& ar) {
        EXPECT_TRUE(ar.IsOK());
        EXPECT_FALSE(ar.IsStoring());
        EXPECT_EQ(ar.GetFormat(), 0);
        EXPECT_EQ(ar.GetSizeOfLong(), 4);
        ar.Cancel();
        EXPECT_FALSE(ar.IsOK());
    });
}

} // namespace
