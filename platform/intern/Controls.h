// Inside the layer only: the built-in control classes (button, edit,
// static, list box, combo box and its list). Each keeps its state in the
// window record and shows it with a Qt widget made for it; every change
// comes through its messages.
#pragma once

#include "platform/intern/WinCore.h"

class QWidget;

namespace controls {

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

wincore::Presenter* PresentButton(wincore::Window& w);
wincore::Presenter* PresentStatic(wincore::Window& w);
wincore::Presenter* PresentEdit(wincore::Window& w);
wincore::Presenter* PresentListBox(wincore::Window& w);
wincore::Presenter* PresentComboBox(wincore::Window& w);

// Case-blind order of Windows-1252 texts, as sorted lists keep them.
int CompareNoCase1252(const CString& a, const CString& b);
// TRUE when `text` begins with `prefix`, case-blind.
bool StartsWithNoCase1252(const CString& text, const char* prefix);
char Upper1252(char c);
char Lower1252(char c);

// Asks the parent (or for a combo's list, the combo) for the control's
// colours, as painting does; the brush it answers.
HBRUSH AskColours(wincore::Window& w, UINT ctlColorMessage);
// The combo box a list or edit belongs to, or null.
HWND ComboOf(const wincore::Window& w);
// A private message of the layer, never seen by programs' maps: a combo's
// list tells its combo that the user picked (wParam TRUE) or dismissed.
UINT ComboListDoneMessage();
// Makes a picture widget fill the window and hand its input to the layer.
void Adopt(wincore::Window& w, QWidget* picture);

// What a user's choice does (scripted dialogs): selects the item of a list
// box as a click would, with its notifications.
void UserSelectItem(HWND list, int index);
// Chooses the item of a combo box from its list, with its notifications.
void UserChooseItem(HWND combo, int index);
// The edit a combo box types into, or null.
HWND ComboEdit(HWND combo);

} // namespace controls
