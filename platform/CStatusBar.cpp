#include "platform/CStatusBar.h"

#include "platform/CDC.h"
#include "platform/CFrameWnd.h"
#include "platform/CPaintDC.h"
#include "platform/wingdi.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kHeight = 20;       ///< one line of the GUI font and the borders
constexpr int kPaneMargin = 8;    ///< room around an indicator's text
constexpr int kGap = 2;           ///< between panes

// The update of one pane: the pane's text, or an empty pane when disabled.
class CStatusCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        auto* bar = static_cast<CStatusBar*>(m_pOther);
        UINT id = 0, style = 0;
        int width = 0;
        bar->GetPaneInfo(int(m_nIndex), id, style, width);
        style = on ? (style & ~UINT(SBPS_DISABLED)) : (style | SBPS_DISABLED);
        bar->SetPaneInfo(int(m_nIndex), id, style, width);
    }
    void SetCheck(int check) override
    {
        auto* bar = static_cast<CStatusBar*>(m_pOther);
        UINT id = 0, style = 0;
        int width = 0;
        bar->GetPaneInfo(int(m_nIndex), id, style, width);
        style = check ? (style | SBPS_POPOUT) : (style & ~UINT(SBPS_POPOUT));
        bar->SetPaneInfo(int(m_nIndex), id, style, width);
    }
    void SetText(LPCSTR text) override
    {
        static_cast<CStatusBar*>(m_pOther)->SetPaneText(int(m_nIndex), text ? text : "");
    }
};

} // namespace

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_PAINT()
    ON_MESSAGE(WM_SETTEXT, &CStatusBar::OnSetText)
    ON_MESSAGE(WM_GETTEXT, &CStatusBar::OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, &CStatusBar::OnGetTextLength)
END_MESSAGE_MAP()

CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    if (!parent || !parent->m_hWnd)
        return FALSE;
    SetBarStyle(style & CBRS_ALL);
    SetBorders(0, 2, 0, 0);
    const DWORD windowStyle = (style & ~DWORD(CBRS_ALL)) | WS_CHILD;
    RECT room{};
    parent->GetClientRect(&room);
    return CWnd::Create(AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)), nullptr, windowStyle,
                        RECT{0, room.bottom - kHeight, room.right, room.bottom}, parent, id);
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    m_panes.clear();
    BOOL ok = TRUE;
    CClientDC dc(m_hWnd ? this : nullptr);
    CGdiObject* old = dc.SelectStockObject(DEFAULT_GUI_FONT);
    for (int i = 0; ids && i < count; ++i) {
        Pane pane;
        pane.id = ids[i];
        if (pane.id != ID_SEPARATOR) {
            if (pane.text.LoadString(pane.id))
                pane.width = dc.GetTextExtent(pane.text).cx + kPaneMargin;
            else
                ok = FALSE;
        } else {
            pane.style = SBPS_NOBORDERS | SBPS_STRETCH;
        }
        m_panes.push_back(pane);
    }
    if (old)
        dc.SelectObject(old);
    if (m_hWnd)
        Invalidate();
    return ok;
}

UINT CStatusBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[size_t(index)].id : 0;
}

int CStatusBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[size_t(i)].id == id)
            return i;
    return -1;
}

BOOL CStatusBar::SetPaneText(int index, LPCSTR text, BOOL update)
{
    if (index < 0 || index >= GetCount())
        return FALSE;
    Pane& pane = m_panes[size_t(index)];
    const CString now(text ? text : "");
    if (pane.text == now)
        return TRUE;
    pane.text = now;
    if (update && m_hWnd) {
        RECT r{};
        GetItemRect(index, &r);
        InvalidateRect(&r);
    }
    return TRUE;
}

CString CStatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[size_t(index)].text : CString();
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const
{
    if (index < 0 || index >= GetCount()) {
        id = style = 0;
        width = 0;
        return;
    }
    const Pane& pane = m_panes[size_t(index)];
    id = pane.id;
    style = pane.style;
    width = pane.width;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width)
{
    if (index < 0 || index >= GetCount())
        return;
    Pane& pane = m_panes[size_t(index)];
    const BOOL changed = pane.style != style || pane.width != width;
    pane.id = id;
    pane.style = style;
    pane.width = width;
    if (changed && m_hWnd)
        Invalidate();
}

void CStatusBar::GetItemRect(int index, LPRECT rect) const
{
    *rect = RECT{};
    if (index < 0 || index >= GetCount() || !m_hWnd)
        return;
    RECT client{};
    GetClientRect(&client);
    // The fixed panes from the right; the stretching one takes the rest.
    int fixed = 0;
    for (const Pane& pane : m_panes)
        if (!(pane.style & SBPS_STRETCH))
            fixed += pane.width + kGap;
    const int stretch = std::max(0, int(client.right) - fixed - kGap);
    int x = kGap;
    for (int i = 0; i < GetCount(); ++i) {
        const Pane& pane = m_panes[size_t(i)];
        const int w = (pane.style & SBPS_STRETCH) ? stretch : pane.width;
        if (i == index) {
            *rect = RECT{x, m_cyTopBorder, x + w, client.bottom};
            return;
        }
        x += w + kGap;
    }
}

CSize CStatusBar::CalcFixedLayout(BOOL, BOOL)
{
    RECT room{};
    if (CWnd* parent = GetParent())
        parent->GetClientRect(&room);
    return CSize(int(room.right - room.left), kHeight);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    CStatusCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = UINT(GetCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = m_panes[state.m_nIndex].id;
        // The message pane is the frame's to fill.
        if (state.m_nID == ID_SEPARATOR)
            continue;
        state.DoUpdate(target, disableIfNoHandler);
    }
}

void CStatusBar::OnPaint()
{
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    CGdiObject* old = dc.SelectStockObject(DEFAULT_GUI_FONT);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    for (int i = 0; i < GetCount(); ++i) {
        const Pane& pane = m_panes[size_t(i)];
        RECT r{};
        GetItemRect(i, &r);
        if (!(pane.style & SBPS_NOBORDERS)) {
            // Sunk: shadow above and left, light below and right.
            const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW), light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
            dc.FillSolidRect(int(r.left), int(r.top), int(r.right - r.left), 1, shadow);
            dc.FillSolidRect(int(r.left), int(r.top), 1, int(r.bottom - r.top), shadow);
            dc.FillSolidRect(int(r.left), int(r.bottom) - 1, int(r.right - r.left), 1, light);
            dc.FillSolidRect(int(r.right) - 1, int(r.top), 1, int(r.bottom - r.top), light);
        }
        if (pane.style & SBPS_DISABLED)
            continue;
        RECT text{r.left + 3, r.top, r.right - 3, r.bottom};
        dc.DrawText(pane.text, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (old)
        dc.SelectObject(old);
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM text)
{
    if (CommandToIndex(ID_SEPARATOR) == 0 || GetCount() == 0) {
        if (GetCount() == 0)
            m_panes.push_back(Pane{ID_SEPARATOR, SBPS_NOBORDERS | SBPS_STRETCH, 0, CString()});
        SetPaneText(0, reinterpret_cast<LPCSTR>(text));
    }
    return TRUE;
}

LRESULT CStatusBar::OnGetText(WPARAM size, LPARAM buffer)
{
    auto* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0)
        return 0;
    const CString text = GetPaneText(0);
    const size_t n = std::min(size_t(text.GetLength()), size_t(size) - 1);
    std::memcpy(out, text.GetString(), n);
    out[n] = 0;
    return LRESULT(n);
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM)
{
    return GetPaneText(0).GetLength();
}
