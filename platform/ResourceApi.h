// Resource loading as the platform offers it: module handles, string
// tables and resource identifiers. Strings are Windows-1252 bytes.
#pragma once

#include "platform/WinHandles.h"

#include <vector>

class CString;
struct HBITMAP__;
typedef HBITMAP__* HBITMAP;

// A resource identifier is a number below 0x10000 in a pointer, or a name.
inline LPCSTR MAKEINTRESOURCEA(WORD id) { return reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(id)); }
inline LPCSTR MAKEINTRESOURCE(WORD id) { return MAKEINTRESOURCEA(id); }
inline bool IS_INTRESOURCE(LPCSTR p) { return (reinterpret_cast<ULONG_PTR>(p) >> 16) == 0; }

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_TOOLBAR MAKEINTRESOURCE(241)

// The module of a deliverable by its name ("cadimport", "cadimport.dll");
// NULL gives the program's own. NULL when no such module is loaded.
HMODULE GetModuleHandle(LPCSTR moduleName);
inline HMODULE GetModuleHandleA(LPCSTR moduleName) { return GetModuleHandle(moduleName); }

// Copies string `id` of that one module into the buffer, cut to
// bufferMax - 1 bytes and terminated; the number of bytes copied, 0 when
// the module has no such string (the buffer then holds "").
int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int bufferMax);
inline int LoadStringA(HINSTANCE module, UINT id, LPSTR buffer, int bufferMax)
{
    return LoadString(module, id, buffer, bufferMax);
}

// The program's module, where the chain begins.
HINSTANCE AfxGetResourceHandle();
HINSTANCE AfxGetInstanceHandle();
// The first module of the chain that holds the resource; NULL when none.
HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type);
// String `id` along the chain; FALSE and the empty string when none has it.
BOOL AfxLoadString(UINT id, CString& text);

// A bitmap resource (PNG or BMP) of that module, or along the chain for a
// null module; null when there is none or it cannot be read.
HBITMAP LoadBitmap(HINSTANCE module, LPCSTR name);

// A toolbar resource: its buttons' size, their commands (0 for a
// separator) and the image of the buttons side by side.
struct ToolbarResource {
    int buttonWidth = 0;
    int buttonHeight = 0;
    std::vector<UINT> commands;
    HBITMAP image = nullptr;   ///< the caller's to delete
};
BOOL LoadToolbarResource(HINSTANCE module, LPCSTR name, ToolbarResource& out);
