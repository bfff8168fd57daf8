// An old-to-new map of object pointers: entry i of the old objects belongs
// to entry i of the new objects. Edited or loaded copies of managers are
// committed through it (every held pointer found in either array is
// replaced by its partner). A map holds one entry per style, layer or
// library being merged, and is asked once or twice per graphic of a
// drawing: a short map is searched linearly, a longer one through an index
// made on the first question after it changed.
//
// A null pointer is never found: entries may pair an object with null (an
// object with no counterpart), and a held null must stay null.
#pragma once

#include "platform/CObject.h"
#include "platform/windef.h"
#include "uibase/KePtrIndexMap.h"

#include <optional>
#include <vector>

template <class T>
class KelPtrMap {
public:
    KelPtrMap() = default;

    void SetEmpty()
    {
        m_old.clear();
        m_new.clear();
        m_index.reset();
    }
    void Add(T* oldObject, T* newObject)
    {
        m_old.push_back(oldObject);
        m_new.push_back(newObject);
        m_index.reset();
    }

    int GetCount() const { return int(m_old.size()); }
    T* GetOldAt(int i) const { return i >= 0 && i < GetCount() ? m_old[size_t(i)] : nullptr; }
    T* GetNewAt(int i) const { return i >= 0 && i < GetCount() ? m_new[size_t(i)] : nullptr; }

    // The partner of p: the new object when p is an old one, otherwise the
    // old one when p is a new one; the first match in each array wins.
    BOOL GetOther(const void* p, T*& other) const
    {
        int i = 0;
        BOOL inNew = FALSE;
        if (!Find(p, i, inNew))
            return FALSE;
        other = inNew ? m_old[size_t(i)] : m_new[size_t(i)];
        return TRUE;
    }

    // TRUE with the index when p is in the old array, else in the new one.
    BOOL GetIndex(const void* p, int& index) const
    {
        BOOL inNew = FALSE;
        return Find(p, index, inNew);
    }

private:
    static constexpr size_t kLinear = 4;         ///< entries searched without the index
    static constexpr DWORD kInNew = 0x80000000;  ///< index bit: the match is in the new array

    // The first match in the old array, else the first in the new one.
    BOOL Find(const void* p, int& index, BOOL& inNew) const
    {
        if (m_old.size() <= kLinear) {
            inNew = FALSE;
            if (FindIn(m_old, p, index))
                return TRUE;
            inNew = TRUE;
            return FindIn(m_new, p, index);
        }
        if (!p)
            return FALSE;
        if (!m_index)
            MakeIndex();
        DWORD at = 0;
        if (!m_index->Lookup(p, at))
            return FALSE;
        inNew = (at & kInNew) != 0;
        index = int(at & ~kInNew);
        return TRUE;
    }

    // Old entries first and each pointer's first entry kept, so the index
    // answers as the linear search does.
    void MakeIndex() const
    {
        m_index.emplace();
        m_index->Reserve(2 * m_old.size());
        DWORD seen = 0;
        for (size_t i = 0; i < m_old.size(); ++i)
            if (m_old[i])
                m_index->InsertIfAbsent(m_old[i], DWORD(i), seen);
        for (size_t i = 0; i < m_new.size(); ++i)
            if (m_new[i])
                m_index->InsertIfAbsent(m_new[i], DWORD(i) | kInNew, seen);
    }

    static BOOL FindIn(const std::vector<T*>& objects, const void* p, int& index)
    {
        if (!p)
            return FALSE;
        for (size_t i = 0; i < objects.size(); ++i) {
            if (static_cast<const void*>(objects[i]) == p) {
                index = int(i);
                return TRUE;
            }
        }
        return FALSE;
    }

    std::vector<T*> m_old;   ///< the old objects
    std::vector<T*> m_new;   ///< their partners, at the same index
    // Pointer to its first entry, for a long map; present only while it
    // answers for the entries as they are.
    mutable std::optional<KePtrIndexMap> m_index;
};
