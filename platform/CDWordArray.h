// The platform's growable array of DWORDs. Indices outside the array read
// as 0 and are ignored when written or removed, where the platform leaves
// them undefined; InsertAt past the end grows the array with zeros first.
#pragma once

#include "platform/windef.h"

#include <vector>

class CDWordArray {
public:
    CDWordArray() = default;

    // Inspect
    INT_PTR GetSize() const { return INT_PTR(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_data.empty(); }
    DWORD GetAt(INT_PTR index) const { return IsIndex(index) ? m_data[size_t(index)] : 0; }
    DWORD operator[](INT_PTR index) const { return GetAt(index); }
    const DWORD* GetData() const { return m_data.data(); }
    DWORD* GetData() { return m_data.data(); }

    // Change
    // New elements are 0; the growth step is the platform's hint, unused.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1);
    void SetAt(INT_PTR index, DWORD value);
    INT_PTR Add(DWORD value);   // the new element's index
    void InsertAt(INT_PTR index, DWORD value, INT_PTR count = 1);
    void RemoveAt(INT_PTR index, INT_PTR count = 1);
    void RemoveAll() { m_data.clear(); }
    void Copy(const CDWordArray& other) { m_data = other.m_data; }
    INT_PTR Append(const CDWordArray& other);   // index of the first appended
    void FreeExtra() { m_data.shrink_to_fit(); }

private:
    BOOL IsIndex(INT_PTR index) const { return index >= 0 && index < GetSize(); }

    std::vector<DWORD> m_data;   ///< the elements
};
