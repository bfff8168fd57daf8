// The storing archive's map from object and class addresses to indices.
// Open addressing over a power-of-two table: an archive of a million
// objects looks every one up at least twice, so node allocation and cache
// misses of a general map would dominate storing.
#pragma once

#include "platform/windef.h"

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
    size_t Home(const void* key) const;
    size_t Find(const void* key) const;
    void Grow();
    void Rehash(size_t size);

    std::vector<Slot> m_slots;   ///< size a power of two, at most half full
    size_t m_count = 0;
};
