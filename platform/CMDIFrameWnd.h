// Frames of a multiple-document application: the main frame holds its
// documents' child frames in its client area, one of them active, and
// routes commands to the active child first.
#pragma once

#include "platform/CFrameWnd.h"

#include <vector>

class CMDIChildWnd;

#define AFX_IDM_FIRST_MDICHILD 0xFF00

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMDIFrameWnd)
public:
    CMDIFrameWnd() = default;

    // The active child, or null.
    CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    void MDIActivate(CWnd* child);
    // The window the children live in (first pane of the frame).
    HWND GetClientHandle() const { return m_hWndMDIClient; }
    // The children, oldest first.
    const std::vector<CMDIChildWnd*>& GetChildren() const { return m_children; }

    CFrameWnd* GetActiveFrame() override;
    CDocument* GetActiveDocument() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // Keys anywhere in the frame take the active child's accelerators
    // first, then the frame's own.
    BOOL PreTranslateMessage(MSG* msg) override;

    int OnCreate(LPCREATESTRUCT cs);

protected:
    friend class CMDIChildWnd;
    void ChildCreated(CMDIChildWnd* child);
    void ChildGone(CMDIChildWnd* child);
    void ShowMenuOf(CMDIChildWnd* child);

    HWND m_hWndMDIClient = nullptr;
    CWnd m_wndMDIClient;
    std::vector<CMDIChildWnd*> m_children;
    CMDIChildWnd* m_pActive = nullptr;

    DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMDIChildWnd)
public:
    CMDIChildWnd() = default;
    ~CMDIChildWnd() override;

    // A child of the main frame's client area when the main window is an
    // MDI frame (parent null) or parent is one; a top-level frame otherwise.
    BOOL LoadFrame(UINT idResource, DWORD style = WS_OVERLAPPEDWINDOW, CWnd* parent = nullptr,
                   void* context = nullptr) override;
    // Shows the frame and makes it the active child.
    void ActivateFrame(int cmdShow = -1) override;
    void MDIActivate();
    CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }

    void OnDestroy();

    HMENU m_hMenuShared = nullptr;   ///< its document kind's menu, shown by the main frame while active

protected:
    CMDIFrameWnd* m_pMDIFrame = nullptr;

    DECLARE_MESSAGE_MAP()
};
