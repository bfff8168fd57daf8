// The library's own string table.
#pragma once

#include "platform/CString.h"

// FALSE when the library has no string of that id.
BOOL CadLoadString(UINT id, CString& text);
