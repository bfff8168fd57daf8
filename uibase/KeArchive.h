// The typed binary archive every stored file goes through, laid over the
// platform's CArchive (held, not owned). It writes and checks the file
// header, moves little-endian values of fixed widths, and writes object
// references with per-archive indices, so an object is stored once and
// referred to afterwards.
//
// Objects and class records share one index space per archive: 0 is null,
// the first index given is 1. A reference is one tag byte, its top two bits
// saying what follows: 00 null; 01 an earlier object (22-bit index); 11 a
// new object of a class recorded earlier (the class's index, then the
// object's record); 10 a new object of a new class (the class record, then
// the object's record).
//
// Reading treats every byte as outside input: a reference to an index that
// names nothing, or the wrong kind of entry, is badIndex; an unknown class
// is badClass; an object claimed by two owners is badIndex. Every exception
// carries the file's path.
#pragma once

#include "platform/CArchive.h"
#include "platform/CObject.h"
#include "uibase/KePtrIndexMap.h"
#include "uibase/KeRuntimeClass.h"
#include "uibase/KeString.h"

#include <memory>
#include <vector>

class KeMetaFile;

class KeArchive {
public:
    explicit KeArchive(CArchive* ar);
    virtual ~KeArchive();
    KeArchive(const KeArchive&) = delete;
    KeArchive& operator=(const KeArchive&) = delete;

    BOOL IsStoring() const { return m_pArchive->IsStoring(); }
    CFile* GetFile() const { return m_pArchive->GetFile(); }
    CArchive* GetArchive() const { return m_pArchive; }
    // The file's path, as exceptions name it.
    const char* GetFilePath() const { return m_pArchive->m_strFileName; }

    // Raw bytes; nothing moves while the archive is stopped.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);

    // Typed values. A short read throws the platform's end-of-file exception.
    virtual void ReadChar(char& v);
    virtual void ReadByte(BYTE& v);
    virtual void ReadInt(int& v);
    virtual void ReadWord(WORD& v);
    virtual void ReadShort(SHORT& v);
    virtual void ReadLong(LONG& v);
    virtual void ReadDWord(DWORD& v);
    virtual void ReadFloat(float& v);
    virtual void ReadDouble(double& v);
    virtual void ReadOrdinate(LONG& v);
    virtual void ReadBool(BOOL& v);   // one byte, widened with its sign
    virtual void WriteChar(char v);
    virtual void WriteByte(BYTE v);
    virtual void WriteInt(int v);
    virtual void WriteWord(WORD v);
    virtual void WriteShort(SHORT v);
    virtual void WriteLong(const LONG& v);
    virtual void WriteDWord(const DWORD& v);
    virtual void WriteFloat(const float& v);
    virtual void WriteDouble(const double& v);
    virtual void WriteOrdinate(const LONG& v);
    virtual void WriteBool(BOOL v);   // its low byte

    // The typed values above for the model's hot Load and Store: inline,
    // straight through the platform's buffer, while the archive is not
    // stopped and its typed values are this class's own (the archive
    // itself, or a derived one that says it overrides none); otherwise
    // exactly the virtual. Same bytes, same checks either way.
    void FastReadByte(BYTE& v) { FastRead(v, &KeArchive::ReadByte); }
    void FastReadWord(WORD& v) { FastRead(v, &KeArchive::ReadWord); }
    void FastReadShort(SHORT& v) { FastRead(v, &KeArchive::ReadShort); }
    void FastReadDWord(DWORD& v) { FastRead(v, &KeArchive::ReadDWord); }
    void FastReadFloat(float& v) { FastRead(v, &KeArchive::ReadFloat); }
    void FastReadOrdinate(LONG& v) { FastRead(v, &KeArchive::ReadOrdinate); }
    void FastWriteByte(BYTE v) { FastWrite(v, &KeArchive::WriteByte); }
    void FastWriteWord(WORD v) { FastWrite(v, &KeArchive::WriteWord); }
    void FastWriteShort(SHORT v) { FastWrite(v, &KeArchive::WriteShort); }
    void FastWriteDWord(DWORD v) { FastWrite<const DWORD&>(v, &KeArchive::WriteDWord); }
    void FastWriteFloat(float v) { FastWrite<const float&>(v, &KeArchive::WriteFloat); }
    void FastWriteOrdinate(LONG v) { FastWrite<const LONG&>(v, &KeArchive::WriteOrdinate); }

    void Cancel() { m_bCancelled = TRUE; }
    BOOL IsOK() const { return !m_bCancelled; }

    // Header
    void WriteHeader();
    // Stops the archive, reading nothing more, when the magic is wrong.
    void ReadHeader();

    BOOL IsVersion(BYTE major, BYTE minor) const;
    BOOL IsVersionOrLater(BYTE major, BYTE minor) const;
    BOOL IsVersionOrBefore(BYTE major, BYTE minor) const;
    BOOL IsVersionInRange(BYTE loMajor, BYTE loMinor, BYTE hiMajor, BYTE hiMinor) const;

    // Object references
    // TRUE when the object is new here; the caller then stores its record.
    BOOL WriteObject(const CObject* object, const KeRuntimeClass* rtClass);
    // The tag of an object that nothing but its owner refers to, new here;
    // the caller then stores its record. Its reader claims it, so a second
    // reference could never be read: the object stays out of the table of
    // written pointers, which then stays small and in the cache.
    void WriteOwnedObject(const KeRuntimeClass* rtClass);
    // Room for count more objects in that table, for a writer that knows.
    void ReserveStoreObjects(size_t count);
    // A hint from a writer of many objects: object is written next.
    void PrefetchStoreObject(const CObject* object) const { m_storeMap.Prefetch(object); }
    // TRUE for a new object, made by its class; the caller then loads it.
    // FALSE with object set for null and for an object read earlier.
    BOOL ReadObject(CObject*& object);
    // The tag and class half of ReadObject: TRUE with rtClass set for a new
    // object, whose index is not yet given.
    BOOL ReadObjTagAndClass(CObject*& object, KeRuntimeClass*& rtClass);
    void InitLoadArray();

    // Ownership while loading: an owner claims each object it takes; a
    // second claim of one object is badIndex.
    void ClaimObject(const CObject* object);
    // After a failed Load the caller deletes the object; its index then
    // names nothing, so a later reference to it is badIndex.
    void ForgetObject(const CObject* object);
    // An object read here, still named by its index, that no owner took:
    // after a failed load, what only such objects' readers can free.
    BOOL IsReadUnclaimed(const CObject* object) const;

    // Older files, stored as raw memory images of records
    void PreV5_RecoverVerInfo(double version);
    DWORD GetPosition();
    // What the file holds past the position: counts read from old records
    // are checked against it before anything is made.
    ULONGLONG GetBytesLeft();
    void SeekToNextStructMem(WORD memberSize, DWORD structStart);
    void ReadSizedInt(int& v);
    void Read_tagPOINT(POINT& p, DWORD structStart);

    // Header values
    BYTE GetFormat() const { return m_format; }
    BYTE GetKind() const { return m_kind; }
    BYTE GetMajorVersion() const { return m_majorVersion; }
    BYTE GetMinorVersion() const { return m_minorVersion; }
    BYTE GetFifthByte() const { return m_fifthByte; }
    void SetHeaderBytes(BYTE format, BYTE kind, BYTE major, BYTE minor, BYTE fifth);
    void SetKind(BYTE kind) { m_kind = kind; }
    void SetVersion(BYTE major, BYTE minor) { m_majorVersion = major; m_minorVersion = minor; }
    KeString& GetText1() { return m_text1; }
    KeString& GetText2() { return m_text2; }
    DWORD GetTimeStamp() const { return m_timeStamp; }
    const KeMetaFile* GetHeaderObject() const { return m_pHeaderObject.get(); }

    BYTE GetSizeOfChar() const { return m_sizeOfChar; }
    BYTE GetSizeOfShort() const { return m_sizeOfShort; }
    BYTE GetSizeOfInt() const { return m_sizeOfInt; }
    BYTE GetSizeOfLong() const { return m_sizeOfLong; }
    void SetTypeSizes(BYTE charSize, BYTE shortSize, BYTE intSize, BYTE longSize);
    BOOL GetSurplusSkip() const { return m_bSurplusSkip; }
    void SetSurplusSkip(BOOL skip) { m_bSurplusSkip = skip; }
    BYTE GetPacking() const { return m_packing; }
    void SetPacking(BYTE packing) { m_packing = packing; }

    BOOL IsStopped() const { return m_bStopped; }
    void SetStopped(BOOL stopped)
    {
        m_bStopped = stopped;
        m_values = Values::unknown;
    }

    // Bit 7 of a flags byte: cleared before writing one, copied on reading.
    BOOL GetReservedFlag() const { return m_bReservedFlag; }
    void SetReservedFlag(BOOL set) { m_bReservedFlag = set; }

protected:
    // Reads a class record; null when it names no known class.
    KeRuntimeClass* LoadClassRef();
    // May rewrite an old class name in place (a 64-byte buffer).
    virtual BOOL MapOldToNewClassName(char* name);
    // For a derived archive that overrides none of the typed values: the
    // fast path may then pass its virtuals by.
    void SetTypedValuesInherited()
    {
        m_bValuesInherited = TRUE;
        m_values = Values::unknown;
    }

private:
    enum class Slot : BYTE { empty, classRecord, object };
    struct LoadEntry {
        void* pointer;
        Slot kind;
        bool claimed = false;   ///< an object taken by its owner
    };

    // Whether the fast path may bypass the typed virtuals; found on first
    // use, when the archive's own class is known, and again after the
    // archive stops or starts.
    enum class Values : BYTE { unknown, direct, virtuals };
    bool IsDirect()
    {
        if (m_values == Values::unknown)
            FindValuesPath();
        return m_values == Values::direct;
    }
    void FindValuesPath();
    template <class T> void FastRead(T& v, void (KeArchive::*read)(T&))
    {
        if (IsDirect())
            *m_pArchive >> v;
        else
            (this->*read)(v);
    }
    template <class P, class T> void FastWrite(T v, void (KeArchive::*write)(P))
    {
        if (IsDirect())
            *m_pArchive << v;
        else
            (this->*write)(v);
    }

    void GiveStoreIndex(const void* key);
    void MakeStoreTable();
    BOOL FindClassIndex(const KeRuntimeClass* rtClass, DWORD& index);
    void WriteNewObjectTag(const KeRuntimeClass* rtClass, BOOL classKnown, DWORD classIndex);
    DWORD ReadIndex(BYTE tag);
    const LoadEntry& EntryAt(DWORD index, Slot expected) const;
    void AppendLoadEntry(void* pointer, Slot kind);
    [[noreturn]] void Throw(int cause) const;

    CArchive* m_pArchive;   ///< not owned

    BYTE m_format = 0;         ///< header: format byte
    BYTE m_kind = 0;           ///< header: kind byte
    BYTE m_majorVersion = 0;   ///< header: major version
    BYTE m_minorVersion = 0;   ///< header: minor version
    BYTE m_fifthByte = 0;      ///< header: fifth byte
    KeString m_text1;          ///< header: notice text
    KeString m_text2;          ///< header: kind text
    std::unique_ptr<KeMetaFile> m_pHeaderObject;   ///< read from a file; ours

    BYTE m_sizeOfChar = 1;     ///< stored sizes of the integer types
    BYTE m_sizeOfShort = 2;
    BYTE m_sizeOfInt = 4;
    BYTE m_sizeOfLong = 4;
    BOOL m_bSurplusSkip = TRUE;   ///< skip the bytes of an int wider than 4
    BOOL m_bStopped = FALSE;      ///< wrong magic: raw reads and writes do nothing
    Values m_values = Values::unknown;   ///< the fast path's way; see IsDirect
    BOOL m_bValuesInherited = FALSE;     ///< a derived class overrides no typed value
    BOOL m_bCancelled = FALSE;    ///< set by Cancel and file detection
    BOOL m_bReservedFlag = FALSE; ///< bit 7 of the last flags byte read
    BYTE m_packing = 1;           ///< structure alignment of an older file

    char m_magicRead[3] = {};     ///< as read; kept, never examined
    BYTE m_blockRead[33] = {};    ///< as read; kept, never examined
    DWORD m_timeStamp;            ///< when made, or as read
    BYTE m_reserved[40] = {};

    DWORD m_nextIndex = 0;        ///< next free index; 0 until a table exists
    bool m_tableMade = false;
    KePtrIndexMap m_storeMap;                            ///< storing: pointer to index
    // The class records last looked up: a drawing's objects alternate
    // among a few classes (graphic, layer, style, vertex).
    static constexpr size_t kStoreClassCache = 4;
    struct StoreClass {
        const KeRuntimeClass* rtClass;
        DWORD index;
    };
    StoreClass m_storeClasses[kStoreClassCache] = {};
    size_t m_nextStoreClass = 0;   ///< the cache entry replaced next
    std::vector<LoadEntry> m_loadTable;                  ///< loading: index to entry
    size_t m_lastObject = 0;   ///< loading: the entry of the object a reference gave last
};
