#include "cadimport/CadStrings.h"

#include <algorithm>
#include <iterator>

namespace {

struct StringEntry {
    UINT id;
    const char* text;
};

// Compiled from resources/cadimport/strings.rc at build time.
const StringEntry kStrings[] = {
#include "CadStringTable.inc"
};

} // namespace

BOOL CadLoadString(UINT id, CString& text)
{
    const auto it = std::find_if(std::begin(kStrings), std::end(kStrings),
                                 [id](const StringEntry& e) { return e.id == id; });
    if (it == std::end(kStrings)) {
        text.Empty();
        return FALSE;
    }
    text = it->text;
    return TRUE;
}
