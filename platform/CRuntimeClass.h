// The platform's class records: a class's name, schema, base and a way to
// make one, so code can ask what an object is and make another of its
// class. One constant record per class, named s_runtimeClass (the archive
// layer's records already take the name class<Name>); nothing registers
// them by name, since stored objects are made by the archive layer's own
// registry.
#pragma once

#include "platform/CObject.h"
#include "platform/windef.h"

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                    ///< the stored layout's number
    CObject* (*m_pfnCreateObject)();   ///< null when the record cannot make one
    const CRuntimeClass* m_pBaseClass; ///< null at the root

    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    BOOL IsDerivedFrom(const CRuntimeClass* base) const
    {
        for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
            if (c == base)
                return TRUE;
        return FALSE;
    }
};

#define RUNTIME_CLASS(cls) (&cls::s_runtimeClass)

// In the declaration of a class derived from one that has a record.
#define DECLARE_SERIAL(cls)                                \
public:                                                    \
    static const CRuntimeClass s_runtimeClass;             \
    static CObject* CreateObject();                        \
    const CRuntimeClass* GetRuntimeClass() const override;

// In its source.
#define IMPLEMENT_SERIAL(cls, base, schema)                                                    \
    CObject* cls::CreateObject() { return new cls; }                                           \
    const CRuntimeClass cls::s_runtimeClass = {#cls, int(sizeof(cls)), UINT(schema),           \
                                               &cls::CreateObject, RUNTIME_CLASS(base)};       \
    const CRuntimeClass* cls::GetRuntimeClass() const { return &cls::s_runtimeClass; }

// A class made by its record but never stored.
#define DECLARE_DYNCREATE(cls) DECLARE_SERIAL(cls)
#define IMPLEMENT_DYNCREATE(cls, base) IMPLEMENT_SERIAL(cls, base, 0xFFFF)
// A class with a record that cannot make one.
#define DECLARE_DYNAMIC(cls)                               \
public:                                                    \
    static const CRuntimeClass s_runtimeClass;             \
    const CRuntimeClass* GetRuntimeClass() const override;
#define IMPLEMENT_DYNAMIC(cls, base)                                                            \
    const CRuntimeClass cls::s_runtimeClass = {#cls, int(sizeof(cls)), 0xFFFF, nullptr,         \
                                               RUNTIME_CLASS(base)};                            \
    const CRuntimeClass* cls::GetRuntimeClass() const { return &cls::s_runtimeClass; }
