// An old-to-new map of object pointers: entry i of the old objects belongs
// to entry i of the new objects. Edited or loaded copies of managers are
// committed through it (every held pointer found in either array is
// replaced by its partner). Searched linearly: a map holds one entry per
// style, layer or library being merged.
//
// A null pointer is never found: entries may pair an object with null (an
// object with no counterpart), and a held null must stay null.
#pragma once

#include "platform/CObject.h"
#include "platform/windef.h"

#include <vector>

template <class T>
class KelPtrMap {
public:
    KelPtrMap() = default;

    void SetEmpty()
    {
        m_old.clear();
        m_new.clear();
    }
    void Add(T* oldObject, T* newObject)
    {
        m_old.push_back(oldObject);
        m_new.push_back(newObject);
    }

    int GetCount() const { return int(m_old.size()); }
    T* GetOldAt(int i) const { return i >= 0 && i < GetCount() ? m_old[size_t(i)] : nullptr; }
    T* GetNewAt(int i) const { return i >= 0 && i < GetCount() ? m_new[size_t(i)] : nullptr; }

    // The partner of p: the new object when p is an old one, otherwise the
    // old one when p is a new one; the first match in each array wins.
    BOOL GetOther(const void* p, T*& other) const
    {
        int i = 0;
        if (FindIn(m_old, p, i)) {
            other = m_new[size_t(i)];
            return TRUE;
        }
        if (FindIn(m_new, p, i)) {
            other = m_old[size_t(i)];
            return TRUE;
        }
        return FALSE;
    }

    // TRUE with the index when p is in the old array, else in the new one.
    BOOL GetIndex(const void* p, int& index) const { return FindIn(m_old, p, index) || FindIn(m_new, p, index); }

private:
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
};
