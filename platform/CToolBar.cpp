#include "platform/CToolBar.h"

#include "platform/CDC.h"
#include "platform/CFrameWnd.h"
#include "platform/CDialog.h"
#include "platform/CPaintDC.h"
#include "platform/CToolTipCtrl.h"
#include "platform/ResourceApi.h"
#include "platform/wingdi.h"

#include <algorithm>
#include <cstring>

namespace {

// A separator without a width of its own.
constexpr int kSeparatorWidth = 8;

// The update of one toolbar button: its state lives in the bar's item.
class CToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        auto* bar = static_cast<CToolBar*>(m_pOther);
        UINT style = bar->GetButtonStyle(int(m_nIndex)) & ~TBBS_DISABLED;
        if (!on)
            style |= TBBS_DISABLED;
        bar->SetButtonStyle(int(m_nIndex), style);
    }
    void SetCheck(int check) override
    {
        auto* bar = static_cast<CToolBar*>(m_pOther);
        UINT style = bar->GetButtonStyle(int(m_nIndex)) & ~TBBS_CHECKED;
        if (check)
            style |= TBBS_CHECKED;
        bar->SetButtonStyle(int(m_nIndex), style);
    }
    void SetText(LPCSTR) override {}
};

} // namespace

// ---- Control bar

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CControlBar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::~CControlBar()
{
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
}

void CControlBar::SetBarStyle(DWORD style)
{
    m_dwStyle = style & CBRS_ALL;
}

void CControlBar::SetBorders(int left, int top, int right, int bottom)
{
    m_cxLeftBorder = left;
    m_cyTopBorder = top;
    m_cxRightBorder = right;
    m_cyBottomBorder = bottom;
}

BOOL CControlBar::IsVisible() const
{
    return m_hWnd && (GetStyle() & WS_VISIBLE) != 0;
}

void CControlBar::SetDock(UINT side, int row, int position)
{
    m_nDockSide = side;
    m_nDockRow = row;
    m_nDockPos = position;
}

CSize CControlBar::CalcFixedLayout(BOOL, BOOL)
{
    return CSize(m_cxLeftBorder + m_cxRightBorder, m_cyTopBorder + m_cyBottomBorder);
}

int CControlBar::OnCreate(LPCREATESTRUCT)
{
    if (auto* frame = dynamic_cast<CFrameWnd*>(GetParent())) {
        m_pDockSite = frame;
        frame->AddControlBar(this);
    }
    return 0;
}

void CControlBar::OnDestroy()
{
    if (m_pDockSite) {
        m_pDockSite->RemoveControlBar(this);
        m_pDockSite = nullptr;
    }
    CWnd::OnDestroy();
}

void CControlBar::PostNcDestroy()
{
    // Bars are members of their frame or the library: never deleted here.
}

BOOL CControlBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Buttons and child controls report to the owner, as the menu does.
    CWnd* owner = GetOwner();
    if (owner && owner != this && owner->m_hWnd) {
        owner->SendMessage(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CControlBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    CWnd* owner = GetOwner();
    if (owner && owner != this && owner->m_hWnd) {
        *result = owner->SendMessage(WM_NOTIFY, wParam, lParam);
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, result);
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    if (!IsVisible())
        return 0;
    auto* target = dynamic_cast<CFrameWnd*>(GetOwner());
    if (!target)
        target = GetParentFrame();
    if (target)
        OnUpdateCmdUI(target, BOOL(wParam));
    return 0;
}

void CControlBar::UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (!target || !m_hWnd)
        return;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CCmdUI state;
        state.m_nID = UINT(::GetDlgCtrlID(child));
        if (state.m_nID == 0 || state.m_nID == 0xFFFF)
            continue;
        state.m_pOther = CWnd::FromHandle(child);
        const BOOL isButton = (::SendMessage(child, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) != 0;
        state.DoUpdate(target, disableIfNoHandler && isButton);
    }
}

// ---- Toolbar

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(TB_DELETEBUTTON, &CToolBar::OnDeleteButton)
    ON_MESSAGE(TB_BUTTONCOUNT, &CToolBar::OnButtonCount)
    ON_MESSAGE(TB_GETITEMRECT, &CToolBar::OnGetItemRect)
    ON_MESSAGE(TB_CUSTOMIZE, &CToolBar::OnCustomize)
END_MESSAGE_MAP()

CToolBar::~CToolBar()
{
    if (m_hbmImages)
        ::DeleteObject(m_hbmImages);
}

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id)
{
    return CreateEx(parent, 0, style, CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder), id);
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, CRect borders, UINT id)
{
    if (!parent || !parent->m_hWnd)
        return FALSE;
    SetBorders(borders);
    m_ctrlStyle = ctrlStyle;
    SetBarStyle(style & CBRS_ALL);
    const DWORD windowStyle = (style & ~DWORD(CBRS_ALL)) | WS_CHILD;
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    CSize size = CalcFixedLayout(FALSE, TRUE);
    return CWnd::Create(cls, nullptr, windowStyle, RECT{0, 0, size.cx, size.cy}, parent, id);
}

BOOL CToolBar::LoadBitmap(UINT id)
{
    return LoadBitmap(MAKEINTRESOURCE(WORD(id)));
}

BOOL CToolBar::LoadBitmap(LPCSTR name)
{
    HBITMAP bitmap = ::LoadBitmap(nullptr, name);
    if (!bitmap)
        return FALSE;
    if (m_hbmImages)
        ::DeleteObject(m_hbmImages);
    m_hbmImages = bitmap;
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    if (count < 0)
        return FALSE;
    m_items.assign(size_t(count), Item{});
    int image = 0;
    for (int i = 0; i < count; ++i) {
        Item& item = m_items[size_t(i)];
        item.id = ids ? ids[i] : ID_SEPARATOR;
        if (item.id == ID_SEPARATOR) {
            item.style = TBBS_SEPARATOR;
            item.image = kSeparatorWidth;
        } else {
            item.style = TBBS_BUTTON;
            item.image = image++;
        }
    }
    Layout();
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT id)
{
    return LoadToolBar(MAKEINTRESOURCE(WORD(id)));
}

BOOL CToolBar::LoadToolBar(LPCSTR name)
{
    ToolbarResource res;
    if (!LoadToolbarResource(nullptr, name, res))
        return FALSE;
    if (m_hbmImages)
        ::DeleteObject(m_hbmImages);
    m_hbmImages = res.image;
    SetSizes(CSize(res.buttonWidth + 7, res.buttonHeight + 7), CSize(res.buttonWidth, res.buttonHeight));
    return SetButtons(res.commands.data(), int(res.commands.size()));
}

void CToolBar::SetSizes(SIZE button, SIZE image)
{
    m_sizeButton = button;
    m_sizeImage = image;
    Layout();
}

UINT CToolBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? m_items[size_t(index)].id : 0;
}

void CToolBar::GetItemRect(int index, LPRECT rect) const
{
    if (!rect)
        return;
    *rect = index >= 0 && size_t(index) < m_rects.size() ? m_rects[size_t(index)] : CRect();
}

int CToolBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_items[size_t(i)].id == id)
            return i;
    return -1;
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image)
{
    if (index < 0 || index >= GetCount())
        return;
    Item& item = m_items[size_t(index)];
    item.id = id;
    item.style = style;
    item.image = (style & TBBS_SEPARATOR) && image <= 0 ? kSeparatorWidth : image;
    Layout();
    if (m_hWnd)
        Invalidate();
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const
{
    id = GetItemID(index);
    style = GetButtonStyle(index);
    image = index >= 0 && index < GetCount() ? m_items[size_t(index)].image : 0;
}

UINT CToolBar::GetButtonStyle(int index) const
{
    return index >= 0 && index < GetCount() ? m_items[size_t(index)].style : 0;
}

void CToolBar::SetButtonStyle(int index, UINT style)
{
    if (index < 0 || index >= GetCount() || m_items[size_t(index)].style == style)
        return;
    const BOOL wasSeparator = (m_items[size_t(index)].style & TBBS_SEPARATOR) != 0;
    m_items[size_t(index)].style = style;
    if (wasSeparator != ((style & TBBS_SEPARATOR) != 0))
        Layout();
    InvalidateItem(index);
}

int CToolBar::HitTestButton(CPoint point) const
{
    for (size_t i = 0; i < m_rects.size(); ++i)
        if (!(m_items[i].style & TBBS_SEPARATOR) && ::PtInRect(&m_rects[i], point))
            return int(i);
    return -1;
}

CString CToolBar::GetTipText(UINT id)
{
    CString text;
    if (id == 0 || !text.LoadString(id))
        return CString();
    const int nl = text.Find('\n');
    return nl < 0 ? CString() : text.Mid(nl + 1);
}

CString CToolBar::AskTipText(UINT id) const
{
    // A frame answers for its active child, whose task may word it anew.
    CWnd* owner = GetOwner();
    if (id == 0 || !dynamic_cast<CFrameWnd*>(owner) || !owner->m_hWnd)
        return GetTipText(id);
    TOOLTIPTEXTA ask{};   // no tip window of its own: hwndFrom stays null
    ask.hdr.idFrom = id;
    ask.hdr.code = TTN_NEEDTEXTA;
    owner->SendMessage(WM_NOTIFY, WPARAM(id), reinterpret_cast<LPARAM>(&ask));
    if (ask.lpszText)
        return CString(ask.lpszText);
    return CString(ask.szText, int(strnlen(ask.szText, sizeof ask.szText)));
}

void CToolBar::Layout()
{
    m_rects.assign(m_items.size(), CRect());
    int x = m_cxLeftBorder;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const int w = (m_items[i].style & TBBS_SEPARATOR) ? m_items[i].image : m_sizeButton.cx;
        m_rects[i] = CRect(x, m_cyTopBorder, x + w, m_cyTopBorder + m_sizeButton.cy);
        x += w;
    }
}

CSize CToolBar::CalcFixedLayout(BOOL, BOOL)
{
    int width = m_cxLeftBorder + m_cxRightBorder;
    for (const Item& item : m_items)
        width += (item.style & TBBS_SEPARATOR) ? item.image : m_sizeButton.cx;
    return CSize(width, m_cyTopBorder + m_sizeButton.cy + m_cyBottomBorder);
}

void CToolBar::InvalidateItem(int index)
{
    if (m_hWnd && index >= 0 && size_t(index) < m_rects.size())
        InvalidateRect(&m_rects[size_t(index)], TRUE);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    CToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = UINT(GetCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        const Item& item = m_items[state.m_nIndex];
        if (item.style & TBBS_SEPARATOR)
            continue;
        state.m_nID = item.id;
        state.DoUpdate(target, disableIfNoHandler);
    }
    UpdateDialogControls(target, disableIfNoHandler);
}

LRESULT CToolBar::OnDeleteButton(WPARAM index, LPARAM)
{
    if (index >= m_items.size())
        return FALSE;
    m_items.erase(m_items.begin() + std::ptrdiff_t(index));
    Layout();
    if (m_pressed == int(index))
        m_pressed = -1;
    SetHot(-1);
    Invalidate();
    return TRUE;
}

LRESULT CToolBar::OnButtonCount(WPARAM, LPARAM)
{
    return GetCount();
}

LRESULT CToolBar::OnGetItemRect(WPARAM index, LPARAM rect)
{
    if (!rect || index >= m_rects.size())
        return FALSE;
    *reinterpret_cast<RECT*>(rect) = m_rects[index];
    return TRUE;
}

BOOL CToolBar::OnEraseBkgnd(CDC* dc)
{
    if (!dc)
        return FALSE;
    RECT client{};
    GetClientRect(&client);
    dc->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

void CToolBar::OnPaint()
{
    // The frame's part first: the bar's own non-client painting.
    SendMessage(WM_NCPAINT, 1);
    CPaintDC dc(this);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW);
    HDC images = m_hbmImages ? ::CreateCompatibleDC(dc.GetSafeHdc()) : nullptr;
    HGDIOBJ old = images ? ::SelectObject(images, m_hbmImages) : nullptr;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        const CRect& r = m_rects[i];
        if (item.style & TBBS_SEPARATOR) {
            if (item.id == 0 && (m_ctrlStyle & TBSTYLE_FLAT)) {
                const int x = (r.left + r.right) / 2;
                dc.FillSolidRect(x - 1, r.top + 2, 1, r.Height() - 4, shadow);
                dc.FillSolidRect(x, r.top + 2, 1, r.Height() - 4, light);
            }
            continue;
        }
        const BOOL down = (item.style & (TBBS_CHECKED | TBBS_PRESSED)) != 0;
        if (down || !(m_ctrlStyle & TBSTYLE_FLAT) || int(i) == m_hotItem) {
            const COLORREF tl = down ? shadow : light, br = down ? light : shadow;
            dc.FillSolidRect(r.left, r.top, r.Width(), 1, tl);
            dc.FillSolidRect(r.left, r.top, 1, r.Height(), tl);
            dc.FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, br);
            dc.FillSolidRect(r.right - 1, r.top, 1, r.Height(), br);
        }
        if (!images)
            continue;
        const int x = r.left + (r.Width() - m_sizeImage.cx) / 2 + (down ? 1 : 0);
        const int y = r.top + (r.Height() - m_sizeImage.cy) / 2 + (down ? 1 : 0);
        ::BitBlt(dc.GetSafeHdc(), x, y, m_sizeImage.cx, m_sizeImage.cy, images, item.image * m_sizeImage.cx, 0,
                 SRCCOPY);
        if (item.style & TBBS_DISABLED) {
            // Faded: the image lightened towards the face colour.
            HDC fade = ::CreateCompatibleDC(dc.GetSafeHdc());
            HBITMAP grey = ::CreateCompatibleBitmap(dc.GetSafeHdc(), m_sizeImage.cx, m_sizeImage.cy);
            HGDIOBJ oldGrey = ::SelectObject(fade, grey);
            RECT all{0, 0, m_sizeImage.cx, m_sizeImage.cy};
            CDC fadeDc;
            fadeDc.Attach(fade);
            fadeDc.FillSolidRect(&all, RGB(0x80, 0x80, 0x80));
            fadeDc.Detach();
            ::BitBlt(dc.GetSafeHdc(), x, y, m_sizeImage.cx, m_sizeImage.cy, fade, 0, 0, SRCPAINT);
            ::SelectObject(fade, oldGrey);
            ::DeleteObject(grey);
            ::DeleteDC(fade);
        }
    }
    if (images) {
        ::SelectObject(images, old);
        ::DeleteDC(images);
    }
}

void CToolBar::SetHot(int index)
{
    if (index == m_hotItem)
        return;
    const int previous = m_hotItem;
    m_hotItem = index;
    m_hotTip = index >= 0 ? AskTipText(GetItemID(index)) : CString();
    InvalidateItem(previous);
    InvalidateItem(index);
    CWnd* owner = GetOwner();
    if ((m_dwStyle & CBRS_FLYBY) && owner && owner != this && owner->m_hWnd)
        owner->SendMessage(WM_SETMESSAGESTRING, index >= 0 ? GetItemID(index) : 0);
}

void CToolBar::OnMouseMove(UINT, CPoint point)
{
    if (m_dwStyle & (CBRS_TOOLTIPS | CBRS_FLYBY))
        SetHot(HitTestButton(point));
}

void CToolBar::OnLButtonDown(UINT, CPoint point)
{
    const int i = HitTestButton(point);
    if (i < 0 || (m_items[size_t(i)].style & TBBS_DISABLED))
        return;
    m_pressed = i;
    SetButtonStyle(i, m_items[size_t(i)].style | TBBS_PRESSED);
    SetCapture();
}

void CToolBar::OnLButtonUp(UINT, CPoint point)
{
    const int i = m_pressed;
    m_pressed = -1;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (i < 0 || size_t(i) >= m_items.size())
        return;
    SetButtonStyle(i, m_items[size_t(i)].style & ~TBBS_PRESSED);
    if (HitTestButton(point) != i)
        return;
    CWnd* owner = GetOwner();
    if (owner && owner != this && owner->m_hWnd)
        owner->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(m_items[size_t(i)].id), 0), 0);
}

// ---- Customise dialog

namespace {
constexpr UINT kIddCustomize = 30800;
constexpr int kIdcAvailable = 30801, kIdcCurrent = 30802, kIdcAdd = 30803, kIdcRemove = 30804, kIdcUp = 30805,
              kIdcDown = 30806, kIdcReset = 30807;
} // namespace

class CToolBarCustomizeDlg : public CDialog {
public:
    explicit CToolBarCustomizeDlg(CToolBar* bar) : CDialog(kIddCustomize, bar), m_bar(bar) {}

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        Fill(0, 0);
        return TRUE;
    }
    void OnOK() override {}

    void OnAdd()
    {
        const int from = Selected(kIdcAvailable);
        if (from < 0 || size_t(from) >= m_available.size())
            return;
        int at = Selected(kIdcCurrent);
        if (at < 0)
            at = int(m_bar->m_items.size());
        m_bar->m_items.insert(m_bar->m_items.begin() + at, m_available[size_t(from)]);
        Changed(from, at);
    }
    void OnRemove()
    {
        const int at = Selected(kIdcCurrent);
        if (at < 0 || size_t(at) >= m_bar->m_items.size())
            return;
        m_bar->m_items.erase(m_bar->m_items.begin() + at);
        Changed(0, std::min(at, int(m_bar->m_items.size()) - 1));
    }
    void OnUp() { Move(-1); }
    void OnDown() { Move(+1); }
    void OnReset()
    {
        m_bar->m_items = m_bar->m_original;
        Changed(0, 0);
    }

private:
    void Move(int by)
    {
        const int at = Selected(kIdcCurrent), to = at + by;
        if (at < 0 || to < 0 || size_t(to) >= m_bar->m_items.size())
            return;
        std::swap(m_bar->m_items[size_t(at)], m_bar->m_items[size_t(to)]);
        Changed(Selected(kIdcAvailable), to);
    }
    void Changed(int available, int current)
    {
        m_bar->ItemsChanged();
        Fill(available, current);
    }
    int Selected(int list) const { return int(SendDlgItemMessage(list, LB_GETCURSEL)); }
    static CString Label(const CToolBar::Item& item)
    {
        if (item.style & TBBS_SEPARATOR)
            return "Separator";
        CString text = CToolBar::GetTipText(item.id);
        if (text.IsEmpty())
            text.Format("Command %u", item.id);
        return text;
    }
    // The separator is always available; a button only while off the bar.
    void Fill(int available, int current)
    {
        m_available.clear();
        CToolBar::Item separator;
        separator.style = TBBS_SEPARATOR;
        separator.image = kSeparatorWidth;
        m_available.push_back(separator);
        for (const CToolBar::Item& item : m_bar->m_original) {
            if (item.style & TBBS_SEPARATOR)
                continue;
            const bool onBar = std::any_of(m_bar->m_items.begin(), m_bar->m_items.end(),
                                           [&item](const CToolBar::Item& i) { return i.id == item.id; });
            if (!onBar)
                m_available.push_back(item);
        }
        SendDlgItemMessage(kIdcAvailable, LB_RESETCONTENT);
        for (const CToolBar::Item& item : m_available)
            SendDlgItemMessage(kIdcAvailable, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Label(item).GetString()));
        SendDlgItemMessage(kIdcCurrent, LB_RESETCONTENT);
        for (const CToolBar::Item& item : m_bar->m_items)
            SendDlgItemMessage(kIdcCurrent, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Label(item).GetString()));
        SendDlgItemMessage(kIdcAvailable, LB_SETCURSEL, WPARAM(std::min(available, int(m_available.size()) - 1)));
        SendDlgItemMessage(kIdcCurrent, LB_SETCURSEL, WPARAM(current));
    }

    CToolBar* m_bar;
    std::vector<CToolBar::Item> m_available;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CToolBarCustomizeDlg, CDialog)
    ON_BN_CLICKED(kIdcAdd, &CToolBarCustomizeDlg::OnAdd)
    ON_BN_CLICKED(kIdcRemove, &CToolBarCustomizeDlg::OnRemove)
    ON_BN_CLICKED(kIdcUp, &CToolBarCustomizeDlg::OnUp)
    ON_BN_CLICKED(kIdcDown, &CToolBarCustomizeDlg::OnDown)
    ON_BN_CLICKED(kIdcReset, &CToolBarCustomizeDlg::OnReset)
END_MESSAGE_MAP()

void CToolBar::ItemsChanged()
{
    m_pressed = -1;
    SetHot(-1);
    Layout();
    if (m_hWnd)
        Invalidate();
    if (CFrameWnd* frame = GetDockingFrame())
        frame->RecalcLayout();
}

LRESULT CToolBar::OnCustomize(WPARAM, LPARAM)
{
    if (m_original.empty())
        m_original = m_items;
    CToolBarCustomizeDlg dialog(this);
    dialog.DoModal();
    return 0;
}
