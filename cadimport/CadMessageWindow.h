// The messages window: a captioned, sizeable child of the import's owner
// along its bottom, filled by a read-only edit that collects every warning
// of the imports while it stays open. The user closes it; the next message
// opens a new one.
#pragma once

#include "platform/CString.h"
#include "platform/WinHandles.h"

// Registers the window class once per load of the library.
BOOL RegisterMessageWindowClass();

// Appends the message, opening the window over owner when none is open.
// Without an owner, or when the window cannot be made, nothing is shown.
void ShowInMessageWindow(HWND owner, const CString& message);

// The window and its edit, null when none is open.
HWND MessageWindow();
HWND MessageWindowEdit();
