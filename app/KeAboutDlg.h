// The About box: the program's icon, its version and who to ask.
#pragma once

#include "platform/CDialog.h"

class KeAboutDlg : public CDialog {
public:
    enum { kIdIcon = 1000, kIdName = 1001, kIdVersion = 1002 };

    explicit KeAboutDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
};
