// The typed list of object pointers that managers, graphics, symbol
// definitions and tasks hold. The list itself never deletes an element:
// its destructor frees the nodes only. An owner that owns the elements
// deletes them with DeleteAll and reads them with LoadOwned (each element
// claimed once in the archive); a list that only refers to its elements
// (graphic and layer lists) reads with Load.
//
// The change stamp tells iterators kept across messages that the list lost
// nodes: it is renewed by operator=, DeleteAll and every removal, whether
// through this class or the inherited list operations; additions keep it.
// Stamps come from one process-wide counter, so a stamp is never 0 and no
// two renewals in a run give the same stamp (until 2^32 - 1 renewals).
//
// Stored form: a DWORD count, then each element as an object reference.
#pragma once

#include "diagcore/model/KeArchiveOperators.h"
#include "platform/CPtrList.h"
#include "uibase/KePtrIndexMap.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The next change stamp of the process: never 0, never one given before.
DWORD KeNewListStamp();

// Whether some address stands twice among keys, which it leaves sorted.
BOOL KeHasRepeats(std::vector<uintptr_t>& keys);

template <class T>
class KeObjList : public CPtrList {
public:
    KeObjList() : CPtrList(10), m_timeStamp(KeNewListStamp()) {}
    // The elements are shared, not copied.
    KeObjList(const KeObjList& other) : KeObjList() { AddTail(&other); }
    ~KeObjList() override = default;

    KeObjList& operator=(const KeObjList& other);

    DWORD GetTimeStamp() const { return m_timeStamp; }

    // Deletes each distinct non-null element once (a list read from a file
    // may hold one object twice), then removes every node.
    void DeleteAll();
    // Takes the first node holding element out of the list; the element is
    // not deleted. Owners also purge null entries with it, one at a time.
    BOOL Remove(T* element);

    // The element at a zero-based index; null outside the list.
    T* GetAt(int index) const { return static_cast<T*>(CPtrList::GetAt(FindIndex(index))); }
    using CPtrList::GetAt;

    // Append to the elements already held; the caller empties the list
    // first. The count is not trusted: elements are read one by one, so a
    // count beyond the file ends in the end-of-file exception.
    void Load(KeArchive& ar);
    void LoadOwned(KeArchive& ar);
    void Store(KeArchive& ar) const;
    // For elements that nothing else refers to, read back by LoadOwned.
    void StoreOwned(KeArchive& ar) const;

protected:
    void OnNodesRemoved() override { m_timeStamp = KeNewListStamp(); }

private:
    void LoadElements(KeArchive& ar, BOOL claim);

    DWORD m_timeStamp;   ///< renewed at every removal; see the header comment
};

template <class T>
KeObjList<T>& KeObjList<T>::operator=(const KeObjList& other)
{
    m_timeStamp = KeNewListStamp();
    if (&other == this)
        return *this;
    RemoveAll();
    AddTail(&other);
    return *this;
}

template <class T>
void KeObjList<T>::DeleteAll()
{
    m_timeStamp = KeNewListStamp();
    // Taken out of the list before any is deleted, so a destructor that
    // looks at this list finds no element that is already gone.
    // Most lists are short (a stream's vertices): they are held on the
    // stack, and an element held twice among a few is found by looking,
    // quicker than a set, which allocates.
    constexpr size_t kShort = 16;
    const size_t count = size_t(GetCount());
    if (count <= kShort) {
        T* elements[kShort];
        size_t n = 0;
        for (POSITION p = GetHeadPosition(); p;)
            elements[n++] = static_cast<T*>(GetNext(p));
        RemoveAll();
        for (size_t i = 0; i < n; ++i)
            if (elements[i] && std::find(elements, elements + i, elements[i]) == elements + i)
                delete elements[i];
        return;
    }
    std::vector<T*> elements;
    elements.reserve(count);
    for (POSITION p = GetHeadPosition(); p;)
        elements.push_back(static_cast<T*>(GetNext(p)));
    RemoveAll();
    // Lists read from a whole file hold each element once: that is found
    // without a set, which would cost as much as the deletions.
    std::vector<uintptr_t> keys(elements.size());
    std::transform(elements.begin(), elements.end(), keys.begin(), [](T* e) { return uintptr_t(e); });
    if (!KeHasRepeats(keys)) {
        for (T* element : elements)
            delete element;
        return;
    }
    KePtrIndexMap deleted;
    deleted.Reserve(elements.size());
    DWORD seen = 0;
    for (T* element : elements)
        if (element && deleted.InsertIfAbsent(element, 0, seen))
            delete element;
}

template <class T>
BOOL KeObjList<T>::Remove(T* element)
{
    m_timeStamp = KeNewListStamp();
    POSITION p = Find(element);
    if (!p)
        return FALSE;
    RemoveAt(p);
    return TRUE;
}

template <class T>
void KeObjList<T>::LoadElements(KeArchive& ar, BOOL claim)
{
    DWORD count = 0;
    ar.FastReadDWord(count);
    for (DWORD i = 0; i < count; ++i)
        AddTail(KeReadObjectAs<T>(ar, claim));
}

template <class T>
void KeObjList<T>::Load(KeArchive& ar)
{
    LoadElements(ar, FALSE);
}

template <class T>
void KeObjList<T>::LoadOwned(KeArchive& ar)
{
    LoadElements(ar, TRUE);
}

template <class T>
void KeObjList<T>::Store(KeArchive& ar) const
{
    ar.FastWriteDWord(DWORD(GetCount()));
    // A long list's elements and their table entries are beyond the cache:
    // ask for ones a few places ahead while this one is written, far
    // enough for the memory to answer before they are reached.
    constexpr int kAhead = 4;
    POSITION ahead = GetHeadPosition();
    for (int i = 0; i < kAhead && ahead; ++i)
        GetNext(ahead);
    for (POSITION p = GetHeadPosition(); p;) {
        if (ahead) {
            const T* later = static_cast<const T*>(GetNext(ahead));
            __builtin_prefetch(later);
            ar.PrefetchStoreObject(later);
        }
        ar << static_cast<const T*>(GetNext(p));
    }
}

template <class T>
void KeObjList<T>::StoreOwned(KeArchive& ar) const
{
    ar.FastWriteDWord(DWORD(GetCount()));
    for (POSITION p = GetHeadPosition(); p;)
        KeStoreOwnedObject(ar, static_cast<const T*>(GetNext(p)));
}
