// The storing archive's map from object and class addresses to indices.
// Open addressing over a power-of-two table: an archive of a million
// objects looks every one up at least twice, so node allocation and cache
// misses of a general map would dominate storing. A bit per slot, a
// table small enough for the nearest cache, says which slots are taken:
// a key whose first slot is free is absent, and is entered without
// waiting for the slot to be read from memory.
#pragma once

#include "platform/windef.h"

#include <cstdint>

#include <vector>

class KePtrIndexMap {
public:
    KePtrIndexMap();

    // The index of key, or FALSE when it is not in the map.
    BOOL Lookup(const void* key, DWORD& index) const;
    // Enters key, which must not be in the map yet.
    void Insert(const void* key, DWORD index);
    // Enters key with index unless it is there: FALSE with its index in
    // found when it was. One probe where Lookup then Insert take two.
    BOOL InsertIfAbsent(const void* key, DWORD index, DWORD& found);
    size_t GetCount() const { return m_count; }
    // Starts bringing key's first slot into the cache, for a caller that
    // knows which key comes next.
    void Prefetch(const void* key) const { __builtin_prefetch(&m_slots[Home(key)]); }
    // Room for count keys without growing, for a caller that knows how many
    // are coming: each growth rehashes every key.
    void Reserve(size_t count);

private:
    struct Slot {
        const void* key;   ///< null marks a free slot; null itself is never entered
        DWORD index;
    };
    // Objects stored together were mostly allocated together: keeping
    // nearby addresses in nearby slots keeps the table's accesses in the
    // cache. The higher bits are folded in so that regions far apart do not
    // collide; added, not xor-ed, so that ascending addresses meet ascending
    // slots, an order the processor's prefetching follows. Inline: a call
    // through the library's symbol table would cost as much as the probe.
    size_t Home(const void* key) const
    {
        const uint64_t a = uint64_t(uintptr_t(key));
        return size_t((a >> 4) + (a >> 22) + (a >> 40)) & (m_slots.size() - 1);
    }
    size_t Find(const void* key) const;
    void Grow();
    void Rehash(size_t size);

    bool IsTaken(size_t i) const { return (m_taken[i / 64] >> (i % 64)) & 1; }
    void Take(size_t i) { m_taken[i / 64] |= uint64_t(1) << (i % 64); }

    std::vector<Slot> m_slots;   ///< size a power of two, at most half full
    std::vector<uint64_t> m_taken;   ///< bit i: slot i holds a key
    size_t m_count = 0;
};
