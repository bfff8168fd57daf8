#include "diagcore/model/KelBlockPool.h"

#include <algorithm>
#include <new>

#include <sys/mman.h>

#ifdef KEL_POOL_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// A small drawing takes one block; a large one soon reaches blocks of the
// limit, each one mapping.
constexpr size_t kFirstBlockSlots = 256;
constexpr size_t kMaxBlockSlots = 16384;

} // namespace

KelBlockPool::KelBlockPool(size_t size, size_t align) : m_nextBlock(kFirstBlockSlots)
{
    align = std::max(align, alignof(FreeSlot));
    m_size = (std::max(size, sizeof(FreeSlot)) + align - 1) / align * align;
}

KelBlockPool::~KelBlockPool()
{
    while (Block* block = m_newest) {
        m_newest = block->older;
#ifdef KEL_POOL_ASAN
        __lsan_unregister_root_region(block, block->bytes);
        ASAN_UNPOISON_MEMORY_REGION(block, block->bytes);
#endif
        munmap(block, block->bytes);
    }
}

void KelBlockPool::Grow()
{
    const size_t slots = m_nextBlock;
    // The slots start after the header, at an offset of whole slots, so
    // that each keeps the alignment a mapping's start has.
    const size_t header = (sizeof(Block) + m_size - 1) / m_size * m_size;
    const size_t bytes = header + slots * m_size;
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    auto* block = static_cast<Block*>(memory);
    block->older = m_newest;
    block->bytes = bytes;
    m_newest = block;
#ifdef KEL_POOL_ASAN
    __lsan_register_root_region(block, bytes);
#endif
    // Threaded so that the block's first slot is handed out first: objects
    // made one after another lie one after another, as the cache likes.
    auto* first = static_cast<unsigned char*>(memory) + header;
    for (size_t i = slots; i-- > 0;) {
        auto* slot = reinterpret_cast<FreeSlot*>(first + i * m_size);
        slot->next = m_free;
        m_free = slot;
        Poison(slot);
    }
    if (m_nextBlock < kMaxBlockSlots)
        m_nextBlock *= 2;
}
