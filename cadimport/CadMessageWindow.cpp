/*
 * Keeps one messages window holding a multiline edit and adds each message to its text.
 * ShowInMessageWindow opens the window on demand; creating it runs the WM_CREATE branch of
 * WindowProc, which makes the edit, so g_edit is set by the time Open returns. WM_DESTROY clears
 * both handles, and that lets the next message open a new window. RegisterMessageWindowClass has
 * to succeed before the first message, since Open creates the window by class name.
 */
#include "cadimport/CadMessageWindow.h"

#include "cadimport/CadStringIds.h"
#include "cadimport/CadStrings.h"
#include "platform/WinUser.h"
#include "platform/wingdi.h"

#include <vector>

namespace {

constexpr char kClassName[] = "ClassCADIMPORTErr";
constexpr int kChildId = 20;
constexpr int kBottomHeight = 150;
constexpr int kAppendLength = 255;

HWND g_window = nullptr;
HWND g_edit = nullptr;

// The edit is full: keep its first line when it has more than one.
void TrimEdit(HWND edit)
{
    const LRESULT lines = SendMessage(edit, EM_GETLINECOUNT, 0, 0);
    if (lines <= 1) {
        SetWindowText(edit, "");
        return;
    }
    const int length = GetWindowTextLength(edit);
    // EM_GETLINE reads the buffer's capacity from its first WORD and writes no terminator, so the
    // buffer has room for that WORD and a zero is set after the n characters copied.
    std::vector<char> first(size_t(length) + sizeof(WORD) + 1, '\0');
    *reinterpret_cast<WORD*>(first.data()) = WORD(length < 0xFFFF ? length : 0xFFFF);
    const LRESULT n = SendMessage(edit, EM_GETLINE, 0, LPARAM(first.data()));
    first[size_t(n)] = '\0';
    SetWindowText(edit, first.data());
}

LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        RECT r{};
        GetClientRect(hwnd, &r);
        g_edit = CreateWindow("EDIT", "",
                              WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE |
                                  ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL,
                              0, 0, r.right - r.left, r.bottom - r.top, hwnd,
                              reinterpret_cast<HMENU>(INT_PTR(kChildId)), CadModule(), nullptr);
        // The -1 makes CreateWindow fail, so Open returns FALSE and no window stays up without its
        // edit.
        return g_edit ? 0 : -1;
    }
    case WM_SIZE:
        if (g_edit)
            MoveWindow(g_edit, 0, 0, LOWORD(DWORD(lParam)), HIWORD(DWORD(lParam)), TRUE);
        return 0;
    case WM_COMMAND:
        if (HWND(lParam) == g_edit && (HIWORD(DWORD(wParam)) == EN_ERRSPACE ||
                                       HIWORD(DWORD(wParam)) == EN_MAXTEXT))
            TrimEdit(g_edit);
        return 0;
    case WM_CLOSE:
        if (g_edit)
            DestroyWindow(g_edit);
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        g_window = nullptr;
        g_edit = nullptr;
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

BOOL Open(HWND owner)
{
    int x = 0, y = 0, width = 200, height = 100;
    if (IsWindowVisible(owner)) {
        RECT r{};
        GetClientRect(owner, &r);
        x = r.left;
        width = r.right - r.left;
        height = kBottomHeight;
        // An owner with a client area of 640 by 480 gets a window at y 480 - 150 = 330, 640 wide
        // and 150 high.
        y = r.bottom - kBottomHeight;
    }
    CString caption;
    CadLoadString(IDS_CAD_MESSAGES_CAPTION, caption);
    g_window = CreateWindow(kClassName, caption,
                            WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, x, y,
                            width, height, owner, reinterpret_cast<HMENU>(INT_PTR(kChildId)),
                            CadModule(), nullptr);
    if (!g_window)
        return FALSE;
    SetWindowPos(g_window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return TRUE;
}

} // namespace

BOOL RegisterMessageWindowClass()
{
    WNDCLASS wc{};
    // Registering the same class twice would fail, so a class already there counts as success.
    if (GetClassInfo(CadModule(), kClassName, &wc))
        return TRUE;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = CadModule();
    wc.hbrBackground = reinterpret_cast<HBRUSH>(INT_PTR(COLOR_WINDOW + 1));
    wc.lpszClassName = kClassName;
    return RegisterClass(&wc) != 0;
}

void ShowInMessageWindow(HWND owner, const CString& message)
{
    if (!g_window && (!owner || !Open(owner)))
        return;
    const int length = GetWindowTextLength(g_edit);
    if (length > 0) {
        // An empty selection at the end of the text makes EM_REPLACESEL insert there and replace
        // nothing.
        SendMessage(g_edit, EM_SETSEL, WPARAM(length), LPARAM(length));
        // The cut counts the line break, so at most 253 characters of the message remain; a
        // message put into an empty edit goes in uncut.
        const CString line = (CString("\r\n") + message).Left(kAppendLength);
        SendMessage(g_edit, EM_REPLACESEL, FALSE, LPARAM(line.GetString()));
    } else {
        SetWindowText(g_edit, message);
    }
}

HWND MessageWindow() { return g_window; }
HWND MessageWindowEdit() { return g_edit; }
