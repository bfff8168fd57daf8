// The library's text buffers: a NUL-terminated text with room to grow,
// its capacity kept just before the text, so the caller holds a plain
// char*. Internal to the library.
#pragma once

#include "platform/windef.h"

#include <cstddef>

namespace txe {

// A text never grows past this, so every position from 0 to the length
// fits the WORD the callers keep.
constexpr size_t kMaxLength = 0xFFFF;

// A new buffer holding text[0, length), or null when memory runs out.
char* NewBuffer(const char* text, size_t length);
void FreeBuffer(char* buffer);
// Makes room for one more character, moving the buffer when it must;
// false (the buffer as it was) when the text is at its limit or memory
// runs out.
bool Reserve(char*& buffer, size_t length);

} // namespace txe
