// A menu that removes items keeping its separators tidy, and finds items
// and sub-menus by command id or by text. It owns its menu: the destructor
// destroys it.
#pragma once

#include "platform/CMenu.h"

class KeMenu : public CMenu {
public:
    KeMenu() = default;
    ~KeMenu() override;

    // Removes the item at `pos`; with tidySeparators, also the separator
    // before it when the removal would leave two separators together or
    // one at the end. Always TRUE. A removed sub-menu stays alive.
    BOOL DeleteItemFromPos(UINT pos, BOOL tidySeparators);
    // FALSE when no item of this menu (its sub-menus not searched) has `id`.
    BOOL DeleteItemByID(UINT id, BOOL tidySeparators);

    // The first position of this menu (not its sub-menus) with that command
    // id, or with exactly that text ('&' markers included).
    BOOL GetItemPos(UINT id, UINT& pos);
    BOOL GetItemPos(const CString& text, UINT& pos);
    // The menu, this one or a sub-menu at any depth, that holds the item.
    BOOL GetItemMenu(UINT id, HMENU& menu);
    BOOL GetItemMenu(const CString& text, HMENU& menu);
};
