/*
 * Ties window handles to C++ objects and carries each window's messages to its object. AfxWndProc
 * finds the object in the permanent map, notes the message and calls WindowProc, which tries the
 * message map and the command and notification routes before the procedure the window had earlier.
 * One shared Maps record holds both handle maps, the object waiting for its window, the current
 * message and the objects to delete later. An object must be attached before messages can reach
 * it, which the creation hook or SubclassWindow does. Many of the other methods pass the handle to
 * the window function of the same name, and objects they return through FromHandle may be
 * temporary.
 */
#include "platform/CWnd.h"
#include "platform/TaskPump.h"

#include "platform/CToolTipCtrl.h"

#include "platform/CDataExchange.h"
#include "platform/CFrameWnd.h"
#include "platform/CMenu.h"
#include "platform/CWinApp.h"
#include "platform/MessageBox.h"
#include "platform/ShellApi.h"
#include "platform/intern/WinCore.h"
#include "platform/intern/WinSurface.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include <unordered_map>

namespace {

// The state shared by all windows. A handle has at most one permanent object, and FromHandle
// prefers it to a temporary one.
struct Maps {
    // Does not own its objects: they enter through Attach and leave through Detach or with their
    // window.
    std::unordered_map<HWND, CWnd*> permanent;
    // Owns its objects, which are plain wrappers for windows that had no permanent object when
    // asked for.
    std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;
    CWnd* creating = nullptr;   ///< attached to the next window made
    MSG current{};              ///< the message now being handled
    int handling = 0;           ///< handlers and idle passes under way
    std::vector<CWnd*> doomed;  ///< objects whose windows went meanwhile
};

// Made on the first call, so static objects in other files can use it whatever the order of their
// construction.
Maps& M()
{
    static Maps* m = new Maps;   // outlives the application object and static windows, which use it as they end
    return *m;
}

// Called by the window core with a new window. When no object waits, the window stays without one.
void AttachCreating(HWND hwnd)
{
    Maps& m = M();
    CWnd* w = m.creating;
    if (!w)
        return;
    // Cleared before subclassing, so that a further window made meanwhile cannot take the same
    // object.
    m.creating = nullptr;
    w->SubclassWindow(hwnd);
}

// Exists for its initializer, which installs the hook during static initialization, before the
// program makes windows.
const bool kHooked = [] {
    wincore::SetCreateHook(&AttachCreating);
    return true;
}();

// Records whether an update handler disabled a command.
class CTestCmdUI : public CCmdUI {
public:
    // Keeps the last verdict given. m_bEnabled starts TRUE, so a command that no update handler
    // speaks for counts as enabled.
    void Enable(BOOL on) override
    {
        m_bEnabled = on;
        m_bEnableChanged = TRUE;
    }
    // Check marks and texts do not matter here, as OnCommand asks only whether the command may
    // run.
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCSTR) override {}
    BOOL m_bEnabled = TRUE;
};

} // namespace

// ---- Windows

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CWnd::CWnd() = default;

// A temporary wrapper leaves its window alone; a permanent object takes its window along.
CWnd::~CWnd()
{
    if (m_hWnd && !m_bTemporary && FromHandlePermanent(m_hWnd) == this) {
        // Gone before its window: the window goes too, without us.
        HWND h = m_hWnd;
        // The derived parts are gone by now, so the messages of the destruction must not reach
        // this object. The earlier procedure takes over; where there is none, AfxWndProc finds no
        // object after Detach and uses the default. PostNcDestroy therefore does not run and
        // cannot delete the object a second time.
        if (m_pfnSuper)
            ::SetWindowLongPtr(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        Detach();
        ::DestroyWindow(h);
    }
}

// Gives null for a window without an attached object and never makes a wrapper.
CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    auto& p = M().permanent;
    auto it = p.find(hwnd);
    return it == p.end() ? nullptr : it->second;
}

// Null for a null handle, otherwise never null. A wrapper made here lasts until DeleteTempMap, so
// the pointer must not be kept beyond the current work.
CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    if (CWnd* w = FromHandlePermanent(hwnd))
        return w;
    auto& t = M().temporary;
    auto it = t.find(hwnd);
    if (it != t.end())
        return it->second.get();
    auto w = std::make_unique<CWnd>();
    w->m_hWnd = hwnd;
    // Marks the wrapper so that its destructor does not destroy a window it merely refers to.
    w->m_bTemporary = TRUE;
    CWnd* raw = w.get();
    t.emplace(hwnd, std::move(w));
    return raw;
}

// The wrappers let go of their handles before they are deleted. Pointers to them from earlier
// FromHandle calls are invalid afterwards.
void CWnd::DeleteTempMap()
{
    auto& t = M().temporary;
    for (auto& [h, w] : t)
        w->m_hWnd = nullptr;
    t.clear();
}

// Keeps the pairing one to one: refuses a null handle, an object that has a window and a window
// that has an object. It does not change the window procedure, so attaching alone brings no
// messages.
BOOL CWnd::Attach(HWND hwnd)
{
    if (!hwnd || m_hWnd || FromHandlePermanent(hwnd))
        return FALSE;
    M().permanent.emplace(hwnd, this);
    m_hWnd = hwnd;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (h) {
        auto& p = M().permanent;
        auto it = p.find(h);
        // Only the object's own entry goes: a wrapper for the same handle must not remove the
        // permanent object.
        if (it != p.end() && it->second == this)
            p.erase(it);
    }
    m_hWnd = nullptr;
    return h;
}

// Attaches before changing the procedure, so that the first message through AfxWndProc already
// finds its object.
BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (!::IsWindow(hwnd) || !Attach(hwnd))
        return FALSE;
    auto old = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hwnd, GWL_WNDPROC));
    // A window that already uses AfxWndProc has no earlier procedure to keep. Storing AfxWndProc
    // as the earlier one would make DefWindowProc lead back into it without end.
    if (old != &AfxWndProc) {
        m_pfnSuper = old;
        ::SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
    }
    return TRUE;
}

// The object gets the next window made, whoever makes it; null withdraws a waiting object.
void CWnd::HookNextCreate(CWnd* wnd)
{
    M().creating = wnd;
}

// For a control that already exists in the dialog. FALSE without a parent, without such a control,
// or when SubclassWindow refuses.
BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    HWND h = parent ? ::GetDlgItem(parent->m_hWnd, int(id)) : nullptr;
    return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    // The procedure is put back while m_hWnd still holds the handle, which Detach clears.
    if (m_pfnSuper)
        ::SetWindowLongPtr(m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void* context)
{
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param)
{
    // The rectangle's edges become a position and a size: 10, 20, 110, 70 gives x 10, y 20, width
    // 100, height 50. The id travels in the menu argument, where a child window keeps its id.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(UINT_PTR(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param)
{
    // The values follow the order of the structure's fields: height before width, y before x.
    CREATESTRUCT cs{param,  AfxGetInstanceHandle(), idOrMenu,        parent,   height, width,
                    y,      x,                      LONG(style),     windowName, className, exStyle};
    // PreCreateWindow may change any of the values. If it refuses, PostNcDestroy still runs, so a
    // class that deletes itself there is cleaned up without ever having had a window.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // From here the hook can attach this object while the window is being made.
    M().creating = this;
    HWND h = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, DWORD(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                              cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // Still waiting means that no window took the object; left in place, it would be attached to
    // some later, unrelated window. The comparison spares another object that waits by now.
    if (M().creating == this)
        M().creating = nullptr;
    // Judged by the handle and not by a member, because a failed creation may have deleted the
    // object in PostNcDestroy.
    return h != nullptr;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // An override that names its own class should do so before calling this, else it gets the
    // shared class with double clicks and an arrow cursor.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // The destruction messages run inside this call and end in PostNcDestroy, so the object may no
    // longer exist when it returns.
    return ::DestroyWindow(m_hWnd);
}

// The place for a class to delete itself: OnNcDestroy calls it last, when the object has no handle
// any more.
void CWnd::PostNcDestroy()
{
}

// The window procedure of subclassed windows; a window whose object has gone gets the default
// treatment.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* w = CWnd::FromHandlePermanent(hwnd);
    if (!w)
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    Maps& m = M();
    // Holds back the deletions asked for through AfxDeleteWindowObject until the outermost handler
    // is done, so that an object survives its own handlers.
    CWndDeleteGuard guard;
    // Handlers send further messages, which come through here too. Restoring the outer message
    // lets a WM_SIZE handler that has sent WM_SETTEXT still call Default for WM_SIZE.
    MSG saved = m.current;
    m.current = MSG{hwnd, message, wParam, lParam, 0, POINT{0, 0}};
    LRESULT r = w->WindowProc(message, wParam, lParam);
    m.current = saved;
    if (message == WM_NCDESTROY) {
        // The object may be gone already (PostNcDestroy); the handle is.
        auto it = m.permanent.find(hwnd);
        // An entry is left when an override of WM_NCDESTROY did not reach CWnd::OnNcDestroy. The
        // object is reached through the map, not through w, which may be deleted.
        if (it != m.permanent.end()) {
            it->second->m_hWnd = nullptr;
            m.permanent.erase(it);
        }
    }
    return r;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Taken before the message map, so no handler of the window sees this message.
    if (message == GetHeldDocumentCloseMessage()) {
        RunHeldDocumentClose(lParam);
        return 0;
    }
    LRESULT r = 0;
    if (!OnWndMsg(message, wParam, lParam, &r))
        r = DefWindowProc(message, wParam, lParam);
    return r;
}

// TRUE means handled, with the answer in result; FALSE makes WindowProc go on to DefWindowProc.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT dummy;
    if (!result)
        result = &dummy;
    *result = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY)
        return OnNotify(wParam, lParam, result);
    UINT look = message;
    int kind = 0;
    // The colour messages share one map entry. Their distance from the first is the control type:
    // WM_CTLCOLORBTN is three after WM_CTLCOLORMSGBOX, and 3 is CTLCOLOR_BTN.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        look = WM_CTLCOLOR;
        kind = int(message - WM_CTLCOLORMSGBOX);
    }
    const AFX_MSGMAP_ENTRY* e = FindEntry(look, 0, 0);
    // Without a shared entry, one for the exact colour message still counts.
    if (!e && look != message)
        e = FindEntry(message, 0, 0);
    if (!e)
        return FALSE;
    // The entry's function unpacks the parameters from here and leaves its answer in the result
    // field.
    AfxMsg m{message, wParam, lParam, 0, kind, nullptr, 0};
    e->pfn(this, m);
    *result = m.result;
    return TRUE;
}

// Goes to the procedure found at subclassing, so a subclassed control keeps its built-in
// behaviour.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Sends on the message as it arrived, so arguments that a handler has changed have no effect. It
// makes sense only inside a handler, as outside one the current message is empty.
LRESULT CWnd::Default()
{
    const MSG& m = M().current;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

// Points to the shared record, which holds another message while a nested one is handled; copy it
// to keep it.
const MSG* CWnd::GetCurrentMessage()
{
    return &M().current;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(DWORD(wParam));
    int code = HIWORD(DWORD(wParam));
    HWND control = reinterpret_cast<HWND>(lParam);
    if (!control) {
        // From a menu (0) or an accelerator (1): only when enabled.
        CTestCmdUI state;
        state.m_nID = id;
        // Asks the command's update handler along the same route the command would take, so a
        // command greyed in the menu cannot be run by its accelerator.
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        // TRUE counts as handled: the disabled command is dropped and not offered to anyone else.
        if (!state.m_bEnabled)
            return TRUE;
        // Menu and accelerator carry different codes in the high word; this one code lets a single
        // map entry serve both.
        code = CN_COMMAND;
    }
    // For a control the high word is its notification, such as BN_CLICKED, and no update handler
    // is asked.
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    // Offered along command routing, as commands are: a frame hands it to
    // its active child first.
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header)
        return FALSE;
    UINT id = UINT(header->idFrom);
    // A tooltip tool named by its window carries a handle, not an id.
    if ((header->code == TTN_NEEDTEXTA || header->code == TTN_NEEDTEXTW) &&
        (reinterpret_cast<TOOLTIPTEXTA*>(header)->uFlags & TTF_IDISHWND))
        id = 0;
    // Carries the result pointer along, so the handler's answer lands where the sender of the
    // notification reads it.
    AFX_NOTIFY notify{result, header};
    return OnCmdMsg(id, TW_NOTIFY_CODE(header->code), &notify, nullptr);
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep)
{
    // Goes over the direct children in sibling order; each gets the message before its own
    // children do.
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        HWND next = ::GetWindow(c, GW_HWNDNEXT);
        ::SendMessage(c, message, wParam, lParam);
        // The message may have destroyed the child, so it is checked before going deeper.
        // FromHandle supplies a wrapper for a child without an object.
        if (deep && ::IsWindow(c))
            FromHandle(c)->SendMessageToDescendants(message, wParam, lParam, TRUE);
        if (!::IsWindow(c)) {
            c = next;
            if (!c)
                break;
        }
    }
}

// ---- Tree

CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::GetOwner() const
{
    // An owner set on the object comes first while its window exists; then the window's owner,
    // then its parent.
    if (m_hWndOwner && ::IsWindow(m_hWndOwner))
        return FromHandle(m_hWndOwner);
    return FromHandle(::GetWindow(m_hWnd, GW_OWNER) ? ::GetWindow(m_hWnd, GW_OWNER) : ::GetParent(m_hWnd));
}

CWnd* CWnd::GetTopLevelParent() const
{
    return FromHandle(wincore::TopLevelOf(m_hWnd));
}

CFrameWnd* CWnd::GetParentFrame() const
{
    // Starts at the parent, so a frame does not find itself. Permanent objects are enough, because
    // a temporary wrapper is a plain CWnd and never a frame.
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h))
        if (auto* f = dynamic_cast<CFrameWnd*>(FromHandlePermanent(h)))
            return f;
    return nullptr;
}

CWnd* CWnd::GetDlgItem(int id) const
{
    return FromHandle(::GetDlgItem(m_hWnd, id));
}

// Gives the bare handle and so makes no temporary object.
void CWnd::GetDlgItem(int id, HWND* hwnd) const
{
    if (hwnd)
        *hwnd = ::GetDlgItem(m_hWnd, id);
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

int CWnd::SetDlgCtrlID(int id)
{
    return int(::SetWindowLongPtr(m_hWnd, GWL_ID, id));
}

CWnd* CWnd::GetWindow(UINT relation) const
{
    return FromHandle(::GetWindow(m_hWnd, relation));
}

BOOL CWnd::IsChild(const CWnd* wnd) const
{
    return wnd && ::IsChild(m_hWnd, wnd->m_hWnd);
}

DWORD CWnd::GetStyle() const
{
    return DWORD(::GetWindowLongPtr(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const
{
    return DWORD(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE));
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    // Removal comes first, so a bit named in both ends up set: style 5 with 4 removed and 2 added
    // gives 3.
    DWORD old = GetStyle(), now = (old & ~remove) | add;
    if (old == now)
        return FALSE;
    ::SetWindowLongPtr(m_hWnd, GWL_STYLE, LONG_PTR(now));
    // Flags such as SWP_FRAMECHANGED make the window take up the new style; place, size and
    // stacking order stay as they are.
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
    return TRUE;
}

void CWnd::DragAcceptFiles(BOOL accept)
{
    ::DragAcceptFiles(m_hWnd, accept);
}

// Works as ModifyStyle does, on the extended style: FALSE and no call when nothing would change.
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    DWORD old = GetExStyle(), now = (old & ~remove) | add;
    if (old == now)
        return FALSE;
    ::SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, LONG_PTR(now));
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
    return TRUE;
}

// ---- State

void CWnd::SetWindowText(LPCSTR text)
{
    ::SetWindowText(m_hWnd, text);
}

int CWnd::GetWindowText(LPSTR buffer, int bufferMax) const
{
    return ::GetWindowText(m_hWnd, buffer, bufferMax);
}

void CWnd::GetWindowText(CString& text) const
{
    int n = ::GetWindowTextLength(m_hWnd);
    // GetBuffer leaves room for the terminator beyond n, hence n + 1 below.
    char* p = text.GetBuffer(n);
    ::GetWindowText(m_hWnd, p, n + 1);
    // Takes the length from the terminator, which is right even if fewer than n characters
    // arrived.
    text.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const
{
    return ::GetWindowTextLength(m_hWnd);
}

BOOL CWnd::ShowWindow(int command)
{
    return ::ShowWindow(m_hWnd, command);
}

BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    return ::EnableWindow(m_hWnd, enable);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

// The result is the window that had the focus before, null if there was none.
CWnd* CWnd::SetFocus()
{
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}

CWnd* CWnd::GetActiveWindow()
{
    return FromHandle(::GetActiveWindow());
}

CWnd* CWnd::SetActiveWindow()
{
    return FromHandle(::SetActiveWindow(m_hWnd));
}

CWnd* CWnd::SetCapture()
{
    return FromHandle(::SetCapture(m_hWnd));
}

CWnd* CWnd::GetCapture()
{
    return FromHandle(::GetCapture());
}

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(AfxFontHandle(font)), redraw);
}

CFont* CWnd::GetFont() const
{
    // The window itself is asked by message, so a control answers with the font it really uses.
    return AfxFontFromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

void CWnd::SetRedraw(BOOL redraw)
{
    SendMessage(WM_SETREDRAW, WPARAM(redraw));
}

BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}

BOOL CWnd::IsZoomed() const
{
    return ::IsZoomed(m_hWnd);
}

// ---- Places

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(const RECT* rect, BOOL repaint)
{
    ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    // A null insertAfter is HWND_TOP and raises the window, unless the flags hold SWP_NOZORDER.
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const
{
    return ::GetWindowPlacement(m_hWnd, placement);
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement)
{
    return ::SetWindowPlacement(m_hWnd, placement);
}

// Turns a client rectangle into the window rectangle around it. The window must exist, as its
// present frame is measured; if that fails the rectangle stays as it was.
void CWnd::CalcWindowRect(LPRECT clientRect, UINT adjustType)
{
    // The frame around the client area is what this window has now.
    RECT window{}, client{};
    if (!clientRect || !::GetWindowRect(m_hWnd, &window) || !::GetClientRect(m_hWnd, &client))
        return;
    POINT origin{0, 0};
    ::ClientToScreen(m_hWnd, &origin);
    // The frame's four widths: a window 0, 0, 200, 150 whose client area starts at 4, 23 and
    // measures 192 by 123 has 4, 23, 4, 4. The client rectangle 0, 0, 100, 50 then becomes -4,
    // -23, 104, 54.
    RECT frame{origin.x - window.left, origin.y - window.top, window.right - (origin.x + client.right),
               window.bottom - (origin.y + client.bottom)};
    // adjustBorder asks for the border alone, so scroll bars and the sunken client edge are taken
    // out again.
    if (adjustType == adjustBorder) {
        int lo = 0, hi = 0;
        // A bar counts as present when its range is not empty.
        if (::GetScrollRange(m_hWnd, SB_VERT, &lo, &hi) && hi > lo)
            frame.right -= ::GetSystemMetrics(SM_CXVSCROLL);
        if (::GetScrollRange(m_hWnd, SB_HORZ, &lo, &hi) && hi > lo)
            frame.bottom -= ::GetSystemMetrics(SM_CYHSCROLL);
        if (GetExStyle() & WS_EX_CLIENTEDGE) {
            const int ex = ::GetSystemMetrics(SM_CXEDGE), ey = ::GetSystemMetrics(SM_CYEDGE);
            frame.left -= ex;
            frame.right -= ex;
            frame.top -= ey;
            frame.bottom -= ey;
        }
    }
    clientRect->left -= frame.left;
    clientRect->top -= frame.top;
    clientRect->right += frame.right;
    clientRect->bottom += frame.bottom;
}

void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw)
{
    ::SetScrollRange(m_hWnd, bar, minPos, maxPos, redraw);
}

void CWnd::GetScrollRange(int bar, LPINT minPos, LPINT maxPos) const
{
    // Without scroll information both ends read 0 instead of staying unset.
    if (!::GetScrollRange(m_hWnd, bar, minPos, maxPos)) {
        if (minPos)
            *minPos = 0;
        if (maxPos)
            *maxPos = 0;
    }
}

int CWnd::SetScrollPos(int bar, int pos, BOOL redraw)
{
    return ::SetScrollPos(m_hWnd, bar, pos, redraw);
}

int CWnd::GetScrollPos(int bar) const
{
    return ::GetScrollPos(m_hWnd, bar);
}

void CWnd::ScrollWindow(int dx, int dy, const RECT* rect, const RECT* clip)
{
    ::ScrollWindow(m_hWnd, dx, dy, rect, clip);
}

void CWnd::GetWindowRect(LPRECT rect) const
{
    ::GetWindowRect(m_hWnd, rect);
}

void CWnd::GetClientRect(LPRECT rect) const
{
    ::GetClientRect(m_hWnd, rect);
}

void CWnd::ClientToScreen(LPPOINT point) const
{
    ::ClientToScreen(m_hWnd, point);
}

// A rectangle holds two points in a row, left with top and right with bottom, so each corner is
// converted in place.
void CWnd::ClientToScreen(LPRECT rect) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::ScreenToClient(LPPOINT point) const
{
    ::ScreenToClient(m_hWnd, point);
}

// Converts the two corners in place, the reverse of ClientToScreen.
void CWnd::ScreenToClient(LPRECT rect) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    RECT me, around;
    ::GetWindowRect(m_hWnd, &me);
    HWND owner = alternateOwner ? alternateOwner->m_hWnd : ::GetParent(m_hWnd);
    const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    // A hidden or missing owner gives no useful place, so the window is centred on the screen.
    if (owner && ::IsWindowVisible(owner))
        ::GetWindowRect(owner, &around);
    else
        around = screen;
    int w = me.right - me.left, h = me.bottom - me.top;
    // Half of what the window leaves free: an owner from 100 to 500 and a width of 200 give x =
    // (100 + 500 - 200) / 2 = 200.
    POINT p{(around.left + around.right - w) / 2, (around.top + around.bottom - h) / 2};
    // A child's position counts from its parent's client area, while the point is in screen
    // coordinates.
    if (GetStyle() & WS_CHILD) {
        ::ScreenToClient(::GetParent(m_hWnd), &p);
    } else {
        // A window larger than its owner keeps its caption on the screen.
        p.x = std::max(screen.left, std::min(p.x, screen.right - w));
        // The lower bound is applied last and wins: a height of 1200 on a screen of 1080 gives
        // -120 first, then 0.
        p.y = std::max(screen.top, std::min(p.y, screen.bottom - h));
    }
    ::SetWindowPos(m_hWnd, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CWnd* CWnd::WindowFromPoint(POINT point)
{
    return FromHandle(::WindowFromPoint(point));
}

// ---- Painting

void CWnd::Invalidate(BOOL erase)
{
    ::InvalidateRect(m_hWnd, nullptr, erase);
}

void CWnd::InvalidateRect(const RECT* rect, BOOL erase)
{
    ::InvalidateRect(m_hWnd, rect, erase);
}

void CWnd::InvalidateRgn(CRgn* region, BOOL erase)
{
    ::InvalidateRgn(m_hWnd, AfxRgnHandle(region), erase);
}

void CWnd::ValidateRect(const RECT* rect)
{
    ::ValidateRect(m_hWnd, rect);
}

void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}

BOOL CWnd::GetUpdateRect(LPRECT rect, BOOL erase)
{
    return ::GetUpdateRect(m_hWnd, rect, erase);
}

int CWnd::GetUpdateRgn(CRgn* region, BOOL erase)
{
    return ::GetUpdateRgn(m_hWnd, AfxRgnHandle(region), erase);
}

BOOL CWnd::RedrawWindow(const RECT* rect, CRgn* region, UINT flags)
{
    // A null region leaves the area to rect; with both null the whole client area is meant.
    return ::RedrawWindow(m_hWnd, rect, region ? AfxRgnHandle(region) : nullptr, flags);
}

CDC* CWnd::GetDC()
{
    // Must be given back through ReleaseDC on the same window.
    return AfxDCFromHandle(wincore::WindowGetDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* dc)
{
    return dc ? wincore::WindowReleaseDC(m_hWnd, AfxDCHandle(dc)) : 0;
}

CDC* CWnd::BeginPaint(PAINTSTRUCT* paint)
{
    // Belongs in a WM_PAINT handler and needs its EndPaint with the same structure.
    return AfxDCFromHandle(::BeginPaint(m_hWnd, paint));
}

void CWnd::EndPaint(const PAINTSTRUCT* paint)
{
    ::EndPaint(m_hWnd, paint);
}

// ---- Timers, menus, help

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    return ::SetTimer(m_hWnd, id, elapse, proc);
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    return ::KillTimer(m_hWnd, id);
}

CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* menu)
{
    return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr);
}

void CWnd::DrawMenuBar()
{
    ::DrawMenuBar(m_hWnd);
}

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type)
{
    // Without a caption the box carries the application's title.
    return ::MessageBox(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}

void CWnd::WinHelp(DWORD_PTR data, UINT command)
{
    CWinApp* app = AfxGetApp();
    // Help is tied to the top-level window, so a request from a control or dialog item belongs to
    // the window around it.
    HWND top = wincore::TopLevelOf(m_hWnd);
    ::WinHelp(top ? top : m_hWnd, app ? app->m_pszHelpFilePath : nullptr, command, data);
}

// ---- Dialogs' items

void CWnd::SetDlgItemText(int id, LPCSTR text)
{
    ::SetDlgItemText(m_hWnd, id, text);
}

int CWnd::GetDlgItemText(int id, LPSTR buffer, int bufferMax) const
{
    return int(::GetDlgItemText(m_hWnd, id, buffer, bufferMax));
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    HWND item = ::GetDlgItem(m_hWnd, id);
    // Emptied first, so a missing control leaves an empty text and not the caller's old one.
    text.Empty();
    if (!item)
        return 0;
    FromHandle(item)->GetWindowText(text);
    return text.GetLength();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned)
{
    ::SetDlgItemInt(m_hWnd, id, value, isSigned);
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const
{
    return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}

void CWnd::CheckDlgButton(int id, UINT check)
{
    ::CheckDlgButton(m_hWnd, id, check);
}

UINT CWnd::IsDlgButtonChecked(int id) const
{
    return ::IsDlgButtonChecked(m_hWnd, id);
}

void CWnd::CheckRadioButton(int first, int last, int check)
{
    ::CheckRadioButton(m_hWnd, first, last, check);
}

// Relies on the group's ids being consecutive. The first checked one wins, and 0 means none, so 0
// cannot serve as a button's id.
int CWnd::GetCheckedRadioButton(int first, int last)
{
    for (int id = first; id <= last; ++id)
        if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED)
            return id;
    return 0;
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendDlgItemMessage(m_hWnd, id, message, wParam, lParam);
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* control, BOOL previous) const
{
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}

// One DoDataExchange serves both directions: TRUE reads the controls into members, FALSE fills the
// controls.
BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        // A failed check leaves the exchange by this exception. Members read before it keep their
        // new values; other exceptions pass on to the caller.
        return FALSE;
    }
    return TRUE;
}

// Exchanges nothing; a derived class lists its fields in an override.
void CWnd::DoDataExchange(CDataExchange*)
{
}

// ---- Handlers

int CWnd::OnCreate(LPCREATESTRUCT)
{
    // In an override, -1 makes the creation fail and 0 lets it go on.
    return int(Default());
}

void CWnd::OnDestroy()
{
    Default();
}

void CWnd::OnNcDestroy()
{
    // Runs first, while the handle and the earlier procedure are still there for it.
    Default();
    // The main window's end is the application's.
    CWinApp* app = AfxGetApp();
    // The pointer is cleared before the quit message is posted, so nothing reaches the dead window
    // through the application while the loop ends.
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    // Copied because Detach sets m_hWnd to null.
    HWND h = m_hWnd;
    Detach();
    // Also drops an entry that Detach left because it named another object.
    M().permanent.erase(h);
    // Must stay last: an override may delete this object.
    PostNcDestroy();
}

// These base handlers are for overrides to call. They ignore their arguments and pass on the
// original message. CWnd's own map lists WM_NCDESTROY alone, so a message that no derived map
// names goes straight to DefWindowProc.
void CWnd::OnClose() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
// The answer tells whether the background has been erased; an override that paints everything
// itself can return TRUE without calling this.
BOOL CWnd::OnEraseBkgnd(CDC*) { return BOOL(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return BOOL(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
// The default's answer is a brush handle carried in the message result, hence the cast.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return BOOL(Default()); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return BOOL(Default()); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
UINT CWnd::OnGetDlgCode() { return UINT(Default()); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
BOOL CWnd::OnQueryEndSession() { return BOOL(Default()); }
void CWnd::OnEndSession(BOOL) { Default(); }

// ---- Classes

LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON)
{
    // Remembers the classes registered so far: the same style, cursor and background give the same
    // name, and the class is registered once. The icon takes no part.
    static std::unordered_map<std::string, std::string> names;
    char key[96];
    std::snprintf(key, sizeof key, "Tw:%x:%p:%p", classStyle, static_cast<void*>(cursor),
                  static_cast<void*>(background));
    auto it = names.find(key);
    if (it != names.end())
        return it->second.c_str();
    WNDCLASS wc{};
    wc.style = classStyle;
    // SubclassWindow later finds this procedure and keeps it as the earlier one, so unhandled
    // messages end in the default treatment.
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    // Elements of an unordered_map do not move when it grows, so the returned pointer stays valid
    // while further classes are added.
    auto& name = names.emplace(key, key).first->second;
    wc.lpszClassName = name.c_str();
    ::RegisterClass(&wc);
    return name.c_str();
}

// Guards nest as handlers do; the count tells how deep the nesting is.
CWndDeleteGuard::CWndDeleteGuard()
{
    ++M().handling;
}

CWndDeleteGuard::~CWndDeleteGuard()
{
    Maps& m = M();
    // An inner guard only counts down, as objects further up the call stack may still be running.
    if (m.handling > 1) {
        --m.handling;
        return;
    }
    // Deleting may end further windows: they join the list and go too.
    while (!m.doomed.empty()) {
        // The list is swapped out because a destructor may add to it, which would upset a loop
        // over the list itself.
        std::vector<CWnd*> now;
        now.swap(m.doomed);
        for (CWnd* w : now)
            delete w;
    }
    // Counted down after the deletions, so that AfxDeleteWindowObject called from a destructor
    // still adds to the list instead of deleting at once.
    --m.handling;
}

// For objects that may have a handler running, as in PostNcDestroy. Outside handlers and idle
// passes the object is deleted at once. Hand an object over only once, since the list is not
// checked for repeats.
void AfxDeleteWindowObject(CWnd* wnd)
{
    if (M().handling == 0)
        delete wnd;
    else
        M().doomed.push_back(wnd);
}
