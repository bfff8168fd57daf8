// A window of the layer's own for the real-display test: it paints a known
// picture and prints, one line each, the input the layer hands it, so the
// test can check that real X input arrives as the layer's messages.
#include "platform/wingdi.h"
#include "platform/WinUser.h"

#include <cstdio>

namespace {

constexpr int kPadId = 7;
constexpr UINT kCmdPaint = 101;
constexpr UINT kCmdExit = 102;

BOOL g_painted = FALSE;

const char* NameOf(HWND hwnd)
{
    static char name[32];
    GetWindowText(hwnd, name, sizeof name);
    return name;
}

void Say(const char* what, HWND hwnd, WPARAM w, LPARAM l)
{
    std::printf("%s %s %u %d %d\n", what, NameOf(hwnd), unsigned(w), int(short(LOWORD(DWORD(l)))),
                int(short(HIWORD(DWORD(l)))));
    std::fflush(stdout);
}

LRESULT ProbeProc(HWND hwnd, UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_LBUTTONDOWN: Say("ldown", hwnd, w, l); break;
    case WM_LBUTTONUP: Say("lup", hwnd, w, l); break;
    case WM_LBUTTONDBLCLK: Say("ldbl", hwnd, w, l); break;
    case WM_RBUTTONDOWN: Say("rdown", hwnd, w, l); break;
    case WM_KEYDOWN: Say("keydown", hwnd, w, 0); break;
    case WM_CHAR: Say("char", hwnd, w, 0); break;
    case WM_COMMAND:
        Say("command", hwnd, LOWORD(w), 0);
        if (LOWORD(w) == kCmdPaint) {
            g_painted = TRUE;
            InvalidateRect(GetDlgItem(hwnd, kPadId), nullptr, TRUE);
        } else if (LOWORD(w) == kCmdExit) {
            DestroyWindow(hwnd);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        if (GetParent(hwnd)) {
            HBRUSH b = CreateSolidBrush(g_painted ? RGB(0, 160, 0) : RGB(0, 0, 255));
            FillRect(dc, &r, b);
            DeleteObject(b);
        } else {
            FillRect(dc, &r, HBRUSH(GetStockObject(WHITE_BRUSH)));
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CLOSE: Say("close", hwnd, 0, 0); DestroyWindow(hwnd); return 0;
    case WM_DESTROY:
        if (!GetParent(hwnd))
            PostQuitMessage(3);
        break;
    default: break;
    }
    return DefWindowProc(hwnd, message, w, l);
}

} // namespace

int main()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = ProbeProc;
    wc.lpszClassName = "XInputProbe";
    wc.style = CS_DBLCLKS;
    if (!RegisterClass(&wc))
        return 1;
    HWND top = CreateWindowEx(0, "XInputProbe", "xinput probe", WS_OVERLAPPEDWINDOW, 40, 30, 400, 300, nullptr,
                              nullptr, nullptr, nullptr);
    HWND pad = CreateWindowEx(0, "XInputProbe", "pad", WS_CHILD | WS_VISIBLE, 50, 60, 200, 100, top,
                              reinterpret_cast<HMENU>(UINT_PTR(kPadId)), nullptr, nullptr);
    if (!top || !pad)
        return 1;
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, kCmdPaint, "&Paint");
    AppendMenu(file, MF_STRING, kCmdExit, "E&xit");
    AppendMenu(bar, MF_POPUP, UINT_PTR(file), "&File");
    SetMenu(top, bar);
    ShowWindow(top, SW_SHOW);
    UpdateWindow(top);
    std::printf("ready\n");
    std::fflush(stdout);
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    std::printf("quit %d\n", int(msg.wParam));
    std::fflush(stdout);
    return int(msg.wParam) == 3 ? 0 : 1;
}
