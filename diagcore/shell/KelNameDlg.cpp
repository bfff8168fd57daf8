#include "diagcore/shell/KelNameDlg.h"

KelNameDlg::KelNameDlg(const char* title, CWnd* parent) : KelDialog(IDD, parent), m_strTitle(title)
{
}

KelNameDlg::KelNameDlg(const char* title, CWnd* parent, CString& text, KelNameCheck check, void* userData)
    : KelDialog(IDD, parent), m_strText(text), m_strTitle(title), m_pText(&text), m_check(check),
      m_userData(userData)
{
}

BOOL KelNameDlg::OnInitDialog()
{
    KelDialog::OnInitDialog();
    SetWindowText(m_strTitle);
    SetDlgItemText(IDC_NAME, m_strText);
    return TRUE;
}

void KelNameDlg::OnOK()
{
    CString text;
    GetDlgItemText(IDC_NAME, text);
    if (m_check) {
        // Only a checked name is trimmed: the check sees what will be kept.
        KeString name(text);
        name.Trim();
        if (!m_check(m_userData, name)) {
            GotoDlgCtrl(GetDlgItem(IDC_NAME));
            return;
        }
        text = name;
    }
    m_strText = text;
    if (m_pText)
        *m_pText = text;
    EndDialog(IDOK);
}
