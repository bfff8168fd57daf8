// The framework's modal dialog for entering a name (a layer, view, style,
// library symbol or search text). The caller gives the title, the starting
// text and, optionally, a check that shows its own message and refuses a
// name; a refused name keeps the dialog open with the focus on the name.
// It lives on its caller's stack.
#pragma once

#include "uibase/KeString.h"
#include "uibase/KelDialog.h"

// Accepts (TRUE) or refuses a name, told as the caller's data and the
// name, trimmed; it may change the name it accepts.
typedef BOOL (*KelNameCheck)(void* userData, KeString& name);

class KelNameDlg : public KelDialog {
public:
    enum { IDD = 151, IDC_NAME = 1076 };

    // An empty starting text and no check; the caller reads GetText after OK.
    explicit KelNameDlg(const char* title, CWnd* parent = nullptr);
    // `text` is the starting text and receives the accepted name; nothing
    // is written on Cancel.
    KelNameDlg(const char* title, CWnd* parent, CString& text, KelNameCheck check, void* userData);

    const CString& GetText() const { return m_strText; }

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CString m_strText;              ///< the name as last accepted
    CString m_strTitle;
    CString* m_pText = nullptr;     ///< the caller's string, when given
    KelNameCheck m_check = nullptr;
    void* m_userData = nullptr;
};
