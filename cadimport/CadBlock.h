// The growable memory block on which every table of an import rests.
//
// A table variable holds a pointer to the block's data, 12 bytes behind a
// header {offset of the data (always 0), total size with the header, counter}.
// A null pointer is an empty table. The header's size grows exactly with
// each append; the allocation beneath is reserved ahead, so a long run of
// appends stays linear. The counter is the table's whole 32-bit count and is
// advanced by what the appending code says (records or bytes). Tables are
// bounded by memory only; the readers bound what a WORD index can reach.
#pragma once

#include "platform/windef.h"

struct CADBLOCKHDR {
    DWORD dwOffset;   ///< offset of the data behind the header; always 0
    DWORD dwSize;     ///< total size in bytes, header included
    DWORD dwCount;    ///< the table's count
};
static_assert(sizeof(CADBLOCKHDR) == 12, "the block header is 12 bytes");

// Makes the block n bytes larger (a first grow allocates n + 12 bytes with
// offset and counter 0). The new bytes are zero. On failure message 501 is
// logged and the block is left as it was.
BOOL BlockGrow(void*& data, DWORD n);

// Grows by count * size bytes, copies them from source and advances the
// counter by count.
BOOL BlockAppend(void*& data, const void* source, DWORD count, DWORD size);

// Appends every data byte of other and advances the counter by its count.
BOOL BlockAppendBlock(void*& data, const void* other);

// Frees the block; data becomes null.
void BlockFree(void*& data);

// The header of a block, null for an empty table.
const CADBLOCKHDR* BlockHeader(const void* data);

// 0 for an empty table.
DWORD BlockCount(const void* data);
DWORD BlockDataSize(const void* data);

// The element at index of a table of T records; no bounds check.
template <class T>
T* BlockAt(void* data, DWORD index)
{
    return static_cast<T*>(data) + index;
}
