// The message queue, the timers and the input state (keys, mouse point)
// the window table's messages pass through: the layer's side of them.
#pragma once

#include "platform/WinUser.h"

#include <QPoint>

namespace wincore {

// Posts a message that the window system delivered.
void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, QPoint screen);
// Key state as the last retrieved input left it.
void SetKeyDown(int vk, bool down);
// Point of the mouse on the screen, kept from the last mouse input.
void SetCursorScreenPos(QPoint p);

// The layer's own message: the window system activated this window.
// DispatchMessage makes it the active window; no window procedure sees it.
UINT ActivateMessage();

// A window going: its timers stop and its waiting messages are dropped.
void ForgetMessagesOf(HWND hwnd);

} // namespace wincore
