#include "diagcore/model/KeObjList.h"

#include <atomic>

DWORD KeNewListStamp()
{
    static std::atomic<DWORD> s_last{0};
    DWORD stamp = s_last.fetch_add(1, std::memory_order_relaxed) + 1;
    if (stamp == 0)   // wrapped: 0 stays free for "never filled"
        stamp = s_last.fetch_add(1, std::memory_order_relaxed) + 1;
    return stamp;
}
