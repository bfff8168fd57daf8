#include "diagcore/model/KeObjList.h"

#include <atomic>
#include <cstdint>
#include <vector>

DWORD KeNewListStamp()
{
    static std::atomic<DWORD> s_last{0};
    DWORD stamp = s_last.fetch_add(1, std::memory_order_relaxed) + 1;
    if (stamp == 0)   // wrapped: 0 stays free for "never filled"
        stamp = s_last.fetch_add(1, std::memory_order_relaxed) + 1;
    return stamp;
}

BOOL KeHasRepeats(std::vector<uintptr_t>& keys)
{
    const size_t count = keys.size();
    if (count < 2)
        return FALSE;
    // Sorted by their addresses with a radix sort over only the bits in
    // which they differ (a drawing's objects lie in a few megabytes), so
    // equal ones end side by side: a few passes over the keys, and no
    // table of the size of a hash set to fill and free.
    std::vector<uintptr_t> spare(count);
    uintptr_t all = 0, none = ~uintptr_t(0);
    for (uintptr_t k : keys) {
        all |= k;
        none &= k;
    }
    const uintptr_t varying = all & ~none;
    if (!varying)
        return TRUE;   // all the same
    constexpr int kDigitBits = 11;
    constexpr size_t kDigits = size_t(1) << kDigitBits;
    const int low = __builtin_ctzll(varying);
    const int high = 64 - __builtin_clzll(varying);
    std::vector<size_t> counts(kDigits);
    for (int shift = low; shift < high; shift += kDigitBits) {
        std::fill(counts.begin(), counts.end(), 0);
        for (uintptr_t k : keys)
            ++counts[(k >> shift) & (kDigits - 1)];
        size_t at = 0;
        for (size_t& c : counts) {
            const size_t n = c;
            c = at;
            at += n;
        }
        for (uintptr_t k : keys)
            spare[counts[(k >> shift) & (kDigits - 1)]++] = k;
        keys.swap(spare);
    }
    for (size_t i = 1; i < count; ++i)
        if (keys[i] == keys[i - 1])
            return TRUE;
    return FALSE;
}
