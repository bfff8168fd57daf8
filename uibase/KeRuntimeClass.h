// The registry of storable classes: each class owns one static record
// (name, construct function, next) linked at start-up in front of one
// process-wide list, so a record registered later (the framework's, then
// the program's) is found before an earlier one of the same name.
// Records live for the whole process and are never removed.
#pragma once

#include "platform/CObject.h"
#include "platform/windef.h"

class KeArchive;

// The longest class name a file can carry; the name buffer holds one more.
constexpr int kMaxClassNameLength = 63;

struct KeRuntimeClass {
    const char* m_lpszClassName;             ///< at most 63 characters
    void (*m_pfnConstruct)(CObject*& object);  ///< null for abstract classes
    KeRuntimeClass* m_pNextClass;            ///< set by registration

    // The new object, or null when the record has no construct function.
    CObject* CreateObject() const;
    BOOL ConstructObject(CObject*& object) const;
    // Writes the class record: WORD length, then the masked name.
    void Store(KeArchive& ar) const;

    static KeRuntimeClass* GetFirstRunTime();
    // The first record of that name, compared exactly; null when none.
    static KeRuntimeClass* Find(const char* name);
};

// Links a record in front of the registry when constructed.
struct Diagcore_CLASSINIT {
    explicit Diagcore_CLASSINIT(KeRuntimeClass* record);
};

// In a storable class's declaration: its Construct and its record.
#define KE_DECLARE_CLASS(cls)                \
public:                                      \
    static void Construct(CObject*& object); \
    static KeRuntimeClass class##cls;

// In its source: the record, Construct, GetKeRuntimeClass and registration.
// The record is constant-initialised, so it exists before any registration
// runs, whatever the order of static initialisation.
#define KE_IMPLEMENT_CLASS(cls, name)                                                   \
    static_assert(sizeof(name) <= kMaxClassNameLength + 1, "class name too long");    \
    KeRuntimeClass cls::class##cls = {name, &cls::Construct, nullptr};                \
    void cls::Construct(CObject*& object) { object = new cls; }                       \
    KeRuntimeClass* cls::GetKeRuntimeClass() const { return &cls::class##cls; }       \
    static Diagcore_CLASSINIT s_classInit##cls(&cls::class##cls);

// For a class that is never made by name (abstract): a record without
// a construct function.
#define KE_IMPLEMENT_ABSTRACT_CLASS(cls, name)                                          \
    static_assert(sizeof(name) <= kMaxClassNameLength + 1, "class name too long");    \
    KeRuntimeClass cls::class##cls = {name, nullptr, nullptr};                        \
    void cls::Construct(CObject*& object) { object = nullptr; }                       \
    KeRuntimeClass* cls::GetKeRuntimeClass() const { return &cls::class##cls; }       \
    static Diagcore_CLASSINIT s_classInit##cls(&cls::class##cls);
