#include "uibase/KePtrIndexMap.h"

#include <cstdint>

namespace {
constexpr size_t kInitialSlots = 128;
}

KePtrIndexMap::KePtrIndexMap() : m_slots(kInitialSlots, Slot{nullptr, 0}), m_taken(kInitialSlots / 64, 0) {}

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
    if (!IsTaken(Home(key)))
        return FALSE;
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
    const size_t i = Find(key);
    m_slots[i] = Slot{key, index};
    Take(i);
    ++m_count;
}

BOOL KePtrIndexMap::InsertIfAbsent(const void* key, DWORD index, DWORD& found)
{
    if (2 * (m_count + 1) > m_slots.size())
        Grow();
    size_t i = Home(key);
    if (IsTaken(i)) {
        i = Find(key);
        if (m_slots[i].key) {
            found = m_slots[i].index;
            return FALSE;
        }
    }
    m_slots[i] = Slot{key, index};
    Take(i);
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
    m_taken.assign(size / 64, 0);
    for (const Slot& slot : old) {
        if (slot.key) {
            const size_t i = Find(slot.key);
            m_slots[i] = slot;
            Take(i);
        }
    }
}
