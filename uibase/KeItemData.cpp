/*
 * One implementation serves both control kinds: the caller passes a message table and the
 * functions send what it names. RemoveItem looks its item up through FindItem.
 */
#include "uibase/KeItemData.h"

namespace keitemdata {

// Initialised by position, so the order must follow the fields of Messages, in both tables.
const Messages kCombo = {CB_GETCOUNT, CB_GETITEMDATA, CB_SETITEMDATA, CB_ADDSTRING,
                         CB_DELETESTRING, CB_GETCURSEL, CB_SETCURSEL, CB_RESETCONTENT};
const Messages kList = {LB_GETCOUNT, LB_GETITEMDATA, LB_SETITEMDATA, LB_ADDSTRING,
                        LB_DELETESTRING, LB_GETCURSEL, LB_SETCURSEL, LB_RESETCONTENT};

BOOL FindItem(const CWnd& c, const Messages& m, DWORD_PTR data, int& index)
{
    int count = int(c.SendMessage(m.getCount));
    // An error answer counts as an empty control, which leaves index at 0.
    if (count < 0)
        count = 0;
    for (index = 0; index < count; ++index)
        if (DWORD_PTR(c.SendMessage(m.getItemData, WPARAM(index))) == data)
            return TRUE;
    return FALSE;
}

BOOL AddItem(CWnd& c, const Messages& m, const KeString& text, DWORD_PTR data)
{
    int index = int(c.SendMessage(m.addString, 0, LPARAM(text.GetString())));
    if (index < 0)
        return FALSE;
    // A sorted control chooses the place itself, so the data goes to the index it returned.
    c.SendMessage(m.setItemData, WPARAM(index), LPARAM(data));
    return TRUE;
}

BOOL RemoveItem(CWnd& c, const Messages& m, DWORD_PTR data)
{
    int index;
    // Zero is refused first because FindItem would match an item whose data is 0.
    if (data == 0 || !FindItem(c, m, data, index))
        return FALSE;
    c.SendMessage(m.deleteString, WPARAM(index));
    return TRUE;
}

DWORD_PTR GetCurSelItem(const CWnd& c, const Messages& m)
{
    if (int(c.SendMessage(m.getCount)) <= 0)
        return 0;
    int cur = int(c.SendMessage(m.getCurSel));
    if (cur < 0)
        return 0;
    return DWORD_PTR(c.SendMessage(m.getItemData, WPARAM(cur)));
}

} // namespace keitemdata
