// A frame window: holds the active view and routes commands through it
// (view, then its document), then itself, then the application. Menu
// items are brought up to date by their update handlers when their popup
// opens; an item without a handler is disabled.
#pragma once

#include "platform/CWnd.h"

#include <vector>

class CView;
class CDocument;
class CControlBar;
struct HDROP__;
typedef HDROP__* HDROP;
struct NMHDR;

// The frame's caption adds the active document's title to its own.
#ifndef FWS_ADDTOTITLE
#define FWS_ADDTOTITLE 0x00008000L
#endif

class CFrameWnd : public CWnd {
public:
    CFrameWnd() = default;
    ~CFrameWnd() override;

    // A top-level frame with menu, accelerators and title (the first line
    // of the string) of the resource id, where they exist.
    virtual BOOL LoadFrame(UINT idResource, DWORD style = WS_OVERLAPPEDWINDOW, CWnd* parent = nullptr,
                           void* context = nullptr);
    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style = WS_OVERLAPPEDWINDOW,
                const RECT& rect = RECT{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0}, CWnd* parent = nullptr,
                LPCSTR menuName = nullptr, DWORD exStyle = 0, void* context = nullptr);

    CView* GetActiveView() const { return m_pViewActive; }
    // Places the bars and the first pane (AFX_IDW_PANE_FIRST) in the
    // client area.
    virtual void RecalcLayout(BOOL notify = TRUE);
    // The views' initial update, then the frame shown when asked.
    virtual void InitialUpdateFrame(CDocument* document, BOOL makeVisible);
    void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual CFrameWnd* GetActiveFrame() { return this; }
    // Shows the frame (the application's show command for the main window
    // when -1) and brings it to the front.
    virtual void ActivateFrame(int cmdShow = -1);
    // The caption: the frame's own title, then " - " and the active
    // document's title when the frame has FWS_ADDTOTITLE and addToTitle.
    virtual void OnUpdateFrameTitle(BOOL addToTitle);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;

    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    // The main window asks every document whether to save and stops at a
    // cancel, then closes them all; another frame asks its document when it
    // is the document's last frame, and closes the document with it.
    void OnClose();
    void OnDestroy();
    void OnSetFocus(CWnd* oldWnd);
    // Each dropped file opens through the application's OpenDocumentFile,
    // the frame brought to the front first.
    void OnDropFiles(HDROP drop);
    // The bars and panes follow the client area.
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
    void OnInitMenu(CMenu*) {}

    // ---- Status texts and tips
    // The status-bar part of a command's string (before its line feed).
    virtual void GetMessageString(UINT id, CString& text) const;
    // The status bar (child AFX_IDW_STATUS_BAR), or null.
    CWnd* GetMessageBar() const;
    void SetMessageText(LPCSTR text);
    void SetMessageText(UINT id);
    // WM_SETMESSAGESTRING: the text (lParam) or the string of the id
    // (wParam; 0 the idle text) into the message pane; the id shown
    // before is returned.
    LRESULT OnSetMessageString(WPARAM id, LPARAM text);
    // TTN_NEEDTEXTA and TTN_NEEDTEXTW of a command id: the part of its
    // string after the line feed.
    BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);

    // ---- Help commands, to the application's help
    void OnHelpFinder();
    void OnHelp();
    // The layer has no help-pointer mode: the frame's own topic is shown.
    void OnContextHelp();

    // ---- Control bars: docked in rows along the sides, laid out before
    // the first pane.
    // The sides (CBRS_ALIGN_) bars may be docked on.
    void EnableDocking(DWORD style);
    // In dock bar dockBarId (AFX_IDW_DOCKBAR_), or for 0 on the first side
    // both bar and frame allow, in order top, bottom, left, right; each
    // bar so docked takes a new row.
    void DockControlBar(CControlBar* bar, UINT dockBarId = 0, const RECT* rect = nullptr);
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
    CControlBar* GetControlBar(UINT id) const;
    const std::vector<CControlBar*>& GetControlBars() const { return m_controlBars; }
    // Each bar's visibility, side, row and place under the section
    // "<profile>-Bar<id>" of the application's profile.
    void SaveBarState(LPCSTR profileName) const;
    void LoadBarState(LPCSTR profileName);
    // The bar of that id shown or hidden; the check mark of its command.
    BOOL OnBarCheck(UINT id);
    void OnUpdateControlBarMenu(CCmdUI* ui);
    // Bars join their frame when made and leave it when they end.
    void AddControlBar(CControlBar* bar);
    void RemoveControlBar(CControlBar* bar);

    HACCEL m_hAccelTable = nullptr;
    HMENU m_hMenuDefault = nullptr;
    BOOL m_bAutoMenuEnable = TRUE;   ///< disable items without a handler
    CString m_strTitle;              ///< the frame's own title, without a document's

protected:
    CView* m_pViewActive = nullptr;
    UINT m_nIDHelp = 0;
    std::vector<CControlBar*> m_controlBars;   ///< not owned
    DWORD m_dwDockStyle = 0;
    UINT m_nIDLastMessage = 0;   ///< what the message pane shows

    DECLARE_MESSAGE_MAP()
};

// A tooltip text into a TTN_NEEDTEXTA or TTN_NEEDTEXTW request's
// 80-character buffer: cut to fit, always ended, widened for the wide one.
void AfxCopyToolTipText(NMHDR* header, const CString& tip);
