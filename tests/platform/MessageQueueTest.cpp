#include "platform/LayerClock.h"
#include "platform/intern/QtWindow.h"
#include "platform/UiScript.h"
#include "platform/WinUser.h"

#include <QCoreApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

LRESULT PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, message, wParam, lParam);
}

const char* PlainClass()
{
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = "QueueTestWindow";
        return RegisterClass(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    return "QueueTestWindow";
}

// Two shown top-level windows with nothing left to paint.
struct Windows {
    HWND a, b;
    Windows()
    {
        a = CreateWindowEx(0, PlainClass(), "A", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                           nullptr, nullptr);
        b = CreateWindowEx(0, PlainClass(), "B", WS_OVERLAPPED | WS_VISIBLE, 300, 0, 200, 100, nullptr, nullptr,
                           nullptr, nullptr);
        ValidateRect(a, nullptr);
        ValidateRect(b, nullptr);
    }
    ~Windows()
    {
        DestroyWindow(a);
        DestroyWindow(b);
    }
    std::string Name(HWND h) const { return h == a ? "A" : h == b ? "B" : h ? "?" : "-"; }
};

std::string Describe(const Windows& w, const MSG& m)
{
    std::string name;
    switch (m.message) {
    case WM_PAINT: name = "paint"; break;
    case WM_TIMER: name = "timer" + std::to_string(m.wParam); break;
    case WM_QUIT: name = "quit" + std::to_string(m.wParam); break;
    case WM_LBUTTONUP: name = "lbuttonup"; break;
    case WM_MOUSEMOVE: name = "mousemove"; break;
    default: name = "user" + std::to_string(m.message - WM_USER); break;
    }
    return name + ":" + w.Name(m.hwnd);
}

// Everything retrieved, dispatched as a loop would (painting validates).
std::vector<std::string> Drain(const Windows& w, int limit = 20)
{
    std::vector<std::string> out;
    MSG m;
    while (limit-- > 0 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        out.push_back(Describe(w, m));
        if (m.message != WM_QUIT)
            DispatchMessage(&m);
    }
    return out;
}

struct Sequence {
    const char* name;
    std::function<void(const Windows&)> setup;
    std::vector<std::string> expected;
};

TEST(MessageQueue, OrderOfRetrieval)
{
    const Sequence kSequences[] = {
        {"posted, then paint, then timer",
         [](const Windows& w) {
             SetTimer(w.a, 5, 100, nullptr);
             InvalidateRect(w.b, nullptr, TRUE);
             PostMessage(w.a, WM_USER + 1, 0, 0);
             PostMessage(w.b, WM_USER + 2, 0, 0);
             LayerClockStep(100);
         },
         {"user1:A", "user2:B", "paint:B", "timer5:A"}},
        {"one paint for many invalidations",
         [](const Windows& w) {
             RECT r{0, 0, 10, 10};
             InvalidateRect(w.a, &r, FALSE);
             InvalidateRect(w.a, nullptr, FALSE);
             InvalidateRect(w.a, &r, TRUE);
         },
         {"paint:A"}},
        {"paints in creation order",
         [](const Windows& w) {
             InvalidateRect(w.b, nullptr, TRUE);
             InvalidateRect(w.a, nullptr, TRUE);
         },
         {"paint:A", "paint:B"}},
        {"quit after posted, before paint",
         [](const Windows& w) {
             InvalidateRect(w.a, nullptr, TRUE);
             PostQuitMessage(3);
             PostMessage(w.b, WM_USER + 7, 0, 0);
         },
         {"user7:B", "quit3:-", "paint:A"}},
        {"timers coalesced: many periods, one message",
         [](const Windows& w) {
             SetTimer(w.a, 1, 100, nullptr);
             LayerClockStep(350);
         },
         {"timer1:A"}},
        {"the earlier due timer first",
         [](const Windows& w) {
             SetTimer(w.b, 2, 300, nullptr);
             SetTimer(w.a, 1, 200, nullptr);
             LayerClockStep(300);
         },
         {"timer1:A", "timer2:B"}},
        {"a timer not yet due stays quiet",
         [](const Windows& w) {
             SetTimer(w.a, 1, 100, nullptr);
             LayerClockStep(99);
         },
         {}},
        {"setting a timer again restarts it",
         [](const Windows& w) {
             SetTimer(w.a, 1, 100, nullptr);
             LayerClockStep(60);
             SetTimer(w.a, 1, 100, nullptr);
             LayerClockStep(60);
         },
         {}},
        {"a killed timer says nothing",
         [](const Windows& w) {
             SetTimer(w.a, 1, 100, nullptr);
             SetTimer(w.a, 2, 100, nullptr);
             EXPECT_TRUE(KillTimer(w.a, 1));
             EXPECT_FALSE(KillTimer(w.a, 1));
             LayerClockStep(100);
         },
         {"timer2:A"}},
        {"a hidden window is not painted",
         [](const Windows& w) {
             ShowWindow(w.b, SW_HIDE);
             InvalidateRect(w.b, nullptr, TRUE);
             PostMessage(w.b, WM_USER + 1, 0, 0);
         },
         {"user1:B"}},
        {"a window that stops redrawing is not painted",
         [](const Windows& w) {
             SendMessage(w.a, WM_SETREDRAW, FALSE, 0);
             InvalidateRect(w.a, nullptr, TRUE);
         },
         {}},
    };
    for (const Sequence& s : kSequences) {
        SCOPED_TRACE(s.name);
        Windows w;
        s.setup(w);
        EXPECT_EQ(Drain(w), s.expected);
        KillTimer(w.a, 1);
        KillTimer(w.a, 2);
        KillTimer(w.a, 5);
        KillTimer(w.b, 2);
    }
}

TEST(MessageQueue, TimerComesAgainOnePeriodAfterItWasTaken)
{
    Windows w;
    SetTimer(w.a, 9, 100, nullptr);
    LayerClockStep(250);
    EXPECT_EQ(Drain(w), std::vector<std::string>{"timer9:A"});
    LayerClockStep(99);
    EXPECT_EQ(Drain(w), std::vector<std::string>{});
    LayerClockStep(1);
    EXPECT_EQ(Drain(w), std::vector<std::string>{"timer9:A"});
    UINT_PTR thread = SetTimer(nullptr, 0, 10, nullptr);
    EXPECT_NE(thread, 0u) << "a thread timer gets an id of its own";
    EXPECT_NE(SetTimer(nullptr, 0, 10, nullptr), thread);
    EXPECT_TRUE(KillTimer(nullptr, thread));
    EXPECT_TRUE(KillTimer(nullptr, thread + 1));
}

TEST(MessageQueue, NoRemoveKeepsAndFiltersSearchBehind)
{
    Windows w;
    PostMessage(w.a, WM_MOUSEMOVE, 0, 0);
    PostMessage(w.b, WM_USER + 1, 0, 0);
    PostMessage(w.a, WM_LBUTTONUP, 0, MAKELPARAM(5, 6));
    PostMessage(w.b, WM_USER + 2, 0, 0);

    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(Describe(w, m), "mousemove:A");
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(Describe(w, m), "mousemove:A") << "PM_NOREMOVE leaves it first";

    // A button release behind others is found without disturbing them.
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE));
    EXPECT_EQ(Describe(w, m), "lbuttonup:A");
    EXPECT_EQ(m.lParam, MAKELPARAM(5, 6));
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE));

    // A window filter takes that window's messages only.
    ASSERT_TRUE(PeekMessage(&m, w.b, 0, 0, PM_REMOVE));
    EXPECT_EQ(Describe(w, m), "user1:B");
    EXPECT_EQ(Drain(w), (std::vector<std::string>{"mousemove:A", "user2:B"}));

    // A timer peeked without removing is still due.
    SetTimer(w.a, 4, 50, nullptr);
    LayerClockStep(50);
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    EXPECT_EQ(Drain(w), std::vector<std::string>{"timer4:A"});
    KillTimer(w.a, 4);
}

// Input waiting in the window system is pulled in by PeekMessage, so a
// loop that looks for a button release sees it.
TEST(MessageQueue, PeekPullsInWaitingWindowSystemInput)
{
    Windows w;
    QWidget* widget = qtwindow::WidgetOf(w.a);
    ASSERT_NE(widget, nullptr);
    QPointF local(20, 30);
    QPointF global = widget->mapToGlobal(local);
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::ShiftModifier));
    PostMessage(w.b, WM_USER + 3, 0, 0);

    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE));
    EXPECT_EQ(m.hwnd, w.a);
    EXPECT_EQ(m.wParam, WPARAM(MK_SHIFT));
    EXPECT_EQ(GET_X_LPARAM(m.lParam), 20);
    EXPECT_EQ(GET_Y_LPARAM(m.lParam), 30);
    EXPECT_EQ(Drain(w), std::vector<std::string>{"user3:B"});
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0) << "the button was up after its release";
    PostMessage(w.a, WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, 0);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_LT(GetKeyState(VK_LBUTTON), 0) << "a retrieved mouse message tells the buttons' state";
    EXPECT_LT(GetKeyState(VK_RBUTTON), 0);
    EXPECT_GE(GetKeyState(VK_MBUTTON), 0);
    PostMessage(w.a, WM_MOUSEMOVE, 0, 0);
    PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
}

// Keys go to the focus window as virtual keys, their characters as
// Windows-1252 bytes; closing a window is asked of it.
TEST(MessageQueue, KeysAndClosingFromTheWindowSystem)
{
    Windows w;
    SetFocus(w.b);
    QWidget* widget = qtwindow::WidgetOf(w.a);
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier,
                                                      QString(QChar(0xE9))));
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                                                      QString(QChar(0x20AC))));
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QCloseEvent);
    struct Got {
        HWND hwnd;
        UINT message;
        WPARAM w;
        bool operator==(const Got& o) const { return hwnd == o.hwnd && message == o.message && w == o.w; }
    };
    std::vector<Got> got;
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
        if (m.message != WM_PAINT)
            got.push_back(Got{m.hwnd, m.message, m.wParam});
    EXPECT_EQ(got.size(), 5u);
    EXPECT_TRUE((got == std::vector<Got>{{w.b, WM_KEYDOWN, 'E'},
                                         {w.b, WM_CHAR, 0xE9},
                                         {w.b, WM_CHAR, 0x80},
                                         {w.b, WM_KEYUP, VK_F1},
                                         {w.a, WM_CLOSE, 0}}));
    EXPECT_TRUE(IsWindow(w.a)) << "closing is the window's to decide";
}

// Setting the mouse point moves the mouse as far as windows can tell: the
// window under the point, or the one holding the capture, gets a move at
// its client point with the buttons and keys held.
TEST(MessageQueue, SettingTheCursorPosMovesTheMouse)
{
    Windows w;
    auto client = [](HWND h, int x, int y) {
        POINT p{x, y};
        ScreenToClient(h, &p);
        return p;
    };
    const int none = -1;
    const struct {
        const char* name;
        int capture;           // 0: a, 1: b
        POINT to;
        int expected;          // 0: a, 1: b; none: nothing posted
    } rows[] = {
        {"over A", none, {40, 70}, 0},
        {"over B", none, {350, 60}, 1},
        {"over A, B holds the capture", 1, {40, 70}, 1},
        {"over no window", none, {250, 50}, none},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
        // The left button and Shift are down, as the last input said.
        PostMessage(w.a, WM_KEYDOWN, VK_SHIFT, 0);
        PostMessage(w.a, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, 0);
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
        if (row.capture != none)
            SetCapture(row.capture == 0 ? w.a : w.b);
        EXPECT_TRUE(SetCursorPos(row.to.x, row.to.y));
        POINT now{};
        GetCursorPos(&now);
        EXPECT_EQ(now.x, row.to.x);
        EXPECT_EQ(now.y, row.to.y);
        if (row.expected == none) {
            EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
        } else {
            const HWND to = row.expected == 0 ? w.a : w.b;
            ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
            EXPECT_EQ(m.message, UINT(WM_MOUSEMOVE));
            EXPECT_EQ(m.hwnd, to);
            EXPECT_EQ(m.wParam, WPARAM(MK_LBUTTON | MK_SHIFT));
            const POINT p = client(to, row.to.x, row.to.y);
            EXPECT_EQ(GET_X_LPARAM(m.lParam), p.x);
            EXPECT_EQ(GET_Y_LPARAM(m.lParam), p.y);
            EXPECT_EQ(GetMessagePos(), MAKELONG(WORD(row.to.x), WORD(row.to.y)));
            EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) << "one move";
        }
        ReleaseCapture();
        PostMessage(w.a, WM_KEYUP, VK_SHIFT, 0);
        PostMessage(w.a, WM_MOUSEMOVE, 0, 0);
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    // The primary button is the left one whatever the user chose: the
    // window system swaps the buttons before their events reach the layer.
    EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), FALSE);
}

TEST(MessageQueue, PostingToAStaleWindowFails)
{
    HWND gone;
    {
        Windows w;
        gone = w.a;
        PostMessage(w.a, WM_USER + 1, 0, 0);
    }
    EXPECT_FALSE(PostMessage(gone, WM_USER + 2, 0, 0));
    EXPECT_EQ(SendMessage(gone, WM_GETTEXTLENGTH, 0, 0), 0);
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) << "its queued messages went with it";
}

// While a script runs nothing can arrive from outside: a loop that would
// wait for ever ends as on WM_QUIT and the test hears why.
TEST(MessageQueue, GetMessageOnAnEmptyQueueFailsTheTestInsteadOfWaiting)
{
    std::vector<CString> failures;
    UiScript::Begin([&](const CString& m) { failures.push_back(m); });
    MSG m;
    EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, UINT(WM_QUIT));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].Find("waits for a message"), -1);

    PostMessage(nullptr, WM_USER + 4, 0, 0);
    EXPECT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, UINT(WM_USER + 4));
    PostQuitMessage(7);
    EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.wParam, WPARAM(7));
    EXPECT_EQ(failures.size(), 1u);
}

TEST(MessageQueue, RegisteredMessages)
{
    UINT a = RegisterWindowMessage("PromptUpdateLib");
    UINT b = RegisterWindowMessage("TaskFinish");
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_GE(b, 0xC000u);
    EXPECT_NE(a, b);
    EXPECT_EQ(RegisterWindowMessage("PromptUpdateLib"), a) << "one name, one id";
    EXPECT_EQ(RegisterWindowMessage("promptupdatelib"), a) << "names are compared without case";
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
    EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);
}

TEST(MessageQueue, TickCountMovesOnlyWithTheStep)
{
    DWORD t = GetTickCount();
    EXPECT_EQ(GetTickCount(), t);
    LayerClockStep(1234);
    EXPECT_EQ(GetTickCount(), t + 1234);
}

} // namespace
