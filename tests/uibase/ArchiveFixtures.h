// Small writers for archive fixtures and a storable class for the tests.
#pragma once

#include "uibase/KeArchive.h"

#include <functional>
#include <vector>

using ByteVec = std::vector<BYTE>;

// Builds a file byte by byte, little-endian, so each fixture shows its layout.
struct Bytes {
    ByteVec v;
    Bytes& u8(BYTE b) { v.push_back(b); return *this; }
    Bytes& u16(WORD w) { return u8(BYTE(w)).u8(BYTE(w >> 8)); }
    Bytes& u32(DWORD d) { return u16(WORD(d)).u16(WORD(d >> 16)); }
    Bytes& raw(const void* p, size_t n);
    Bytes& chars(const char* s);              // no length, no terminator
    Bytes& text(const char* s);               // DWORD length and characters
    Bytes& className(const char* s);          // WORD length and masked characters
    // The magic and the constant block that open every file.
    Bytes& archiveStart();
    Bytes& zeros(size_t n) { v.insert(v.end(), n, 0); return *this; }
    // The header as the framework writes it, up to the header object.
    Bytes& header(BYTE kind, DWORD stamp, const char* t1, const char* t2);
};

// The stored format's values, written out here rather than taken from the
// code, so that a changed constant there reads as a changed format.
constexpr BYTE kStoredClassNameMask = 0xA5;

// Runs fn on a storing archive over memory; the bytes written.
ByteVec StoreBytes(const std::function<void(KeArchive&)>& fn);
// Runs fn on a loading archive over a copy of bytes.
void LoadBytes(const ByteVec& bytes, const std::function<void(KeArchive&)>& fn);

// A storable test object: a value and a non-owning reference to another.
class KeTestItem : public CObject {
    KE_DECLARE_CLASS(KeTestItem)
public:
    virtual KeRuntimeClass* GetKeRuntimeClass() const;
    virtual void Load(KeArchive& ar);
    virtual void Store(KeArchive& ar);

    static int s_made;    ///< objects made, for the tests that count creations
    KeTestItem() { ++s_made; }

    LONG m_value = 0;
    KeTestItem* m_link = nullptr;   ///< not owned
};
