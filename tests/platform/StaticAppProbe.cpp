// A program built as the editor is: its application object and a window
// object are statics, which end after main returns, after anything the
// layer made on first use. Their ends must find the layer's window and
// menu tables whole; the sanitizers' build reports a use after free when
// they do not.
#include "platform/CMenu.h"
#include "platform/CWinApp.h"
#include "platform/CWnd.h"
#include "platform/WinUser.h"

#include <cstdio>

CWinApp theApp("static probe");   // made before the layer's tables
CWnd theWindow;                   // still open when main returns

int main()
{
    if (!theWindow.CreateEx(0, AfxRegisterWndClass(0), "probe", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr))
        return 1;
    // Temporary objects, which the application's end deletes.
    HWND other = CreateWindowEx(0, "Static", "other", WS_CHILD, 0, 0, 10, 10, theWindow.m_hWnd, nullptr, nullptr,
                                nullptr);
    if (!CWnd::FromHandle(other) || !CMenu::FromHandle(CreateMenu()))
        return 1;
    std::puts("main returns");
    return 0;
}
