// File, New, Browse Templates: picks the template of a new drawing among
// the default one and the recent ones (or by browsing), and may make the
// pick the default ("General"/"New Dwg Template"; "?NOTMPL" for none).
#pragma once

#include "uibase/KelDialog.h"

class KelApp;

class KelBrowseTemplatesDlg : public KelDialog {
public:
    enum { IDD = 143, IDC_DEFAULT = 1187, IDC_SET_DEFAULT = 1141, IDC_BROWSE = 1190, IDC_TEMPLATES = 1191 };

    explicit KelBrowseTemplatesDlg(KelApp* app, CWnd* parent = nullptr);

    // The combo's text at OK.
    const CString& GetFileName() const { return m_fileName; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBrowse();
    void OnSetDefault();

private:
    KelApp* m_pApp;   ///< not owned
    CString m_fileName;

    DECLARE_MESSAGE_MAP()
};
