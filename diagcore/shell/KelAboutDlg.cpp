#include "diagcore/shell/KelAboutDlg.h"

#include "diagcore/shell/KelWelcomeDlg.h"

#include "platform/ResourceApi.h"
#include "platform/WinUser.h"

namespace {
constexpr UINT kIdsProduct = 128;
constexpr UINT kPictureBitmap = 191;
constexpr UINT kIconId = 128;
constexpr int kVersionMajor = 4, kVersionMinor = 44;
} // namespace

KelAboutDlg::KelAboutDlg(CWnd* parent) : CDialog(IDD, parent)
{
}

KelAboutDlg::~KelAboutDlg()
{
    if (m_hPicture)
        ::DeleteObject(m_hPicture);
}

BOOL KelAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SendDlgItemMessage(IDC_ICON, STM_SETICON, reinterpret_cast<WPARAM>(::LoadIcon(nullptr, MAKEINTRESOURCE(kIconId))));
    if (!m_hPicture)
        m_hPicture = KelShowBitmap(this, IDC_PICTURE, kPictureBitmap);
    for (int id : {IDC_ICON, IDC_PRODUCT, IDC_PICTURE})
        if (HWND control = ::GetDlgItem(m_hWnd, id)) {
            ::SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            ::ShowWindow(control, SW_SHOW);
        }
    CString product;
    product.LoadString(kIdsProduct);
    SetDlgItemText(IDC_PRODUCT, product);
    CString version;
    version.Format("%d.%d b", kVersionMajor, kVersionMinor);
    SetDlgItemText(IDC_VERSION, version);
    return TRUE;
}
