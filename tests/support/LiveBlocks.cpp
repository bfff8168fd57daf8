#include "LiveBlocks.h"

#include <cstdlib>
#include <new>

namespace {

// Per thread: a block made on a thread the test does not wait for must
// not move the count of the test's own.
thread_local int64_t t_live = 0;

} // namespace

#if defined(__SANITIZE_ADDRESS__)
#define TW_LIVE_BLOCKS_BY_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TW_LIVE_BLOCKS_BY_HOOKS 1
#endif
#endif

#if defined(TW_LIVE_BLOCKS_BY_HOOKS)

// The sanitizer owns operator new; its hooks see every block it hands out.
// Its interface header does not come with every compiler.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {

void OnMalloc(const volatile void*, size_t) { ++t_live; }
void OnFree(const volatile void*) { --t_live; }

const int kHooked = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree);

} // namespace

#else

// The array and nothrow forms of the library call these.
void* operator new(size_t size)
{
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    ++t_live;
    return p;
}

void operator delete(void* p) noexcept
{
    if (!p)
        return;
    --t_live;
    std::free(p);
}

void operator delete(void* p, size_t) noexcept { operator delete(p); }

#endif

int64_t BlocksKeptBy(const std::function<void()>& fn)
{
    const int64_t before = t_live;
    fn();
    return t_live - before;
}
