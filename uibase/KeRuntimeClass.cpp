#include "uibase/KeRuntimeClass.h"

#include "uibase/KeArchive.h"
#include "uibase/KeArchiveFormat.h"

#include <cstring>

namespace {
// Zero-initialised before any dynamic initialisation, so registrations in
// any library may run first.
KeRuntimeClass* g_firstClass = nullptr;
} // namespace

Diagcore_CLASSINIT::Diagcore_CLASSINIT(KeRuntimeClass* record)
{
    record->m_pNextClass = g_firstClass;
    g_firstClass = record;
}

KeRuntimeClass* KeRuntimeClass::GetFirstRunTime() { return g_firstClass; }

KeRuntimeClass* KeRuntimeClass::Find(const char* name)
{
    for (KeRuntimeClass* c = g_firstClass; c; c = c->m_pNextClass)
        if (std::strcmp(c->m_lpszClassName, name) == 0)
            return c;
    return nullptr;
}

CObject* KeRuntimeClass::CreateObject() const
{
    CObject* object = nullptr;
    ConstructObject(object);
    return object;
}

BOOL KeRuntimeClass::ConstructObject(CObject*& object) const
{
    if (!m_pfnConstruct)
        return FALSE;
    m_pfnConstruct(object);
    return TRUE;
}

void KeRuntimeClass::Store(KeArchive& ar) const
{
    char name[kMaxClassNameLength + 1];
    const size_t n = strnlen(m_lpszClassName, kMaxClassNameLength);
    for (size_t i = 0; i < n; ++i)
        name[i] = char(BYTE(m_lpszClassName[i]) ^ kClassNameMask);
    ar.WriteWord(WORD(n));
    ar.Write(name, UINT(n));
}
