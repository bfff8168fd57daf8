#include "app/KeAboutDlg.h"

#include "platform/CWinApp.h"
#include "platform/WinUser.h"

#include <cstdio>

KeAboutDlg::KeAboutDlg(CWnd* parent) : CDialog("IDD_ABOUT_UK", parent)
{
}

BOOL KeAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int id : {kIdIcon, kIdVersion, kIdName})
        if (CWnd* item = GetDlgItem(id))
            item->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    // The item is a plain window here, not a CStatic: the message, then.
    if (CWnd* icon = GetDlgItem(kIdIcon))
        if (CWinApp* app = AfxGetApp())
            icon->SendMessage(STM_SETICON, WPARAM(app->LoadIcon(128)));
    char version[32];
    std::snprintf(version, sizeof version, "%d.%d b", 4, 44);
    SetDlgItemText(kIdVersion, version);
    return TRUE;
}
