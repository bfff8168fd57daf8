/*
 * Runs a main frame with child frames inside a client window, and keeps the list of children and
 * the active one. The main frame's OnCreate must have made the client window before a child's
 * LoadFrame can join it; the child is then listed, but becomes active only through ActivateFrame
 * or MDIActivate. Commands, accelerator keys, menu bar and document queries follow the active
 * child and fall back to the frame. A child's OnDestroy takes it off the list and hands activity
 * to another.
 */
#include "platform/CMDIFrameWnd.h"

#include "platform/AfxRes.h"
#include "platform/CDocument.h"
#include "platform/CWinApp.h"
#include "platform/ResourceApi.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNAMIC(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

int CMDIFrameWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;
    RECT client{};
    GetClientRect(&client);
    // The first-pane id makes RecalcLayout size this window with the frame, so the current client
    // rectangle is only a starting size.
    if (!m_wndMDIClient.Create(AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client,
                               this, AFX_IDW_PANE_FIRST))
        return -1;
    m_hWndMDIClient = m_wndMDIClient.m_hWnd;
    return 0;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const
{
    // With no active child, maximized is set to FALSE rather than left untouched.
    if (maximized)
        *maximized = m_pActive && m_pActive->m_hWnd && ::IsZoomed(m_pActive->m_hWnd);
    return m_pActive;
}

void CMDIFrameWnd::MDIActivate(CWnd* child)
{
    auto* mdiChild = dynamic_cast<CMDIChildWnd*>(child);
    // Only listed children can become active, so a top-level frame or a child already destroyed is
    // ignored.
    if (!mdiChild || std::find(m_children.begin(), m_children.end(), mdiChild) == m_children.end())
        return;
    // Set before ShowMenuOf, whose title update can ask for the active document.
    m_pActive = mdiChild;
    ::SetWindowPos(mdiChild->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowMenuOf(mdiChild);
}

// The frame's bar is the active child's menu, its own with no child.
void CMDIFrameWnd::ShowMenuOf(CMDIChildWnd* child)
{
    // A child without a menu of its own also gets the frame's default. The menu is replaced only
    // when it differs, but the title is refreshed either way, as two children may share a menu and
    // not a document.
    HMENU menu = child && child->m_hMenuShared ? child->m_hMenuShared : m_hMenuDefault;
    if (m_hWnd && ::GetMenu(m_hWnd) != menu)
        ::SetMenu(m_hWnd, menu);
    if (m_hWnd)
        OnUpdateFrameTitle(TRUE);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    return m_pActive ? static_cast<CFrameWnd*>(m_pActive) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument()
{
    return m_pActive ? m_pActive->GetActiveDocument() : CFrameWnd::GetActiveDocument();
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active child (its view, its document) first.
    if (m_pActive && m_pActive->m_hWnd && m_pActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* msg)
{
    // The child's window receives the resulting command, not the main frame's.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_pActive && m_pActive->m_hWnd &&
        m_pActive->m_hAccelTable && ::TranslateAccelerator(m_pActive->m_hWnd, m_pActive->m_hAccelTable, msg))
        return TRUE;
    return CFrameWnd::PreTranslateMessage(msg);
}

void CMDIFrameWnd::ChildCreated(CMDIChildWnd* child)
{
    m_children.push_back(child);
}

void CMDIFrameWnd::ChildGone(CMDIChildWnd* child)
{
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
    if (m_pActive == child) {
        // The newest remaining child takes over: of A, B and C with C active, closing C activates
        // B. Closing an inactive child changes only the list.
        m_pActive = m_children.empty() ? nullptr : m_children.back();
        ShowMenuOf(m_pActive);
    }
}

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CMDIChildWnd::LoadFrame(UINT idResource, DWORD style, CWnd* parent, void* context)
{
    auto* frame = dynamic_cast<CMDIFrameWnd*>(parent ? parent : AfxGetMainWnd());
    if (!frame || !frame->m_hWndMDIClient)
        return CFrameWnd::LoadFrame(idResource, style, parent, context);
    CString title;
    title.LoadString(idResource);
    if (const int nl = title.Find('\n'); nl >= 0)
        title = title.Left(nl);
    m_nIDHelp = idResource;
    // The menu and keys of the child's kind of document, shown and used by
    // the main frame while the child is active.
    const LPCSTR name = MAKEINTRESOURCE(WORD(idResource));
    // Tables already set are kept, so a caller may supply its own before LoadFrame.
    if (!m_hAccelTable)
        m_hAccelTable = ::LoadAccelerators(AfxFindResourceHandle(name, RT_ACCELERATOR), name);
    if (!m_hMenuShared && AfxFindResourceHandle(name, RT_MENU))
        m_hMenuShared = ::LoadMenu(AfxFindResourceHandle(name, RT_MENU), name);
    RECT room{};
    ::GetClientRect(frame->m_hWndMDIClient, &room);
    // A child's menu is its frame's; the id tells children apart.
    const UINT id = AFX_IDM_FIRST_MDICHILD + UINT(frame->m_children.size());
    // WS_POPUP cannot be combined with WS_CHILD, and dropping WS_VISIBLE keeps the child hidden
    // until it is activated. WS_CLIPSIBLINGS stops overlapping children from painting over each
    // other.
    const DWORD childStyle = (style & ~(WS_POPUP | WS_VISIBLE)) | WS_CHILD | WS_CLIPSIBLINGS;
    if (!CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW)), title, childStyle, room.left,
                  room.top, room.right - room.left, room.bottom - room.top, frame->m_hWndMDIClient,
                  reinterpret_cast<HMENU>(uintptr_t(id))))
        return FALSE;
    // Joined only after the window exists, so a failed creation leaves no entry in the frame's
    // list.
    m_pMDIFrame = frame;
    frame->ChildCreated(this);
    return TRUE;
}

void CMDIChildWnd::ActivateFrame(int cmdShow)
{
    CFrameWnd::ActivateFrame(cmdShow);
    MDIActivate();
}

void CMDIChildWnd::MDIActivate()
{
    if (m_pMDIFrame)
        m_pMDIFrame->MDIActivate(this);
}

void CMDIChildWnd::OnDestroy()
{
    // Leaves the main frame before the base class tears down, so commands and title no longer
    // reach this child; the null pointer then makes a later MDIActivate do nothing.
    if (m_pMDIFrame)
        m_pMDIFrame->ChildGone(this);
    m_pMDIFrame = nullptr;
    CFrameWnd::OnDestroy();
}

CMDIChildWnd::~CMDIChildWnd()
{
    // The child owns its menu, but a menu set on a window is destroyed with that window, hence the
    // IsMenu test.
    if (m_hMenuShared && ::IsMenu(m_hMenuShared))
        ::DestroyMenu(m_hMenuShared);
}
