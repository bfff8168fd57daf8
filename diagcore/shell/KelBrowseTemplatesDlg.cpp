#include "diagcore/shell/KelBrowseTemplatesDlg.h"

#include "diagcore/shell/KelApp.h"
#include "diagcore/shell/KelWelcomeDlg.h"

#include "platform/CRecentFileList.h"
#include "platform/WinUser.h"

namespace {
constexpr char kNoTemplate[] = "?NOTMPL";
} // namespace

BEGIN_MESSAGE_MAP(KelBrowseTemplatesDlg, KelDialog)
    ON_BN_CLICKED(IDC_BROWSE, &KelBrowseTemplatesDlg::OnBrowse)
    ON_BN_CLICKED(IDC_SET_DEFAULT, &KelBrowseTemplatesDlg::OnSetDefault)
END_MESSAGE_MAP()

KelBrowseTemplatesDlg::KelBrowseTemplatesDlg(KelApp* app, CWnd* parent) : KelDialog(IDD, parent), m_pApp(app)
{
}

BOOL KelBrowseTemplatesDlg::OnInitDialog()
{
    KelDialog::OnInitDialog();
    // Absent and "?NOTMPL" differ: absent is the template beside the
    // program, "?NOTMPL" is none.
    const CString absent = "\x01";
    CString stored = m_pApp ? m_pApp->GetProfileString("General", "New Dwg Template", absent) : absent;
    if (stored == absent)
        stored = m_pApp ? m_pApp->GetDefaultTemplatePath() : CString();
    const BOOL none = stored == kNoTemplate;
    SetDlgItemText(IDC_DEFAULT, none ? "" : stored.GetString());
    std::vector<CString> names;
    if (!none && !stored.IsEmpty())
        names.push_back(stored);
    if (CRecentFileList* recent = m_pApp ? m_pApp->GetRecentTemplateList() : nullptr)
        for (int i = 0; i < recent->GetSize(); ++i) {
            const CString name = (*recent)[i];
            if (!name.IsEmpty() && name != stored)
                names.push_back(name);
        }
    for (const CString& name : names)
        SendDlgItemMessage(IDC_TEMPLATES, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
    SendDlgItemMessage(IDC_TEMPLATES, CB_SETCURSEL, 0);
    GotoDlgCtrl(GetDlgItem(IDC_TEMPLATES));
    return FALSE;
}

void KelBrowseTemplatesDlg::OnBrowse()
{
    KelBrowseIntoCombo(this, IDC_TEMPLATES, 2);
}

void KelBrowseTemplatesDlg::OnSetDefault()
{
    const CString text = KelComboText(this, IDC_TEMPLATES);
    SetDlgItemText(IDC_DEFAULT, text);
    if (m_pApp)
        m_pApp->WriteProfileString("General", "New Dwg Template", text.IsEmpty() ? kNoTemplate : text.GetString());
}

void KelBrowseTemplatesDlg::OnOK()
{
    m_fileName = KelComboText(this, IDC_TEMPLATES);
    KelDialog::OnOK();
}
