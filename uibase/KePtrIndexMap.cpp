#include "uibase/KePtrIndexMap.h"

#include <cstdint>

namespace {
constexpr size_t kInitialSlots = 128;
}

KePtrIndexMap::KePtrIndexMap() : m_slots(kInitialSlots, Slot{nullptr, 0}) {}

size_t KePtrIndexMap::Find(const void* key) const
{
    const size_t mask = m_slots.size() - 1;
    size_t i = Home(key);
    while (m_slots[i].key && m_slots[i].key != key)
        i = (i + 1) & mask;
    return i;
}

BOOL KePtrIndexMap::Lookup(const void* key, DWORD& index) const
{
    const Slot& slot = m_slots[Find(key)];
    if (!slot.key)
        return FALSE;
    index = slot.index;
    return TRUE;
}

void KePtrIndexMap::Insert(const void* key, DWORD index)
{
    if (2 * (m_count + 1) > m_slots.size())
        Grow();
    m_slots[Find(key)] = Slot{key, index};
    ++m_count;
}

BOOL KePtrIndexMap::InsertIfAbsent(const void* key, DWORD index, DWORD& found)
{
    if (2 * (m_count + 1) > m_slots.size())
        Grow();
    Slot& slot = m_slots[Find(key)];
    if (slot.key) {
        found = slot.index;
        return FALSE;
    }
    slot = Slot{key, index};
    ++m_count;
    return TRUE;
}

void KePtrIndexMap::Reserve(size_t count)
{
    size_t size = m_slots.size();
    while (size < 2 * count)
        size *= 2;
    if (size != m_slots.size())
        Rehash(size);
}

void KePtrIndexMap::Grow()
{
    Rehash(m_slots.size() * 2);
}

void KePtrIndexMap::Rehash(size_t size)
{
    std::vector<Slot> old(size, Slot{nullptr, 0});
    old.swap(m_slots);
    for (const Slot& slot : old)
        if (slot.key)
            m_slots[Find(slot.key)] = slot;
}
