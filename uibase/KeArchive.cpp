/*
 * Moves typed values and object references between memory and a CArchive, and keeps the index
 * table that lets a stored object be referred to again. Writer and reader each count indices from
 * 1 and must advance them in the same order, class record first and then object, or later
 * references resolve wrongly. A caller stores or loads an object's record only when WriteObject or
 * ReadObject returns TRUE. Once ReadHeader finds a wrong magic, the stopped flag turns the raw and
 * typed calls into no-ops. While loading, owners claim objects through the same table that
 * resolves references.
 */
#include "uibase/KeArchive.h"

#include "uibase/KeArchiveFormat.h"
#include "uibase/KeHelpers.h"
#include "uibase/KeMetaFile.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <typeinfo>

namespace {

constexpr BYTE kTagNull = 0x00;
constexpr BYTE kTagOldObject = 0x40;
constexpr BYTE kTagNewClass = 0x80;
constexpr BYTE kTagOldClass = 0xC0;
// Keeps the top two bits of a tag; the low six carry the high bits of an index. Tag 0x41 masked
// gives 0x40, an earlier object.
constexpr BYTE kTagKindMask = 0xC0;

// The loading table starts with room for this many entries and grows
// geometrically; it never holds more entries than indices were given.
constexpr size_t kLoadTableStep = 64;

} // namespace

// The time of construction stands as the time stamp unless ReadHeader replaces it with the stored
// one.
KeArchive::KeArchive(CArchive* ar) : m_pArchive(ar), m_timeStamp(DWORD(std::time(nullptr))) {}

// Defined here because destroying the unique_ptr needs the complete KeMetaFile, which the header
// only forward declares.
KeArchive::~KeArchive() = default;

void KeArchive::Throw(int cause) const
{
    AfxThrowArchiveException(cause, GetFilePath());
}

UINT KeArchive::Read(void* buffer, UINT count)
{
    // A stopped archive reports 0 bytes, so callers that compare the count with what they asked
    // for see a short read.
    return m_bStopped ? 0 : m_pArchive->Read(buffer, count);
}

void KeArchive::Write(const void* buffer, UINT count)
{
    if (!m_bStopped)
        m_pArchive->Write(buffer, count);
}

// Reads at the stored width into a temporary, so v keeps its old value when the archive is stopped
// or the read throws.
#define KE_TYPED_READ(name, type, target)  \
    void KeArchive::name(type& v)           \
    {                                       \
        if (!m_bStopped) {                  \
            target t;                       \
            *m_pArchive >> t;               \
            v = type(t);                    \
        }                                   \
    }
// The cast to target picks the CArchive operator and so the stored width: an int goes out as a
// LONG, a BOOL as one byte.
#define KE_TYPED_WRITE(name, param, target) \
    void KeArchive::name(param v)           \
    {                                       \
        if (!m_bStopped)                    \
            *m_pArchive << target(v);       \
    }

KE_TYPED_READ(ReadChar, char, char)
KE_TYPED_READ(ReadByte, BYTE, BYTE)
KE_TYPED_READ(ReadInt, int, LONG)
KE_TYPED_READ(ReadWord, WORD, WORD)
KE_TYPED_READ(ReadShort, SHORT, SHORT)
KE_TYPED_READ(ReadLong, LONG, LONG)
KE_TYPED_READ(ReadDWord, DWORD, DWORD)
KE_TYPED_READ(ReadFloat, float, float)
KE_TYPED_READ(ReadDouble, double, double)
KE_TYPED_READ(ReadOrdinate, LONG, LONG)

void KeArchive::ReadBool(BOOL& v)
{
    if (!m_bStopped) {
        char c;
        *m_pArchive >> c;
        // The signedness of plain char depends on the compiler; the cast fixes it, so byte 0xFF
        // always reads as -1.
        v = BOOL(static_cast<signed char>(c));
    }
}

KE_TYPED_WRITE(WriteChar, char, char)
KE_TYPED_WRITE(WriteByte, BYTE, BYTE)
KE_TYPED_WRITE(WriteInt, int, LONG)
KE_TYPED_WRITE(WriteWord, WORD, WORD)
KE_TYPED_WRITE(WriteShort, SHORT, SHORT)
KE_TYPED_WRITE(WriteLong, const LONG&, LONG)
KE_TYPED_WRITE(WriteDWord, const DWORD&, DWORD)
KE_TYPED_WRITE(WriteFloat, const float&, float)
KE_TYPED_WRITE(WriteDouble, const double&, double)
KE_TYPED_WRITE(WriteOrdinate, const LONG&, LONG)
KE_TYPED_WRITE(WriteBool, BOOL, BYTE)

#undef KE_TYPED_READ
#undef KE_TYPED_WRITE

void KeArchive::FindValuesPath()
{
    // Only an exact KeArchive, or a derived class that has declared its typed values inherited,
    // may skip the virtuals. A stopped archive takes the virtual path because the stopped check is
    // made there, not in the inline one.
    const bool own = m_bValuesInherited || typeid(*this) == typeid(KeArchive);
    m_values = own && !m_bStopped ? Values::direct : Values::virtuals;
}

void KeArchive::SetHeaderBytes(BYTE format, BYTE kind, BYTE major, BYTE minor, BYTE fifth)
{
    m_format = format;
    m_kind = kind;
    m_majorVersion = major;
    m_minorVersion = minor;
    m_fifthByte = fifth;
}

void KeArchive::SetTypeSizes(BYTE charSize, BYTE shortSize, BYTE intSize, BYTE longSize)
{
    m_sizeOfChar = charSize;
    m_sizeOfShort = shortSize;
    m_sizeOfInt = intSize;
    m_sizeOfLong = longSize;
}

// Field order and widths must match ReadHeader exactly. The fixed part is 90 bytes (3 magic, 33
// block, 14 single values, 40 reserved), followed by the two texts and the header object.
void KeArchive::WriteHeader()
{
    Write(kArchiveMagic, sizeof kArchiveMagic);
    Write(kArchiveConstantBlock, sizeof kArchiveConstantBlock);
    WriteByte(m_format);
    WriteByte(m_kind);
    WriteByte(m_majorVersion);
    WriteByte(m_minorVersion);
    WriteByte(m_fifthByte);
    WriteByte(m_sizeOfChar);
    WriteByte(m_sizeOfShort);
    WriteByte(m_sizeOfInt);
    WriteByte(m_sizeOfLong);
    WriteBool(m_bSurplusSkip);
    WriteDWord(m_timeStamp);
    Write(m_reserved, sizeof m_reserved);
    m_text1.Store(*this);
    m_text2.Store(*this);
    // With no header object this writes just the null tag and returns FALSE, so there is no record
    // to store.
    if (WriteObject(m_pHeaderObject.get(), &KeMetaFile::classKeMetaFile))
        m_pHeaderObject->Store(*this);
}

void KeArchive::ReadHeader()
{
    // Read is used instead of ReadExact so that a file shorter than the magic stops the archive
    // rather than throwing.
    const UINT got = Read(m_magicRead, sizeof m_magicRead);
    if (got != sizeof m_magicRead || std::memcmp(m_magicRead, kArchiveMagic, sizeof m_magicRead) != 0) {
        SetStopped(TRUE);
        return;
    }
    m_pArchive->ReadExact(m_blockRead, sizeof m_blockRead);
    ReadByte(m_format);
    ReadByte(m_kind);
    ReadByte(m_majorVersion);
    ReadByte(m_minorVersion);
    ReadByte(m_fifthByte);
    ReadByte(m_sizeOfChar);
    ReadByte(m_sizeOfShort);
    ReadByte(m_sizeOfInt);
    ReadByte(m_sizeOfLong);
    ReadBool(m_bSurplusSkip);
    ReadDWord(m_timeStamp);
    m_pArchive->ReadExact(m_reserved, sizeof m_reserved);
    m_text1.Load(*this);
    m_text2.Load(*this);

    CObject* object = nullptr;
    // This creates the load table, so the header object and its class take the first indices, as
    // they do in WriteHeader.
    if (ReadObject(object)) {
        // The header object may only be the header class; ours to free.
        std::unique_ptr<CObject> owned(object);
        auto* header = dynamic_cast<KeMetaFile*>(object);
        if (!header) {
            // The unique_ptr deletes the object as the exception leaves, so its table entry must
            // be emptied first.
            ForgetObject(object);
            Throw(CArchiveException::badClass);
        }
        header->Load(*this);
        owned.release();
        m_pHeaderObject.reset(header);
    } else if (object) {
        // A back-reference here names nothing this archive owns.
        Throw(CArchiveException::badIndex);
    }
}

namespace {
// The minor version counts only when the majors are equal: 5.1 is later than 4.9, and 4.10 is
// later than 4.2 because minors compare as numbers.
int CompareVersion(BYTE aMajor, BYTE aMinor, BYTE bMajor, BYTE bMinor)
{
    if (aMajor != bMajor)
        return aMajor < bMajor ? -1 : 1;
    if (aMinor != bMinor)
        return aMinor < bMinor ? -1 : 1;
    return 0;
}
} // namespace

BOOL KeArchive::IsVersion(BYTE major, BYTE minor) const
{
    return CompareVersion(m_majorVersion, m_minorVersion, major, minor) == 0;
}

BOOL KeArchive::IsVersionOrLater(BYTE major, BYTE minor) const
{
    return CompareVersion(m_majorVersion, m_minorVersion, major, minor) >= 0;
}

BOOL KeArchive::IsVersionOrBefore(BYTE major, BYTE minor) const
{
    return CompareVersion(m_majorVersion, m_minorVersion, major, minor) <= 0;
}

// Both ends of the range are included.
BOOL KeArchive::IsVersionInRange(BYTE loMajor, BYTE loMinor, BYTE hiMajor, BYTE hiMinor) const
{
    return IsVersionOrLater(loMajor, loMinor) && IsVersionOrBefore(hiMajor, hiMinor);
}

// Storing

void KeArchive::GiveStoreIndex(const void* key)
{
    // Takes the current index, then advances. The check comes after the increment, so giving out
    // kMaxArchiveIndex itself throws.
    m_storeMap.Insert(key, m_nextIndex);
    if (++m_nextIndex > kMaxArchiveIndex)
        Throw(CArchiveException::badIndex);
}

void KeArchive::MakeStoreTable()
{
    if (!m_tableMade) {
        m_nextIndex = 1;   // index 0 is null, which the map never holds
        m_tableMade = true;
    }
}

// The object enters the map before its record is written, so a reference back to it from inside
// that record is stored as an index.
BOOL KeArchive::WriteObject(const CObject* object, const KeRuntimeClass* rtClass)
{
    MakeStoreTable();
    if (!object) {
        FastWriteByte(kTagNull);
        return FALSE;
    }
    // A new object's index follows its class record's when that is new
    // too; knowing it beforehand lets one probe both find and enter the
    // object, the commonest case of a large store.
    DWORD classIndex = 0;
    const BOOL classKnown = FindClassIndex(rtClass, classIndex);
    DWORD index = 0;
    // With next index 5 and a new class, the object is entered as 6, and WriteNewObjectTag then
    // gives 5 to the class and moves on to 7. With a known class the object takes 5. On a repeat,
    // index receives the earlier number and nothing is entered.
    if (!m_storeMap.InsertIfAbsent(object, classKnown ? m_nextIndex : m_nextIndex + 1, index)) {
        // Index 0x12345 becomes tag 0x41 followed by the word 0x2345. Indices fit 22 bits, so the
        // high part never reaches the kind bits.
        FastWriteByte(BYTE(kTagOldObject | (index >> 16)));
        FastWriteWord(WORD(index & 0xFFFF));
        return FALSE;
    }
    WriteNewObjectTag(rtClass, classKnown, classIndex);
    return TRUE;
}

// The object still uses up an index although it is not in the map, because the reader appends an
// entry for it like any other.
void KeArchive::WriteOwnedObject(const KeRuntimeClass* rtClass)
{
    MakeStoreTable();
    DWORD classIndex = 0;
    const BOOL classKnown = FindClassIndex(rtClass, classIndex);
    WriteNewObjectTag(rtClass, classKnown, classIndex);
}

void KeArchive::ReserveStoreObjects(size_t count)
{
    m_storeMap.Reserve(m_storeMap.GetCount() + count);
}

BOOL KeArchive::FindClassIndex(const KeRuntimeClass* rtClass, DWORD& index)
{
    // A class keeps its index once given, so cached entries never go stale. Misses go to the map,
    // and a hit there replaces the cache slots in turn.
    for (const StoreClass& c : m_storeClasses) {
        if (c.rtClass == rtClass) {
            index = c.index;
            return TRUE;
        }
    }
    if (!m_storeMap.Lookup(rtClass, index))
        return FALSE;
    m_storeClasses[m_nextStoreClass] = StoreClass{rtClass, index};
    m_nextStoreClass = (m_nextStoreClass + 1) % kStoreClassCache;
    return TRUE;
}

// The new object takes the index after its class record's when that is new.
void KeArchive::WriteNewObjectTag(const KeRuntimeClass* rtClass, BOOL classKnown, DWORD classIndex)
{
    if (classKnown) {
        FastWriteByte(BYTE(kTagOldClass | (classIndex >> 16)));
        FastWriteWord(WORD(classIndex & 0xFFFF));
    } else {
        WriteByte(kTagNewClass);
        rtClass->Store(*this);
        // The class takes its index after its record is written and before the object's, the order
        // in which the reader appends them.
        GiveStoreIndex(rtClass);
    }
    // Counts the object's own index; WriteObject has already entered that number in the map.
    if (++m_nextIndex > kMaxArchiveIndex)
        Throw(CArchiveException::badIndex);
}

// Loading

void KeArchive::InitLoadArray()
{
    m_loadTable.clear();
    m_loadTable.reserve(kLoadTableStep);
    // The placeholder keeps table position equal to index, so the table size and m_nextIndex move
    // in step from here on.
    m_loadTable.push_back({nullptr, Slot::empty});   // index 0 is null
    m_nextIndex = 1;
    m_tableMade = true;
}

void KeArchive::AppendLoadEntry(void* pointer, Slot kind)
{
    if (m_nextIndex > kMaxArchiveIndex)
        Throw(CArchiveException::badIndex);
    m_loadTable.push_back({pointer, kind});
    // The newest object is the one an owner is likeliest to claim next, so ClaimObject looks here
    // first.
    if (kind == Slot::object)
        m_lastObject = m_loadTable.size() - 1;
    ++m_nextIndex;
}

DWORD KeArchive::ReadIndex(BYTE tag)
{
    WORD low = 0;
    FastReadWord(low);
    // Reverses the writer's split: tag 0x41 and word 0x2345 give 0x12345.
    return (DWORD(tag & 0x3F) << 16) | low;
}

const KeArchive::LoadEntry& KeArchive::EntryAt(DWORD index, Slot expected) const
{
    // Index 0 is written only as the null tag; an unfilled or forgotten slot,
    // or one of the other kind, names nothing a reference may reach.
    if (index == 0 || index >= m_loadTable.size() || m_loadTable[index].kind != expected)
        Throw(CArchiveException::badIndex);
    return m_loadTable[index];
}

// Entry 0 of the table must exist before any index is given, so it is made on first use. Both
// outputs are cleared first, which leaves object null on the null tag and on a stopped archive.
BOOL KeArchive::ReadObjTagAndClass(CObject*& object, KeRuntimeClass*& rtClass)
{
    if (!m_tableMade)
        InitLoadArray();
    object = nullptr;
    rtClass = nullptr;
    if (m_bStopped)
        return FALSE;

    BYTE tag = 0;
    FastReadByte(tag);
    switch (tag & kTagKindMask) {
    case kTagNull:
        return FALSE;
    case kTagOldObject: {
        const DWORD index = ReadIndex(tag);
        object = static_cast<CObject*>(EntryAt(index, Slot::object).pointer);
        // Remembers which entry the reference named, so that a claim following it needs no search.
        m_lastObject = index;
        return FALSE;
    }
    case kTagOldClass:
        rtClass = static_cast<KeRuntimeClass*>(EntryAt(ReadIndex(tag), Slot::classRecord).pointer);
        return TRUE;
    default:   // new class
        if (m_nextIndex > kMaxArchiveIndex)
            Throw(CArchiveException::badIndex);
        rtClass = LoadClassRef();
        if (!rtClass)
            Throw(CArchiveException::badClass);
        // The class is entered here but the object is not; ReadObject does that after creating it,
        // which keeps the class index the lower of the two.
        AppendLoadEntry(rtClass, Slot::classRecord);
        return TRUE;
    }
}

BOOL KeArchive::ReadObject(CObject*& object)
{
    KeRuntimeClass* rtClass = nullptr;
    if (!ReadObjTagAndClass(object, rtClass))
        return FALSE;
    if (m_nextIndex > kMaxArchiveIndex)
        Throw(CArchiveException::badIndex);
    // A class that cannot be made by name (abstract) is never stored: the
    // file is wrong, not the memory short.
    if (!rtClass->m_pfnConstruct)
        Throw(CArchiveException::badClass);
    object = rtClass->CreateObject();
    if (!object)
        AfxThrowMemoryException();
    // Entered before the caller loads the record, so references inside the record back to this
    // object resolve.
    AppendLoadEntry(object, Slot::object);
    return TRUE;
}

// A name that is too long, cut short or unknown gives null, which ReadObjTagAndClass turns into
// badClass.
KeRuntimeClass* KeArchive::LoadClassRef()
{
    WORD length = 0;
    ReadWord(length);
    if (length > kMaxClassNameLength)
        return nullptr;
    char name[kMaxClassNameLength + 1] = {};
    if (Read(name, length) != length)
        return nullptr;
    // XOR with the same mask undoes itself: stored 0xE4 becomes 0x41, the letter A.
    for (WORD i = 0; i < length; ++i)
        name[i] = char(BYTE(name[i]) ^ kClassNameMask);
    name[length] = '\0';

    if (KeRuntimeClass* found = KeRuntimeClass::Find(name))
        return found;
    // The return value is not used: the name is looked up again whether or not it was changed.
    MapOldToNewClassName(name);
    // Ends the string within the buffer whatever an override has written there.
    name[kMaxClassNameLength] = '\0';
    return KeRuntimeClass::Find(name);
}

BOOL KeArchive::MapOldToNewClassName(char*)
{
    // No old names are known at this level, so the second lookup fails as the first did.
    return FALSE;
}

void KeArchive::ClaimObject(const CObject* object)
{
    if (!object)
        return;
    // Owners claim what a reference has just given them; any other object
    // is looked for among all read.
    size_t at = m_lastObject;
    // The remembered position is only a hint. It is checked for range, pointer and kind, so an
    // outdated one costs a search and nothing more.
    if (at >= m_loadTable.size() || m_loadTable[at].pointer != object || m_loadTable[at].kind != Slot::object) {
        at = m_loadTable.size();
        // Searches from the newest entry down to index 1. Running out leaves at as 0, or wrapped
        // to a huge value if the table was empty; the test below covers both.
        while (at-- > 1 && !(m_loadTable[at].kind == Slot::object && m_loadTable[at].pointer == object)) {
        }
        if (at == 0 || at >= m_loadTable.size())
            return;   // not read here: nothing to own
    }
    if (m_loadTable[at].claimed)
        Throw(CArchiveException::badIndex);
    m_loadTable[at].claimed = true;
}

BOOL KeArchive::IsReadUnclaimed(const CObject* object) const
{
    if (!object)
        return FALSE;
    // An object no longer in the table gives FALSE, the same answer as a claimed one.
    for (size_t at = m_loadTable.size(); at-- > 1;)
        if (m_loadTable[at].kind == Slot::object && m_loadTable[at].pointer == object)
            return !m_loadTable[at].claimed;
    return FALSE;
}

void KeArchive::ForgetObject(const CObject* object)
{
    if (!object)
        return;
    for (size_t i = m_loadTable.size(); i-- > 1;) {
        if (m_loadTable[i].kind == Slot::object && m_loadTable[i].pointer == object) {
            // The slot is emptied, not erased, since erasing would shift every later index.
            m_loadTable[i] = {nullptr, Slot::empty};
            break;
        }
    }
}

// Older files

void KeArchive::PreV5_RecoverVerInfo(double version)
{
    // Keeps one decimal digit: 4.25 becomes 425, then 42, giving major 4 and minor 2.
    const int w = DoubleToInt(version * 100) / 10;
    m_majorVersion = BYTE(w / 10);
    m_minorVersion = BYTE(w % 10);
}

DWORD KeArchive::GetPosition()
{
    // Counted, not flushed: the old format asks before every word.
    return DWORD(m_pArchive->GetPosition());
}

ULONGLONG KeArchive::GetBytesLeft()
{
    const ULONGLONG at = m_pArchive->GetPosition();
    const ULONGLONG length = m_pArchive->GetFile()->GetLength();
    // The comparison keeps the unsigned subtraction from wrapping when the position is past the
    // end.
    return length > at ? length - at : 0;
}

void KeArchive::SeekToNextStructMem(WORD memberSize, DWORD structStart)
{
    // A member aligns to its own size or the packing, whichever is smaller. At offset 6 with
    // alignment 4 the remainder is 2, so 2 bytes are skipped. Both values come down to at most
    // 255, so the skip fits its buffer.
    const DWORD align = std::min<DWORD>(memberSize, m_packing);
    if (align == 0)   // a packing of 0 can come only from a damaged header
        return;
    const DWORD r = (GetPosition() - structStart) % align;
    if (r != 0) {
        BYTE skip[256];
        m_pArchive->ReadExact(skip, align - r);
    }
}

void KeArchive::ReadSizedInt(int& v)
{
    v = 0;
    const BYTE s = m_sizeOfInt;
    if (s <= 4) {
        BYTE bytes[4] = {};
        if (s > 0 && !m_bStopped)
            m_pArchive->ReadExact(bytes, s);
        DWORD u = DWORD(bytes[0]) | DWORD(bytes[1]) << 8 | DWORD(bytes[2]) << 16 | DWORD(bytes[3]) << 24;
        // Extends the sign of a narrow value: bytes FE FF give 0xFFFE, bit 15 is set, and the
        // result is -2. Size 4 is left out because shifting a DWORD by 32 is undefined.
        if (s > 0 && s < 4 && (u >> (8 * s - 1)) & 1)
            u |= ~DWORD(0) << (8 * s);
        v = int(u);
    } else {
        // The low four bytes come first and make the value; the rest, at most 251 bytes, are
        // dropped if the header asks for it.
        LONG low = 0;
        ReadLong(low);
        v = low;
        if (m_bSurplusSkip && !m_bStopped) {
            BYTE skip[256];
            m_pArchive->ReadExact(skip, UINT(s - 4));
        }
    }
}

// Offsets count from the enclosing record, not from the point. With 2-byte ints, packing 4 and the
// position at offset 5, one byte is skipped, x is read at 6 and y at 8.
void KeArchive::Read_tagPOINT(POINT& p, DWORD structStart)
{
    int v = 0;
    SeekToNextStructMem(m_sizeOfInt, structStart);
    ReadSizedInt(v);
    p.x = v;
    SeekToNextStructMem(m_sizeOfInt, structStart);
    ReadSizedInt(v);
    p.y = v;
}
