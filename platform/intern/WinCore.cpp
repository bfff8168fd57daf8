/*
 * Keeps the table of windows and window classes and answers the window calls from it: creation and
 * destruction, focus, geometry, scroll bars, painting and the default handling of messages. One
 * State object holds the shared data, and a handle is only a key for Find. A typical change goes
 * into the Window record, then to its widget through qtwindow's Sync functions, and to the window
 * procedure through SendMessage. Handlers run inside that call and may destroy windows, so code
 * looks a handle up again after sending. Invalid areas gather in a window's update region until
 * BeginPaint takes them.
 */
#include "platform/intern/WinCore.h"

#include "platform/Caret.h"
#include "platform/LayerClock.h"
#include "platform/intern/QtDC.h"
#include "platform/intern/QtHost.h"
#include "platform/intern/QtWindow.h"
#include "platform/UiScript.h"
#include "platform/intern/WinQueue.h"
#include "platform/intern/WinSurface.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <unordered_map>

namespace wincore {

namespace {

struct State {
    // Owns the records. Each lies on the heap, so a Window pointer stays good while the table
    // grows, until that window is destroyed.
    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    // For top-level windows this is also the stacking order, bottom first: PlaceInZOrder moves
    // them within it, and WindowFromPoint reads it backwards.
    std::vector<HWND> order;                       ///< live windows, creation order
    // Only counts up, so a stale handle does not come to mean a newer window.
    ULONG_PTR nextHandle = 0x10000;
    // Held by pointer because Window::cls refers to a class record, which must not move when the
    // vector grows.
    std::vector<std::unique_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    std::map<std::string, UINT> registered;
    // Numbers run from 0xC000 to 0xFFFF, room for 16384 names.
    UINT nextRegistered = 0xC000;
    int sending = 0;
    void (*createHook)(HWND) = nullptr;
};

// Built on first use, so a static object elsewhere can call into the layer before this file's own
// statics would have been set up.
State& S()
{
    static State* s = new State;   // outlives every static window
    return *s;
}

// Debug builds check the links around a window after each change to the
// tree: a child's parent lists it once, each listed child names this
// window as its parent, and the table and the creation order hold the
// same windows. A gone window is listed nowhere.
void CheckLinks([[maybe_unused]] HWND hwnd, [[maybe_unused]] HWND parent)
{
#ifndef NDEBUG
    const State& s = S();
    assert(s.windows.size() == s.order.size());
    const Window* p = Find(parent);
    const Window* w = Find(hwnd);
    if (p)
        assert(std::count(p->children.begin(), p->children.end(), hwnd) == (w ? 1 : 0));
    // DestroyTree calls this after the record is erased, so a missing window is a normal case here
    // and not an error.
    if (!w) {
        assert(std::find(s.order.begin(), s.order.end(), hwnd) == s.order.end());
        return;
    }
    assert(w->hwnd == hwnd);
    assert(!w->IsChild() || w->parent == parent);
    for (HWND c : w->children) {
        const Window* child = Find(c);
        assert(child && child->IsChild() && child->parent == hwnd);
    }
#endif
}

// Folds ASCII letters only; bytes from 0x80 up must match exactly. Null counts as the empty
// string.
std::string Lower(const char* s)
{
    std::string out = s ? s : "";
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}


// Thickness of the frame the layer itself keeps on each side of a child. WS_BORDER wins over
// WS_DLGFRAME when both are set, while the edge styles add to either: WS_BORDER with
// WS_EX_CLIENTEDGE gives 1 + 2 = 3 pixels by the default metrics.
int Border(const Window& w)
{
    if (!w.IsChild())
        return 0;
    int b = 0;
    if (w.style & WS_BORDER)
        b += 1;
    else if (w.style & WS_DLGFRAME)
        b += 3;
    if (w.exStyle & WS_EX_CLIENTEDGE)
        b += GetSystemMetrics(SM_CXEDGE);
    if (w.exStyle & WS_EX_STATICEDGE)
        b += 1;
    return b;
}

} // namespace

// Fits the backing image to the present client size and keeps the picture where old and new
// overlap. It has to run after whatever changes ClientInWindow: the rectangle or the showing of a
// scroll bar.
void ResizeBacking(Window& w)
{
    QSize size = w.ClientInWindow().size().expandedTo(QSize(0, 0));
    if (w.backing.size() == size)
        return;
    QImage image(size.isEmpty() ? QSize(1, 1) : size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // From 100 x 50 to 120 x 80, 50 rows of 400 bytes are copied and the rest stays white until it
    // is painted.
    if (!w.backing.isNull()) {
        for (int y = 0; y < std::min(image.height(), w.backing.height()); ++y)
            std::memcpy(image.scanLine(y), w.backing.constScanLine(y),
                        size_t(std::min(image.width(), w.backing.width())) * 4);
    }
    w.backing = image;
}

namespace {

// A window is visible only when it and each window above it have WS_VISIBLE. A null pointer gives
// true, so callers check the window first.
bool Visible(const Window* w)
{
    while (w) {
        if (!(w->style & WS_VISIBLE))
            return false;
        w = w->IsChild() ? Find(w->parent) : nullptr;
    }
    return true;
}

// Marks the whole client area for painting without painting it. A pending erase is kept: passing
// false does not cancel an earlier true.
void InvalidateAll(Window& w, bool erase)
{
    QRect client(QPoint(0, 0), w.ClientInWindow().size());
    w.update += client;
    w.erase = w.erase || erase;
}

// Climbs from hwnd towards the top-level window. The root counts as part of its own tree, and a
// null or gone handle is in none.
bool IsInTree(HWND root, HWND hwnd)
{
    for (Window* w = Find(hwnd); w; w = w->IsChild() ? Find(w->parent) : nullptr)
        if (w->hwnd == root)
            return true;
    return false;
}

// Ends one window and what is below it: hide, WM_DESTROY, the children, WM_NCDESTROY, then
// unlinking. A parent thus hears WM_DESTROY before its children and WM_NCDESTROY after them. The
// destroying flag, set first, turns away a handler that destroys the same window again.
void DestroyTree(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w || w->destroying)
        return;
    w->destroying = true;
    if (w->style & WS_VISIBLE) {
        w->style &= ~WS_VISIBLE;
        qtwindow::SyncVisible(*w);
    }
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    if ((w = Find(hwnd)) == nullptr)
        return;
    // A copy, since each child takes itself out of the parent's list as it ends.
    std::vector<HWND> children = w->children;
    for (HWND c : children)
        DestroyTree(c);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);

    State& s = S();
    if ((w = Find(hwnd)) == nullptr)
        return;
    // A window's menu bar goes with it.
    if (!w->IsChild() && w->menu && IsMenu(w->menu))
        DestroyMenu(w->menu);
    ForgetMessagesOf(hwnd);
    if (s.focus == hwnd)
        s.focus = nullptr;
    if (s.capture == hwnd)
        s.capture = nullptr;
    if (s.active == hwnd)
        s.active = nullptr;
    if (Window* p = w->IsChild() ? Find(w->parent) : nullptr)
        p->children.erase(std::remove(p->children.begin(), p->children.end(), hwnd), p->children.end());
    s.order.erase(std::remove(s.order.begin(), s.order.end(), hwnd), s.order.end());
    qtwindow::Destroy(*w);
    const HWND parent = w->IsChild() ? w->parent : nullptr;
    // The record leaves the table first and is freed only when this function returns, so Find
    // already gives null while its members are being destroyed.
    std::unique_ptr<Window> gone = std::move(s.windows[hwnd]);
    s.windows.erase(hwnd);
    CheckLinks(hwnd, parent);
}

} // namespace

// The answer of presenters that do not override this: no item at any point.
int Presenter::ItemAt(const Window&, QPoint) const
{
    return -1;
}

// The client area in the window's own coordinates: the frame, the menu bar and the shown scroll
// bars are taken off. A child of 200 x 100 with WS_BORDER and a vertical bar of 17 has a client of
// 181 x 98 at (1, 1). It is never negative, however small the window.
QRect Window::ClientInWindow() const
{
    const int b = Border(*this);
    int width = rect.width() - 2 * b, height = rect.height() - 2 * b - menuBarHeight;
    if (bars[SB_VERT].Shown())
        width -= GetSystemMetrics(SM_CXVSCROLL);
    if (bars[SB_HORZ].Shown())
        height -= GetSystemMetrics(SM_CYHSCROLL);
    return QRect(b, b + menuBarHeight, std::max(0, width), std::max(0, height));
}

// The bar lies directly beside the client area. QRect::right() is the last column inside, hence
// the + 1: a client of 181 columns from x = 1 puts the vertical bar at x = 182. An empty rectangle
// means the bar is not shown or the number is unknown.
QRect Window::BarInWindow(int bar) const
{
    if (bar < SB_HORZ || bar > SB_VERT || !bars[bar].Shown())
        return QRect();
    const QRect client = ClientInWindow();
    if (bar == SB_VERT)
        return QRect(client.right() + 1, client.top(), GetSystemMetrics(SM_CXVSCROLL), client.height());
    return QRect(client.left(), client.bottom() + 1, client.width(), GetSystemMetrics(SM_CYHSCROLL));
}

// The one way from a handle to its record; null for a null, unknown or destroyed handle. The
// pointer holds only until the window is destroyed, which any sent message can bring about.
Window* Find(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    auto& m = S().windows;
    auto it = m.find(hwnd);
    return it == m.end() ? nullptr : it->second.get();
}

// The live list itself, not a copy: creating, destroying or restacking windows changes it under a
// loop.
const std::vector<HWND>& AllWindows()
{
    return S().order;
}

WindowClass* FindClass(LPCSTR name)
{
    State& s = S();
    if (!name)
        return nullptr;
    // A class can be named by its atom, passed as a small number in place of a pointer; such a
    // value must not be read as a string.
    if (IS_INTRESOURCE(name)) {
        ATOM atom = ATOM(reinterpret_cast<ULONG_PTR>(name));
        for (auto& c : s.classes)
            if (c->atom == atom)
                return c.get();
        return nullptr;
    }
    std::string want = Lower(name);
    for (auto& c : s.classes)
        if (Lower(c->name) == want)
            return c.get();
    return nullptr;
}

// Registering a known name gives back the class already there, so the caller may go on to set its
// fields. The system mark keeps UnregisterClass from removing it.
WindowClass* RegisterSystemClass(const char* name, WNDPROC proc, UINT style, Presenter* (*present)(Window&))
{
    if (WindowClass* c = FindClass(name))
        return c;
    auto c = std::make_unique<WindowClass>();
    c->name = name;
    c->proc = proc;
    c->style = style;
    c->system = true;
    c->present = present;
    c->atom = S().nextAtom++;
    S().classes.push_back(std::move(c));
    return S().classes.back().get();
}

// The screen position of a window's client corner. A child's rectangle is relative to its parent's
// client area, so the origins add up: a parent whose client starts at (100, 120) and a child at
// (10, 10) with a frame of 1 give (111, 131).
QPoint ClientOrigin(const Window& w)
{
    QPoint p = w.rect.topLeft() + w.ClientInWindow().topLeft();
    if (w.IsChild())
        if (Window* parent = Find(w.parent))
            p += ClientOrigin(*parent);
    return p;
}

void Present(Window& w)
{
    if (w.presenter)
        w.presenter->Sync(w);
}

// Tells the parent what happened in a control: the identifier in the low word and the code in the
// high word of wParam, the control's handle in lParam. Top-level windows have nobody to tell.
void Notify(Window& w, int code)
{
    if (!w.IsChild())
        return;
    HWND self = w.hwnd, parent = w.parent;
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(WORD(w.id), WORD(code)), LPARAM(self));
}

HWND TopLevelOf(HWND hwnd)
{
    Window* w = Find(hwnd);
    while (w && w->IsChild())
        w = Find(w->parent);
    return w ? w->hwnd : nullptr;
}

bool ScriptRunning()
{
    return UiScript::Running() != FALSE;
}

// The filter of a message search: -1 takes only messages without a window, null takes any, and
// another handle takes that window alone, not its children.
bool MatchesWindow(HWND hwnd, HWND filter)
{
    if (filter == reinterpret_cast<HWND>(-1))
        return hwnd == nullptr;
    return filter == nullptr || hwnd == filter;
}

// Finds the next window due for WM_PAINT and leaves its update region alone, so the same window
// comes up again until BeginPaint or a validation empties it. A window between BeginPaint and
// EndPaint is passed by; what is invalidated meanwhile waits for the next round.
HWND WindowToPaint(HWND filter)
{
    for (HWND h : S().order) {
        Window* w = Find(h);
        if (w->update.isEmpty() || !w->redraw || w->painting || !Visible(w) || !MatchesWindow(h, filter))
            continue;
        return h;
    }
    return nullptr;
}

void SetCreateHook(void (*hook)(HWND))
{
    S().createHook = hook;
}

} // namespace wincore

using namespace wincore;

// ---- Classes

ATOM RegisterClass(const WNDCLASS* wc)
{
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || FindClass(wc->lpszClassName))
        return 0;
    auto c = std::make_unique<WindowClass>();
    c->name = wc->lpszClassName;
    c->proc = wc->lpfnWndProc;
    c->style = wc->style;
    c->wndExtra = std::max(0, wc->cbWndExtra);
    c->instance = wc->hInstance;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    c->atom = S().nextAtom++;
    // Read before the move, which leaves c empty.
    ATOM atom = c->atom;
    S().classes.push_back(std::move(c));
    return atom;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE)
{
    WindowClass* c = FindClass(className);
    if (!c || c->system)
        return FALSE;
    // Windows point at their class record, so it may go only when no live window uses it.
    for (HWND h : S().order)
        if (Find(h)->cls == c)
            return FALSE;
    auto& v = S().classes;
    v.erase(std::remove_if(v.begin(), v.end(), [c](const std::unique_ptr<WindowClass>& x) { return x.get() == c; }),
            v.end());
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* wc)
{
    // The built-in classes can be asked about before the first window exists. The name handed out
    // below points into the class record and is good only while the class stays registered.
    RegisterControlClasses();
    WindowClass* c = FindClass(className);
    if (!c || !wc)
        return FALSE;
    *wc = WNDCLASS{c->style, c->proc, 0, c->wndExtra, c->instance, nullptr, c->cursor, c->background, nullptr,
                   c->name.GetString()};
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int bufferMax)
{
    Window* w = Find(hwnd);
    if (!w || !buffer || bufferMax <= 0)
        return 0;
    // Longer names are cut to leave room for the terminator; the result counts the characters
    // without it.
    int n = std::min(w->cls->name.GetLength(), bufferMax - 1);
    std::memcpy(buffer, w->cls->name.GetString(), size_t(n));
    buffer[n] = '\0';
    return n;
}

// ---- Windows

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param)
{
    // Creation goes in a fixed order: the record is entered and linked, its image, widget and
    // picture are made, and only then do messages flow, since the first handler may already use
    // the handle for any call. Null is returned when the class or parent is unknown, or when a
    // handler refuses or destroys the window.
    QtHostEnsureApplication();
    RegisterControlClasses();
    WindowClass* cls = FindClass(className);
    if (!cls)
        return nullptr;
    if ((style & WS_CHILD) && !Find(parent))
        return nullptr;
    if (!(style & WS_CHILD) && parent && !Find(parent))
        return nullptr;

    State& s = S();
    // Defaults are filled in for top-level windows only: position (0, 0) and a size of 640 x 480.
    // A default x overrides y, and a default width overrides height.
    if (!(style & WS_CHILD)) {
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT)
            width = 640, height = 480;
    }
    auto rec = std::make_unique<Window>();
    Window& w = *rec;
    w.hwnd = reinterpret_cast<HWND>(s.nextHandle);
    s.nextHandle += 4;
    w.cls = cls;
    w.proc = cls->proc;
    // The window starts hidden even if WS_VISIBLE was asked for. ShowWindow at the end then sees a
    // real change and sends WM_SHOWWINDOW and invalidates the client.
    w.style = style & ~WS_VISIBLE;
    w.exStyle = exStyle;
    w.instance = instance;
    // The menu argument has two meanings: a child's identifier or a top-level window's menu.
    if (style & WS_CHILD) {
        w.parent = parent;
        w.id = reinterpret_cast<UINT_PTR>(menuOrId);
    } else {
        // An owner is a top-level window, even when a child was passed as the parent.
        w.owner = TopLevelOf(parent);
        w.menu = menuOrId;
    }
    w.rect = QRect(x, y, std::max(0, width), std::max(0, height));
    // Extra bytes are rounded up to whole pointer-sized slots and zeroed: with slots of 8, a
    // request for 20 bytes gives (20 + 7) / 8 = 3 slots.
    w.extra.assign(size_t((cls->wndExtra + int(sizeof(LONG_PTR)) - 1) / int(sizeof(LONG_PTR))), 0);
    HWND hwnd = w.hwnd;
    s.windows.emplace(hwnd, std::move(rec));
    s.order.push_back(hwnd);
    if (Window* p = Find(w.parent))
        p->children.push_back(hwnd);
    CheckLinks(hwnd, w.IsChild() ? w.parent : nullptr);
    ResizeBacking(w);
    qtwindow::Create(w);
    if (cls->present)
        w.presenter.reset(cls->present(w));

    // The hook runs before WM_NCCREATE, so it can still replace the window procedure and have the
    // new one get the first message.
    if (s.createHook)
        s.createHook(hwnd);
    // The handlers see the style as the caller gave it, WS_VISIBLE included, though the record has
    // that bit off for now.
    CREATESTRUCT cs{param, instance, menuOrId, parent, height, width, y, x, LONG(style), windowName, className, exStyle};
    // Zero from WM_NCCREATE, like -1 from WM_CREATE below, refuses the window. If the handler has
    // already destroyed it, DestroyWindow finds nothing and just returns FALSE.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, LPARAM(&cs)) || !Find(hwnd)) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (SendMessage(hwnd, WM_CREATE, 0, LPARAM(&cs)) == -1 || !Find(hwnd)) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    Window* made = Find(hwnd);
    Present(*made);
    QSize client = made->ClientInWindow().size();
    // Sent although nothing was resized or moved, so that a window can lay out its contents in its
    // WM_SIZE handler from the start.
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(client.width()), WORD(client.height())));
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(WORD(x), WORD(y)));
    if ((made = Find(hwnd)) == nullptr)
        return nullptr;
    if ((style & WS_CHILD) && !(exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, WORD(made->id)), LPARAM(hwnd));
    if ((made = Find(hwnd)) != nullptr && (style & WS_VISIBLE))
        ShowWindow(hwnd, SW_SHOW);
    return Find(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    // Already on its way out, as when a WM_DESTROY handler calls this again for its own window.
    if (w->destroying)
        return TRUE;
    // Owned windows go first, as their owner's end ends them.
    if (!w->IsChild()) {
        // Gathered first, because each DestroyWindow changes the order list being read.
        std::vector<HWND> owned;
        for (HWND h : S().order)
            if (Window* o = Find(h); o && !o->IsChild() && o->owner == hwnd)
                owned.push_back(h);
        for (HWND h : owned)
            DestroyWindow(h);
    }
    // These are noted now because DestroyTree clears the active window and frees the record they
    // are read from.
    bool wasActive = S().active == hwnd;
    HWND owner = w->owner;
    bool focusInside = IsInTree(hwnd, S().focus);
    DestroyTree(hwnd);
    if (focusInside)
        S().focus = nullptr;
    if (wasActive && Find(owner))
        SetActiveWindow(owner);
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    return Find(hwnd) != nullptr;
}

// True at any depth below the parent, but not for the parent itself.
BOOL IsChild(HWND parent, HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w || !Find(parent))
        return FALSE;
    while (w && w->IsChild()) {
        if (w->parent == parent)
            return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!proc)
        return 0;
    ++S().sending;
    LRESULT r = proc(hwnd, message, wParam, lParam);
    --S().sending;
    return r;
}

BOOL InSendMessage()
{
    return FALSE;    // one thread: nothing is ever sent from another
}

// Negative indexes name fields of the record, others are byte offsets into the extra slots. With
// slots of 8 bytes, 16 reads the third slot; an offset that is off a slot's start or past the end
// gives 0.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->IsChild() ? w->parent : w->owner);
    case GWL_STYLE: return LONG_PTR(w->style);
    case GWL_EXSTYLE: return LONG_PTR(w->exStyle);
    case GWL_USERDATA: return w->userData;
    // The same index serves a child's identifier and a top-level window's menu handle.
    case GWL_ID: return LONG_PTR(w->IsChild() ? w->id : reinterpret_cast<UINT_PTR>(w->menu));
    default:
        if (index >= 0 && size_t(index) / sizeof(LONG_PTR) < w->extra.size() && index % int(sizeof(LONG_PTR)) == 0)
            return w->extra[size_t(index) / sizeof(LONG_PTR)];
        return 0;
    }
}

// Stores the value and returns the one it replaces. GWL_HWNDPARENT is not handled, so it changes
// nothing and gives 0; SetParent moves a child.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWL_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWL_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWL_STYLE: {
        // The widget hears only of a visible or disabled bit that really flipped. No WM_SHOWWINDOW
        // or WM_ENABLE is sent on this path, unlike ShowWindow and EnableWindow.
        bool wasVisible = (w->style & WS_VISIBLE) != 0, wasDisabled = (w->style & WS_DISABLED) != 0;
        w->style = DWORD(value);
        if (wasVisible != ((w->style & WS_VISIBLE) != 0))
            qtwindow::SyncVisible(*w);
        if (wasDisabled != ((w->style & WS_DISABLED) != 0))
            qtwindow::SyncEnabled(*w);
        Present(*w);
        break;
    }
    case GWL_EXSTYLE: w->exStyle = DWORD(value); break;
    case GWL_USERDATA: w->userData = value; break;
    case GWL_ID:
        if (w->IsChild())
            w->id = UINT_PTR(value);
        break;
    default:
        if (index >= 0 && size_t(index) / sizeof(LONG_PTR) < w->extra.size() && index % int(sizeof(LONG_PTR)) == 0)
            w->extra[size_t(index) / sizeof(LONG_PTR)] = value;
        else
            return 0;
    }
    return old;
}

HWND GetParent(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w)
        return nullptr;
    return w->IsChild() ? w->parent : w->owner;
}

// Moves a child to the end of the new parent's list, which is the bottom of its stacking. Only
// child windows can be moved, and not into their own subtree, since the walks up through the
// parents would then never end.
HWND SetParent(HWND hwnd, HWND parent)
{
    Window* w = Find(hwnd);
    Window* p = Find(parent);
    if (!w || !w->IsChild() || !p || IsInTree(hwnd, parent))
        return nullptr;
    HWND old = w->parent;
    if (Window* o = Find(old))
        o->children.erase(std::remove(o->children.begin(), o->children.end(), hwnd), o->children.end());
    w->parent = parent;
    p->children.push_back(hwnd);
    CheckLinks(hwnd, parent);
    CheckLinks(old, Find(old) && Find(old)->IsChild() ? Find(old)->parent : nullptr);
    // The widget is made anew under the new parent's, and the control's picture is made again to
    // go with it.
    qtwindow::Destroy(*w);
    qtwindow::Create(*w);
    if (w->cls->present)
        w->presenter.reset(w->cls->present(*w));
    return old;
}

HWND GetWindow(HWND hwnd, UINT relation)
{
    Window* w = Find(hwnd);
    if (!w)
        return nullptr;
    std::vector<HWND> siblings;
    if (w->IsChild()) {
        siblings = Find(w->parent)->children;
    } else {
        for (HWND h : S().order)
            if (!Find(h)->IsChild())
                siblings.push_back(h);
    }
    // The window is itself in the list, as CheckLinks asserts, so the list is not empty and front
    // and back below are defined.
    auto at = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return (at + 1) < siblings.end() ? *(at + 1) : nullptr;
    case GW_HWNDPREV: return at > siblings.begin() ? *(at - 1) : nullptr;
    case GW_OWNER: return w->IsChild() ? nullptr : w->owner;
    case GW_CHILD: return w->children.empty() ? nullptr : w->children.front();
    default: return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd)
{
    if (!hwnd) {
        for (HWND h : S().order)
            if (!Find(h)->IsChild())
                return h;
        return nullptr;
    }
    return GetWindow(hwnd, GW_CHILD);
}

// No record stands for the desktop. The null handle fits MapWindowPoints, which takes it as screen
// coordinates.
HWND GetDesktopWindow()
{
    return nullptr;
}

namespace {

// Visits a window before its children and goes down the whole tree. False from the callback ends
// the entire walk, not just the current branch.
bool EnumTree(const std::vector<HWND>& windows, WNDENUMPROC proc, LPARAM lParam)
{
    // The callback may create or destroy windows, even the parent that owns this list, so the walk
    // uses a copy and skips handles that have gone meanwhile.
    std::vector<HWND> snapshot = windows;
    for (HWND h : snapshot) {
        if (!Find(h))
            continue;
        if (!proc(h, lParam))
            return false;
        if (Window* w = Find(h))
            if (!EnumTree(w->children, proc, lParam))
                return false;
    }
    return true;
}

} // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    if (!proc)
        return FALSE;
    // Without a parent, the walk covers the top-level windows and everything below them;
    // EnumWindows stays at the top level.
    if (!parent) {
        std::vector<HWND> tops;
        for (HWND h : S().order)
            if (!Find(h)->IsChild())
                tops.push_back(h);
        return EnumTree(tops, proc, lParam);
    }
    Window* w = Find(parent);
    if (!w)
        return FALSE;
    return EnumTree(w->children, proc, lParam);
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam)
{
    if (!proc)
        return FALSE;
    std::vector<HWND> tops;
    for (HWND h : S().order)
        if (!Find(h)->IsChild())
            tops.push_back(h);
    for (HWND h : tops)
        if (Find(h) && !proc(h, lParam))
            return FALSE;
    return TRUE;
}

// The layer runs its windows on one thread, so a constant will do; GetWindowThreadProcessId gives
// the same number for each live window.
DWORD GetCurrentThreadId()
{
    return 1;
}

DWORD GetCurrentProcessId()
{
    return DWORD(getpid());
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId)
{
    if (!Find(hwnd))
        return 0;
    if (processId)
        *processId = GetCurrentProcessId();
    return GetCurrentThreadId();
}

// Searches top-level windows only. A null argument matches anything; the class is found regardless
// of case, while the title must match exactly. The stored text is compared, without asking the
// window through WM_GETTEXT.
HWND FindWindow(LPCSTR className, LPCSTR windowName)
{
    WindowClass* cls = className ? FindClass(className) : nullptr;
    if (className && !cls)
        return nullptr;
    for (HWND h : S().order) {
        Window* w = Find(h);
        if (w->IsChild() || (cls && w->cls != cls))
            continue;
        if (windowName && w->text != windowName)
            continue;
        return h;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w && w->IsChild() ? int(w->id) : 0;
}

// Looks at direct children only. If two share an identifier, the one nearer the top is found.
HWND GetDlgItem(HWND dialog, int id)
{
    Window* d = Find(dialog);
    if (!d)
        return nullptr;
    for (HWND c : d->children)
        if (Window* w = Find(c); w && int(w->id) == id)
            return c;
    return nullptr;
}

// Goes through WM_SETTEXT so that a control's own procedure can act on the new text. Null is sent
// as an empty string.
BOOL SetWindowText(HWND hwnd, LPCSTR text)
{
    if (!Find(hwnd))
        return FALSE;
    return SendMessage(hwnd, WM_SETTEXT, 0, LPARAM(text ? text : "")) != 0 ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int bufferMax)
{
    if (!buffer || bufferMax <= 0)
        return 0;
    // Terminated first, so the caller has a valid empty string even when the window is gone.
    buffer[0] = '\0';
    if (!Find(hwnd))
        return 0;
    return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(bufferMax), LPARAM(buffer)));
}

int GetWindowTextLength(HWND hwnd)
{
    if (!Find(hwnd))
        return 0;
    return int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// Returns whether the window had WS_VISIBLE before the call, not whether the call succeeded. It
// looks at the window's own bit, so a child of a hidden parent can count as visible here.
BOOL ShowWindow(HWND hwnd, int command)
{
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
    bool show = command != SW_HIDE;
    // Both states are set afresh by each command, so SW_HIDE, for one, clears them.
    w->minimized = command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE;
    w->maximized = command == SW_MAXIMIZE;
    if (show != bool(wasVisible)) {
        // Sent while the style still has its old value; a handler that asks finds the window as it
        // was.
        SendMessage(hwnd, WM_SHOWWINDOW, show, 0);
        if ((w = Find(hwnd)) == nullptr)
            return wasVisible;
        w->style = show ? (w->style | WS_VISIBLE) : (w->style & ~WS_VISIBLE);
        if (show)
            InvalidateAll(*w, true);
        qtwindow::SyncVisible(*w);
        // The focus must not stay in a hidden tree: it goes to a child's parent, or to nobody for
        // a top-level window.
        if (!show && IsInTree(hwnd, S().focus))
            SetFocus(w->IsChild() ? w->parent : nullptr);
    } else {
        // Visibility is the same, but the minimized or maximized state may have changed, so the
        // widget is synced anyway.
        qtwindow::SyncVisible(*w);
    }
    // These commands show or minimise a window without making it the active one.
    bool activate = command != SW_HIDE && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                    command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE;
    if ((w = Find(hwnd)) && !w->IsChild() && activate)
        SetActiveWindow(hwnd);
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w && Visible(w);
}

// Returns whether the window was disabled before. If nothing changes, no message is sent and
// nothing is repainted.
BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    if (bool(enable) == !wasDisabled)
        return wasDisabled;
    w->style = enable ? (w->style & ~WS_DISABLED) : (w->style | WS_DISABLED);
    // A disabled window cannot keep the keys, nor can a child inside it.
    if (!enable && IsInTree(hwnd, S().focus))
        SetFocus(nullptr);
    qtwindow::SyncEnabled(*w);
    SendMessage(hwnd, WM_ENABLE, enable, 0);
    // Repainted in full, as a control may look different when disabled.
    if ((w = Find(hwnd)) != nullptr)
        InvalidateAll(*w, true);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w && !(w->style & WS_DISABLED);
}

HWND SetFocus(HWND hwnd)
{
    State& s = S();
    HWND old = s.focus;
    if (hwnd && !Find(hwnd))
        return nullptr;
    // Setting the focus where it already is sends no messages.
    if (hwnd == old)
        return old;
    HWND top = TopLevelOf(hwnd);
    if (hwnd && top != s.active)
        SetActiveWindow(top);
    if (Find(old))
        SendMessage(old, WM_KILLFOCUS, WPARAM(hwnd), 0);
    // The handlers may have moved the focus themselves; the last word is theirs.
    if (s.focus != old)
        return old;
    // The handler of WM_KILLFOCUS may have destroyed the new window; the focus is then empty. It
    // is stored before WM_SETFOCUS goes out, so GetFocus already names the new window in that
    // handler.
    s.focus = Find(hwnd) ? hwnd : nullptr;
    qtwindow::SyncFocus(s.focus);
    if (s.focus)
        SendMessage(s.focus, WM_SETFOCUS, WPARAM(Find(old) ? old : nullptr), 0);
    return Find(old) ? old : nullptr;
}

HWND GetFocus()
{
    return Find(S().focus) ? S().focus : nullptr;
}

// Activates the top-level window that holds hwnd; null leaves none active. The old window gets its
// WM_ACTIVATE before the change is stored, the new one after it, and each is told of the other in
// lParam.
HWND SetActiveWindow(HWND hwnd)
{
    State& s = S();
    HWND old = Find(s.active) ? s.active : nullptr;
    HWND top = TopLevelOf(hwnd);
    if (hwnd && !top)
        return nullptr;
    if (top == old)
        return old;
    if (old)
        SendMessage(old, WM_ACTIVATE, 0, LPARAM(top));
    s.active = top;
    qtwindow::SyncActive(top);
    if (top) {
        SendMessage(top, WM_ACTIVATE, 1, LPARAM(old));
        // The window takes the focus unless it already lies inside. The checks cover a handler
        // that destroyed the window or activated another one.
        if (Find(top) && !IsInTree(top, s.focus) && s.active == top)
            SetFocus(top);
    }
    return old;
}

HWND GetActiveWindow()
{
    return Find(S().active) ? S().active : nullptr;
}

HWND GetForegroundWindow()
{
    return GetActiveWindow();
}

BOOL SetForegroundWindow(HWND hwnd)
{
    if (!Find(hwnd))
        return FALSE;
    SetActiveWindow(hwnd);
    return TRUE;
}

// The new owner is stored before the old one hears WM_CAPTURECHANGED. A null or gone handle
// changes nothing; ReleaseCapture is the way to end a capture.
HWND SetCapture(HWND hwnd)
{
    HWND old = GetCapture();
    if (!Find(hwnd))
        return old;
    S().capture = hwnd;
    if (old && old != hwnd)
        SendMessage(old, WM_CAPTURECHANGED, 0, LPARAM(hwnd));
    return old;
}

BOOL ReleaseCapture()
{
    HWND old = GetCapture();
    // Cleared before the message, so a handler that calls ReleaseCapture again finds no capture
    // and the calls do not go round.
    S().capture = nullptr;
    if (old)
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    return Find(S().capture) ? S().capture : nullptr;
}

BOOL IsIconic(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w && w->minimized;
}

BOOL IsZoomed(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w && w->maximized;
}

namespace {

// Siblings are kept top first (a parent's children) or top last (the
// top-level windows' order), as hit tests read them; the widgets follow.
void PlaceInZOrder(Window& w, HWND after)
{
    const bool top = after == HWND_TOP || after == HWND_TOPMOST;
    const bool bottom = after == HWND_BOTTOM;
    Window* below = top || bottom || after == HWND_NOTOPMOST ? nullptr : Find(after);
    // HWND_NOTOPMOST and handles of no live window leave the order as it is.
    if (!top && !bottom && !below)
        return;
    std::vector<HWND>& siblings = w.IsChild() ? Find(w.parent)->children : S().order;
    if (below && (after == w.hwnd || std::find(siblings.begin(), siblings.end(), after) == siblings.end()))
        return;   // no sibling of it
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w.hwnd), siblings.end());
    const bool topFirst = w.IsChild();
    // Top is the front of a child list but the back of the top-level order, and bottom the
    // reverse. The two flags being equal therefore means the front.
    auto at = top == topFirst ? siblings.begin() : siblings.end();
    // Just under another window means behind it in a list kept top first, and in front of it in
    // one kept top last: placing C under B in the top-level order A, B, C gives A, C, B.
    if (below)
        at = std::find(siblings.begin(), siblings.end(), after) + (topFirst ? 1 : 0);
    siblings.insert(at, w.hwnd);
    qtwindow::SyncStacking(w, below ? below->hwnd : nullptr, top);
}

} // namespace

// Applies stacking, then position and size, then visibility, each unless its flag rules it out.
// WM_SIZE and WM_MOVE follow only real changes and come after the record, backing image and widget
// agree, so a handler can measure and draw at the new size.
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    if (!(flags & SWP_NOZORDER))
        PlaceInZOrder(*w, after);
    QRect r = w->rect;
    if (!(flags & SWP_NOMOVE))
        r.moveTo(x, y);
    if (!(flags & SWP_NOSIZE))
        r.setSize(QSize(std::max(0, cx), std::max(0, cy)));
    bool moved = r.topLeft() != w->rect.topLeft(), sized = r.size() != w->rect.size();
    w->rect = r;
    if (sized) {
        ResizeBacking(*w);
        // A new size makes the whole client invalid, not just the added strip, since the contents
        // may be laid out differently.
        if (!(flags & SWP_NOREDRAW))
            InvalidateAll(*w, true);
    }
    qtwindow::SyncGeometry(*w);
    if (sized) {
        QSize client = w->ClientInWindow().size();
        SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(client.width()), WORD(client.height())));
    }
    if (moved && Find(hwnd))
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(WORD(r.x()), WORD(r.y())));
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    if (Window* wn = Find(hwnd))
        Present(*wn);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    // The null here is HWND_TOP, which would raise the window; SWP_NOZORDER makes it ignored.
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement)
{
    Window* w = Find(hwnd);
    if (!w || !placement)
        return FALSE;
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = 0;
    placement->showCmd = w->minimized ? SW_SHOWMINIMIZED : w->maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    const QRect& r = w->rect;
    placement->rcNormalPosition = RECT{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement)
{
    // The caller must have set length, as with the platform's own call; otherwise nothing is moved
    // or shown.
    if (!Find(hwnd) || !placement || placement->length != sizeof(WINDOWPLACEMENT))
        return FALSE;
    const RECT& r = placement->rcNormalPosition;
    MoveWindow(hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    ShowWindow(hwnd, int(placement->showCmd));
    return TRUE;
}

// The outer rectangle in screen coordinates, right and bottom exclusive. A child at (10, 10) of 50
// x 20, in a parent whose client starts at (100, 120), gives 110, 130, 160, 150.
BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    Window* w = Find(hwnd);
    if (!w || !rect)
        return FALSE;
    QPoint origin = w->rect.topLeft();
    if (w->IsChild())
        origin += ClientOrigin(*Find(w->parent));
    *rect = RECT{origin.x(), origin.y(), origin.x() + w->rect.width(), origin.y() + w->rect.height()};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    Window* w = Find(hwnd);
    if (!w || !rect)
        return FALSE;
    QSize s = w->ClientInWindow().size();
    *rect = RECT{0, 0, s.width(), s.height()};
    return TRUE;
}

// ---- Scroll bars

namespace {

// Null for a missing window as well as for a bar number other than the two window bars, so callers
// need a single check.
wincore::ScrollBarState* BarOf(Window* w, int bar)
{
    return w && (bar == SB_HORZ || bar == SB_VERT) ? &w->bars[bar] : nullptr;
}

} // namespace

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw)
{
    Window* w = Find(hwnd);
    wincore::ScrollBarState* s = BarOf(w, bar);
    if (!s)
        return FALSE;
    const QSize before = w->ClientInWindow().size();
    const bool wasShown = s->Shown();
    s->min = minPos;
    s->max = maxPos;
    // The position is pulled into the new range; a bar that no longer shows falls back to the
    // minimum.
    s->pos = s->Shown() ? std::clamp(s->pos, minPos, maxPos) : minPos;
    // A bar that comes or goes changes the client size, so the backing image is refitted and
    // WM_SIZE sent. If the bar goes, the strip it covered, 17 pixels by the default metrics,
    // becomes invalid; if it comes, nothing is uncovered.
    if (s->Shown() != wasShown) {
        ResizeBacking(*w);
        const QSize after = w->ClientInWindow().size();
        // What the bar left is drawn afresh.
        QRegion uncovered = QRegion(QRect(QPoint(0, 0), after)) - QRegion(QRect(QPoint(0, 0), before));
        if (!uncovered.isEmpty()) {
            w->update += uncovered;
            w->erase = true;
        }
        qtwindow::RepaintAll(*w);
        SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(after.width()), WORD(after.height())));
    } else if (redraw) {
        qtwindow::RepaintAll(*w);
    }
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos)
{
    wincore::ScrollBarState* s = BarOf(Find(hwnd), bar);
    if (!s || !minPos || !maxPos)
        return FALSE;
    *minPos = s->min;
    *maxPos = s->max;
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    Window* w = Find(hwnd);
    wincore::ScrollBarState* s = BarOf(w, bar);
    if (!s)
        return 0;
    const int old = s->pos;
    // The inner max keeps the bounds in order, which std::clamp requires: with max below min the
    // position is simply min.
    s->pos = std::clamp(pos, s->min, std::max(s->min, s->max));
    if (redraw)
        qtwindow::RepaintAll(*w);
    return old;
}

int GetScrollPos(HWND hwnd, int bar)
{
    wincore::ScrollBarState* s = BarOf(Find(hwnd), bar);
    return s ? s->pos : 0;
}

// Moves the picture in the backing image by (dx, dy) and marks what has no source as invalid.
// Scrolling a 100 x 100 area by dy = -10 fills rows 0 to 89 from rows 10 to 99 and leaves rows 90
// to 99 to be painted.
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip)
{
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    const QRect client(QPoint(0, 0), w->ClientInWindow().size());
    // RECT excludes its right and bottom edges while QRect's corner points are included, hence the
    // - 1.
    QRect area = rect ? QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)) & client
                      : client;
    if (clip)
        area &= QRect(QPoint(clip->left, clip->top), QPoint(clip->right - 1, clip->bottom - 1));
    if (area.isEmpty() || (dx == 0 && dy == 0))
        return TRUE;
    QImage& image = w->backing;
    // Rows and spans that stay inside the area, moved in place: rows in
    // the order that never reads a row already written.
    const QRect moved = area & area.translated(dx, dy);
    // The image must cover the client area, or the row copies would reach past its end. Without
    // that only the invalid region is updated.
    if (!moved.isEmpty() && image.width() >= client.width() && image.height() >= client.height()) {
        const int width = moved.width();
        auto copyRow = [&](int y) {
            // memmove, because in a sideways scroll source and target overlap in the same row. A
            // pixel takes four bytes.
            std::memmove(image.scanLine(y) + size_t(moved.left()) * 4,
                         image.constScanLine(y - dy) + size_t(moved.left() - dx) * 4, size_t(width) * 4);
        };
        if (dy > 0)
            for (int y = moved.bottom(); y >= moved.top(); --y)
                copyRow(y);
        else
            for (int y = moved.top(); y <= moved.bottom(); ++y)
                copyRow(y);
    }
    // The invalid area inside moves with the picture; what was uncovered
    // becomes invalid.
    const QRegion inside = w->update & area;
    // Three parts: what was invalid outside the area stays, what was invalid inside moves along,
    // clipped to the area, and the uncovered strip is added.
    w->update = (w->update - area) + (inside.translated(dx, dy) & area) + (QRegion(area) - moved);
    w->erase = true;
    qtwindow::Repaint(*w, QRegion(area));
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point)
{
    Window* w = Find(hwnd);
    if (!w || !point)
        return FALSE;
    QPoint o = ClientOrigin(*w);
    point->x += o.x();
    point->y += o.y();
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point)
{
    Window* w = Find(hwnd);
    if (!w || !point)
        return FALSE;
    QPoint o = ClientOrigin(*w);
    point->x -= o.x();
    point->y -= o.y();
    return TRUE;
}

// Shifts points from one client area to another; a null or unknown handle stands for the screen.
// From an origin of (100, 120) to one of (110, 130) the shift is (-10, -10), so (15, 15) becomes
// (5, 5). The shift is also returned, x in the low word.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    QPoint a = Find(from) ? ClientOrigin(*Find(from)) : QPoint();
    QPoint b = Find(to) ? ClientOrigin(*Find(to)) : QPoint();
    QPoint d = a - b;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += d.x();
        points[i].y += d.y();
    }
    return int(MAKELONG(WORD(SHORT(d.x())), WORD(SHORT(d.y()))));
}

namespace {

// Statics and group boxes let the mouse through to what lies beneath, as
// the platform's hit test does; hidden and disabled windows are passed by.
bool Transparent(const Window& w)
{
    const CString& c = w.cls->name;
    // A static takes the mouse only when it asked for notifications with SS_NOTIFY.
    if (c.CompareNoCase("Static") == 0)
        return !(w.style & SS_NOTIFY);
    if (c.CompareNoCase("Button") == 0)
        return (w.style & BS_TYPEMASK) == BS_GROUPBOX;
    return false;
}

HWND ChildAt(Window& parent, QPoint client)
{
    // Children are kept top first, so the first hit is the one the user sees. A hidden, disabled
    // or transparent child is passed by together with its own children.
    for (HWND c : parent.children) {
        Window* w = Find(c);
        if (!w || !(w->style & WS_VISIBLE) || !w->rect.contains(client))
            continue;
        if ((w->style & WS_DISABLED) || Transparent(*w))
            continue;
        // Into the child's client coordinates, which the rectangles of its own children use.
        QPoint inner = client - w->rect.topLeft() - w->ClientInWindow().topLeft();
        HWND deeper = ChildAt(*w, inner);
        return deeper ? deeper : c;
    }
    return nullptr;
}

} // namespace

HWND WindowFromPoint(POINT screenPoint)
{
    QPoint p(screenPoint.x, screenPoint.y);
    const auto& order = S().order;
    // Top-level windows are kept top last, so the search runs from the back.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Window* w = Find(*it);
        if (w->IsChild() || !(w->style & WS_VISIBLE) || !w->rect.contains(p))
            continue;
        // A disabled top-level window still covers what lies beneath, so the point hits nothing.
        if (w->style & WS_DISABLED)
            return nullptr;
        HWND child = ChildAt(*w, p - ClientOrigin(*w));
        return child ? child : *it;
    }
    return nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint)
{
    Window* w = Find(parent);
    if (!w)
        return nullptr;
    QSize s = w->ClientInWindow().size();
    if (clientPoint.x < 0 || clientPoint.y < 0 || clientPoint.x >= s.width() || clientPoint.y >= s.height())
        return nullptr;
    // Direct children only, and unlike WindowFromPoint hidden and disabled ones count too. Between
    // the children, the parent itself is the answer.
    for (HWND c : w->children) {
        Window* cw = Find(c);
        if (cw && cw->rect.contains(QPoint(clientPoint.x, clientPoint.y)))
            return c;
    }
    return parent;
}

namespace {

std::vector<SYSTEM_METRIC> LayerMetrics()
{
    // The screen can be asked for only once the application object exists. Without a screen a size
    // of 1024 x 768 is assumed.
    QtHostEnsureApplication();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize(1024, 768);
    return {
        {SM_CXSCREEN, size.width()}, {SM_CYSCREEN, size.height()},
        {SM_CXVSCROLL, 17}, {SM_CYHSCROLL, 17}, {SM_CYCAPTION, 23},
        {SM_CXBORDER, 1}, {SM_CYBORDER, 1}, {SM_CYMENU, 20},
        // As the sunken client edge children have (WS_EX_CLIENTEDGE).
        {SM_CXEDGE, 2}, {SM_CYEDGE, 2},
        {SM_CXDOUBLECLK, 4}, {SM_CYDOUBLECLK, 4}, {SM_CXDRAG, 4}, {SM_CYDRAG, 4},
        // The window system swaps the buttons, if the user asked, before
        // their events reach us: the left button is always the primary.
        {SM_SWAPBUTTON, FALSE},
    };
}

std::vector<SYSTEM_METRIC>& Metrics()
{
    // Filled on first use and then kept: a later change of screen size does not show until
    // SetSystemMetricsTable is called with null.
    static std::vector<SYSTEM_METRIC> table = LayerMetrics();
    return table;
}

} // namespace

// Replaces the table as a whole with a copy, so a metric left out of it reads as 0 afterwards.
// Null brings the layer's own values back.
void SetSystemMetricsTable(const SYSTEM_METRIC* table, int count)
{
    if (!table)
        Metrics() = LayerMetrics();
    else
        Metrics().assign(table, table + std::max(0, count));
}

int GetSystemMetrics(int index)
{
    for (const SYSTEM_METRIC& m : Metrics())
        if (m.index == index)
            return m.value;
    return 0;
}

// ---- Painting

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    // No window means each window of the layer, children included.
    if (!hwnd) {
        for (HWND h : S().order)
            InvalidateAll(*Find(h), erase);
        return TRUE;
    }
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    QRect client(QPoint(0, 0), w->ClientInWindow().size());
    QRect r = rect ? QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)) : client;
    // Clipped to the client area and added to what is already invalid. Painting comes later, when
    // WindowToPaint picks the window or UpdateWindow is called.
    w->update += r & client;
    w->erase = w->erase || erase;
    return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    if (!region)
        return InvalidateRect(hwnd, nullptr, erase);
    QRegion r;
    if (!QRegionOfRgn(region, r))
        return FALSE;
    QRect client(QPoint(0, 0), w->ClientInWindow().size());
    w->update += r & client;
    w->erase = w->erase || erase;
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    if (!rect)
        w->update = QRegion();
    else
        w->update -= QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
    // With nothing left to paint, the pending erase is dropped too.
    if (w->update.isEmpty())
        w->erase = false;
    return TRUE;
}

BOOL ValidateRgn(HWND hwnd, HRGN region)
{
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    if (!region)
        return ValidateRect(hwnd, nullptr);
    QRegion r;
    if (!QRegionOfRgn(region, r))
        return FALSE;
    w->update -= r;
    if (w->update.isEmpty())
        w->erase = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase)
{
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    QRect b = w->update.boundingRect();
    if (rect)
        *rect = w->update.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    // The caller asks for the background now. The flag is cleared before the message, so
    // BeginPaint will not erase a second time; the update region itself stays and still has to be
    // painted.
    if (erase && w->erase && !w->update.isEmpty()) {
        w->erase = false;
        HDC dc = MakeWindowDC(*w, &w->update);
        SendMessage(hwnd, WM_ERASEBKGND, WPARAM(dc), 0);
        FreeWindowDC(hwnd, dc);
    }
    return !b.isEmpty();
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    Window* w = Find(hwnd);
    if (!w)
        return 0;   // ERROR
    // Copied before the erase below, whose handler may change the region.
    QRegion copy = w->update;
    int kind = SetQRegionOfRgn(region, copy);
    if (erase)
        GetUpdateRect(hwnd, nullptr, TRUE);
    return kind;
}

// Paints at once by calling the window procedure directly. Nothing happens for a window that is
// hidden, has redraw switched off or has no invalid area.
BOOL UpdateWindow(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    if (!w->update.isEmpty() && Visible(w) && w->redraw)
        SendMessage(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags)
{
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    if (flags & RDW_INVALIDATE) {
        if (region)
            InvalidateRgn(hwnd, region, (flags & RDW_ERASE) != 0);
        else
            InvalidateRect(hwnd, rect, (flags & RDW_ERASE) != 0);
        if (flags & RDW_ALLCHILDREN) {
            std::vector<HWND> children = w->children;
            // The children are only marked invalid, as RDW_UPDATENOW is taken out for them; their
            // painting comes when WindowToPaint reaches them.
            for (HWND c : children)
                RedrawWindow(c, nullptr, nullptr, flags & ~RDW_UPDATENOW);
        }
    }
    if (flags & RDW_UPDATENOW)
        UpdateWindow(hwnd);
    return TRUE;
}

// Opens a paint: takes over the update region, makes the device context for it and has the
// background erased if that is due. EndPaint must follow, or the painting flag stays set and
// WindowToPaint passes the window by for good.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    Window* w = Find(hwnd);
    if (!w || !paint)
        return nullptr;
    std::memset(paint, 0, sizeof *paint);
    QRegion region = w->update;
    QRect b = region.boundingRect();
    paint->rcPaint = region.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    // Emptied before any drawing, so areas invalidated while painting are kept for the next paint
    // instead of being wiped at the end.
    w->update = QRegion();
    w->painting = true;
    CaretPaintBegins(hwnd);
    paint->hdc = MakeWindowDC(*w, &region);
    if (w->erase) {
        w->erase = false;
        // A zero answer means the handler did not erase, and fErase tells the painter to do it.
        paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, WPARAM(paint->hdc), 0) == 0;
    }
    return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    Window* w = Find(hwnd);
    // Freed even if the window was destroyed while it painted.
    if (paint && paint->hdc)
        FreeWindowDC(hwnd, paint->hdc);
    if (!w)
        return TRUE;
    w->painting = false;
    CaretPaintEnds(hwnd);
    if (paint) {
        const RECT& r = paint->rcPaint;
        // The drawing went into the backing image; this brings the painted rectangle to the
        // screen. An empty rcPaint gives an empty region.
        qtwindow::Repaint(*w, QRegion(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1))));
    }
    return TRUE;
}

// ---- Sending

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A direct call that returns when the handler is done. For a gone window the answer is 0, so
    // callers can send to a handle without checking it first.
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    return CallWindowProc(w->proc, hwnd, message, wParam, lParam);
}

UINT RegisterWindowMessage(LPCSTR name)
{
    if (!name || !*name)
        return 0;
    State& s = S();
    auto [it, fresh] = s.registered.emplace(Lower(name), s.nextRegistered);
    if (fresh) {
        // The name was entered before the range was checked; it is taken out again so that a later
        // call does not find it with a number past 0xFFFF.
        if (s.nextRegistered > 0xFFFF) {
            s.registered.erase(it);
            return 0;
        }
        ++s.nextRegistered;
    }
    return it->second;
}

// ---- Default handling

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    switch (message) {
    // Takes the title from the creation data. TRUE lets creation go on, as CreateWindowEx destroys
    // a window whose answer here is zero.
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            w->text = cs->lpszName;
        qtwindow::SyncText(*w);
        return TRUE;
    }
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        qtwindow::SyncText(*w);
        Present(*w);
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPSTR>(lParam);
        int max = int(wParam);
        if (!buffer || max <= 0)
            return 0;
        // Cut to fit with its terminator, which the returned length leaves out.
        int n = std::min(w->text.GetLength(), max - 1);
        std::memcpy(buffer, w->text.GetString(), size_t(n));
        buffer[n] = '\0';
        return n;
    }
    case WM_GETTEXTLENGTH:
        return w->text.GetLength();
    case WM_SETFONT:
        w->font = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam says whether to repaint with the new font at once.
        if (LOWORD(DWORD(lParam)))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(w->font);
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Draws nothing beyond the background, yet the pair is needed: it empties the update
        // region, without which WindowToPaint would name this window again and again.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return EraseWithClassBrush(*w, reinterpret_cast<HDC>(wParam)) ? 1 : 0;
    case WM_SETREDRAW:
        // While redraw is off, invalid areas still gather but are not painted; they come up once
        // it is on again.
        w->redraw = wParam != 0;
        return 0;
    case WM_KEYDOWN:
        // GetKeyState is negative while a key is down, so this is F1 with neither Shift nor
        // Control.
        if (wParam == VK_F1 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0) {
            HELPINFO hi{sizeof(HELPINFO), HELPINFO_WINDOW, GetDlgCtrlID(hwnd), hwnd, 0, POINT{}};
            GetCursorPos(&hi.MousePos);
            SendMessage(hwnd, WM_HELP, 0, LPARAM(&hi));
        } else if (wParam == VK_APPS) {
            // The -1 stands for a menu asked for by key, with no mouse position.
            SendMessage(hwnd, WM_CONTEXTMENU, WPARAM(hwnd), LPARAM(-1));
        }
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0)
            SendMessage(hwnd, WM_CONTEXTMENU, WPARAM(hwnd), LPARAM(-1));
        return 0;
    case WM_SYSCHAR:
        // Alt and a letter open the top-level window's menu by its mnemonic.
        if (wParam != VK_SPACE)
            SendMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, LPARAM(wParam));
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are not part of the command: 0xF063 is handled as 0xF060, SC_CLOSE.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
        case SC_KEYMENU:
            // A beep tells the user that there is no menu, or no popup with that mnemonic.
            if (!w->menu || !qtwindow::OpenMenuBarPopup(*w, int(lParam)))
                MessageBeep(0);
            break;
        default: break;
        }
        return 0;
    case WM_HELP: {
        // Unanswered, help goes up to the parent, or to the owner of a
        // top-level window, unchanged.
        HWND up = w->IsChild() ? w->parent : w->owner;
        return up ? SendMessage(up, message, wParam, lParam) : 0;
    }
    case WM_CONTEXTMENU:
        // Climbs from child to parent and ends at the top-level window; unlike help it does not go
        // on to the owner.
        return w->IsChild() ? SendMessage(w->parent, message, wParam, lParam) : 0;
    case WM_RBUTTONUP: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &p);
        // Through SHORT, so positions left of or above the main screen survive the packing: -5
        // becomes 0xFFFB, which GET_X_LPARAM reads as -5 again.
        SendMessage(hwnd, WM_CONTEXTMENU, WPARAM(hwnd), MAKELPARAM(WORD(SHORT(p.x)), WORD(SHORT(p.y))));
        return 0;
    }
    case WM_SETCURSOR:
        // The parent is asked first, and its choice of cursor wins over the child's class cursor.
        if (w->IsChild() && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        if (LOWORD(DWORD(lParam)) == HTCLIENT && w->cls->cursor) {
            SetCursor(w->cls->cursor);
            return TRUE;
        }
        return FALSE;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // The brush travels back as the message's result, which AskColours turns into a brush
        // handle again.
        return reinterpret_cast<LRESULT>(DefaultControlBrush(message, reinterpret_cast<HDC>(wParam)));
    default:
        return 0;
    }
}
