/*
 * Copies dialog values one control at a time, in the direction m_bSaveAndValidate gives. The DDX
 * functions find their window through PrepareCtrl or PrepareEditCtrl, which also record it as the
 * last control. DDV_MaxChars and Fail work on that record, so a check must directly follow the
 * exchange of its own control. A refusal leaves by exception, so the exchanges after it do not
 * run.
 */
#include "platform/CDataExchange.h"

#include "platform/MessageBox.h"

CUserException::CUserException()
{
    m_what = "the user was told why the values were refused";
}

void AfxThrowUserException()
{
    throw CUserException();
}

HWND CDataExchange::PrepareCtrl(int id)
{
    HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    // Stored even when null, so that after a failed lookup Fail cannot put the focus on an earlier
    // control.
    m_hWndLastControl = h;
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int id)
{
    HWND h = PrepareCtrl(id);
    // Must come after PrepareCtrl, which resets the flag.
    m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail()
{
    // While members go to the controls there is no input to correct, so the focus stays where it
    // is.
    if (!m_bSaveAndValidate)
        AfxThrowUserException();
    if (m_hWndLastControl) {
        ::SetFocus(m_hWndLastControl);
        // 0 to -1 selects the whole text, so typing replaces the refused value.
        if (m_bEditLastControl)
            ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // Already attached by an earlier exchange; a second subclassing is avoided.
    if (control.m_hWnd)
        return;
    HWND h = dx->PrepareCtrl(id);
    // A missing control stops the exchange here, whereas the value exchanges below skip it.
    if (!h || !control.SubclassWindow(h))
        AfxThrowUserException();
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND h = dx->PrepareEditCtrl(id);
    if (!h)
        return;
    if (dx->m_bSaveAndValidate)
        CWnd::FromHandle(h)->GetWindowText(value);
    else
        ::SetWindowText(h, value);
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    HWND h = dx->PrepareCtrl(id);
    if (!h)
        return;
    if (dx->m_bSaveAndValidate)
        value = int(::SendMessage(h, BM_GETCHECK, 0, 0));
    else
        ::SendMessage(h, BM_SETCHECK, WPARAM(value), 0);
}

void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    HWND h = dx->PrepareCtrl(id);
    if (!h)
        return;
    // Stays -1 if the walk finds no checked button.
    if (dx->m_bSaveAndValidate)
        value = -1;
    int i = 0;
    // The group runs from the first button to the next with WS_GROUP.
    for (HWND b = h; b; b = ::GetWindow(b, GW_HWNDNEXT), ++i) {
        // The first button normally carries WS_GROUP itself, so it must not end the walk.
        if (b != h && (::GetWindowLongPtr(b, GWL_STYLE) & WS_GROUP))
            break;
        if (!(::SendMessage(b, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            continue;
        if (dx->m_bSaveAndValidate) {
            if (::SendMessage(b, BM_GETCHECK, 0, 0) == BST_CHECKED)
                value = i;
        } else {
            ::SendMessage(b, BM_SETCHECK, i == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
}

// -1 stands for no selection both ways: CB_GETCURSEL returns it and CB_SETCURSEL clears the
// selection with it.
void DDX_CBIndex(CDataExchange* dx, int id, int& index)
{
    HWND h = dx->PrepareCtrl(id);
    if (!h)
        return;
    if (dx->m_bSaveAndValidate)
        index = int(::SendMessage(h, CB_GETCURSEL, 0, 0));
    else
        ::SendMessage(h, CB_SETCURSEL, WPARAM(index), 0);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index)
{
    HWND h = dx->PrepareCtrl(id);
    if (!h)
        return;
    if (dx->m_bSaveAndValidate)
        index = int(::SendMessage(h, LB_GETCURSEL, 0, 0));
    else
        ::SendMessage(h, LB_SETCURSEL, WPARAM(index), 0);
}

void DDX_CBString(CDataExchange* dx, int id, CString& value)
{
    HWND h = dx->PrepareEditCtrl(id);
    if (!h)
        return;
    // When loading, CB_SELECTSTRING takes the first item that begins with the value; the text is
    // set directly only if none does.
    if (dx->m_bSaveAndValidate) {
        CWnd::FromHandle(h)->GetWindowText(value);
    } else if (::SendMessage(h, CB_SELECTSTRING, WPARAM(-1), LPARAM(value.GetString())) == CB_ERR) {
        ::SetWindowText(h, value);
    }
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars)
{
    if (!dx->m_bSaveAndValidate) {
        if (dx->m_hWndLastControl)
            ::SendMessage(dx->m_hWndLastControl, EM_LIMITTEXT, WPARAM(maxChars), 0);
        return;
    }
    // Still needed, as EM_LIMITTEXT does not cut text already in the control. With a limit of 10,
    // 10 characters pass and 11 are refused.
    if (value.GetLength() > maxChars) {
        CString m;
        m.Format("Please enter no more than %d characters.", maxChars);
        AfxMessageBox(m, MB_ICONEXCLAMATION);
        dx->Fail();
    }
}
