// Command targets and their message maps, and the command-UI object.
//
// A message map is a constant table per class, searched from the most
// derived class to its bases; the first entry that fits handles the
// message. Each entry carries a small function, made by its macro, that
// unpacks the message and calls the class's handler, so handlers keep
// their documented signatures and are checked by the compiler:
//
//     BEGIN_MESSAGE_MAP(KelView, CView)
//         ON_WM_LBUTTONDOWN()
//         ON_COMMAND(ID_EDIT_UNDO, &KelView::OnEditUndo)
//         ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, &KelView::OnUpdateEditUndo)
//         ON_REGISTERED_MESSAGE(s_taskFinish, &KelView::OnTaskFinish)
//     END_MESSAGE_MAP()
//
// Handlers are named by member pointer (&Class::Member).
#pragma once

#include "platform/CRuntimeClass.h"

#include "platform/CObject.h"
#include "platform/CRect.h"
#include "platform/WinUser.h"

class CCmdTarget;
class CCmdUI;
class CWnd;
class CDC;
class CMenu;
class CScrollBar;

// The notification codes of command routing.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI (-1)

// What a map entry's function sees: the message, and for commands the id,
// the code and the extra argument (the CCmdUI of an update).
struct AfxMsg {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;
    int nCode;
    void* pExtra;
    LRESULT result;
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;           ///< WM_COMMAND for commands and notifications, 0 for a registered message
    int nCode;               ///< notification code, CN_COMMAND or CN_UPDATE_COMMAND_UI
    UINT nID;                ///< first id
    UINT nLastID;            ///< last id
    const UINT* pRegistered; ///< ON_REGISTERED_MESSAGE: where the registered number is kept
    // Calls the handler; FALSE when it declined (ON_COMMAND_EX, an update
    // that continues routing).
    BOOL (*pfn)(CCmdTarget* target, AfxMsg& msg);
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// What a notification handler gets through command routing (the extra
// argument of OnCmdMsg): the notification and where its result goes.
struct NMHDR;
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};
// A WM_NOTIFY code as command routing carries it: beside the control
// notifications, never equal to CN_COMMAND or CN_UPDATE_COMMAND_UI.
#define TW_NOTIFY_CODE(code) (int(MAKELONG(WORD(code), WM_NOTIFY)))

// Given to OnCmdMsg to ask whether a handler exists, without calling it.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
};

// The CDC of a DC handle, made and kept by the drawing context.
CDC* AfxDCFromHandle(HDC dc);

class CCmdTarget : public CObject {
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // The class record, for dynamic creation and kind tests.
    static const CRuntimeClass s_runtimeClass;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* cls) const;

    // Offers a command (CN_COMMAND or a notification code) or its update
    // (CN_UPDATE_COMMAND_UI with the CCmdUI as extra) to this target's map.
    // Routing classes (views, frames) pass it on to others.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // The first entry of this class's maps that fits; null when none.
    const AFX_MSGMAP_ENTRY* FindEntry(UINT message, int code, UINT id) const;
};

// What a command's update handler sets: for a menu item (m_pMenu and its
// position m_nIndex) or for another control (m_pOther).
class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCSTR text);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks the target for the update; when asked and no update handler set
    // the state, the item is enabled exactly when a command handler exists.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    CMenu* m_pParentMenu = nullptr;
    CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
    UINT m_nIndexMax = 0;
};

// ---- Maps
#define DECLARE_MESSAGE_MAP()                            \
protected:                                               \
    static const AFX_MSGMAP* GetThisMessageMap();        \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                    \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                \
    {                                                                              \
        typedef theClass ThisClass;                                                \
        typedef baseClass TheBaseClass;                                            \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                    \
            {0, 0, 0, 0, nullptr, nullptr}};                                 \
        static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries}; \
        return &map;                                                         \
    }

#define TW_THIS(t) (static_cast<ThisClass*>(t))
#define TW_ENTRY(msg, ...) \
    {msg, 0, 0, 0, nullptr, [](CCmdTarget* t, AfxMsg& m) -> BOOL { (void)m; __VA_ARGS__; return TRUE; }},
#define TW_MOUSE_POINT(m) CPoint(GET_X_LPARAM((m).lParam), GET_Y_LPARAM((m).lParam))

// Commands and notifications
#define ON_COMMAND(id, fn) \
    {WM_COMMAND, CN_COMMAND, UINT(id), UINT(id), nullptr, [](CCmdTarget* t, AfxMsg&) -> BOOL { (TW_THIS(t)->*fn)(); return TRUE; }},
#define ON_COMMAND_RANGE(id, idLast, fn) \
    {WM_COMMAND, CN_COMMAND, UINT(id), UINT(idLast), nullptr, [](CCmdTarget* t, AfxMsg& m) -> BOOL { (TW_THIS(t)->*fn)(m.nID); return TRUE; }},
#define ON_COMMAND_EX(id, fn) \
    {WM_COMMAND, CN_COMMAND, UINT(id), UINT(id), nullptr, [](CCmdTarget* t, AfxMsg& m) -> BOOL { return (TW_THIS(t)->*fn)(m.nID); }},
#define ON_COMMAND_EX_RANGE(id, idLast, fn) \
    {WM_COMMAND, CN_COMMAND, UINT(id), UINT(idLast), nullptr, [](CCmdTarget* t, AfxMsg& m) -> BOOL { return (TW_THIS(t)->*fn)(m.nID); }},
#define ON_UPDATE_COMMAND_UI(id, fn) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, UINT(id), UINT(id), nullptr, [](CCmdTarget* t, AfxMsg& m) -> BOOL { \
        auto* ui = static_cast<CCmdUI*>(m.pExtra); ui->m_bContinueRouting = FALSE; (TW_THIS(t)->*fn)(ui); return !ui->m_bContinueRouting; }},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, fn) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, UINT(id), UINT(idLast), nullptr, [](CCmdTarget* t, AfxMsg& m) -> BOOL { \
        auto* ui = static_cast<CCmdUI*>(m.pExtra); ui->m_bContinueRouting = FALSE; (TW_THIS(t)->*fn)(ui); return !ui->m_bContinueRouting; }},
#define ON_CONTROL(code, id, fn) \
    {WM_COMMAND, int(code), UINT(id), UINT(id), nullptr, [](CCmdTarget* t, AfxMsg&) -> BOOL { (TW_THIS(t)->*fn)(); return TRUE; }},
#define ON_CONTROL_RANGE(code, id, idLast, fn) \
    {WM_COMMAND, int(code), UINT(id), UINT(idLast), nullptr, [](CCmdTarget* t, AfxMsg& m) -> BOOL { (TW_THIS(t)->*fn)(m.nID); return TRUE; }},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_MAXTEXT(id, fn) ON_CONTROL(EN_MAXTEXT, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_DBLCLK(id, fn) ON_CONTROL(CBN_DBLCLK, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(CBN_SETFOCUS, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_EDITUPDATE(id, fn) ON_CONTROL(CBN_EDITUPDATE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_SELENDCANCEL(id, fn) ON_CONTROL(CBN_SELENDCANCEL, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_LBN_SETFOCUS(id, fn) ON_CONTROL(LBN_SETFOCUS, id, fn)
#define ON_LBN_KILLFOCUS(id, fn) ON_CONTROL(LBN_KILLFOCUS, id, fn)
#define ON_LBN_SELCANCEL(id, fn) ON_CONTROL(LBN_SELCANCEL, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
// WM_NOTIFY from controls with ids in [id, idLast]: BOOL fn(UINT id,
// NMHDR*, LRESULT*); FALSE lets routing go on.
#define ON_NOTIFY_EX_RANGE(code, id, idLast, fn) \
    {WM_COMMAND, TW_NOTIFY_CODE(code), UINT(id), UINT(idLast), nullptr, [](CCmdTarget* t, AfxMsg& m) -> BOOL { \
        auto* n = static_cast<AFX_NOTIFY*>(m.pExtra); return (TW_THIS(t)->*fn)(m.nID, n->pNMHDR, n->pResult); }},

// Any message, and registered ones (the number is read when the message
// comes, so the variable may be set at start-up)
#define ON_MESSAGE(message, fn) \
    TW_ENTRY(message, m.result = (TW_THIS(t)->*fn)(m.wParam, m.lParam))
#define ON_REGISTERED_MESSAGE(variable, fn) \
    {0, 0, 0, 0, &(variable), [](CCmdTarget* t, AfxMsg& m) -> BOOL { m.result = (TW_THIS(t)->*fn)(m.wParam, m.lParam); return TRUE; }},

// Window messages, unpacked as documented
#define ON_WM_CREATE() TW_ENTRY(WM_CREATE, m.result = TW_THIS(t)->OnCreate(reinterpret_cast<LPCREATESTRUCT>(m.lParam)))
#define ON_WM_DESTROY() TW_ENTRY(WM_DESTROY, TW_THIS(t)->OnDestroy())
#define ON_WM_NCDESTROY() TW_ENTRY(WM_NCDESTROY, TW_THIS(t)->OnNcDestroy())
#define ON_WM_CLOSE() TW_ENTRY(WM_CLOSE, TW_THIS(t)->OnClose())
#define ON_WM_SIZE() TW_ENTRY(WM_SIZE, TW_THIS(t)->OnSize(UINT(m.wParam), LOWORD(DWORD(m.lParam)), HIWORD(DWORD(m.lParam))))
#define ON_WM_MOVE() TW_ENTRY(WM_MOVE, TW_THIS(t)->OnMove(SHORT(LOWORD(DWORD(m.lParam))), SHORT(HIWORD(DWORD(m.lParam)))))
#define ON_WM_PAINT() TW_ENTRY(WM_PAINT, TW_THIS(t)->OnPaint())
#define ON_WM_NCPAINT() TW_ENTRY(WM_NCPAINT, TW_THIS(t)->OnNcPaint())
#define ON_WM_ERASEBKGND() TW_ENTRY(WM_ERASEBKGND, m.result = TW_THIS(t)->OnEraseBkgnd(AfxDCFromHandle(reinterpret_cast<HDC>(m.wParam))))
#define ON_WM_TIMER() TW_ENTRY(WM_TIMER, TW_THIS(t)->OnTimer(UINT_PTR(m.wParam)))
#define ON_WM_MOUSEMOVE() TW_ENTRY(WM_MOUSEMOVE, TW_THIS(t)->OnMouseMove(UINT(m.wParam), TW_MOUSE_POINT(m)))
#define ON_WM_LBUTTONDOWN() TW_ENTRY(WM_LBUTTONDOWN, TW_THIS(t)->OnLButtonDown(UINT(m.wParam), TW_MOUSE_POINT(m)))
#define ON_WM_LBUTTONUP() TW_ENTRY(WM_LBUTTONUP, TW_THIS(t)->OnLButtonUp(UINT(m.wParam), TW_MOUSE_POINT(m)))
#define ON_WM_LBUTTONDBLCLK() TW_ENTRY(WM_LBUTTONDBLCLK, TW_THIS(t)->OnLButtonDblClk(UINT(m.wParam), TW_MOUSE_POINT(m)))
#define ON_WM_RBUTTONDOWN() TW_ENTRY(WM_RBUTTONDOWN, TW_THIS(t)->OnRButtonDown(UINT(m.wParam), TW_MOUSE_POINT(m)))
#define ON_WM_RBUTTONUP() TW_ENTRY(WM_RBUTTONUP, TW_THIS(t)->OnRButtonUp(UINT(m.wParam), TW_MOUSE_POINT(m)))
#define ON_WM_RBUTTONDBLCLK() TW_ENTRY(WM_RBUTTONDBLCLK, TW_THIS(t)->OnRButtonDblClk(UINT(m.wParam), TW_MOUSE_POINT(m)))
#define ON_WM_MBUTTONDOWN() TW_ENTRY(WM_MBUTTONDOWN, TW_THIS(t)->OnMButtonDown(UINT(m.wParam), TW_MOUSE_POINT(m)))
#define ON_WM_MBUTTONUP() TW_ENTRY(WM_MBUTTONUP, TW_THIS(t)->OnMButtonUp(UINT(m.wParam), TW_MOUSE_POINT(m)))
#define ON_WM_MOUSEWHEEL() TW_ENTRY(WM_MOUSEWHEEL, m.result = TW_THIS(t)->OnMouseWheel(LOWORD(DWORD(m.wParam)), SHORT(HIWORD(DWORD(m.wParam))), TW_MOUSE_POINT(m)))
#define TW_KEY_ARGS(m) UINT(m.wParam), LOWORD(DWORD(m.lParam)), HIWORD(DWORD(m.lParam))
#define ON_WM_KEYDOWN() TW_ENTRY(WM_KEYDOWN, TW_THIS(t)->OnKeyDown(TW_KEY_ARGS(m)))
#define ON_WM_KEYUP() TW_ENTRY(WM_KEYUP, TW_THIS(t)->OnKeyUp(TW_KEY_ARGS(m)))
#define ON_WM_CHAR() TW_ENTRY(WM_CHAR, TW_THIS(t)->OnChar(TW_KEY_ARGS(m)))
#define ON_WM_SYSKEYDOWN() TW_ENTRY(WM_SYSKEYDOWN, TW_THIS(t)->OnSysKeyDown(TW_KEY_ARGS(m)))
#define ON_WM_SYSKEYUP() TW_ENTRY(WM_SYSKEYUP, TW_THIS(t)->OnSysKeyUp(TW_KEY_ARGS(m)))
#define ON_WM_SYSCHAR() TW_ENTRY(WM_SYSCHAR, TW_THIS(t)->OnSysChar(TW_KEY_ARGS(m)))
#define ON_WM_DROPFILES() TW_ENTRY(WM_DROPFILES, TW_THIS(t)->OnDropFiles(reinterpret_cast<HDROP>(m.wParam)))
#define ON_WM_SETFOCUS() TW_ENTRY(WM_SETFOCUS, TW_THIS(t)->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(m.wParam))))
#define ON_WM_KILLFOCUS() TW_ENTRY(WM_KILLFOCUS, TW_THIS(t)->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(m.wParam))))
// All the WM_CTLCOLOR messages come to one handler with the kind.
#define ON_WM_CTLCOLOR() TW_ENTRY(WM_CTLCOLOR, m.result = reinterpret_cast<LRESULT>(TW_THIS(t)->OnCtlColor( \
    AfxDCFromHandle(reinterpret_cast<HDC>(m.wParam)), CWnd::FromHandle(reinterpret_cast<HWND>(m.lParam)), UINT(m.nCode))))
#define ON_WM_HELPINFO() TW_ENTRY(WM_HELP, m.result = TW_THIS(t)->OnHelpInfo(reinterpret_cast<HELPINFO*>(m.lParam)))
#define ON_WM_CONTEXTMENU() TW_ENTRY(WM_CONTEXTMENU, TW_THIS(t)->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(m.wParam)), TW_MOUSE_POINT(m)))
#define ON_WM_SETCURSOR() TW_ENTRY(WM_SETCURSOR, m.result = TW_THIS(t)->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(m.wParam)), LOWORD(DWORD(m.lParam)), HIWORD(DWORD(m.lParam))))
#define ON_WM_VSCROLL() TW_ENTRY(WM_VSCROLL, TW_THIS(t)->OnVScroll(LOWORD(DWORD(m.wParam)), SHORT(HIWORD(DWORD(m.wParam))), reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(m.lParam)))))
#define ON_WM_HSCROLL() TW_ENTRY(WM_HSCROLL, TW_THIS(t)->OnHScroll(LOWORD(DWORD(m.wParam)), SHORT(HIWORD(DWORD(m.wParam))), reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(m.lParam)))))
#define ON_WM_INITMENUPOPUP() TW_ENTRY(WM_INITMENUPOPUP, TW_THIS(t)->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(m.wParam)), LOWORD(DWORD(m.lParam)), HIWORD(DWORD(m.lParam))))
#define ON_WM_SHOWWINDOW() TW_ENTRY(WM_SHOWWINDOW, TW_THIS(t)->OnShowWindow(BOOL(m.wParam), UINT(m.lParam)))
#define ON_WM_ACTIVATE() TW_ENTRY(WM_ACTIVATE, TW_THIS(t)->OnActivate(LOWORD(DWORD(m.wParam)), CWnd::FromHandle(reinterpret_cast<HWND>(m.lParam)), HIWORD(DWORD(m.wParam))))
#define ON_WM_ENABLE() TW_ENTRY(WM_ENABLE, TW_THIS(t)->OnEnable(BOOL(m.wParam)))
#define ON_WM_GETDLGCODE() TW_ENTRY(WM_GETDLGCODE, m.result = TW_THIS(t)->OnGetDlgCode())
#define ON_WM_NCHITTEST() TW_ENTRY(WM_NCHITTEST, m.result = TW_THIS(t)->OnNcHitTest(TW_MOUSE_POINT(m)))
#define ON_WM_CAPTURECHANGED() TW_ENTRY(WM_CAPTURECHANGED, TW_THIS(t)->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(m.lParam))))
#define ON_WM_INITMENU() TW_ENTRY(WM_INITMENU, TW_THIS(t)->OnInitMenu(CMenu::FromHandle(reinterpret_cast<HMENU>(m.wParam))))
#define ON_WM_SYSCOMMAND() TW_ENTRY(WM_SYSCOMMAND, TW_THIS(t)->OnSysCommand(UINT(m.wParam), m.lParam))
#define ON_WM_QUERYENDSESSION() TW_ENTRY(WM_QUERYENDSESSION, m.result = TW_THIS(t)->OnQueryEndSession())
#define ON_WM_ENDSESSION() TW_ENTRY(WM_ENDSESSION, TW_THIS(t)->OnEndSession(BOOL(m.wParam)))
