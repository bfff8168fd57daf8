// The framework's own About box: the product name (string 128) and the
// framework's version.
#pragma once

#include "platform/CDialog.h"
#include "platform/wingdi.h"

class KelAboutDlg : public CDialog {
public:
    static constexpr const char* IDD = "IDD_ABOUT_UK";
    enum { IDC_ICON = 1005, IDC_PRODUCT = 1002, IDC_PICTURE = 1001, IDC_VERSION = 1006 };

    explicit KelAboutDlg(CWnd* parent = nullptr);
    ~KelAboutDlg() override;

    BOOL OnInitDialog() override;

private:
    HBITMAP m_hPicture = nullptr;   ///< owned, shown by the picture static
};
