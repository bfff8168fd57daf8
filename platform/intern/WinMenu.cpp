/*
 * Keeps menus and accelerator tables in memory behind handles that are only keys into one shared
 * table. Find turns a menu handle into its record, and Locate finds an item by position or
 * command; the functions that read or change a single item mostly go through it. LoadMenu and
 * LoadAccelerators parse resource bytes with Reader and fill the same tables as the calls that
 * build them by hand. Item changes touch the records alone, and SetMenu or DrawMenuBar passes them
 * on to the window's menu bar. TrackPopupMenu gets a choice from the script or from Qt and returns
 * it or posts it to the owner.
 */
#include "platform/intern/WinMenu.h"

#include "platform/intern/QtWindow.h"
#include "platform/ResourceModule.h"
#include "platform/UiScript.h"
#include "platform/intern/WinCore.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace {

// A sub-menu is a table entry of its own; the item that opens it holds just its handle, which has
// to be looked up again with Find.
struct Menu {
    bool popup = false;
    std::vector<winmenu::Item> items;
};

// Handles are counted up in steps of 4 and not handed out again, so the handle of a destroyed menu
// finds nothing instead of a newer menu. The first menu is 0x40000, the next 0x40004.
struct Menus {
    // Each record sits on the heap, so a Menu pointer stays good while other menus are added, and
    // until its own entry is erased.
    std::unordered_map<HMENU, std::unique_ptr<Menu>> table;
    ULONG_PTR next = 0x40000;
    struct Table {
        std::vector<ACCEL> keys;
    };
    std::unordered_map<HACCEL, Table> accels;
    ULONG_PTR nextAccel = 0x50000;
};

Menus& T()
{
    static Menus m;
    return m;
}

// Null for an unknown or destroyed handle; callers rely on this to reject bad handles.
Menu* Find(HMENU h)
{
    auto it = T().table.find(h);
    return it == T().table.end() ? nullptr : it->second.get();
}

HMENU Make(bool popup)
{
    Menus& t = T();
    HMENU h = reinterpret_cast<HMENU>(t.next);
    t.next += 4;
    auto m = std::make_unique<Menu>();
    m->popup = popup;
    t.table.emplace(h, std::move(m));
    return h;
}

// The menu and position of an item: by position in this menu, or by
// command here and in the sub-menus, as the platform searches.
bool Locate(HMENU h, UINT item, UINT flags, Menu*& menu, size_t& pos, int depth = 0)
{
    Menu* m = Find(h);
    // The depth limit ends the search when a menu contains itself, directly or through its
    // sub-menus.
    if (!m || depth > 64)
        return false;
    // A position counts in this menu alone. MF_BYCOMMAND is 0, so a search by command is simply
    // the absence of this flag.
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size())
            return false;
        menu = m;
        pos = item;
        return true;
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        const winmenu::Item& it = m->items[i];
        // Popups and separators do not answer to a command id, so they can be reached by position
        // only.
        if (!(it.type & MF_POPUP) && !(it.type & MF_SEPARATOR) && it.id == item) {
            menu = m;
            pos = i;
            return true;
        }
    }
    // Sub-menus come after all direct items: an id found both here and deeper resolves to the one
    // here. `menu` then names the sub-menu that holds the item, not the one the search began in.
    for (const winmenu::Item& it : m->items)
        if ((it.type & MF_POPUP) && Locate(it.sub, item, flags, menu, pos, depth + 1))
            return true;
    return false;
}

// Splits the flags into type and state bits and drops the rest, such as MF_BYPOSITION, which
// speaks of the place and not the item. For MF_POPUP the third argument is a menu handle and has
// to name a living menu; otherwise it is the command id. A separator keeps id 0 and no text.
bool MakeItem(UINT flags, UINT_PTR idOrPopup, LPCSTR text, winmenu::Item& out)
{
    out = winmenu::Item{};
    out.type = flags & (MF_SEPARATOR | MF_POPUP | MF_MENUBARBREAK | MF_MENUBREAK | MFT_RADIOCHECK | MF_HELP);
    out.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT | MF_HILITE);
    if (flags & MF_POPUP) {
        out.sub = reinterpret_cast<HMENU>(idOrPopup);
        if (!Find(out.sub))
            return false;
        Find(out.sub)->popup = true;
    } else if (!(flags & MF_SEPARATOR)) {
        out.id = UINT(idOrPopup);
    }
    if (!(flags & MF_SEPARATOR) && text)
        out.text = text;
    return true;
}

void DestroyTree(HMENU h, int depth = 0)
{
    Menu* m = Find(h);
    if (!m || depth > 64)
        return;
    // The handles are copied first because erasing the entry frees the item list.
    std::vector<HMENU> subs;
    for (const auto& it : m->items)
        if (it.type & MF_POPUP)
            subs.push_back(it.sub);
    // Erasing before going down means a menu that contains itself is not found a second time.
    T().table.erase(h);
    for (HMENU s : subs)
        DestroyTree(s, depth + 1);
}

// Reads a compiled menu; false when the bytes end early.
struct Reader {
    // The next byte to read; each successful read moves it towards `end`, which is one past the
    // last byte.
    const unsigned char* p;
    const unsigned char* end;
    bool Word(WORD& v)
    {
        if (end - p < 2)
            return false;
        // Low byte first: the bytes 34 12 give 0x1234.
        v = WORD(p[0] | (p[1] << 8));
        p += 2;
        return true;
    }
    bool Text(CString& s)
    {
        WORD n;
        // The text has its length in bytes in front and needs no terminator.
        if (!Word(n) || end - p < n)
            return false;
        s = CString(reinterpret_cast<const char*>(p), n);
        p += n;
        return true;
    }
};

// The bytes hold a count, then for each item its flags, id and text. The items of a popup follow
// straight after its text in the same form, so one reader passed by reference walks the whole
// tree.
bool ReadItems(Reader& r, HMENU into, int depth)
{
    WORD count;
    if (depth > 32 || !r.Word(count))
        return false;
    for (WORD i = 0; i < count; ++i) {
        WORD flags, id;
        CString text;
        if (!r.Word(flags) || !r.Word(id) || !r.Text(text))
            return false;
        if (flags & MF_POPUP) {
            HMENU sub = Make(true);
            // The sub-menu is attached before it is filled, so when its items end early,
            // destroying the top menu also frees this half-read one.
            AppendMenu(into, flags, UINT_PTR(sub), text);
            if (!ReadItems(r, sub, depth + 1))
                return false;
        } else {
            AppendMenu(into, flags, id, text);
        }
    }
    return true;
}

} // namespace

namespace winmenu {

bool Items(HMENU menu, std::vector<Item>& out)
{
    Menu* m = Find(menu);
    if (!m)
        return false;
    // The caller gets a copy, which later changes to the menu do not reach.
    out = m->items;
    return true;
}

CString Describe(HMENU menu)
{
    CString d;
    Menu* m = Find(menu);
    if (!m)
        return d;
    for (const Item& it : m->items) {
        if (!d.IsEmpty())
            d += '|';
        // Open, a separator and Exit give "Open|-|Exit"; a popup shows its own text but not its
        // items.
        d += (it.type & MF_SEPARATOR) ? CString("-") : it.text;
    }
    return d;
}

bool HasEnabledCommand(HMENU menu, UINT id)
{
    Menu* m;
    size_t pos;
    if (!Locate(menu, id, MF_BYCOMMAND, m, pos))
        return false;
    return !(m->items[pos].state & (MF_GRAYED | MF_DISABLED));
}

} // namespace winmenu

HMENU CreateMenu()
{
    return Make(false);
}

HMENU CreatePopupMenu()
{
    return Make(true);
}

// Takes the sub-menus along, so their handles stop working too.
BOOL DestroyMenu(HMENU menu)
{
    if (!Find(menu))
        return FALSE;
    DestroyTree(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    return Find(menu) != nullptr;
}

HMENU LoadMenu(HINSTANCE instance, LPCSTR name)
{
    ResourceBytes b;
    if (!AfxFindResourceBytes(instance ? instance : AfxGetResourceHandle(), rcformat::typeMenu, name, b))
        return nullptr;
    HMENU h = Make(false);
    Reader r{b.data, b.data + b.size};
    // ReadItems may have added some items already; the partial menu is destroyed so that none of
    // it stays in the table.
    if (!ReadItems(r, h, 0)) {
        DestroyMenu(h);
        return nullptr;
    }
    return h;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    Menu* m = Find(menu);
    winmenu::Item item;
    if (!m || !MakeItem(flags, idOrPopup, text, item))
        return FALSE;
    m->items.push_back(item);
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    Menu* m = Find(menu);
    winmenu::Item item;
    if (!m || !MakeItem(flags, idOrPopup, text, item))
        return FALSE;
    if (flags & MF_BYPOSITION) {
        // A position past the end appends: 0xFFFFFFFF in a menu of 3 items gives 3.
        size_t at = position >= m->items.size() ? m->items.size() : position;
        m->items.insert(m->items.begin() + long(at), item);
        return TRUE;
    }
    Menu* holder;
    size_t pos;
    if (!Locate(menu, position, MF_BYCOMMAND, holder, pos))
        return FALSE;
    // By command, the new item goes before the one found, in whichever sub-menu holds that one.
    holder->items.insert(holder->items.begin() + long(pos), item);
    return TRUE;
}

// Replaces the whole record, so the old state is lost and the item data goes back to 0. The same
// flags say how to find the item and what the new one is like.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    Menu* holder;
    size_t pos;
    winmenu::Item item;
    if (!Locate(menu, position, flags, holder, pos) || !MakeItem(flags, idOrPopup, text, item))
        return FALSE;
    HMENU old = (holder->items[pos].type & MF_POPUP) ? holder->items[pos].sub : nullptr;
    holder->items[pos] = item;
    // A sub-menu that is put back under the same handle has to survive; one that is replaced has
    // lost its place here and is destroyed.
    if (old && old != item.sub)
        DestroyTree(old);
    return TRUE;
}

// Takes the item out but leaves its sub-menu in the table, so the caller can use it elsewhere and
// has to destroy it. DeleteMenu destroys it as well.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    Menu* holder;
    size_t pos;
    if (!Locate(menu, position, flags, holder, pos))
        return FALSE;
    holder->items.erase(holder->items.begin() + long(pos));
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    Menu* holder;
    size_t pos;
    if (!Locate(menu, position, flags, holder, pos))
        return FALSE;
    // Read before the erase, which invalidates the item.
    HMENU sub = (holder->items[pos].type & MF_POPUP) ? holder->items[pos].sub : nullptr;
    holder->items.erase(holder->items.begin() + long(pos));
    if (sub)
        DestroyTree(sub);
    return TRUE;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    Menu* holder;
    size_t pos;
    if (!Locate(menu, item, flags, holder, pos))
        return 0xFFFFFFFF;
    UINT& state = holder->items[pos].state;
    UINT old = state & (MF_GRAYED | MF_DISABLED);
    // Both bits are replaced together, so MF_ENABLED, which is 0, clears them. Enabling a grayed
    // item returns MF_GRAYED, its former state.
    state = (state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    Menu* holder;
    size_t pos;
    if (!Locate(menu, item, flags, holder, pos))
        return 0xFFFFFFFF;
    UINT& state = holder->items[pos].state;
    UINT old = state & MF_CHECKED;
    // Only the check bit changes; flags without MF_CHECKED clear it.
    state = (state & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

// Checks one item of a range and clears the others, in this menu without its sub-menus. With 10 to
// 12 and check 11, item 11 gets the radio mark while 10 and 12 lose their check. The result is
// FALSE when no item in the range matches `check`.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags)
{
    Menu* m = Find(menu);
    if (!m)
        return FALSE;
    bool found = false;
    for (size_t i = 0; i < m->items.size(); ++i) {
        winmenu::Item& it = m->items[i];
        // The range counts positions or command ids, depending on the flag.
        UINT key = (flags & MF_BYPOSITION) ? UINT(i) : it.id;
        if ((it.type & (MF_POPUP | MF_SEPARATOR)) || key < first || key > last)
            continue;
        if (key == check) {
            it.type |= MFT_RADIOCHECK;
            it.state |= MF_CHECKED;
            found = true;
        } else {
            it.state &= ~MF_CHECKED;
        }
    }
    return found;
}

int GetMenuItemCount(HMENU menu)
{
    Menu* m = Find(menu);
    return m ? int(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    Menu* m = Find(menu);
    if (!m || position < 0 || size_t(position) >= m->items.size())
        return 0xFFFFFFFF;
    const winmenu::Item& it = m->items[size_t(position)];
    // A popup has no command id, so it gives the same value as a bad position.
    return (it.type & MF_POPUP) ? 0xFFFFFFFF : it.id;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    Menu* m = Find(menu);
    if (!m || position < 0 || size_t(position) >= m->items.size())
        return nullptr;
    const winmenu::Item& it = m->items[size_t(position)];
    return (it.type & MF_POPUP) ? it.sub : nullptr;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int bufferMax, UINT flags)
{
    Menu* holder;
    size_t pos;
    if (!Locate(menu, item, flags, holder, pos))
        return 0;
    const CString& text = holder->items[pos].text;
    // A null buffer asks for the length, without the terminator.
    if (!buffer)
        return text.GetLength();
    if (bufferMax <= 0)
        return 0;
    // One byte is kept for the terminator: "Open" into 4 bytes gives "Ope" and returns 3.
    int n = std::min(text.GetLength(), bufferMax - 1);
    std::memcpy(buffer, text.GetString(), size_t(n));
    buffer[n] = '\0';
    return n;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    Menu* holder;
    size_t pos;
    if (!Locate(menu, item, flags, holder, pos))
        return 0xFFFFFFFF;
    const winmenu::Item& it = holder->items[pos];
    UINT bits = it.state | (it.type & ~MFT_RADIOCHECK);
    if (it.type & MF_POPUP) {
        Menu* sub = Find(it.sub);
        UINT count = sub ? UINT(sub->items.size()) : 0;
        // A popup carries its item count above the low byte: with 3 items and no state bits,
        // MF_POPUP being 0x10, the result is 0x310.
        return (count << 8) | (bits & 0xFF);
    }
    return bits;
}

BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFO info)
{
    Menu* holder;
    size_t pos;
    if (!info || info->cbSize == 0 || !Locate(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND, holder, pos))
        return FALSE;
    const winmenu::Item& it = holder->items[pos];
    if (info->fMask & MIIM_ID)
        info->wID = it.id;
    if (info->fMask & MIIM_SUBMENU)
        info->hSubMenu = (it.type & MF_POPUP) ? it.sub : nullptr;
    if (info->fMask & MIIM_STATE)
        info->fState = it.state;
    if (info->fMask & (MIIM_TYPE | MIIM_FTYPE))
        info->fType = it.type & (MF_SEPARATOR | MFT_RADIOCHECK | MF_MENUBARBREAK | MF_MENUBREAK);
    if (info->fMask & MIIM_DATA)
        info->dwItemData = it.data;
    if (info->fMask & (MIIM_TYPE | MIIM_STRING)) {
        // Without a buffer only the length is reported, so a caller can ask first and then come
        // back with room for one more byte.
        if (!info->dwTypeData || info->cch == 0) {
            info->cch = UINT(it.text.GetLength());
        } else {
            // On entry `cch` counts the terminator, on return it does not. The branch above has
            // ruled out 0, so the subtraction cannot wrap.
            UINT n = std::min(UINT(it.text.GetLength()), info->cch - 1);
            std::memcpy(info->dwTypeData, it.text.GetString(), n);
            info->dwTypeData[n] = '\0';
            info->cch = n;
        }
    }
    return TRUE;
}

// Changes just the fields the mask names, whereas ModifyMenu replaces the whole item.
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info)
{
    Menu* holder;
    size_t pos;
    if (!info || info->cbSize == 0 || !Locate(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND, holder, pos))
        return FALSE;
    winmenu::Item& it = holder->items[pos];
    if (info->fMask & MIIM_ID)
        it.id = info->wID;
    if (info->fMask & MIIM_STATE)
        it.state = info->fState & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT | MF_HILITE);
    // MF_POPUP is carried over because only MIIM_SUBMENU decides whether the item opens a menu.
    if (info->fMask & (MIIM_TYPE | MIIM_FTYPE))
        it.type = (it.type & MF_POPUP) | (info->fType & (MF_SEPARATOR | MFT_RADIOCHECK | MF_MENUBARBREAK | MF_MENUBREAK));
    if (info->fMask & MIIM_DATA)
        it.data = info->dwItemData;
    if ((info->fMask & (MIIM_TYPE | MIIM_STRING)) && info->dwTypeData)
        it.text = info->dwTypeData;
    if (info->fMask & MIIM_SUBMENU) {
        if (info->hSubMenu && !Find(info->hSubMenu))
            return FALSE;
        // The sub-menu that was here before is not destroyed, and a null handle turns the item
        // into a plain one.
        it.sub = info->hSubMenu;
        it.type = info->hSubMenu ? (it.type | MF_POPUP) : (it.type & ~MF_POPUP);
    }
    return TRUE;
}

HMENU GetMenu(HWND hwnd)
{
    wincore::Window* w = wincore::Find(hwnd);
    // The handle is looked up again, so a menu destroyed while attached reads as none.
    return w && !w->IsChild() && Find(w->menu) ? w->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    wincore::Window* w = wincore::Find(hwnd);
    // A null menu is accepted and takes the menu off the window. The former menu is not destroyed.
    if (!w || w->IsChild() || (menu && !Find(menu)))
        return FALSE;
    w->menu = menu;
    qtwindow::SyncMenuBar(*w);
    return TRUE;
}

// Needed after changing items of an attached menu, since the item functions do not update the bar.
BOOL DrawMenuBar(HWND hwnd)
{
    wincore::Window* w = wincore::Find(hwnd);
    if (!w || w->IsChild())
        return FALSE;
    qtwindow::SyncMenuBar(*w);
    return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    if (!Find(menu) || !wincore::Find(owner))
        return FALSE;
    // Sent before anything is shown or asked, so the owner can still enable, gray or check items
    // for this run.
    if (!(flags & TPM_NONOTIFY))
        SendMessage(owner, WM_INITMENUPOPUP, WPARAM(menu), 0);
    UINT chosen = 0;
    if (UiScript::Running()) {
        UiRequest r;
        r.kind = UiRequest::menu;
        r.text = winmenu::Describe(menu);
        r.flags = flags;
        size_t record;
        if (const UiAnswer* a = UiScript::Ask(r, record)) {
            // Button 0 stands for closing the menu without a choice. A command has to be enabled
            // now, after the owner had its say; otherwise the script fails and `chosen` stays 0.
            if (a->button == 0 || winmenu::HasEnabledCommand(menu, UINT(a->button))) {
                chosen = UINT(a->button);
            } else {
                CString m;
                m.Format("the script picks command %d, which is no enabled item of the %s", a->button,
                         UiScript::Describe(r).GetString());
                UiScript::Fail(m);
            }
        }
        UiScript::Answered(record, chosen);
    } else {
        chosen = qtwindow::ExecPopupMenu(menu, x, y, owner);
    }
    // The command goes back as the result and is not posted as well; 0 means nothing was chosen.
    if (flags & TPM_RETURNCMD)
        return BOOL(chosen);
    // Posted, not sent: the owner handles the command from its message loop, after this call has
    // returned.
    if (chosen)
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(WORD(chosen), 0), 0);
    return TRUE;
}

// ---- Accelerators

HACCEL CreateAcceleratorTable(const ACCEL* accels, int count)
{
    if (!accels || count <= 0)
        return nullptr;
    Menus& t = T();
    HACCEL h = reinterpret_cast<HACCEL>(t.nextAccel);
    t.nextAccel += 4;
    t.accels[h].keys.assign(accels, accels + count);
    return h;
}

BOOL DestroyAcceleratorTable(HACCEL table)
{
    return T().accels.erase(table) ? TRUE : FALSE;
}

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name)
{
    ResourceBytes b;
    if (!AfxFindResourceBytes(instance ? instance : AfxGetResourceHandle(), rcformat::typeAccelerator, name, b))
        return nullptr;
    Reader r{b.data, b.data + b.size};
    WORD count;
    if (!r.Word(count))
        return nullptr;
    std::vector<ACCEL> keys;
    for (WORD i = 0; i < count; ++i) {
        // An entry takes 5 bytes: one of flags, two of key and two of command. Checking them
        // together means the two Word calls cannot fail.
        if (r.end - r.p < 5)
            return nullptr;
        ACCEL a;
        a.fVirt = *r.p++;
        r.Word(a.key);
        r.Word(a.cmd);
        keys.push_back(a);
    }
    // A count of 0 ends in null here, since an empty table is refused.
    return CreateAcceleratorTable(keys.data(), int(keys.size()));
}

int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg)
{
    auto it = T().accels.find(table);
    if (it == T().accels.end() || !msg || !wincore::Find(hwnd))
        return 0;
    bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    bool charMsg = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!keyDown && !charMsg)
        return 0;
    bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
    for (const ACCEL& a : it->second.keys) {
        bool virt = (a.fVirt & FVIRTKEY) != 0;
        // Entries with FVIRTKEY match key-down messages by virtual key; the others match character
        // messages by character.
        if (virt != keyDown || a.key != WORD(msg->wParam))
            continue;
        // Modifiers have to match exactly: an entry for Ctrl+S does not fire on Ctrl+Shift+S.
        // Character entries skip this test, as the character already reflects Shift and Control.
        if (virt && (shift != bool(a.fVirt & FSHIFT) || control != bool(a.fVirt & FCONTROL)))
            continue;
        if (alt != bool(a.fVirt & FALT))
            continue;
        // The 1 in the high word marks the command as coming from an accelerator. The first match
        // wins, and returning at once keeps the loop off a table the handler may have destroyed.
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}
