#include "cadimport/CadStrings.h"

#include "platform/ResourceApi.h"
#include "platform/ResourceModule.h"

#include <unordered_map>

HINSTANCE CadModule()
{
    return GetModuleHandle("cadimport");
}

// A file full of one warning loads its text as often: the table is
// compiled in, so a text once found stays what it is.
const CString* CadFindString(UINT id)
{
    static std::unordered_map<UINT, CString> found;
    const auto known = found.find(id);
    if (known != found.end())
        return &known->second;
    const HINSTANCE module = CadModule();
    ResourceBytes bytes;
    // Only this library's own table: a string of the program with the same
    // id must not stand in for ours.
    if (!module || id > 0xFFFF ||
        !AfxFindResourceBytes(module, rcformat::typeString, MAKEINTRESOURCE(WORD(id)), bytes))
        return nullptr;
    return &found.emplace(id, CString(reinterpret_cast<const char*>(bytes.data), int(bytes.size)))
                .first->second;
}

BOOL CadLoadString(UINT id, CString& text)
{
    const CString* found = CadFindString(id);
    text = found ? *found : CString();
    return found != nullptr;
}
