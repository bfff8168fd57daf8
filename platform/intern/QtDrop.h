// Inside the layer only: files dragged from the desktop over a window's
// widget. The window under the pointer, or the nearest parent that
// accepts files, takes them as WM_DROPFILES; windows that accept none
// refuse the drag.
#pragma once

#include "platform/WinHandles.h"

class QEvent;

namespace qtdrop {
// true when e was a drag or drop event over hwnd's widget, now answered.
bool Translate(HWND hwnd, QEvent* e);
} // namespace qtdrop
