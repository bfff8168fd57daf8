/*
 * Item calls are forwarded to the shared keitemdata functions with the CB_ message table.
 * OnCtlColor notes the edit and list windows as they ask for colours, and IsHasFocus later
 * compares the focus with those handles. The stamp set after filling lasts until ResetContent
 * clears it together with the items.
 */
#include "uibase/KeComboBox.h"

#include "platform/CGdiObject.h"
#include "uibase/KeItemData.h"

BEGIN_MESSAGE_MAP(KeComboBox, CComboBox)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

KeComboBox::~KeComboBox()
{
    delete m_pFont;
}

BOOL KeComboBox::FindItem(DWORD_PTR data, int& index)
{
    return keitemdata::FindItem(*this, keitemdata::kCombo, data, index);
}

BOOL KeComboBox::AddItem(const KeString& text, DWORD_PTR data)
{
    return keitemdata::AddItem(*this, keitemdata::kCombo, text, data);
}

BOOL KeComboBox::RemoveItem(DWORD_PTR data)
{
    return keitemdata::RemoveItem(*this, keitemdata::kCombo, data);
}

BOOL KeComboBox::SetItemText(const KeString& text, DWORD_PTR data)
{
    // The item is deleted and inserted anew, so its index may change; with data 0 or unknown
    // nothing is added.
    BOOL removed = RemoveItem(data);
    if (removed)
        AddItem(text, data);
    return removed;
}

DWORD_PTR KeComboBox::GetCurSelItem()
{
    return keitemdata::GetCurSelItem(*this, keitemdata::kCombo);
}

BOOL KeComboBox::SetCurSelByItemData(DWORD_PTR data)
{
    int index;
    if (data == 0 || !FindItem(data, index))
        return FALSE;
    if (GetCurSel() != index)
        SetCurSel(index);
    return TRUE;
}

void KeComboBox::ResetContent()
{
    m_timeStamp = 0;
    CComboBox::ResetContent();
}

void KeComboBox::SetFont(CFont* font)
{
    CFont* old = m_pFont;
    m_pFont = font;
    // The control gets the new font before the old one is deleted, so it never holds a deleted
    // handle.
    SendMessage(WM_SETFONT, WPARAM(font ? font->GetSafeHandle() : nullptr), TRUE);
    if (old != font)
        delete old;
}

void KeComboBox::ClearText()
{
    SetWindowText("");
}

BOOL KeComboBox::IsHasFocus()
{
    // A null focus must fail first, or it would equal an edit or list handle not yet recorded.
    HWND focus = ::GetFocus();
    return focus && (focus == m_hWnd || focus == m_hEditWnd || focus == m_hListWnd);
}

HBRUSH KeComboBox::OnCtlColor(CDC* dc, CWnd* child, UINT kind)
{
    HWND h = child ? child->m_hWnd : nullptr;
    if (kind == CTLCOLOR_EDIT && !m_hEditWnd)
        m_hEditWnd = h;
    else if (kind == CTLCOLOR_LISTBOX && !m_hListWnd)
        m_hListWnd = h;
    return CComboBox::OnCtlColor(dc, child, kind);
}
