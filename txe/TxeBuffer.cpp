#include "txe/TxeBuffer.h"

#include <cstdlib>
#include <cstring>

namespace txe {

namespace {

struct alignas(std::max_align_t) Header {
    size_t capacity;   ///< bytes for the text and its NUL
};

constexpr size_t kFirstCapacity = 64;

Header* HeaderOf(char* buffer)
{
    return reinterpret_cast<Header*>(buffer) - 1;
}

char* TextOf(Header* h)
{
    return reinterpret_cast<char*>(h + 1);
}

size_t CapacityFor(size_t needed)
{
    size_t c = kFirstCapacity;
    while (c < needed)
        c *= 2;
    return c;
}

} // namespace

char* NewBuffer(const char* text, size_t length)
{
    const size_t capacity = CapacityFor(length + 1);
    auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + capacity));
    if (!h)
        return nullptr;
    h->capacity = capacity;
    char* buffer = TextOf(h);
    if (length > 0)
        std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return buffer;
}

void FreeBuffer(char* buffer)
{
    if (buffer)
        std::free(HeaderOf(buffer));
}

bool Reserve(char*& buffer, size_t length)
{
    if (length >= kMaxLength)
        return false;
    Header* h = HeaderOf(buffer);
    if (length + 2 <= h->capacity)
        return true;
    const size_t capacity = CapacityFor(length + 2);
    auto* grown = static_cast<Header*>(std::realloc(h, sizeof(Header) + capacity));
    if (!grown)
        return false;
    grown->capacity = capacity;
    buffer = TextOf(grown);
    return true;
}

} // namespace txe
