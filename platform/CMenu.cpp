/*
 * Wraps menu handles in objects, with one map for owning wrappers and one for temporaries made by
 * FromHandle. Menus created or loaded here go through Attach and are destroyed with their wrapper;
 * temporaries, including those GetSubMenu returns, leave the menu alone and last until
 * DeleteTempMap. The item methods pass straight to the platform on the held handle.
 */
#include "platform/CMenu.h"

#include "platform/CWnd.h"

#include <memory>
#include <unordered_map>

namespace {

std::unordered_map<HMENU, std::unique_ptr<CMenu>>& Temporary()
{
    static auto* t = new std::unordered_map<HMENU, std::unique_ptr<CMenu>>;   // outlives every static user
    return *t;
}

std::unordered_map<HMENU, CMenu*>& Permanent()
{
    static auto* p = new std::unordered_map<HMENU, CMenu*>;   // outlives every static user
    return *p;
}

} // namespace

CMenu::~CMenu()
{
    // A temporary only borrows its menu. The flag guards just this destructor: an explicit
    // DestroyMenu on a temporary does destroy the menu.
    if (!m_bTemporary)
        DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU menu)
{
    if (!menu)
        return nullptr;
    auto p = Permanent().find(menu);
    if (p != Permanent().end())
        return p->second;
    auto& t = Temporary();
    auto it = t.find(menu);
    if (it != t.end())
        return it->second.get();
    auto m = std::make_unique<CMenu>();
    m->m_hMenu = menu;
    // Marked before it enters the map, so that clearing the map cannot destroy the menu.
    m->m_bTemporary = TRUE;
    CMenu* raw = m.get();
    t.emplace(menu, std::move(m));
    return raw;
}

void CMenu::DeleteTempMap()
{
    Temporary().clear();
}

BOOL CMenu::Attach(HMENU menu)
{
    // One owner per handle: a menu that another wrapper holds is refused, since both destructors
    // would otherwise destroy it.
    if (!menu || m_hMenu || Permanent().count(menu))
        return FALSE;
    m_hMenu = menu;
    Permanent().emplace(menu, this);
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    // A temporary has no entry in the permanent map, and erasing by handle could remove the record
    // of a wrapper that attached the menu later.
    if (h && !m_bTemporary)
        Permanent().erase(h);
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::CreateMenu()
{
    return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu()
{
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(LPCSTR name)
{
    return Attach(::LoadMenu(AfxFindResourceHandle(name, RT_MENU), name));
}

BOOL CMenu::LoadMenu(UINT id)
{
    return LoadMenu(MAKEINTRESOURCE(WORD(id)));
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    // Detached first, so the map has no entry for the handle by the time the menu is gone.
    HMENU h = Detach();
    return ::DestroyMenu(h);
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    return ::AppendMenu(m_hMenu, flags, idOrPopup, text);
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    return ::InsertMenu(m_hMenu, position, flags, idOrPopup, text);
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    return ::ModifyMenu(m_hMenu, position, flags, idOrPopup, text);
}

BOOL CMenu::RemoveMenu(UINT position, UINT flags)
{
    // Takes the item out but leaves its popup menu alive for reuse; DeleteMenu below destroys the
    // popup as well.
    return ::RemoveMenu(m_hMenu, position, flags);
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags)
{
    return ::DeleteMenu(m_hMenu, position, flags);
}

UINT CMenu::EnableMenuItem(UINT item, UINT flags)
{
    return ::EnableMenuItem(m_hMenu, item, flags);
}

UINT CMenu::CheckMenuItem(UINT item, UINT flags)
{
    return ::CheckMenuItem(m_hMenu, item, flags);
}

BOOL CMenu::CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags)
{
    return ::CheckMenuRadioItem(m_hMenu, first, last, item, flags);
}

UINT CMenu::GetMenuItemCount() const
{
    // The platform's -1 for failure becomes the largest UINT here.
    return UINT(::GetMenuItemCount(m_hMenu));
}

UINT CMenu::GetMenuItemID(int position) const
{
    return ::GetMenuItemID(m_hMenu, position);
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const
{
    return ::GetMenuState(m_hMenu, item, flags);
}

int CMenu::GetMenuString(UINT item, LPSTR buffer, int bufferMax, UINT flags) const
{
    return ::GetMenuString(m_hMenu, item, buffer, bufferMax, flags);
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const
{
    // The first call, with no buffer, only measures. For "Open" it gives 4, and the second call is
    // allowed 5 characters to fit the terminator that ReleaseBuffer uses to find the length.
    int n = ::GetMenuString(m_hMenu, item, nullptr, 0, flags);
    char* p = text.GetBuffer(n);
    ::GetMenuString(m_hMenu, item, p, n + 1, flags);
    text.ReleaseBuffer();
    return text.GetLength();
}

BOOL CMenu::GetMenuItemInfo(UINT item, LPMENUITEMINFO info, BOOL byPosition)
{
    return ::GetMenuItemInfo(m_hMenu, item, byPosition, info);
}

CMenu* CMenu::GetSubMenu(int position) const
{
    // Null when the item opens no popup. The wrapper is normally temporary, so fetch it again
    // rather than storing it.
    return FromHandle(::GetSubMenu(m_hMenu, position));
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect)
{
    // With TPM_RETURNCMD in flags the result is the chosen command's id, 0 if none, rather than
    // plain success.
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}
