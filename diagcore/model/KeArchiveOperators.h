// The checked operators that every stored object pointer of the model is
// read and written through. An object stands in a file once, with its
// record, at its first reference in writing order; later references are
// back-references, so a reader must meet references in the order written.
//
// Reading treats the file as outside input: a reference to an object that
// is not a T, new or read before, is badClass. A new object whose Load
// throws is deleted, and the archive forgets it, so no later reference
// reaches it; the exception then ends the whole read. Owners read through
// KeReadOwnedObject, which also claims the object (a second owner is
// badIndex); a new object is claimed before its record is read, so an
// object cannot end up owning itself.
#pragma once

#include "uibase/KeArchive.h"

#include <concepts>
#include <typeinfo>

template <class T>
concept KeStorable = std::derived_from<T, CObject> && requires(T* p, const T* c, KeArchive& ar) {
    p->Load(ar);
    c->Store(ar);
    { c->GetKeRuntimeClass() } -> std::convertible_to<const KeRuntimeClass*>;
};

// dynamic_cast remembering its answers for a few dynamic types: a file
// holds long runs of few classes, and each dynamic_cast across shared
// libraries compares type names. The answers are per thread, in the
// static thread storage of the library (loaded with the program, never
// opened later), which is reached without a call.
template <class T, class U>
T* KeDynamicCast(U* object)
{
    struct Answer {
        const std::type_info* type;
        bool is;
    };
    constexpr unsigned kRemembered = 4;
    struct Answers {
        Answer answers[kRemembered];
        unsigned next;
    };
    thread_local Answers remembered __attribute__((tls_model("initial-exec"))) = {};
    if (!object)
        return nullptr;
    const std::type_info* type = &typeid(*object);
    for (const Answer& a : remembered.answers)
        if (a.type == type)
            return a.is ? static_cast<T*>(object) : nullptr;
    T* typed = dynamic_cast<T*>(object);
    remembered.answers[remembered.next] = Answer{type, typed != nullptr};
    remembered.next = (remembered.next + 1) % kRemembered;
    return typed;
}

// Null, an object read before, or the new one; claimed when claim is set.
// wasNew, when given, tells whether the object was new at this reference.
template <KeStorable T>
T* KeReadObjectAs(KeArchive& ar, BOOL claim, BOOL* wasNew = nullptr)
{
    CObject* object = nullptr;
    const BOOL isNew = ar.ReadObject(object);
    if (wasNew)
        *wasNew = isNew;
    if (!object)
        return nullptr;
    T* typed = KeDynamicCast<T>(object);
    if (!isNew) {
        if (!typed)
            AfxThrowArchiveException(CArchiveException::badClass, ar.GetFilePath());
        if (claim)
            ar.ClaimObject(object);
        return typed;
    }
    try {
        if (!typed)
            AfxThrowArchiveException(CArchiveException::badClass, ar.GetFilePath());
        if (claim)
            ar.ClaimObject(object);
        typed->Load(ar);
    } catch (...) {
        ar.ForgetObject(object);
        delete object;
        throw;
    }
    return typed;
}

// A reference the reader does not own.
template <KeStorable T>
KeArchive& operator>>(KeArchive& ar, T*& p)
{
    p = KeReadObjectAs<T>(ar, FALSE);
    return ar;
}

// A reference to an object the reader owns.
template <KeStorable T>
void KeReadOwnedObject(KeArchive& ar, T*& p)
{
    p = KeReadObjectAs<T>(ar, TRUE);
}

template <KeStorable T>
KeArchive& operator<<(KeArchive& ar, const T* p)
{
    if (!p) {
        ar.WriteObject(nullptr, nullptr);   // the null tag
        return ar;
    }
    if (ar.WriteObject(p, p->GetKeRuntimeClass()))
        p->Store(ar);
    return ar;
}

// An object that only its owner refers to, read back by KeReadOwnedObject.
template <KeStorable T>
void KeStoreOwnedObject(KeArchive& ar, const T* p)
{
    if (!p) {
        ar.WriteObject(nullptr, nullptr);
        return;
    }
    ar.WriteOwnedObject(p->GetKeRuntimeClass());
    p->Store(ar);
}
