// Inside the layer only: the widget of each window. It shows the window's
// backing image (or a control's picture) and turns the window system's
// input into the layer's messages, posted to the window they concern.
#pragma once

#include "platform/intern/WinCore.h"

class QDialog;
class QWidget;

namespace qtwindow {

void Create(wincore::Window& w);
void Destroy(wincore::Window& w);
void SyncGeometry(wincore::Window& w);
void SyncVisible(wincore::Window& w);
void SyncEnabled(wincore::Window& w);
void SyncText(wincore::Window& w);
void SyncFocus(HWND focus);
// The widget at the top or bottom of its siblings, or just under another's.
void SyncStacking(wincore::Window& w, HWND under, bool top);
void SyncActive(HWND active);
// Shows that part of the backing image again (client pixels).
void Repaint(wincore::Window& w, const QRegion& client);
// Shows the whole window again, its frame and scroll bars too.
void RepaintAll(wincore::Window& w);
void ApplyCursor(HCURSOR cursor);
// Delivers the window system's waiting events without waiting.
void PumpEvents();
// Waits for the window system's next event, or at most `milliseconds`
// when that is not negative.
void WaitEvents(int milliseconds);
// The widget of a window, for the layer's own use and its tests.
QWidget* WidgetOf(HWND hwnd);
// The widget under which a control's picture lives.
QWidget* HostOf(wincore::Window& w);
// Sends the input of a control's picture (and its parts) to the layer.
void AdoptInput(QWidget* picture);
// Runs one of Qt's own dialogs; the layer's active window has the keys
// again after it.
int ExecModal(QDialog& dialog);

} // namespace qtwindow

namespace qtwindow {
// Shows the window's menu bar as its menu now is; the client area starts
// below it.
void SyncMenuBar(wincore::Window& w);
// Shows a popup menu at a screen point and waits for the choice; the
// command chosen, 0 for none.
UINT ExecPopupMenu(HMENU menu, int x, int y, HWND owner);
// Opens the menu bar's popup whose mnemonic is the character; false when
// none has it.
bool OpenMenuBarPopup(wincore::Window& w, int ch);
// Shows the wait cursor over everything, or stops showing it.
void SetWaitCursor(BOOL on);
} // namespace qtwindow
