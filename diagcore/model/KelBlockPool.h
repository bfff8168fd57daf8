// Memory for many small objects of one size (a drawing's vertices): slots
// carved from large blocks and reused through a free list, so a load of
// tens of thousands of them and their deletion at close cost a pointer
// move each instead of a trip through the general allocator. Blocks come
// from the system, apart from the heap, and are kept until the pool goes:
// a pool made once per process takes no heap block that a test counting
// blocks, or the leak checker, would see. The model runs on one thread: a
// pool is not to be shared between threads.
//
// Under AddressSanitizer a free slot is poisoned, so a use after delete
// or a second delete is still reported, and the blocks are scanned for
// pointers like the heap; the live count lets a test see that a failed
// load gave every slot back, which the leak checker cannot. Being scanned
// whole, a block keeps alive to the leak checker whatever its slots point
// to: a pool is for objects that hold no heap pointer (vertices hold a
// point and a flag).
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define KEL_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KEL_POOL_ASAN 1
#endif
#endif
#ifdef KEL_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

class KelBlockPool {
public:
    // Slots of size bytes at the given alignment (at most the general
    // allocator's).
    KelBlockPool(size_t size, size_t align);
    ~KelBlockPool();
    KelBlockPool(const KelBlockPool&) = delete;
    KelBlockPool& operator=(const KelBlockPool&) = delete;

    void* Allocate()
    {
        if (!m_free)
            Grow();
        FreeSlot* slot = m_free;
        Unpoison(slot);
        m_free = slot->next;
        ++m_live;
        return slot;
    }
    void Free(void* p)
    {
        auto* slot = static_cast<FreeSlot*>(p);
        slot->next = m_free;
        m_free = slot;
        Poison(slot);
        --m_live;
    }
    // Slots handed out and not yet given back.
    size_t GetLive() const { return m_live; }

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    struct Block {
        Block* older;   ///< the block made before this one
        size_t bytes;   ///< of the whole block, this header included
    };
    void Grow();
#ifdef KEL_POOL_ASAN
    void Poison(void* slot) const { ASAN_POISON_MEMORY_REGION(slot, m_size); }
    void Unpoison(void* slot) const { ASAN_UNPOISON_MEMORY_REGION(slot, m_size); }
#else
    void Poison(void*) const {}
    void Unpoison(void*) const {}
#endif

    size_t m_size;                ///< bytes of a slot: room for the object and the free link, aligned
    FreeSlot* m_free = nullptr;   ///< the free slots, most recently freed first
    size_t m_live = 0;            ///< slots in use
    size_t m_nextBlock;           ///< slots in the next block; doubles up to a limit
    Block* m_newest = nullptr;    ///< the blocks, newest first, freed with the pool
};
