#include "ListFixtures.h"

KE_IMPLEMENT_CLASS(KeTestElem, "KeTestElem")

int KeTestElem::s_alive = 0;

KeTestElem::~KeTestElem()
{
    m_children.DeleteAll();
    --s_alive;
}

void KeTestElem::Load(KeArchive& ar)
{
    ar.ReadLong(m_value);
    if (m_value == kRefusedValue)
        AfxThrowArchiveException(CArchiveException::badSchema, ar.GetFilePath());
    m_children.LoadOwned(ar);
}

void KeTestElem::Store(KeArchive& ar) const
{
    ar.WriteLong(m_value);
    m_children.Store(ar);
}

int LoadCause(const ByteVec& bytes, const std::function<void(KeArchive&)>& fn)
{
    int cause = CArchiveException::none;
    LoadBytes(bytes, [&](KeArchive& ar) {
        try {
            fn(ar);
        } catch (const CArchiveException& e) {
            cause = e.m_cause;
        }
    });
    return cause;
}

Bytes& NewElem(Bytes& b, LONG value)
{
    return b.u8(0x80).className("KeTestElem").u32(DWORD(value)).u32(0);
}
