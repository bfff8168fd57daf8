#include "platform/CWnd.h"
#include "platform/WinUser.h"
#include "platform/intern/QtWindow.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

LRESULT LogProc(HWND hwnd, UINT message, WPARAM w, LPARAM l)
{
    char name[32];
    DefWindowProc(hwnd, WM_GETTEXT, sizeof name, LPARAM(name));
    switch (message) {
    case WM_SETFOCUS: Log().push_back(std::string("setfocus ") + name); break;
    case WM_KILLFOCUS: Log().push_back(std::string("killfocus ") + name); break;
    case WM_SIZE: Log().push_back(std::string("size ") + name + " " + std::to_string(LOWORD(DWORD(l))) + "x" +
                                  std::to_string(HIWORD(DWORD(l))));
        break;
    case WM_MOVE: Log().push_back(std::string("move ") + name); break;
    case WM_DESTROY: Log().push_back(std::string("destroy ") + name); break;
    case WM_NCDESTROY: Log().push_back(std::string("ncdestroy ") + name); break;
    case WM_ENABLE: Log().push_back(std::string("enable ") + name + (w ? " on" : " off")); break;
    case WM_SYSCOMMAND:
        Log().push_back(std::string("syscommand ") + name + " " + std::to_string(w) + " " + std::to_string(l));
        break;
    default: break;
    }
    return DefWindowProc(hwnd, message, w, l);
}

const char* LogClass()
{
    static bool done = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = LogProc;
        wc.lpszClassName = "WindowTestLog";
        return RegisterClass(&wc) != 0;
    }();
    (void)done;
    return "WindowTestLog";
}

HWND Make(const char* name, HWND parent, int id = 0, DWORD style = WS_VISIBLE, int x = 0, int y = 0, int w = 50,
          int h = 40)
{
    return CreateWindowEx(0, LogClass(), name, style | (parent ? WS_CHILD : WS_OVERLAPPED), x, y, w, h, parent,
                          reinterpret_cast<HMENU>(UINT_PTR(id)), nullptr, nullptr);
}

TEST(Window, HandlesAreNeverUsedAgain)
{
    std::set<HWND> seen;
    for (int i = 0; i < 40; ++i) {
        HWND h = Make("w", nullptr);
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(seen.insert(h).second);
        DestroyWindow(h);
        EXPECT_FALSE(IsWindow(h));
        EXPECT_FALSE(SetWindowText(h, "stale"));
        EXPECT_EQ(GetParent(h), nullptr);
        EXPECT_FALSE(ShowWindow(h, SW_SHOW));
        EXPECT_EQ(SetTimer(h, 1, 100, nullptr), 0u);
    }
}

// Depth first, in creation order: each window, then its children.
TEST(Window, EnumChildWindowsDepthFirstInCreationOrder)
{
    HWND root = Make("root", nullptr);
    HWND c1 = Make("c1", root, 1);
    HWND c2 = Make("c2", root, 2);
    Make("g1", c1, 11);
    Make("g2", c1, 12);
    HWND c3 = Make("c3", root, 3);
    Make("g3", c3, 31);
    (void)c2;
    struct Walk {
        std::vector<std::string> names;
        size_t stopAfter = 100;
    } walk;
    auto proc = [](HWND h, LPARAM l) -> BOOL {
        auto* walk = reinterpret_cast<Walk*>(l);
        char name[16];
        GetWindowText(h, name, sizeof name);
        walk->names.push_back(name);
        return walk->names.size() < walk->stopAfter;
    };
    EXPECT_TRUE(EnumChildWindows(root, proc, LPARAM(&walk)));
    EXPECT_EQ(walk.names, (std::vector<std::string>{"c1", "g1", "g2", "c2", "c3", "g3"}));
    walk = Walk{{}, 3};
    EXPECT_FALSE(EnumChildWindows(root, proc, LPARAM(&walk)));
    EXPECT_EQ(walk.names, (std::vector<std::string>{"c1", "g1", "g2"})) << "stops when told";
    EXPECT_EQ(GetDlgItem(root, 3), c3);
    EXPECT_EQ(GetDlgItem(root, 11), nullptr) << "GetDlgItem looks at children only";
    EXPECT_EQ(GetDlgCtrlID(c3), 3);
    DestroyWindow(root);
}

TEST(Window, DestroyingGoesParentFirstThenTheLastWordFromTheChildren)
{
    HWND root = Make("root", nullptr);
    HWND c1 = Make("c1", root, 1);
    Make("g1", c1, 11);
    Log().clear();
    DestroyWindow(root);
    EXPECT_EQ(Log(), (std::vector<std::string>{"destroy root", "destroy c1", "destroy g1", "ncdestroy g1",
                                               "ncdestroy c1", "ncdestroy root"}));
    EXPECT_FALSE(IsWindow(c1));
}

TEST(Window, StateTextStylesAndPlaces)
{
    HWND top = Make("top", nullptr, 0, WS_VISIBLE, 100, 50, 300, 200);
    HWND child = CreateWindowEx(WS_EX_CLIENTEDGE, LogClass(), "child", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 20,
                                100, 60, top, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    RECT r;
    GetClientRect(child, &r);
    EXPECT_EQ(r.right, 100 - 2 * 3) << "a border and a client edge";
    EXPECT_EQ(r.bottom, 60 - 2 * 3);
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 110);
    EXPECT_EQ(r.top, 70);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 113);
    EXPECT_EQ(p.y, 73);
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 13);

    Log().clear();
    MoveWindow(child, 5, 5, 80, 40, TRUE);
    EXPECT_EQ(Log(), (std::vector<std::string>{"size child 74x34", "move child"}));

    EXPECT_EQ(GetWindowLong(child, GWL_STYLE) & WS_BORDER, LONG(WS_BORDER));
    EXPECT_EQ(GetParent(child), top);
    EXPECT_TRUE(IsChild(top, child));
    EXPECT_EQ(GetWindowTextLength(child), 5);
    SetWindowText(child, "renamed");
    char buf[4];
    EXPECT_EQ(GetWindowText(child, buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "ren");

    EXPECT_TRUE(IsWindowVisible(child));
    ShowWindow(top, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(child)) << "hidden with its parent";
    EXPECT_TRUE(ShowWindow(child, SW_HIDE)) << "it was visible itself";
    ShowWindow(top, SW_SHOW);
    EXPECT_FALSE(IsWindowVisible(child));
    DestroyWindow(top);
}

TEST(Window, FocusMovesWithItsMessagesAndLeavesADisabledWindow)
{
    HWND top = Make("top", nullptr);
    HWND a = Make("a", top, 1);
    HWND b = Make("b", top, 2);
    SetFocus(a);
    Log().clear();
    EXPECT_EQ(SetFocus(b), a) << "the previous focus";
    EXPECT_EQ(GetFocus(), b);
    EXPECT_EQ(Log(), (std::vector<std::string>{"killfocus a", "setfocus b"}));
    Log().clear();
    EXPECT_FALSE(EnableWindow(b, FALSE)) << "it was enabled";
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(Log(), (std::vector<std::string>{"killfocus b", "enable b off"}));
    EXPECT_TRUE(EnableWindow(b, TRUE)) << "it was disabled";
    EXPECT_FALSE(IsWindowEnabled(nullptr));
    DestroyWindow(top);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST(Window, PermanentAndTemporaryObjects)
{
    CWnd* w = new CWnd;
    ASSERT_TRUE(w->CreateEx(0, nullptr, "perm", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    HWND h = w->m_hWnd;
    EXPECT_EQ(CWnd::FromHandle(h), w);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), w);
    HWND plain = Make("plain", nullptr);
    CWnd* temp = CWnd::FromHandle(plain);
    EXPECT_EQ(CWnd::FromHandle(plain), temp) << "the same temporary until clean-up";
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    CWnd::DeleteTempMap();
    delete w;   // its window goes with it
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    DestroyWindow(plain);
}

} // namespace

// A menu bar set after the children were made pushes their pictures down
// with the client area; Alt and a letter in a child ask the top window.
TEST(Window, MenuBarMovesChildrenAndAltLettersGoToTheTopWindow)
{
    HWND top = Make("top", nullptr, 0, WS_VISIBLE, 0, 0, 300, 200);
    HWND kid = Make("kid", top, 1, WS_VISIBLE, 50, 60, 100, 40);
    ASSERT_EQ(qtwindow::WidgetOf(kid)->geometry().topLeft(), QPoint(50, 60));
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 5, "&Go");
    AppendMenu(bar, MF_POPUP, UINT_PTR(file), "&File");
    ASSERT_TRUE(SetMenu(top, bar));
    EXPECT_EQ(qtwindow::WidgetOf(kid)->geometry().topLeft(), QPoint(50, 60 + GetSystemMetrics(SM_CYMENU)));
    POINT origin{0, 0};
    ClientToScreen(kid, &origin);
    EXPECT_EQ(origin.y, 60 + GetSystemMetrics(SM_CYMENU));

    Log().clear();
    SendMessage(kid, WM_SYSCHAR, 'q', LPARAM(1 << 29));
    EXPECT_EQ(Log(), std::vector<std::string>{"syscommand top " + std::to_string(SC_KEYMENU) + " 113"});
    DestroyWindow(top);
}

// A menu given when the window is made is its bar from the start, as one
// set later: the client area begins below it.
TEST(Window, AMenuGivenAtCreationIsTheBarAtOnce)
{
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 5, "&Go");
    AppendMenu(bar, MF_POPUP, UINT_PTR(file), "&File");
    HWND plain = Make("plain", nullptr, 0, WS_VISIBLE, 0, 0, 300, 200);
    HWND barred = CreateWindowEx(0, LogClass(), "barred", WS_VISIBLE | WS_OVERLAPPED, 0, 0, 300, 200, nullptr, bar,
                                 nullptr, nullptr);
    ASSERT_NE(barred, nullptr);
    RECT without{}, with{};
    GetClientRect(plain, &without);
    GetClientRect(barred, &with);
    EXPECT_EQ(with.bottom, without.bottom - GetSystemMetrics(SM_CYMENU));
    POINT low{0, 0}, high{0, 0};
    ClientToScreen(barred, &low);
    ClientToScreen(plain, &high);
    EXPECT_EQ(low.y, high.y + GetSystemMetrics(SM_CYMENU));
    DestroyWindow(plain);
    DestroyWindow(barred);
}

// Overlapping siblings: the first made is on top until another is put
// there; the point goes to the one on top, whose widget is on top too.
TEST(Window, SiblingsChangeTheirOrderAndThePointerFindsTheTopOne)
{
    HWND top = Make("top", nullptr, 0, WS_VISIBLE, 0, 0, 300, 200);
    HWND first = Make("first", top, 1, WS_VISIBLE, 10, 10, 100, 100);
    HWND second = Make("second", top, 2, WS_VISIBLE, 10, 10, 100, 100);
    POINT in{50, 50};
    ClientToScreen(top, &in);
    auto widgetOnTop = [&] {
        const QObjectList& order = qtwindow::WidgetOf(top)->children();   // bottom first
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            if (*it == qtwindow::WidgetOf(first) || *it == qtwindow::WidgetOf(second))
                return static_cast<QWidget*>(*it);
        return static_cast<QWidget*>(nullptr);
    };
    struct Step {
        const char* name;
        HWND moved;
        HWND after;
        HWND onTop;
    } steps[] = {
        {"the second to the top", second, HWND_TOP, second},
        {"the second to the bottom", second, HWND_BOTTOM, first},
        {"the first just under the second", first, second, second},
        {"the first to the top", first, HWND_TOP, first},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(SetWindowPos(s.moved, s.after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
        EXPECT_EQ(WindowFromPoint(in), s.onTop);
        EXPECT_EQ(GetWindow(top, GW_CHILD), s.onTop);
        EXPECT_EQ(widgetOnTop(), qtwindow::WidgetOf(s.onTop));
    }
    SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(WindowFromPoint(in), first) << "SWP_NOZORDER keeps the order";
    DestroyWindow(top);
}

// Without an event loop of Qt's own, nothing else would ever free them.
TEST(Window, DestroyedWindowsFreeTheirWidgetsAtTheNextPump)
{
    DestroyWindow(Make("warm", nullptr));
    MSG m;
    PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);
    const qsizetype before = QApplication::allWidgets().size();
    for (int i = 0; i < 30; ++i) {
        HWND top = Make("top", nullptr);
        Make("child", top, 1);
        DestroyWindow(top);
    }
    PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);
    EXPECT_EQ(QApplication::allWidgets().size(), before);
}
