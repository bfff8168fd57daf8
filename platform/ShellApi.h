// Files dropped on a window from the desktop. A window that accepts files
// (WS_EX_ACCEPTFILES, set by DragAcceptFiles) gets WM_DROPFILES with a
// drop handle in wParam; the receiver reads the names and ends the handle
// with DragFinish. A finished handle finds nothing.
// Code: platform/ShellApi.cpp; the window system's side in
// platform/intern/QtDrop.cpp.
#pragma once

#include "platform/CString.h"
#include "platform/WinHandles.h"

#include <vector>

struct HDROP__;
typedef HDROP__* HDROP;

void DragAcceptFiles(HWND hwnd, BOOL accept);
// With index 0xFFFFFFFF the number of files. Else the length of that
// file's path without its zero; with a buffer, the path cut to size - 1
// bytes and ended, and the length copied.
UINT DragQueryFile(HDROP drop, UINT index, LPSTR file, UINT size);
// Where the files were dropped, in the receiver's client coordinates.
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);

// The layer's own: a drop of these paths (the file system's bytes) at a
// client point, as the window system's drop makes it.
HDROP LayerMakeDrop(const std::vector<CString>& files, POINT point);
