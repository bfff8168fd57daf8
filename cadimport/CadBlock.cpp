/*
 * A table is handled only through the pointer to its data; capacity and header are found by
 * stepping back a fixed distance from it. BlockGrow is the one place that allocates, moves or
 * enlarges a block, and both append functions call it before they copy their bytes and advance the
 * counter. A growth may move the block, so pointers into a table go stale with the next append.
 */
#include "cadimport/CadBlock.h"

#include "cadimport/CadMessages.h"
#include "cadimport/CadStringIds.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

// What stands in front of the header: the capacity reserved for data. The
// data starts 32 bytes into the allocation, so records of doubles read in
// place stay aligned.
struct BlockPrefix {
    size_t capacity;   ///< data bytes the allocation can hold
    DWORD reserved[3];
    CADBLOCKHDR hdr;
};
static_assert(offsetof(BlockPrefix, hdr) + sizeof(CADBLOCKHDR) == sizeof(BlockPrefix),
              "the data follows the header directly");
static_assert(sizeof(BlockPrefix) % 16 == 0, "the data keeps the allocation's alignment");

constexpr size_t kHeaderSize = sizeof(CADBLOCKHDR);
constexpr size_t kMinCapacity = 256;

BlockPrefix* PrefixOf(const void* data)
{
    return reinterpret_cast<BlockPrefix*>(static_cast<BYTE*>(const_cast<void*>(data)) -
                                          sizeof(BlockPrefix));
}

BOOL OutOfMemory()
{
    LogMessage(IDS_CAD_NO_MEMORY);
    return FALSE;
}

} // namespace

// Growing a null table by 0 bytes still allocates: the result is not null but holds no data.
BOOL BlockGrow(void*& data, DWORD n)
{
    const size_t used = data ? PrefixOf(data)->hdr.dwSize - kHeaderSize : 0;
    // The header's total size is a DWORD: that is the one fixed bound.
    if (ULONGLONG(used) + n + kHeaderSize > 0xFFFFFFFFull)
        return OutOfMemory();
    const size_t needed = used + n;
    size_t capacity = data ? PrefixOf(data)->capacity : 0;
    if (!data || needed > capacity) {
        // Half as much again each time: a first 100 bytes reserve 256; 200 more need 300 and
        // reserve 384.
        size_t grown = capacity < kMinCapacity ? kMinCapacity : capacity + capacity / 2;
        if (grown < needed)
            grown = needed;
        // realloc leaves the old block intact when it fails, so data is assigned only after the
        // check.
        void* base = std::realloc(data ? static_cast<void*>(PrefixOf(data)) : nullptr,
                                  sizeof(BlockPrefix) + grown);
        if (!base)
            return OutOfMemory();
        auto* prefix = static_cast<BlockPrefix*>(base);
        if (!data)
            prefix->hdr = CADBLOCKHDR{0, DWORD(kHeaderSize), 0};
        prefix->capacity = grown;
        data = prefix + 1;
        capacity = grown;
    }
    std::memset(static_cast<BYTE*>(data) + used, 0, n);
    PrefixOf(data)->hdr.dwSize = DWORD(needed + kHeaderSize);
    return TRUE;
}

BOOL BlockAppend(void*& data, const void* source, DWORD count, DWORD size)
{
    // Multiplied in 64 bits, since a wrapped product would pass as a small size.
    const ULONGLONG bytes = ULONGLONG(count) * size;
    if (bytes > 0xFFFFFFFFull)
        return OutOfMemory();
    // Taken before the growth raises the size; the copy starts where the old data ended.
    const DWORD used = BlockDataSize(data);
    if (!BlockGrow(data, DWORD(bytes)))
        return FALSE;
    if (bytes)
        std::memcpy(static_cast<BYTE*>(data) + used, source, size_t(bytes));
    PrefixOf(data)->hdr.dwCount += count;
    return TRUE;
}

// other must be a different block: growing data may move it, and other is still read afterwards.
BOOL BlockAppendBlock(void*& data, const void* other)
{
    if (!other)
        return TRUE;
    const CADBLOCKHDR* from = BlockHeader(other);
    const DWORD used = BlockDataSize(data);
    if (!BlockGrow(data, from->dwSize - DWORD(kHeaderSize)))
        return FALSE;
    std::memcpy(static_cast<BYTE*>(data) + used, other, from->dwSize - kHeaderSize);
    PrefixOf(data)->hdr.dwCount += from->dwCount;
    return TRUE;
}

void BlockFree(void*& data)
{
    if (data)
        std::free(PrefixOf(data));
    data = nullptr;
}

const CADBLOCKHDR* BlockHeader(const void* data)
{
    return data ? &PrefixOf(data)->hdr : nullptr;
}

DWORD BlockCount(const void* data)
{
    return data ? PrefixOf(data)->hdr.dwCount : 0;
}

DWORD BlockDataSize(const void* data)
{
    return data ? PrefixOf(data)->hdr.dwSize - DWORD(kHeaderSize) : 0;
}
