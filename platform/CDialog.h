// A dialog from a template: modal (DoModal, with its owner disabled while
// it runs, answered by the script in tests) or modeless (Create). Enter
// and Esc come as IDOK and IDCANCEL; OnOK takes the controls' values
// (UpdateData) and ends the dialog.
#pragma once

#include "platform/CDataExchange.h"
#include "platform/CWnd.h"

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CDialog(LPCSTR templateName, CWnd* parent = nullptr);

    // IDOK, IDCANCEL or what EndDialog gave; -1 when the template is found
    // nowhere along the resource chain.
    virtual INT_PTR DoModal();
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL Create(LPCSTR templateName, CWnd* parent = nullptr);
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    // Moves the focus to a control as the dialog's keys would (an edit gets
    // its text selected).
    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT rect) const;

    BOOL PreTranslateMessage(MSG* msg) override;

    LPCSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    LRESULT HandleInitDialog(WPARAM, LPARAM);
    // The window that owns a modal run: the parent's top-level window, or
    // the main window.
    HWND OwnerForModal() const;

    CString m_strTemplateName;   ///< keeps a named template's name

    DECLARE_MESSAGE_MAP()
};
