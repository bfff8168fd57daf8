// The platform's growable array template. TYPE is the stored element,
// ARG_TYPE the way arguments pass it (usually a reference). Indices outside
// the array are a caller's fault: the accessors assert on them in debug
// builds, as the platform does.
#pragma once

#include "platform/windef.h"

#include <cassert>
#include <vector>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
public:
    CArray() = default;

    // Inspect
    INT_PTR GetSize() const { return INT_PTR(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_data.empty(); }
    const TYPE& GetAt(INT_PTR index) const { return m_data[Checked(index)]; }
    TYPE& ElementAt(INT_PTR index) { return m_data[Checked(index)]; }
    const TYPE& ElementAt(INT_PTR index) const { return m_data[Checked(index)]; }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }
    const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
    const TYPE* GetData() const { return m_data.data(); }
    TYPE* GetData() { return m_data.data(); }

    // Change
    // New elements are value-initialised; the growth step is the platform's
    // hint, unused.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1)
    {
        (void)growBy;
        m_data.resize(newSize > 0 ? size_t(newSize) : 0);
    }
    void SetAt(INT_PTR index, ARG_TYPE element) { m_data[Checked(index)] = element; }
    INT_PTR Add(ARG_TYPE element)   // the new element's index
    {
        m_data.push_back(element);
        return GetSize() - 1;
    }
    INT_PTR Append(const CArray& other)   // index of the first appended
    {
        const INT_PTR first = GetSize();
        m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end());
        return first;
    }
    void Copy(const CArray& other) { m_data = other.m_data; }
    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        Checked(index);
        assert(count >= 0 && count <= GetSize() - index);
        m_data.erase(m_data.begin() + index, m_data.begin() + index + count);
    }
    void RemoveAll() { m_data.clear(); }
    void FreeExtra() { m_data.shrink_to_fit(); }

private:
    size_t Checked(INT_PTR index) const
    {
        assert(index >= 0 && index < GetSize());
        return size_t(index);
    }

    std::vector<TYPE> m_data;   ///< the elements
};
