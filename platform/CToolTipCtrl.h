// The tooltip control: tools (a window, or a rectangle of one under an id)
// whose text the control asks for when the mouse rests on them. Mouse
// messages reach it through RelayEvent; the tool under the last relayed
// point is the one shown.
#pragma once

#include "platform/CWnd.h"

#include <vector>

struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};

#define TTF_IDISHWND 0x0001
#define TTN_FIRST (0U - 520U)
#define TTN_NEEDTEXTA (TTN_FIRST - 0)
#define TTN_NEEDTEXTW (TTN_FIRST - 10)
#define TTN_NEEDTEXT TTN_NEEDTEXTA
// The tool's text is asked of its window (TTN_NEEDTEXT) each time.
#define LPSTR_TEXTCALLBACK (reinterpret_cast<LPSTR>(-1))

#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_ADDTOOL (WM_USER + 4)
#define TTM_DELTOOL (WM_USER + 5)
#define TTM_RELAYEVENT (WM_USER + 7)
#define TTM_GETTOOLCOUNT (WM_USER + 13)

struct TOOLINFO {
    UINT cbSize = sizeof(TOOLINFO);
    UINT uFlags = 0;
    HWND hwnd = nullptr;     ///< the window the tool belongs to
    UINT_PTR uId = 0;        ///< its id, or its window with TTF_IDISHWND
    RECT rect{};             ///< in hwnd's client coordinates
    HINSTANCE hinst = nullptr;
    LPSTR lpszText = nullptr;
    LPARAM lParam = 0;
};

// What TTN_NEEDTEXTA and TTN_NEEDTEXTW carry: the tool asked about and
// room for the text (80 characters, the terminator included).
struct TOOLTIPTEXTA {
    NMHDR hdr;
    LPSTR lpszText;
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
struct TOOLTIPTEXTW {
    NMHDR hdr;
    WCHAR* lpszText;
    WCHAR szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
typedef TOOLTIPTEXTA TOOLTIPTEXT;

class CToolTipCtrl : public CWnd {
public:
    CToolTipCtrl() = default;
    ~CToolTipCtrl() override;

    // A hidden popup owned by parent's top-level window.
    BOOL Create(CWnd* parent, DWORD style = 0);
    BOOL AddTool(CWnd* wnd, LPCSTR text = LPSTR_TEXTCALLBACK, LPCRECT toolRect = nullptr, UINT_PTR toolId = 0);
    void DelTool(CWnd* wnd, UINT_PTR toolId = 0);
    int GetToolCount() const;
    // The tool of that window and id; FALSE when there is none.
    BOOL GetToolInfo(TOOLINFO& info, CWnd* wnd, UINT_PTR toolId = 0) const;
    void Activate(BOOL activate);
    // Mouse messages of the tools' windows: the tool under the point
    // becomes the current one, its text asked of its window.
    void RelayEvent(MSG* msg);
    // The tool under the last relayed point (its id), -1 for none, and
    // its text.
    INT_PTR GetCurrentTool() const { return m_current; }
    const CString& GetCurrentText() const { return m_currentText; }

    LRESULT OnAddTool(WPARAM, LPARAM info);
    LRESULT OnDelTool(WPARAM, LPARAM info);
    LRESULT OnRelayEvent(WPARAM, LPARAM msg);
    LRESULT OnGetToolCount(WPARAM, LPARAM);
    LRESULT OnActivateTips(WPARAM activate, LPARAM);

private:
    struct Tool {
        TOOLINFO info;
        CString text;   ///< unless a callback
        BOOL callback = FALSE;
    };
    std::vector<Tool> m_tools;
    BOOL m_bActive = TRUE;
    INT_PTR m_current = -1;
    CString m_currentText;

    DECLARE_MESSAGE_MAP()
};
