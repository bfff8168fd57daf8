/*
 * Finds menu items by id or text and deletes them, if asked with a separator that would be left
 * over. PosOfId and PosOfText look at a single menu; MenuHolding takes either as its test and
 * walks the sub-menus too. GetItemPos and the deletions therefore work on the top level only,
 * while GetItemMenu gives the handle of whichever menu holds the item.
 */
#include "uibase/KeMenu.h"

#include <vector>

namespace {

// Menus hold their sub-menus by handle; a program can build one into
// itself, so the search stops at a depth no real menu reaches.
constexpr int kMaxMenuDepth = 32;

UINT Count(HMENU menu)
{
    int n = ::GetMenuItemCount(menu);
    return n < 0 ? 0 : UINT(n);   // an unreadable menu has no items
}

bool IsSeparator(HMENU menu, UINT pos)
{
    // The failure value has every bit set, MF_SEPARATOR included, so it must be ruled out first.
    UINT state = ::GetMenuState(menu, pos, MF_BYPOSITION);
    return state != 0xFFFFFFFF && (state & MF_SEPARATOR);
}

BOOL PosOfId(HMENU menu, UINT id, UINT& pos)
{
    UINT n = Count(menu);
    for (UINT i = 0; i < n; ++i) {
        // An item that opens a sub-menu answers 0xFFFFFFFF instead of an id.
        if (::GetMenuItemID(menu, int(i)) == id) {
            pos = i;
            return TRUE;
        }
    }
    return FALSE;
}

CString TextAt(HMENU menu, UINT pos)
{
    // With no buffer the call only measures the text, terminator not counted.
    int len = ::GetMenuString(menu, pos, nullptr, 0, MF_BYPOSITION);
    if (len < 1)
        return CString();
    std::vector<char> buffer(size_t(2 * len + 2), '\0');
    ::GetMenuString(menu, pos, buffer.data(), int(buffer.size()), MF_BYPOSITION);
    return CString(buffer.data());
}

BOOL PosOfText(HMENU menu, const CString& text, UINT& pos)
{
    UINT n = Count(menu);
    for (UINT i = 0; i < n; ++i) {
        // The whole text must match, including any ampersand; an empty text finds the first item
        // without text.
        if (TextAt(menu, i) == text) {
            pos = i;
            return TRUE;
        }
    }
    return FALSE;
}

// Tests a menu before its sub-menus, so the outermost match along a branch wins. out is set only
// on success.
template <class Found>
BOOL MenuHolding(HMENU menu, Found found, HMENU& out, int depth)
{
    UINT pos;
    if (found(menu, pos)) {
        out = menu;
        return TRUE;
    }
    if (depth >= kMaxMenuDepth)
        return FALSE;
    UINT n = Count(menu);
    for (UINT i = 0; i < n; ++i) {
        MENUITEMINFO info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_SUBMENU;
        if (::GetMenuItemInfo(menu, i, TRUE, &info) && info.hSubMenu &&
            MenuHolding(info.hSubMenu, found, out, depth + 1))
            return TRUE;
    }
    return FALSE;
}

} // namespace

KeMenu::~KeMenu()
{
    // Destroys the sub-menus still attached as well.
    DestroyMenu();
}

BOOL KeMenu::DeleteItemFromPos(UINT pos, BOOL tidySeparators)
{
    bool redundant = false;
    // Neighbours are read before the removal shifts positions. In A, separator, B, separator, C,
    // deleting B at 2 would leave two separators together, so the one at 1 goes too; likewise when
    // B is last.
    if (tidySeparators && pos > 0 && IsSeparator(m_hMenu, pos - 1)) {
        UINT n = Count(m_hMenu);
        redundant = pos + 1 == n || IsSeparator(m_hMenu, pos + 1);
    }
    RemoveMenu(pos, MF_BYPOSITION);
    // Removing pos moved only later items, so pos - 1 still names the separator.
    if (redundant)
        RemoveMenu(pos - 1, MF_BYPOSITION);
    return TRUE;
}

BOOL KeMenu::DeleteItemByID(UINT id, BOOL tidySeparators)
{
    UINT pos;
    if (!GetItemPos(id, pos))
        return FALSE;
    return DeleteItemFromPos(pos, tidySeparators);
}

BOOL KeMenu::GetItemPos(UINT id, UINT& pos)
{
    return PosOfId(m_hMenu, id, pos);
}

BOOL KeMenu::GetItemPos(const CString& text, UINT& pos)
{
    return PosOfText(m_hMenu, text, pos);
}

BOOL KeMenu::GetItemMenu(UINT id, HMENU& menu)
{
    return MenuHolding(m_hMenu, [id](HMENU m, UINT& pos) { return PosOfId(m, id, pos); }, menu, 0);
}

BOOL KeMenu::GetItemMenu(const CString& text, HMENU& menu)
{
    return MenuHolding(m_hMenu, [&text](HMENU m, UINT& pos) { return PosOfText(m, text, pos); }, menu, 0);
}
