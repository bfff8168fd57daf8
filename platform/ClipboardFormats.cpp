/*
 * Hands out process-wide numbers for clipboard format names from a table that only grows, looking
 * names up in lower case.
 */
#include "platform/ClipboardFormats.h"

#include <cctype>
#include <map>
#include <string>

namespace {

constexpr UINT kFirstNamedFormat = 0xC000;
// The platform's range ends here; a name beyond it is refused.
constexpr UINT kLastNamedFormat = 0xFFFF;

} // namespace

UINT RegisterClipboardFormatA(const char* name)
{
    if (!name || !*name)
        return 0;
    static std::map<std::string, UINT> formats;
    std::string key(name);
    for (char& ch : key)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    auto it = formats.find(key);
    if (it != formats.end())
        return it->second;
    // Entries are never removed, so the count gives the next free number: the third name gets
    // 0xC002.
    const UINT next = kFirstNamedFormat + UINT(formats.size());
    if (next > kLastNamedFormat)
        return 0;
    formats.emplace(key, next);
    return next;
}
