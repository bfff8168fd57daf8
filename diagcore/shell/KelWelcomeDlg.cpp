#include "diagcore/shell/KelWelcomeDlg.h"

#include "diagcore/shell/KelApp.h"
#include "diagcore/shell/KelFileDialog.h"

#include "platform/CControls.h"
#include "platform/CRecentFileList.h"
#include "platform/MessageBox.h"
#include "platform/ResourceApi.h"
#include "platform/WinUser.h"
#include "uibase/KeFileName.h"

namespace {

constexpr UINT kIdsFilter = 161;
constexpr UINT kIdsNoSuchFile = 277;
constexpr UINT kPictureBitmap = 191;
constexpr UINT kIconId = 128;
constexpr int kChoices[] = {KelWelcomeDlg::IDC_FIRST_DWG, KelWelcomeDlg::IDC_USE_TEMPLATE,
                            KelWelcomeDlg::IDC_NEW_SYMLIB, KelWelcomeDlg::IDC_OPEN_DWG};

void Fill(CWnd* dialog, int combo, CRecentFileList* recent, const CString& fallback)
{
    dialog->SendDlgItemMessage(combo, CB_RESETCONTENT);
    int added = 0;
    for (int i = 0; recent && i < recent->GetSize(); ++i) {
        const CString name = (*recent)[i];
        if (name.IsEmpty())
            continue;
        dialog->SendDlgItemMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
        ++added;
    }
    if (added == 0)
        dialog->SendDlgItemMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fallback.GetString()));
    dialog->SendDlgItemMessage(combo, CB_SETCURSEL, 0);
}

} // namespace

HBITMAP KelShowBitmap(CWnd* dialog, int staticId, UINT bitmapId)
{
    HBITMAP bitmap = ::LoadBitmap(nullptr, MAKEINTRESOURCE(WORD(bitmapId)));
    dialog->SendDlgItemMessage(staticId, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    return bitmap;
}

CString KelComboText(const CWnd* dialog, int combo)
{
    CString text;
    dialog->GetDlgItemText(combo, text);
    return text;
}

BEGIN_MESSAGE_MAP(KelWelcomeDlg, KelDialog)
    ON_BN_CLICKED(IDC_BROWSE_DWG, &KelWelcomeDlg::OnBrowseForDwg)
    ON_BN_CLICKED(IDC_BROWSE_TEMPLATE, &KelWelcomeDlg::OnBrowseForTemplate)
    ON_BN_CLICKED(IDC_FIRST_DWG, &KelWelcomeDlg::OnCreateFirstDwg)
    ON_BN_CLICKED(IDC_NEW_SYMLIB, &KelWelcomeDlg::OnCreateSymLib)
    ON_BN_CLICKED(IDC_OPEN_DWG, &KelWelcomeDlg::OnOpenDwg)
    ON_BN_CLICKED(IDC_USE_TEMPLATE, &KelWelcomeDlg::OnUseTemplate)
    ON_CBN_SELCHANGE(IDC_DWG_NAMES, &KelWelcomeDlg::OnSelChangeDwgNames)
    ON_CBN_SELCHANGE(IDC_TEMPLATE_NAMES, &KelWelcomeDlg::OnSelChangeTemplateNames)
END_MESSAGE_MAP()

KelWelcomeDlg::KelWelcomeDlg(KelApp* app, CWnd* parent) : KelDialog(IDD, parent), m_pApp(app)
{
}

KelWelcomeDlg::~KelWelcomeDlg()
{
    if (m_hPicture)
        ::DeleteObject(m_hPicture);
}

void KelWelcomeDlg::DoDataExchange(CDataExchange* dx)
{
    KelDialog::DoDataExchange(dx);
}

BOOL KelWelcomeDlg::OnInitDialog()
{
    KelDialog::OnInitDialog();
    if (CWnd* first = GetDlgItem(IDC_FIRST_DWG))
        first->ShowWindow(SW_HIDE);
    FillNameLists();
    const UINT state = m_pApp ? m_pApp->GetProfileInt("General", "WelcomeState", 1) : 1;
    Choose(state == 0 ? IDC_FIRST_DWG : state == 2 ? IDC_NEW_SYMLIB : state == 3 ? IDC_OPEN_DWG : IDC_USE_TEMPLATE);
    if (m_hPicture)
        ::DeleteObject(m_hPicture);
    m_hPicture = KelShowBitmap(this, IDC_PICTURE, kPictureBitmap);
    SendDlgItemMessage(IDC_ICON, STM_SETICON,
                       reinterpret_cast<WPARAM>(::LoadIcon(nullptr, MAKEINTRESOURCE(kIconId))));
    GotoDlgCtrl(GetDlgItem(IDOK));
    return FALSE;
}

void KelWelcomeDlg::FillNameLists()
{
    const CString folder = m_pApp ? m_pApp->GetProgramFolder() : CString();
    Fill(this, IDC_DWG_NAMES, m_pApp ? m_pApp->GetRecentFileList() : nullptr, folder + "sample.twd");
    Fill(this, IDC_TEMPLATE_NAMES, m_pApp ? m_pApp->GetRecentTemplateList() : nullptr,
         m_pApp ? m_pApp->GetDefaultTemplatePath() : CString("newdwg.twt"));
}

CString KelWelcomeDlg::GetCurDwgName() const
{
    return KelComboText(this, IDC_DWG_NAMES);
}

CString KelWelcomeDlg::GetCurTemplateName() const
{
    return KelComboText(this, IDC_TEMPLATE_NAMES);
}

void KelWelcomeDlg::Choose(int button)
{
    if (IsDlgButtonChecked(button))
        return;
    for (int id : kChoices)
        CheckDlgButton(id, id == button ? BST_CHECKED : BST_UNCHECKED);
    AfterChangeOption();
}

namespace {
// The combo or its edit has the focus: the user chose, not the filling.
BOOL HasFocus(HWND dialog, int combo)
{
    HWND focus = ::GetFocus(), control = ::GetDlgItem(dialog, combo);
    return focus && control && (focus == control || ::IsChild(control, focus));
}
} // namespace

void KelWelcomeDlg::OnSelChangeDwgNames()
{
    if (HasFocus(m_hWnd, IDC_DWG_NAMES))
        Choose(IDC_OPEN_DWG);
}

void KelWelcomeDlg::OnSelChangeTemplateNames()
{
    if (HasFocus(m_hWnd, IDC_TEMPLATE_NAMES))
        Choose(IDC_USE_TEMPLATE);
}

void KelBrowseIntoCombo(CDialog* dialog, int combo, int filterIndex)
{
    CString filter;
    filter.LoadString(kIdsFilter);
    const CString current = KelComboText(dialog, combo);
    KelFileDialog files(TRUE, nullptr, current,
                        OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, filter, dialog);
    files.m_ofn.nFilterIndex = DWORD(filterIndex);
    if (files.DoModal() == IDOK)
        dialog->SetDlgItemText(combo, files.GetPathName());
    dialog->GotoDlgCtrl(dialog->GetDlgItem(IDOK));
}

void KelWelcomeDlg::Browse(int button, int combo, int filterIndex)
{
    Choose(button);
    KelBrowseIntoCombo(this, combo, filterIndex);
}

void KelWelcomeDlg::OnBrowseForDwg()
{
    Browse(IDC_OPEN_DWG, IDC_DWG_NAMES, 1);
}

void KelWelcomeDlg::OnBrowseForTemplate()
{
    Browse(IDC_USE_TEMPLATE, IDC_TEMPLATE_NAMES, 2);
}

void KelWelcomeDlg::OnOK()
{
    int command = m_command;
    CString file;
    if (IsDlgButtonChecked(IDC_FIRST_DWG)) {
        command = cmdFirstDrawing;
    } else if (IsDlgButtonChecked(IDC_NEW_SYMLIB)) {
        command = cmdNewSymLib;
    } else if (IsDlgButtonChecked(IDC_OPEN_DWG)) {
        command = cmdOpenDrawing;
        file = GetCurDwgName();
    } else if (IsDlgButtonChecked(IDC_USE_TEMPLATE)) {
        command = cmdFromTemplate;
        file = GetCurTemplateName();
    }
    if ((command == cmdOpenDrawing || command == cmdFromTemplate) && !FileExists(file)) {
        CString format, message;
        format.LoadString(kIdsNoSuchFile);
        message.Format(format, file.GetString());
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_command = command;
    if (command == cmdOpenDrawing || command == cmdFromTemplate)
        m_fileName = file.GetString();
    if (m_pApp) {
        m_pApp->WriteProfileInt("General", "WelcomeDlg", IsDlgButtonChecked(IDC_DONT_SHOW) ? 0 : 1);
        m_pApp->WriteProfileInt("General", "WelcomeState", m_command);
    }
    KelDialog::OnOK();
}
