#include "cadimport/CadStrings.h"

#include "platform/ResourceApi.h"
#include "platform/ResourceModule.h"

HINSTANCE CadModule()
{
    return GetModuleHandle("cadimport");
}

BOOL CadLoadString(UINT id, CString& text)
{
    text.Empty();
    const HINSTANCE module = CadModule();
    ResourceBytes bytes;
    // Only this library's own table: a string of the program with the same
    // id must not stand in for ours.
    if (!module || id > 0xFFFF ||
        !AfxFindResourceBytes(module, rcformat::typeString, MAKEINTRESOURCE(WORD(id)), bytes))
        return FALSE;
    text = CString(reinterpret_cast<const char*>(bytes.data), int(bytes.size));
    return TRUE;
}
