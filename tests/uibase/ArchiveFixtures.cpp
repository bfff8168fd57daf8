#include "ArchiveFixtures.h"

#include <cstring>

Bytes& Bytes::raw(const void* p, size_t n)
{
    const BYTE* b = static_cast<const BYTE*>(p);
    v.insert(v.end(), b, b + n);
    return *this;
}

Bytes& Bytes::chars(const char* s) { return raw(s, std::strlen(s)); }

Bytes& Bytes::text(const char* s) { return u32(DWORD(std::strlen(s))).chars(s); }

Bytes& Bytes::className(const char* s)
{
    u16(WORD(std::strlen(s)));
    for (const char* c = s; *c; ++c)
        u8(BYTE(*c) ^ kStoredClassNameMask);
    return *this;
}

Bytes& Bytes::archiveStart()
{
    // "KEL", then a text ended by CR LF and ^Z, padded with zeros to 33 bytes.
    return chars("KELTARNWICK ARCHIVE\r\n\x1a").zeros(14);
}

Bytes& Bytes::header(BYTE kind, DWORD stamp, const char* t1, const char* t2)
{
    archiveStart();
    u8(100).u8(kind).u8(4).u8(44).u8(2);   // format, kind, version 4.44, fifth byte
    u8(1).u8(2).u8(4).u8(4);               // sizes of char, short, int, long
    u8(1);                                 // surplus-skip flag
    u32(stamp);
    zeros(40);
    return text(t1).text(t2);
}

ByteVec StoreBytes(const std::function<void(KeArchive&)>& fn)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        KeArchive ka(&ar);
        fn(ka);
        ar.Close();
    }
    return file.Data();
}

void LoadBytes(const ByteVec& bytes, const std::function<void(KeArchive&)>& fn)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    file.SetFilePath("fixture.twd");
    CArchive ar(&file, CArchive::load);
    KeArchive ka(&ar);
    fn(ka);
}

KE_IMPLEMENT_CLASS(KeTestItem, "KeTestItem")

int KeTestItem::s_made = 0;

void KeTestItem::Load(KeArchive& ar)
{
    ar.ReadLong(m_value);
    CObject* link = nullptr;
    if (ar.ReadObject(link)) {
        auto* item = dynamic_cast<KeTestItem*>(link);
        if (!item) {
            ar.ForgetObject(link);
            delete link;
            AfxThrowArchiveException(CArchiveException::badClass, ar.GetFilePath());
        }
        item->Load(ar);
    }
    m_link = dynamic_cast<KeTestItem*>(link);
    if (link && !m_link)
        AfxThrowArchiveException(CArchiveException::badClass, ar.GetFilePath());
}

void KeTestItem::Store(KeArchive& ar)
{
    ar.WriteLong(m_value);
    if (ar.WriteObject(m_link, &classKeTestItem))
        m_link->Store(ar);
}
