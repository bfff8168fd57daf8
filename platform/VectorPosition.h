// Walks over a vector of pointers with the platform's positions: a
// position is the index of the next element plus one, so null ends the
// walk.
#pragma once

#include "platform/CPtrList.h"   // POSITION

#include <cstdint>
#include <vector>

template <class T>
POSITION VectorHeadPosition(const std::vector<T*>& items)
{
    return items.empty() ? nullptr : reinterpret_cast<POSITION>(uintptr_t(1));
}

template <class T>
T* VectorGetNext(const std::vector<T*>& items, POSITION& pos)
{
    const size_t i = reinterpret_cast<uintptr_t>(pos) - 1;
    if (!pos || i >= items.size()) {
        pos = nullptr;
        return nullptr;
    }
    pos = i + 1 < items.size() ? reinterpret_cast<POSITION>(uintptr_t(i + 2)) : nullptr;
    return items[i];
}
