/*
 * Edits the vector behind the array. Signed indices and counts are checked before the cast to
 * size_t, where a negative one would become a huge number.
 */
#include "platform/CDWordArray.h"

#include <algorithm>
#include <iterator>

void CDWordArray::SetSize(INT_PTR newSize, INT_PTR)
{
    m_data.resize(size_t(std::max<INT_PTR>(newSize, 0)));
}

void CDWordArray::SetAt(INT_PTR index, DWORD value)
{
    if (IsIndex(index))
        m_data[size_t(index)] = value;
}

INT_PTR CDWordArray::Add(DWORD value)
{
    m_data.push_back(value);
    return GetUpperBound();
}

void CDWordArray::InsertAt(INT_PTR index, DWORD value, INT_PTR count)
{
    if (index < 0 || count <= 0)
        return;
    // Inserting at 5 in an array of 3 first adds zeros at 3 and 4, so the iterator below is valid.
    if (index > GetSize())
        m_data.resize(size_t(index));
    m_data.insert(m_data.begin() + index, size_t(count), value);
}

void CDWordArray::RemoveAt(INT_PTR index, INT_PTR count)
{
    if (!IsIndex(index) || count <= 0)
        return;
    // Count is capped at the size before the addition, so a huge count cannot overflow: size 5,
    // index 3 gives min(3 + 5, 5) = 5.
    const INT_PTR end = std::min(index + std::min(count, GetSize()), GetSize());
    m_data.erase(m_data.begin() + index, m_data.begin() + end);
}

INT_PTR CDWordArray::Append(const CDWordArray& other)
{
    const INT_PTR first = GetSize();
    if (&other == this) {
        m_data.reserve(m_data.size() * 2);   // the range stays valid while it is copied
        std::copy_n(m_data.begin(), first, std::back_inserter(m_data));
    } else {
        m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end());
    }
    return first;
}
