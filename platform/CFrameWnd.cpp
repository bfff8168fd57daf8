/*
 * Runs a frame window: creates it from resources, arranges its bars and first pane, routes
 * commands and decides what closing it means. Two members tie the parts together: the list of
 * control bars, which the frame does not own, and the active view, which gets commands and focus
 * first and leads to the document. Docking, showing, resizing and restoring bars all end in
 * RecalcLayout, which cuts strips off the client area and gives the rest to the pane. LoadBarState
 * can restore only bars that are in the list and have a window, so they must be created and added
 * before it runs.
 */
#include "platform/CFrameWnd.h"
#include "platform/TaskPump.h"

#include "platform/AfxRes.h"
#include "platform/CDocument.h"
#include "platform/Cp1252.h"
#include "platform/CMenu.h"
#include "platform/CToolBar.h"
#include "platform/CToolTipCtrl.h"
#include "platform/CView.h"
#include "platform/CWinApp.h"
#include "platform/ShellApi.h"

#include <algorithm>
#include <cstring>

// Both tool tip notifications, narrow and wide, share one handler over the full 16-bit range of
// IDs; AfxCopyToolTipText tells them apart by their code.
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_INITMENUPOPUP()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_WM_DROPFILES()
    ON_WM_SIZE()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &CFrameWnd::OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CFrameWnd::OnToolTipText)
END_MESSAGE_MAP()

CFrameWnd::~CFrameWnd()
{
    // Bars may outlive the frame (the library's own): they forget it.
    for (CControlBar* bar : m_controlBars) {
        // The list holds plain pointers and is followed here, so a bar that dies before the frame
        // has to be taken out with RemoveControlBar first.
        bar->SetDock(0, 0, 0);
        bar->m_pDockSite = nullptr;
    }
    if (m_hAccelTable)
        ::DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // LoadFrame passes no class name and so relies on this one. CS_DBLCLKS is needed for the
    // window to receive double-click messages.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                       LPCSTR menuName, DWORD exStyle, void*)
{
    HMENU menu = nullptr;
    if (menuName) {
        // A menu that is named but cannot be loaded fails the call before a window exists.
        menu = ::LoadMenu(AfxFindResourceHandle(menuName, RT_MENU), menuName);
        if (!menu)
            return FALSE;
    }
    m_hMenuDefault = menu;
    if (windowName)
        m_strTitle = windowName;
    // A default left edge makes the size default too. Otherwise edges become a size: left 100 and
    // right 500 give a width of 400.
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
    // The resource string may hold several parts split by line feeds; the first is the title, so
    // "Editor\nText" gives "Editor".
    int nl = title.Find('\n');
    if (nl >= 0)
        title = title.Left(nl);
    m_nIDHelp = idResource;
    // A table already loaded is kept, so a second call does not leak the first.
    if (!m_hAccelTable)
        m_hAccelTable = ::LoadAccelerators(AfxFindResourceHandle(name, RT_ACCELERATOR), name);
    // Create treats a missing menu as failure, so a frame without one must pass null.
    bool hasMenu = AfxFindResourceHandle(name, RT_MENU) != nullptr;
    return Create(nullptr, title, style, RECT{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0}, parent, hasMenu ? name : nullptr,
                  0, context);
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify)
{
    CView* old = m_pViewActive;
    if (old == view)
        return;
    // Changed before the notifications, so both views already find the new one active. The old
    // view hears first, then the new one.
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

// Each stage is asked only when those before it returned FALSE, so a view's handler hides the
// frame's for the same command.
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
    // Only key messages are tried. TRUE tells the caller that the message was used up as an
    // accelerator.
    if (m_hAccelTable && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
        return ::TranslateAccelerator(m_hWnd, m_hAccelTable, msg) != 0;
    return FALSE;
}

void CFrameWnd::PostNcDestroy()
{
    // The frame object is given up once its window is gone, so code that destroys the window must
    // not count on the object afterwards.
    AfxDeleteWindowObject(this);
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd)
        return;
    // The space still free. Every row and loose bar placed below shrinks it, so the order of
    // placing decides who gets the outer edge.
    RECT room{};
    GetClientRect(&room);
    // Docked bars by side and row, then bars that are not docked by their
    // own alignment; whatever is left is the first pane's.
    struct Row {
        UINT side;
        int row;
        std::vector<CControlBar*> bars;
    };
    std::vector<Row> rows;
    std::vector<CControlBar*> loose;
    // Hidden bars are left out and take no room, which is why showing or hiding one needs a new
    // layout.
    for (CControlBar* bar : m_controlBars) {
        if (!bar->IsVisible())
            continue;
        if (!bar->GetDockSide()) {
            loose.push_back(bar);
            continue;
        }
        // Bars with the same side and row number share one strip.
        auto it = std::find_if(rows.begin(), rows.end(), [bar](const Row& r) {
            return r.side == bar->GetDockSide() && r.row == bar->GetDockRow();
        });
        if (it == rows.end())
            it = rows.insert(rows.end(), Row{bar->GetDockSide(), bar->GetDockRow(), {}});
        it->bars.push_back(bar);
    }
    // Top and bottom come first and span the full width; left and right fit between them. With a
    // top row 30 high, a left row starts at y 30.
    static const UINT sides[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                                 AFX_IDW_DOCKBAR_RIGHT};
    // Puts a bar at the running offset and moves that offset on by the bar's length. Bars of 200
    // and 100 in a top row starting at x 0 land at 0 and 200. A bar keeps the size it asked for
    // and is not stretched to the row.
    auto place = [&room](CControlBar* bar, UINT side, LONG& along, LONG thick) {
        const BOOL horizontal = side == AFX_IDW_DOCKBAR_TOP || side == AFX_IDW_DOCKBAR_BOTTOM;
        const CSize size = bar->CalcFixedLayout(FALSE, horizontal);
        LONG x = 0, y = 0;
        switch (side) {
        case AFX_IDW_DOCKBAR_TOP: x = along; y = room.top; break;
        // Measured by the row's thickness, not the bar's: with the bottom at 600 and a row of 30,
        // a bar 24 high also starts at 570.
        case AFX_IDW_DOCKBAR_BOTTOM: x = along; y = room.bottom - thick; break;
        case AFX_IDW_DOCKBAR_LEFT: x = room.left; y = along; break;
        default: x = room.right - thick; y = along; break;
        }
        bar->MoveWindow(int(x), int(y), size.cx, size.cy);
        along += horizontal ? size.cx : size.cy;
    };
    // What a row of that thickness takes from the room.
    auto take = [&room](UINT side, LONG thick) {
        switch (side) {
        case AFX_IDW_DOCKBAR_TOP: room.top += thick; break;
        case AFX_IDW_DOCKBAR_BOTTOM: room.bottom -= thick; break;
        case AFX_IDW_DOCKBAR_LEFT: room.left += thick; break;
        default: room.right -= thick; break;
        }
    };
    for (UINT side : sides) {
        std::vector<Row*> ofSide;
        for (Row& r : rows)
            if (r.side == side)
                ofSide.push_back(&r);
        // Rows were collected in list order; sorting puts the lowest number at the outer edge.
        std::sort(ofSide.begin(), ofSide.end(), [](const Row* a, const Row* b) { return a->row < b->row; });
        const BOOL horizontal = side == AFX_IDW_DOCKBAR_TOP || side == AFX_IDW_DOCKBAR_BOTTOM;
        for (Row* r : ofSide) {
            // Stable, so bars with equal positions keep their list order. DockControlBar gives
            // position 0 to every bar it docks.
            std::stable_sort(r->bars.begin(), r->bars.end(), [](CControlBar* a, CControlBar* b) {
                return a->GetDockPosition() < b->GetDockPosition();
            });
            // The thickest bar sets the row. It must be known before the first bar is placed,
            // since bottom and right rows are measured back from the far edge.
            LONG thick = 0;
            for (CControlBar* bar : r->bars) {
                const CSize size = bar->CalcFixedLayout(FALSE, horizontal);
                thick = std::max<LONG>(thick, horizontal ? size.cy : size.cx);
            }
            LONG along = horizontal ? room.left : room.top;
            for (CControlBar* bar : r->bars)
                place(bar, side, along, thick);
            take(side, thick);
        }
    }
    // Loose bars come after all docked rows, so they lie further in, and each takes a strip of its
    // own.
    for (CControlBar* bar : loose) {
        const DWORD align = bar->GetBarStyle() & CBRS_ALIGN_ANY;
        // With several alignment bits set, bottom wins, then top, left and right.
        const UINT side = (align & CBRS_ALIGN_BOTTOM) ? AFX_IDW_DOCKBAR_BOTTOM
                          : (align & CBRS_ALIGN_TOP)  ? AFX_IDW_DOCKBAR_TOP
                          : (align & CBRS_ALIGN_LEFT) ? AFX_IDW_DOCKBAR_LEFT
                          : (align & CBRS_ALIGN_RIGHT) ? AFX_IDW_DOCKBAR_RIGHT
                                                       : 0;
        if (!side)
            continue;   // a bar of no side stays where it was put
        const BOOL horizontal = side == AFX_IDW_DOCKBAR_TOP || side == AFX_IDW_DOCKBAR_BOTTOM;
        const CSize size = bar->CalcFixedLayout(FALSE, horizontal);
        const LONG thick = horizontal ? size.cy : size.cx;
        LONG along = horizontal ? room.left : room.top;
        place(bar, side, along, thick);
        take(side, thick);
    }
    // The first pane keeps what it needs for itself (a view's rulers).
    CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST);
    if (!pane)
        return;
    pane->CalcWindowRect(&room, CWnd::adjustBorder);
    // Bars may need more than the client area has; the pane then gets size 0 instead of a negative
    // one.
    pane->MoveWindow(room.left, room.top, std::max<LONG>(0, room.right - room.left),
                     std::max<LONG>(0, room.bottom - room.top));
}

void CFrameWnd::AddControlBar(CControlBar* bar)
{
    // A bar listed twice would be placed twice and take its room twice.
    if (bar && std::find(m_controlBars.begin(), m_controlBars.end(), bar) == m_controlBars.end())
        m_controlBars.push_back(bar);
}

void CFrameWnd::RemoveControlBar(CControlBar* bar)
{
    // Neither the layout nor the bar's own dock data changes here; the freed strip is filled at
    // the next RecalcLayout.
    m_controlBars.erase(std::remove(m_controlBars.begin(), m_controlBars.end(), bar), m_controlBars.end());
}

void CFrameWnd::EnableDocking(DWORD style)
{
    // Used when DockControlBar has to choose a side itself; a side named by its caller is not
    // checked against it.
    m_dwDockStyle = style & CBRS_ALIGN_ANY;
}

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId, const RECT*)
{
    if (!bar)
        return;
    // Without a given side, takes the first one both the frame and the bar allow. A frame that
    // allows all four and a bar that allows left and right give left. With no side in common,
    // nothing changes and the bar is not added.
    if (!dockBarId) {
        static const std::pair<DWORD, UINT> order[] = {{CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP},
                                                       {CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM},
                                                       {CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT},
                                                       {CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT}};
        for (const auto& [align, id] : order)
            if (bar->GetDockStyle() & m_dwDockStyle & align) {
                dockBarId = id;
                break;
            }
        if (!dockBarId)
            return;
    }
    // The bar gets a new innermost row: if rows 0 and 1 are used, it becomes 2. The bar itself is
    // skipped, so its old row does not count when it is docked again. Hidden bars do count.
    int row = 0;
    for (CControlBar* other : m_controlBars)
        if (other != bar && other->GetDockSide() == dockBarId)
            row = std::max(row, other->GetDockRow() + 1);
    bar->SetDock(dockBarId, row, 0);
    AddControlBar(bar);
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL)
{
    if (!bar || !bar->m_hWnd)
        return;
    // Shows the bar without activating it, so the active window stays the same.
    bar->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
    RecalcLayout();
}

CControlBar* CFrameWnd::GetControlBar(UINT id) const
{
    // A bar without a window has no control ID to compare.
    for (CControlBar* bar : m_controlBars)
        if (bar->m_hWnd && UINT(bar->GetDlgCtrlID()) == id)
            return bar;
    return nullptr;
}

namespace {
// Each bar with a window and its section "<profile>-Bar<id>".
template <class F>
void ForEachBarSection(const std::vector<CControlBar*>& bars, LPCSTR profileName, F f)
{
    // Saving and loading both get their section names here, so they agree: profile "Main" and bar
    // 100 give "Main-Bar100". Bars without a window are passed over.
    for (CControlBar* bar : bars) {
        if (!bar->m_hWnd)
            continue;
        const UINT id = UINT(bar->GetDlgCtrlID());
        CString section;
        section.Format("%s-Bar%u", profileName ? profileName : "", id);
        f(bar, id, section);
    }
}
} // namespace

void CFrameWnd::SaveBarState(LPCSTR profileName) const
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    ForEachBarSection(m_controlBars, profileName, [app](CControlBar* bar, UINT id, const CString& section) {
        // Stored so that LoadBarState can tell a saved section from a missing one, which reads
        // back as 0.
        app->WriteProfileInt(section, "BarID", int(id));
        app->WriteProfileInt(section, "Visible", bar->IsVisible() ? 1 : 0);
        app->WriteProfileInt(section, "Side", int(bar->GetDockSide()));
        app->WriteProfileInt(section, "Row", bar->GetDockRow());
        app->WriteProfileInt(section, "Position", bar->GetDockPosition());
    });
}

void CFrameWnd::LoadBarState(LPCSTR profileName)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    ForEachBarSection(m_controlBars, profileName, [app](CControlBar* bar, UINT id, const CString& section) {
        if (app->GetProfileInt(section, "BarID", 0) != id)
            return;   // nothing saved for it: it stays as it is
        const UINT side = app->GetProfileInt(section, "Side", 0);
        // Side 0 means not docked. A side outside the known range would match none of the sides
        // RecalcLayout walks, and the bar would not be placed, so the bar keeps its present dock
        // data instead. Its visibility is restored either way.
        const BOOL known = side == 0 || (side >= AFX_IDW_DOCKBAR_TOP && side <= AFX_IDW_DOCKBAR_BOTTOM);
        if (known)
            bar->SetDock(side, int(app->GetProfileInt(section, "Row", 0)),
                         int(app->GetProfileInt(section, "Position", 0)));
        // Calls ShowWindow rather than ShowControlBar, so the layout runs once after the loop and
        // not for each bar.
        bar->ShowWindow(app->GetProfileInt(section, "Visible", 1) ? SW_SHOWNOACTIVATE : SW_HIDE);
    });
    RecalcLayout();
}

// The command ID doubles as the bar's control ID. FALSE means no such bar, which leaves the
// command to other handlers.
BOOL CFrameWnd::OnBarCheck(UINT id)
{
    CControlBar* bar = GetControlBar(id);
    if (!bar)
        return FALSE;
    ShowControlBar(bar, !bar->IsVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* ui)
{
    // The same ID match as in OnBarCheck, so the check mark and the toggle concern the same bar.
    if (CControlBar* bar = GetControlBar(ui->m_nID)) {
        ui->SetCheck(bar->IsVisible());
        return;
    }
    ui->ContinueRouting();
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL makeVisible)
{
    // One view gets the first update: the active one, or else the first pane if it is a view. A
    // missing pane gives null, which the cast passes through.
    if (CView* view = m_pViewActive)
        view->OnInitialUpdate();
    else if (auto* pane = dynamic_cast<CView*>(GetDlgItem(AFX_IDW_PANE_FIRST)))
        pane->OnInitialUpdate();
    if (makeVisible)
        ActivateFrame();
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu)
{
    // The system menu's items are not the program's commands.
    if (sysMenu || !popup)
        return;
    CCmdUI state;
    state.m_pMenu = popup;
    state.m_nIndexMax = popup->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = popup->GetMenuItemID(int(state.m_nIndex));
        if (state.m_nID == 0 || state.m_nID == 0xFFFFFFFF)
            continue;   // separators and sub-menus
        // Cleared so that the handler acts on the item itself.
        state.m_pSubMenu = nullptr;
        // System commands (0xF000 on) are the window system's own.
        state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        // Read again because an update handler may add or remove items, as a list of recent files
        // does.
        state.m_nIndexMax = popup->GetMenuItemCount();
    }
}

void CFrameWnd::ActivateFrame(int cmdShow)
{
    // -1 leaves the choice to the frame: a visible window keeps its state, a hidden one is shown
    // at its normal size.
    if (cmdShow == -1)
        cmdShow = IsWindowVisible() ? SW_SHOW : SW_SHOWNORMAL;
    ShowWindow(cmdShow);
    // Raises the window without moving or resizing it; a hidden or minimised one is left where it
    // is.
    if (cmdShow != SW_HIDE && cmdShow != SW_MINIMIZE)
        ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    CString text = m_strTitle;
    CDocument* doc = GetActiveDocument();
    // The document's title is added only if the caller asks, the style allows it and a document is
    // active: "Editor" and "Notes" give "Editor - Notes". An empty frame title leaves "Notes"
    // alone.
    if (addToTitle && (GetStyle() & FWS_ADDTOTITLE) && doc)
        text = m_strTitle.IsEmpty() ? doc->GetTitle() : m_strTitle + " - " + doc->GetTitle();
    CString shown;
    GetWindowText(shown);
    // Setting an unchanged text would redraw the caption for nothing.
    if (shown != text)
        SetWindowText(text);
}

void CFrameWnd::OnClose()
{
    // Stands before the questions about saving, so a close that is held back changes no document.
    if (HoldCloseWhilePumping(m_hWnd))
        return;
    // Closing the documents can destroy this frame, and m_hWnd is read after it, so the guard has
    // to stand before that call.
    CWndDeleteGuard keep;
    CWinApp* app = AfxGetApp();
    // Closing the main window closes every document. One refused save stops it before anything is
    // closed.
    if (app && app->m_pMainWnd == this) {
        if (!app->SaveAllModified())
            return;
        app->CloseAllDocuments(FALSE);
        // The window may already have gone with its document.
        if (m_hWnd)
            DestroyWindow();
        return;
    }
    CDocument* document = GetActiveDocument();
    // Saving is asked for only when the document's last frame closes. With another frame left, the
    // document lives on and just this window is destroyed.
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
    // A minimised window has no client area worth dividing; laying it out would squeeze the pane
    // to nothing.
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnDropFiles(HDROP drop)
{
    SetActiveWindow();
    // This index asks for the number of files. A null buffer, as used below, asks for a path's
    // length without its zero, hence the added one.
    const UINT count = ::DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
    CWinApp* app = AfxGetApp();
    // Without an application no file is opened, but the drop handle is still released after the
    // loop.
    for (UINT i = 0; i < count && app; ++i) {
        // Sized by the path itself: a path cut to a fixed buffer would name
        // another file.
        std::vector<char> path(::DragQueryFile(drop, i, nullptr, 0) + 1);
        ::DragQueryFile(drop, i, path.data(), UINT(path.size()));
        app->OpenDocumentFile(path.data());
    }
    ::DragFinish(drop);
}

void CFrameWnd::OnSetFocus(CWnd* oldWnd)
{
    // Passes the focus on, so that typing reaches the view and not the frame around it.
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(oldWnd);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    return 0;
}

void CFrameWnd::GetMessageString(UINT id, CString& text) const
{
    // Emptied first, so ID 0 or an unknown one gives an empty text and not the caller's old one.
    text.Empty();
    if (id == 0 || !text.LoadString(id))
        return;
    // Keeps the part before the line feed: "Opens a file\nOpen" gives "Opens a file".
    if (const int nl = text.Find('\n'); nl >= 0)
        text = text.Left(nl);
}

CWnd* CFrameWnd::GetMessageBar() const
{
    return m_hWnd ? GetDlgItem(AFX_IDW_STATUS_BAR) : nullptr;
}

void CFrameWnd::SetMessageText(LPCSTR text)
{
    // Sent, not posted: the handler is done when the call returns, so the text need not outlive
    // it.
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text));
}

void CFrameWnd::SetMessageText(UINT id)
{
    SendMessage(WM_SETMESSAGESTRING, WPARAM(id), 0);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM id, LPARAM text)
{
    // The answer is the ID shown before. Without a status bar neither the text nor the remembered
    // ID changes.
    const UINT previous = m_nIDLastMessage;
    CWnd* bar = GetMessageBar();
    if (!bar)
        return LRESULT(previous);
    CString message;
    // A given text wins over the ID. SetMessageText sends it with ID 0, and that 0 is what is
    // remembered.
    if (text) {
        message = reinterpret_cast<LPCSTR>(text);
    } else if (id == 0 || id == AFX_IDS_IDLEMESSAGE) {
        if (!message.LoadString(AFX_IDS_IDLEMESSAGE))
            message = "Ready";
    } else {
        // An ID without a string clears the bar.
        GetMessageString(UINT(id), message);
    }
    bar->SetWindowText(message);
    m_nIDLastMessage = UINT(id);
    return LRESULT(previous);
}

void AfxCopyToolTipText(NMHDR* header, const CString& tip)
{
    if (header->code == TTN_NEEDTEXTA) {
        auto* ask = reinterpret_cast<TOOLTIPTEXTA*>(header);
        // Cuts the tip to leave room for the zero: 100 characters in an 80-byte field keep 79.
        const size_t n = std::min(size_t(tip.GetLength()), sizeof ask->szText - 1);
        std::memcpy(ask->szText, tip.GetString(), n);
        ask->szText[n] = 0;
        return;
    }
    auto* ask = reinterpret_cast<TOOLTIPTEXTW*>(header);
    // Counted in characters, not bytes, because the wide field has more than one byte for each.
    const size_t room = sizeof ask->szText / sizeof ask->szText[0] - 1;
    const size_t n = std::min(size_t(tip.GetLength()), room);
    // The cast matters for bytes above 0x7F, which a signed char would make negative: 0x80 has to
    // reach the table as 128 to become the euro sign.
    for (size_t i = 0; i < n; ++i)
        ask->szText[i] = cp1252::ToUnicode(static_cast<unsigned char>(tip[int(i)]));
    ask->szText[n] = 0;
}

BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* header, LRESULT* result)
{
    UINT id = UINT(header->idFrom);
    // With this flag idFrom holds a window handle, so the ID is fetched from that window.
    if (reinterpret_cast<TOOLTIPTEXTA*>(header)->uFlags & TTF_IDISHWND)
        id = UINT(::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)));
    // ID 0 gets an empty tip.
    AfxCopyToolTipText(header, id ? CToolBar::GetTipText(id) : CString());
    if (result)
        *result = 0;
    return TRUE;
}

void CFrameWnd::OnHelpFinder()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(0, HELP_FINDER);
}

void CFrameWnd::OnHelp()
{
    // LoadFrame sets m_nIDHelp to the frame's resource ID, so 128 asks for context 0x20080. The
    // help file has to use the same offset.
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(DWORD_PTR(m_nIDHelp) + 0x20000, HELP_CONTEXT);
}

void CFrameWnd::OnContextHelp()
{
    OnHelp();
}
