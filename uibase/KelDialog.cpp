#include "uibase/KelDialog.h"

#include "platform/CWinApp.h"

namespace {

// The help ids of the help file are the control ids plus this.
constexpr DWORD kHelpIdBase = 0x20000;

LPCSTR HelpFilePath()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_pszHelpFilePath : nullptr;
}

} // namespace

BEGIN_MESSAGE_MAP(KelDialog, CDialog)
    ON_WM_HELPINFO()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

KelDialog::KelDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent)
{
}

BOOL KelDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    BuildHelpIDMap();
    return TRUE;
}

void KelDialog::BuildHelpIDMap()
{
    m_nHelpMapFill = 0;
    m_helpMap.clear();
    ::EnumChildWindows(
        m_hWnd, [](HWND child, LPARAM self) { return reinterpret_cast<KelDialog*>(self)->ChildWndEnumProc(child); },
        reinterpret_cast<LPARAM>(this));
    m_helpMap.push_back(0);
    m_helpMap.push_back(0);
}

BOOL KelDialog::ChildWndEnumProc(HWND child)
{
    DWORD id = DWORD(::GetDlgCtrlID(child));
    m_helpMap.push_back(id);
    m_helpMap.push_back(id + kHelpIdBase);
    m_nHelpMapFill += 2;
    return TRUE;
}

BOOL KelDialog::OnHelpInfo(HELPINFO* info)
{
    if (info && info->iContextType == HELPINFO_WINDOW)
        ::WinHelp(static_cast<HWND>(info->hItemHandle), HelpFilePath(), HELP_WM_HELP,
                  reinterpret_cast<ULONG_PTR>(m_helpMap.data()));
    return TRUE;
}

void KelDialog::OnContextMenu(CWnd* wnd, CPoint)
{
    if (wnd && wnd->m_hWnd != m_hWnd)
        ::WinHelp(wnd->m_hWnd, HelpFilePath(), HELP_CONTEXTMENU, reinterpret_cast<ULONG_PTR>(m_helpMap.data()));
}
