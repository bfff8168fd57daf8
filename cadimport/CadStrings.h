// The library's own resources: its module and its string table.
#pragma once

#include "platform/CString.h"
#include "platform/WinHandles.h"

// The module every string and dialog of the library is loaded from.
HINSTANCE CadModule();

// FALSE, and an empty text, when the library has no string of that id.
BOOL CadLoadString(UINT id, CString& text);

// The text of string id as the table holds it, or null; valid while the
// library stays loaded.
const CString* CadFindString(UINT id);
