/*
 * Implements the message queue, with the timers and the key and cursor state that go with it, all
 * in one QueueState. PeekMessage is the core: it pumps window system events, then tries queued
 * messages, the quit request, painting and timers in that order. GetMessage repeats it with
 * WaitMessage in between, and DispatchMessage passes the result to a timer procedure or window.
 * Key state changes mainly as messages are removed, not as they are posted, so GetKeyState agrees
 * with the message being handled.
 */
#include "platform/intern/WinQueue.h"

#include "platform/LayerClock.h"
#include "platform/UiScript.h"
#include "platform/intern/QtWindow.h"
#include "platform/intern/WinCore.h"

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

namespace wincore {

namespace {

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    TIMERPROC proc;
    // A tick count that may wrap, so it is compared by signed difference and not by size.
    DWORD due;
};

// What the queue keeps apart from the window table: posted messages, the
// quit request, timers, and the input state the retrieved messages left.
struct QueueState {
    std::deque<MSG> queue;
    // A flag instead of a queued message, so that WM_QUIT waits until no queued message matches.
    bool quit = false;
    int quitCode = 0;
    std::vector<Timer> timers;
    // Numbers the timers that belong to no window.
    UINT_PTR nextTimerId = 1;
    // Bit 0x80 means the key is down, bit 0x01 that it is toggled.
    BYTE keys[256] = {};
    QPoint cursor;
    MSG last{};                                    ///< the message last retrieved
};

QueueState& S()
{
    static QueueState* s = new QueueState;   // outlives every static window
    return *s;
}

bool InRange(UINT message, UINT lo, UINT hi)
{
    // Both limits 0 means no filter.
    return (lo == 0 && hi == 0) || (message >= lo && message <= hi);
}

POINT CursorPoint()
{
    return POINT{S().cursor.x(), S().cursor.y()};
}

} // namespace

// Input brings its own screen point, while PostMessage uses the stored cursor position.
void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, QPoint screen)
{
    MSG m{hwnd, message, wParam, lParam, GetTickCount(), POINT{screen.x(), screen.y()}};
    S().queue.push_back(m);
}

void SetKeyDown(int vk, bool down)
{
    BYTE& k = S().keys[vk & 0xFF];
    // Repeats of a held key must not toggle it again. From 0, press, repeat, release and press
    // give 0x81, 0x81, 0x01 and 0x80.
    if (down && !(k & 0x80))
        k ^= 0x01;                  // toggled on each press
    k = BYTE(down ? (k | 0x80) : (k & ~0x80));
}

void SetCursorScreenPos(QPoint p)
{
    S().cursor = p;
}

UINT ActivateMessage()
{
    static const UINT m = RegisterWindowMessage("layer: window activated");
    return m;
}

// Drops both timers and queued messages, as either could otherwise bring up a message for this
// window again.
void ForgetMessagesOf(HWND hwnd)
{
    QueueState& s = S();
    s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                   s.timers.end());
    s.queue.erase(std::remove_if(s.queue.begin(), s.queue.end(), [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
                  s.queue.end());
}

} // namespace wincore

using namespace wincore;

// ---- Messages

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null window is allowed, but DispatchMessage drops such messages unless they are timer
    // calls, so the loop has to handle them itself.
    if (hwnd && !Find(hwnd))
        return FALSE;
    MSG m{hwnd, message, wParam, lParam, GetTickCount(), CursorPoint()};
    S().queue.push_back(m);
    return TRUE;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    // There is one queue, so only the calling thread's own id is accepted.
    if (threadId != GetCurrentThreadId())
        return FALSE;
    return PostMessage(nullptr, message, wParam, lParam);
}

void PostQuitMessage(int exitCode)
{
    // A second call before the quit is retrieved just replaces the exit code.
    S().quit = true;
    S().quitCode = exitCode;
}

namespace {

// Runs only for removed messages, so a look with PM_NOREMOVE changes neither the key state nor
// what GetMessagePos and GetMessageTime report.
void Retrieved(const MSG& m)
{
    QueueState& s = S();
    s.last = m;
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        SetKeyDown(int(m.wParam), true);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        SetKeyDown(int(m.wParam), false);
        break;
    default:
        // Mouse messages carry the buttons' state (MK_ flags).
        if (m.message >= WM_MOUSEFIRST && m.message <= WM_MBUTTONDBLCLK) {
            SetKeyDown(VK_LBUTTON, (m.wParam & MK_LBUTTON) != 0);
            SetKeyDown(VK_RBUTTON, (m.wParam & MK_RBUTTON) != 0);
            SetKeyDown(VK_MBUTTON, (m.wParam & MK_MBUTTON) != 0);
        }
        break;
    }
}

bool FindPaint(MSG& out, HWND filter)
{
    // Paint messages are made on demand and nothing is taken off here, so they keep coming for as
    // long as WindowToPaint names a window.
    HWND h = WindowToPaint(filter);
    if (!h)
        return false;
    out = MSG{h, WM_PAINT, 0, 0, GetTickCount(), CursorPoint()};
    return true;
}

bool FindTimer(MSG& out, HWND filter, bool remove)
{
    DWORD now = GetTickCount();
    Timer* best = nullptr;
    for (Timer& t : S().timers) {
        // The signed difference survives the wrap of the tick count: with now 5 and due 0xFFFFFFFB
        // it is 10, so the timer is due.
        if (LONG(now - t.due) < 0 || !MatchesWindow(t.hwnd, filter))
            continue;
        // The timer overdue the longest goes first, so a short period cannot starve the others.
        if (!best || LONG(t.due - best->due) < 0)
            best = &t;
    }
    if (!best)
        return false;
    out = MSG{best->hwnd, WM_TIMER, WPARAM(best->id), LPARAM(reinterpret_cast<LONG_PTR>(best->proc)), now,
              CursorPoint()};
    // However many periods went by, one message: the next falls due one
    // period from now.
    if (remove)
        best->due = now + best->elapse;
    return true;
}

} // namespace

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove)
{
    qtwindow::PumpEvents();
    QueueState& s = S();
    bool take = (remove & PM_REMOVE) != 0;
    MSG m{};
    for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
        if (MatchesWindow(it->hwnd, hwnd) && InRange(it->message, filterMin, filterMax)) {
            // Copied before the erase, which invalidates the iterator.
            m = *it;
            if (take)
                s.queue.erase(it);
            if (msg)
                *msg = m;
            if (take)
                Retrieved(m);
            return TRUE;
        }
    }
    // Quit ignores the window and message filters, and comes ahead of painting and timers.
    // Removing it clears the flag, so it is delivered once.
    if (s.quit) {
        m = MSG{nullptr, WM_QUIT, WPARAM(s.quitCode), 0, GetTickCount(), CursorPoint()};
        if (take)
            s.quit = false;
    } else if (!(InRange(WM_PAINT, filterMin, filterMax) && FindPaint(m, hwnd)) &&
               !(InRange(WM_TIMER, filterMin, filterMax) && FindTimer(m, hwnd, take))) {
        return FALSE;
    }
    if (msg)
        *msg = m;
    if (take)
        Retrieved(m);
    return TRUE;
}

namespace {

int MillisecondsToNextTimer()
{
    DWORD now = GetTickCount();
    // -1 stands for no timers at all, 0 for one already due.
    int best = -1;
    for (const Timer& t : S().timers) {
        LONG d = LONG(t.due - now);
        int ms = d < 0 ? 0 : int(d);
        if (best < 0 || ms < best)
            best = ms;
    }
    return best;
}

} // namespace

BOOL WaitMessage()
{
    if (PeekMessage(nullptr, nullptr, 0, 0, PM_NOREMOVE))
        return TRUE;
    // Blocking here would hang the test for good, so it fails with a message instead.
    if (ScriptRunning() || LayerClockIsStepped()) {
        UiScript::Fail("the program waits for a message, but nothing can arrive: "
                       "the queue is empty and the clock only moves when the test steps it");
        return FALSE;
    }
    // May return without a message for the caller, which is why GetMessage peeks again.
    qtwindow::WaitEvents(MillisecondsToNextTimer());
    return TRUE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    for (;;) {
        MSG m;
        if (PeekMessage(&m, hwnd, filterMin, filterMax, PM_REMOVE)) {
            if (msg)
                *msg = m;
            return m.message != WM_QUIT;
        }
        // A failed wait is presented as WM_QUIT with code 0, so that ordinary message loops end.
        if (!WaitMessage()) {
            if (msg)
                *msg = MSG{nullptr, WM_QUIT, 0, 0, GetTickCount(), POINT{0, 0}};
            return FALSE;
        }
    }
}

BOOL TranslateMessage(const MSG* msg)
{
    // The window system's key events come with their characters already
    // (see QtWindow.cpp): nothing is left to translate.
    return msg && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN);
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg)
        return 0;
    // FindTimer put the procedure in lParam. This has to precede the test for a null window,
    // because timers without a window arrive with one.
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, UINT_PTR(msg->wParam), GetTickCount());
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    // Handled here and not passed to the window procedure.
    if (msg->message == ActivateMessage()) {
        SetActiveWindow(msg->hwnd);
        return 0;
    }
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessagePos()
{
    const MSG& m = S().last;
    // x is in the low word and y in the high one, each as 16 signed bits: -10 becomes 0xFFF6.
    return MAKELONG(WORD(SHORT(m.pt.x)), WORD(SHORT(m.pt.y)));
}

LONG GetMessageTime()
{
    return LONG(S().last.time);
}

// ---- Timers

namespace {
// While set, SetTimer returns 0 as if no timer could be had.
BOOL g_bFailTimers = FALSE;
}

void LayerFailTimers(BOOL fail)
{
    g_bFailTimers = fail;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (g_bFailTimers)
        return 0;
    QueueState& s = S();
    if (hwnd && !Find(hwnd))
        return 0;
    elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    DWORD due = GetTickCount() + elapse;
    for (Timer& t : s.timers) {
        // The same window and id restart the existing timer with the new period and procedure
        // instead of adding another.
        if (t.hwnd == hwnd && t.id == id && (hwnd || id)) {
            t.elapse = elapse;
            t.proc = proc;
            t.due = due;
            return hwnd ? (id ? id : 1) : id;
        }
    }
    // Without a window, an id that matches no timer is ignored and a new number is given, which
    // the caller needs for KillTimer.
    if (!hwnd)
        id = s.nextTimerId++;
    s.timers.push_back(Timer{hwnd, id, elapse, proc, due});
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    auto& t = S().timers;
    auto it = std::find_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd && x.id == id; });
    if (it == t.end())
        return FALSE;
    // Timer messages are made only on retrieval, so the queue holds none left over from this
    // timer.
    t.erase(it);
    return TRUE;
}

// ---- Input

SHORT GetKeyState(int virtKey)
{
    BYTE k = S().keys[virtKey & 0xFF];
    if (virtKey == VK_SHIFT || virtKey == VK_CONTROL || virtKey == VK_MENU) {
        int l = virtKey == VK_SHIFT ? VK_LSHIFT : virtKey == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
        // The right-hand key's code follows the left one's, so either side counts as the plain
        // modifier being down.
        k |= (S().keys[l] | S().keys[l + 1]) & 0x80;
    }
    // A key that is down gives a negative value, so callers can test for < 0; 0x81 becomes 0x8001.
    return SHORT((k & 0x80 ? 0x8000 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int virtKey)
{
    // Reads the same state left by retrieved messages, without the toggle bit.
    return SHORT(GetKeyState(virtKey) & 0x8000);
}

BOOL GetCursorPos(LPPOINT point)
{
    if (!point)
        return FALSE;
    *point = CursorPoint();
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    S().cursor = QPoint(x, y);
    // As when the mouse itself moves: the window holding the capture, or
    // else the one under the point, hears of it with the buttons and keys
    // held now. A point over no window of ours tells no one.
    HWND target = GetCapture();
    if (!target)
        target = WindowFromPoint(POINT{x, y});
    Window* w = Find(target);
    if (!w)
        return TRUE;
    WPARAM keys = 0;
    const std::pair<int, WPARAM> held[] = {
        {VK_LBUTTON, MK_LBUTTON}, {VK_RBUTTON, MK_RBUTTON}, {VK_MBUTTON, MK_MBUTTON},
        {VK_SHIFT, MK_SHIFT},     {VK_CONTROL, MK_CONTROL},
    };
    for (const auto& [vk, mk] : held)
        if (GetKeyState(vk) & 0x8000)
            keys |= mk;
    // The message carries the point relative to the client area, while its screen point goes along
    // separately.
    const QPoint client = QPoint(x, y) - ClientOrigin(*w);
    PostInput(target, WM_MOUSEMOVE, keys, MAKELPARAM(WORD(SHORT(client.x())), WORD(SHORT(client.y()))),
              QPoint(x, y));
    return TRUE;
}

UINT GetDoubleClickTime()
{
    return 500;
}
