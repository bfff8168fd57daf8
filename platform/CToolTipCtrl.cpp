#include "platform/CToolTipCtrl.h"

#include "platform/WinStyles.h"

#include <algorithm>
#include <cstring>

BEGIN_MESSAGE_MAP(CToolTipCtrl, CWnd)
    ON_MESSAGE(TTM_ADDTOOL, &CToolTipCtrl::OnAddTool)
    ON_MESSAGE(TTM_DELTOOL, &CToolTipCtrl::OnDelTool)
    ON_MESSAGE(TTM_RELAYEVENT, &CToolTipCtrl::OnRelayEvent)
    ON_MESSAGE(TTM_GETTOOLCOUNT, &CToolTipCtrl::OnGetToolCount)
    ON_MESSAGE(TTM_ACTIVATE, &CToolTipCtrl::OnActivateTips)
END_MESSAGE_MAP()

CToolTipCtrl::~CToolTipCtrl()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    CWnd* top = parent ? parent->GetTopLevelParent() : nullptr;
    HWND owner = top ? top->m_hWnd : parent ? parent->m_hWnd : nullptr;
    return CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_POPUP | (style & ~WS_VISIBLE), 0, 0, 0, 0, owner,
                    nullptr);
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCSTR text, LPCRECT toolRect, UINT_PTR toolId)
{
    if (!wnd || !m_hWnd)
        return FALSE;
    TOOLINFO info;
    info.hwnd = wnd->m_hWnd;
    info.uId = toolId;
    if (toolRect)
        info.rect = *toolRect;
    else {
        info.uFlags |= TTF_IDISHWND;
        info.uId = reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
    }
    info.lpszText = const_cast<LPSTR>(text);
    return BOOL(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR toolId)
{
    if (!wnd || !m_hWnd)
        return;
    TOOLINFO info;
    info.hwnd = wnd->m_hWnd;
    info.uId = toolId;
    SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
}

int CToolTipCtrl::GetToolCount() const
{
    return m_hWnd ? int(SendMessage(TTM_GETTOOLCOUNT)) : 0;
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFO& info, CWnd* wnd, UINT_PTR toolId) const
{
    for (const Tool& t : m_tools)
        if (wnd && t.info.hwnd == wnd->m_hWnd && t.info.uId == toolId) {
            info = t.info;
            return TRUE;
        }
    return FALSE;
}

void CToolTipCtrl::Activate(BOOL activate)
{
    if (m_hWnd)
        SendMessage(TTM_ACTIVATE, activate);
}

void CToolTipCtrl::RelayEvent(MSG* msg)
{
    if (m_hWnd && msg)
        SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
}

LRESULT CToolTipCtrl::OnAddTool(WPARAM, LPARAM lParam)
{
    const auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
    if (!info || !info->hwnd)
        return FALSE;
    Tool tool;
    tool.info = *info;
    tool.callback = info->lpszText == LPSTR_TEXTCALLBACK;
    if (!tool.callback && info->lpszText)
        tool.text = info->lpszText;
    tool.info.lpszText = nullptr;   // the copy keeps the text, not the pointer
    m_tools.push_back(tool);
    return TRUE;
}

LRESULT CToolTipCtrl::OnDelTool(WPARAM, LPARAM lParam)
{
    const auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
    if (!info)
        return 0;
    const INT_PTR before = INT_PTR(m_tools.size());
    m_tools.erase(std::remove_if(m_tools.begin(), m_tools.end(),
                                 [info](const Tool& t) { return t.info.hwnd == info->hwnd && t.info.uId == info->uId; }),
                  m_tools.end());
    if (INT_PTR(m_tools.size()) != before && m_current == INT_PTR(info->uId)) {
        m_current = -1;
        m_currentText.Empty();
    }
    return 0;
}

LRESULT CToolTipCtrl::OnGetToolCount(WPARAM, LPARAM)
{
    return LRESULT(m_tools.size());
}

LRESULT CToolTipCtrl::OnActivateTips(WPARAM activate, LPARAM)
{
    m_bActive = activate != 0;
    if (!m_bActive) {
        m_current = -1;
        m_currentText.Empty();
    }
    return 0;
}

LRESULT CToolTipCtrl::OnRelayEvent(WPARAM, LPARAM lParam)
{
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (!msg || !m_bActive || msg->message < WM_MOUSEFIRST || msg->message > WM_MOUSELAST)
        return 0;
    const POINT at{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
    m_current = -1;
    m_currentText.Empty();
    for (const Tool& t : m_tools) {
        if (t.info.hwnd != msg->hwnd)
            continue;
        RECT r = t.info.rect;
        if (t.info.uFlags & TTF_IDISHWND)
            ::GetClientRect(t.info.hwnd, &r);
        if (!::PtInRect(&r, at))
            continue;
        m_current = INT_PTR(t.info.uId);
        if (!t.callback) {
            m_currentText = t.text;
            break;
        }
        TOOLTIPTEXT ask{};
        ask.hdr.hwndFrom = m_hWnd;
        ask.hdr.idFrom = t.info.uId;
        ask.hdr.code = TTN_NEEDTEXT;
        ::SendMessage(t.info.hwnd, WM_NOTIFY, WPARAM(t.info.uId), reinterpret_cast<LPARAM>(&ask));
        if (ask.lpszText)
            m_currentText = ask.lpszText;
        else
            m_currentText = CString(ask.szText, int(strnlen(ask.szText, sizeof ask.szText)));
        break;
    }
    return 0;
}
