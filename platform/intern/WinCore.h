// Inside the layer only: the records behind window handles. A window is a
// record in one table, reached by its handle; its widget (QtWindow.h) is
// only its picture and the source of its input. Built-in controls keep
// their state in the record's control data, so every change goes through
// their messages and the widget is redrawn from the record.
#pragma once

#include "platform/CString.h"
#include "platform/WinUser.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QRegion>

#include <memory>
#include <vector>

class QWidget;

namespace wincore {

struct Window;

// How a built-in control shows itself: made with the window's widget and
// told to show the record again after every change.
class Presenter {
public:
    virtual ~Presenter() = default;
    virtual void Sync(Window& w) = 0;
    // The item under a client point (list boxes), or -1.
    virtual int ItemAt(const Window& w, QPoint client) const;
};

struct WindowClass {
    CString name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    ATOM atom = 0;
    bool system = false;                 ///< built in: never unregistered
    // Built-in controls: their picture.
    Presenter* (*present)(Window& w) = nullptr;
};

// Per-class state of a built-in control.
struct ControlData {
    virtual ~ControlData() = default;
};

// One of a window's own scroll bars.
struct ScrollBarState {
    int min = 0;
    int max = 0;
    int pos = 0;
    bool Shown() const { return max > min; }
};

struct Window {
    HWND hwnd = nullptr;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;               ///< the class's, or a subclass's
    HWND parent = nullptr;                ///< children only
    HWND owner = nullptr;                 ///< top-level windows only
    std::vector<HWND> children;           ///< in creation order
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT_PTR id = 0;                      ///< children: the control id
    HMENU menu = nullptr;                 ///< top-level windows: the menu bar
    CString text;
    QRect rect;                           ///< in the parent's client area, or on the screen
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::vector<LONG_PTR> extra;          ///< the class's extra bytes, by LONG_PTR
    HFONT font = nullptr;
    bool destroying = false;              ///< WM_DESTROY sent
    bool redraw = true;                   ///< WM_SETREDRAW
    bool minimized = false;
    bool maximized = false;
    QRegion update;                       ///< invalid part, client pixels
    bool erase = false;
    bool painting = false;                ///< between BeginPaint and EndPaint
    QImage backing;                       ///< the window's picture, client size
    int menuBarHeight = 0;                ///< top-level windows with a menu
    HWND combo = nullptr;                 ///< a combo box's own edit or list: the combo
    ScrollBarState bars[2];               ///< SB_HORZ, SB_VERT
    std::unique_ptr<ControlData> data;
    std::unique_ptr<Presenter> presenter;
    QPointer<QWidget> widget;

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    // The client area in window coordinates: borders and shown scroll
    // bars taken off.
    QRect ClientInWindow() const;
    // A shown scroll bar's place in window coordinates; empty when hidden.
    QRect BarInWindow(int bar) const;
    template <class T>
    T* Data() const
    {
        return static_cast<T*>(data.get());
    }
};

// The live window of a handle; null for a stale or foreign one.
Window* Find(HWND hwnd);
WindowClass* FindClass(LPCSTR name);
// Registers a built-in class once.
WindowClass* RegisterSystemClass(const char* name, WNDPROC proc, UINT style, Presenter* (*present)(Window&));
// Windows in creation order, top-level ones and children alike.
const std::vector<HWND>& AllWindows();

// Position of a window's client origin on the screen.
QPoint ClientOrigin(const Window& w);
// Makes the backing image fit the client area, keeping what it shows.
void ResizeBacking(Window& w);
// Redraws the control's picture from its record.
void Present(Window& w);
// Tells the parent of a control: WM_COMMAND with the control's id and code.
void Notify(Window& w, int code);
// The dialog, or the top-level window, holding the window.
HWND TopLevelOf(HWND hwnd);
// The built-in control classes: registered before the first window is made.
void RegisterControlClasses();

// Whether a message for hwnd passes a queue's window filter: null takes
// every window, (HWND)-1 only messages for no window.
bool MatchesWindow(HWND hwnd, HWND filter);
// The first window, in creation order, with something to paint and shown
// to the screen; null when none waits.
HWND WindowToPaint(HWND filter);

// The help file request and the modal loop of dialogs use the script.
bool ScriptRunning();

// Called for every new window before its first message, so the framework
// can attach the object that is making it.
void SetCreateHook(void (*hook)(HWND hwnd));

} // namespace wincore
