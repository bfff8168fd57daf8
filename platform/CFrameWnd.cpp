#include "platform/CFrameWnd.h"
#include "platform/TaskPump.h"

#include "platform/AfxRes.h"
#include "platform/CDocument.h"
#include "platform/CMenu.h"
#include "platform/CView.h"
#include "platform/CWinApp.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_INITMENUPOPUP()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CFrameWnd::~CFrameWnd()
{
    if (m_hAccelTable)
        ::DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                       LPCSTR menuName, DWORD exStyle, void*)
{
    HMENU menu = nullptr;
    if (menuName) {
        menu = ::LoadMenu(AfxFindResourceHandle(menuName, RT_MENU), menuName);
        if (!menu)
            return FALSE;
    }
    m_hMenuDefault = menu;
    int w = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left;
    int h = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top;
    if (!CreateEx(exStyle, className, windowName, style, rect.left, rect.top, w, h, parent ? parent->m_hWnd : nullptr,
                  menu)) {
        if (menu)
            ::DestroyMenu(menu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT idResource, DWORD style, CWnd* parent, void* context)
{
    LPCSTR name = MAKEINTRESOURCE(WORD(idResource));
    CString title;
    title.LoadString(idResource);
    int nl = title.Find('\n');
    if (nl >= 0)
        title = title.Left(nl);
    m_nIDHelp = idResource;
    if (!m_hAccelTable)
        m_hAccelTable = ::LoadAccelerators(AfxFindResourceHandle(name, RT_ACCELERATOR), name);
    bool hasMenu = AfxFindResourceHandle(name, RT_MENU) != nullptr;
    return Create(nullptr, title, style, RECT{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0}, parent, hasMenu ? name : nullptr,
                  0, context);
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify)
{
    CView* old = m_pViewActive;
    if (old == view)
        return;
    m_pViewActive = view;
    if (notify && old)
        old->OnActivateView(FALSE, view, old);
    if (notify && view)
        view->OnActivateView(TRUE, view, old);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active view first (and through it its document), then the frame,
    // then the application.
    if (CView* v = m_pViewActive; v && v->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg)
{
    if (m_hAccelTable && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
        return ::TranslateAccelerator(m_hWnd, m_hAccelTable, msg) != 0;
    return FALSE;
}

void CFrameWnd::PostNcDestroy()
{
    AfxDeleteWindowObject(this);
}

void CFrameWnd::RecalcLayout(BOOL)
{
    // No bars yet: the first pane fills the client area, less what it
    // keeps for itself (a view's rulers).
    CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST);
    if (!pane || !m_hWnd)
        return;
    RECT room{};
    GetClientRect(&room);
    pane->CalcWindowRect(&room, CWnd::adjustBorder);
    pane->MoveWindow(room.left, room.top, std::max<LONG>(0, room.right - room.left),
                     std::max<LONG>(0, room.bottom - room.top));
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL makeVisible)
{
    if (CView* view = m_pViewActive)
        view->OnInitialUpdate();
    else if (auto* pane = dynamic_cast<CView*>(GetDlgItem(AFX_IDW_PANE_FIRST)))
        pane->OnInitialUpdate();
    if (makeVisible)
        ActivateFrame();
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu)
{
    if (sysMenu || !popup)
        return;
    CCmdUI state;
    state.m_pMenu = popup;
    state.m_nIndexMax = popup->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = popup->GetMenuItemID(int(state.m_nIndex));
        if (state.m_nID == 0 || state.m_nID == 0xFFFFFFFF)
            continue;   // separators and sub-menus
        state.m_pSubMenu = nullptr;
        // System commands (0xF000 on) are the window system's own.
        state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        state.m_nIndexMax = popup->GetMenuItemCount();
    }
}

void CFrameWnd::ActivateFrame(int cmdShow)
{
    if (cmdShow == -1)
        cmdShow = IsWindowVisible() ? SW_SHOW : SW_SHOWNORMAL;
    ShowWindow(cmdShow);
    if (cmdShow != SW_HIDE && cmdShow != SW_MINIMIZE)
        ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CFrameWnd::OnClose()
{
    if (HoldCloseWhilePumping(m_hWnd))
        return;
    CWndDeleteGuard keep;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        if (!app->SaveAllModified())
            return;
        app->CloseAllDocuments(FALSE);
        if (m_hWnd)
            DestroyWindow();
        return;
    }
    CDocument* document = GetActiveDocument();
    if (document && document->IsLastFrame(this)) {
        if (!document->SaveModified())
            return;
        // The document's close destroys its frames, this one with them.
        document->OnCloseDocument();
        return;
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    CWnd::OnDestroy();
}

void CFrameWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* oldWnd)
{
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(oldWnd);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    return 0;
}
