// The Welcome dialog shown before the first drawing: start a first
// drawing, a drawing from a template, a new symbol library, or open a
// drawing. The choice and whether to show the dialog again are kept in the
// profile ("General"/"WelcomeState", "WelcomeDlg"). A template or drawing
// that does not exist is refused and the dialog stays open.
#pragma once

#include "platform/wingdi.h"
#include "uibase/KeString.h"
#include "uibase/KelDialog.h"

class KelApp;

class KelWelcomeDlg : public KelDialog {
public:
    enum {
        IDD = 150,
        IDC_ICON = 1000, IDC_PICTURE = 1001, IDC_DONT_SHOW = 1124,
        IDC_FIRST_DWG = 1181, IDC_USE_TEMPLATE = 1125, IDC_NEW_SYMLIB = 1126, IDC_OPEN_DWG = 1182,
        IDC_TEMPLATE_NAMES = 1160, IDC_DWG_NAMES = 1156, IDC_BROWSE_TEMPLATE = 1164, IDC_BROWSE_DWG = 1167,
    };
    // What OK chose.
    enum { cmdFirstDrawing = 0, cmdFromTemplate = 1, cmdNewSymLib = 2, cmdOpenDrawing = 3, cmdNone = 4 };

    explicit KelWelcomeDlg(KelApp* app, CWnd* parent = nullptr);
    ~KelWelcomeDlg() override;

    int GetCommand() const { return m_command; }
    const KeString& GetFileName() const { return m_fileName; }
    KelApp* GetApp() const { return m_pApp; }

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnBrowseForDwg();
    void OnBrowseForTemplate();
    void OnCreateFirstDwg() { Choose(IDC_FIRST_DWG); }
    void OnCreateSymLib() { Choose(IDC_NEW_SYMLIB); }
    void OnOpenDwg() { Choose(IDC_OPEN_DWG); }
    void OnUseTemplate() { Choose(IDC_USE_TEMPLATE); }
    void OnSelChangeDwgNames();
    void OnSelChangeTemplateNames();

    void FillNameLists();
    CString GetCurDwgName() const;
    CString GetCurTemplateName() const;
    void AfterChangeOption() {}

private:
    // Selects one of the four choices and clears the other three.
    void Choose(int button);
    void Browse(int button, int combo, int filterIndex);

    KelApp* m_pApp;            ///< not owned
    HBITMAP m_hPicture = nullptr;   ///< owned, shown by the picture static
    int m_command = cmdNone;
    KeString m_fileName;

    DECLARE_MESSAGE_MAP()
};

// Bitmap id shown by a dialog's SS_BITMAP static; the caller owns it.
HBITMAP KelShowBitmap(CWnd* dialog, int staticId, UINT bitmapId);
// A file dialog for opening (filter string 161, entry filterIndex
// preselected) from the combo's text; the pick goes into the combo and
// OK gets the focus.
void KelBrowseIntoCombo(CDialog* dialog, int combo, int filterIndex);
// The text of a combo box with a drop-down edit.
CString KelComboText(const CWnd* dialog, int combo);
