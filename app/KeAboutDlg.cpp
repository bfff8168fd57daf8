#include "app/KeAboutDlg.h"

#include "platform/CControls.h"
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
    if (auto* icon = static_cast<CStatic*>(GetDlgItem(kIdIcon)))
        if (CWinApp* app = AfxGetApp())
            icon->SetIcon(app->LoadIcon(128));
    char version[32];
    std::snprintf(version, sizeof version, "%d.%d b", 4, 44);
    SetDlgItemText(kIdVersion, version);
    return TRUE;
}
