// Inside the layer only: the records behind menu handles, for the widgets
// that show them (menu bars, popups).
#pragma once

#include "platform/CString.h"
#include "platform/WinUser.h"

#include <vector>

namespace winmenu {

struct Item {
    UINT type = 0;        ///< MF_SEPARATOR, MF_POPUP, MFT_RADIOCHECK, breaks
    UINT state = 0;       ///< MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_DEFAULT, MF_HILITE
    UINT id = 0;
    HMENU sub = nullptr;
    CString text;
    ULONG_PTR data = 0;
};

// The items of a menu; false for a handle that names none.
bool Items(HMENU menu, std::vector<Item>& out);
// The texts of a menu's items joined by '|', for the record of a request.
CString Describe(HMENU menu);
// TRUE when `id` is an enabled command of the menu or its sub-menus.
bool HasEnabledCommand(HMENU menu, UINT id);

} // namespace winmenu
