// Moving values between a dialog's controls and its members
// (DoDataExchange), and the exception that stops an exchange when a value
// is refused.
#pragma once

#include "platform/CException.h"
#include "platform/CWnd.h"

// Thrown by CDataExchange::Fail after the user has been told why.
class CUserException : public CException {
public:
    CUserException();
};

[[noreturn]] void AfxThrowUserException();

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    // The control about to be exchanged; it gets the focus when Fail stops
    // the exchange.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;   ///< TRUE: controls to members
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

// Subclasses the dialog's control into `control` on the first exchange.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
// The index of the checked button of the group starting at `id`, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, CString& value);
// Limits what the user can type; refuses a longer stored value.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
