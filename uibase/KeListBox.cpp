/*
 * Lookup, adding and removing go to keitemdata with the LB_ message table. Selecting is done here,
 * since lists of one and of several selections need different messages; both SetCurSelByItemData
 * overloads first turn item data into an index.
 */
#include "uibase/KeListBox.h"

#include "platform/CGdiObject.h"
#include "uibase/KeItemData.h"

KeListBox::~KeListBox()
{
    delete m_pFont;
}

BOOL KeListBox::FindItem(DWORD_PTR data, int& index)
{
    return keitemdata::FindItem(*this, keitemdata::kList, data, index);
}

BOOL KeListBox::AddItem(const KeString& text, DWORD_PTR data)
{
    return keitemdata::AddItem(*this, keitemdata::kList, text, data);
}

BOOL KeListBox::RemoveItem(DWORD_PTR data)
{
    return keitemdata::RemoveItem(*this, keitemdata::kList, data);
}

BOOL KeListBox::SetItemText(const KeString& text, DWORD_PTR data)
{
    // Removal comes first so that two items never carry the same data; the new one may land at
    // another index.
    BOOL removed = RemoveItem(data);
    if (removed)
        AddItem(text, data);
    return removed;
}

DWORD_PTR KeListBox::GetCurSelItem()
{
    return keitemdata::GetCurSelItem(*this, keitemdata::kList);
}

BOOL KeListBox::IsMultipleSelection() const
{
    // Either style alone makes the list one of several selections.
    return (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

BOOL KeListBox::SetCurSelByItemData(DWORD_PTR data)
{
    int index;
    if (data == 0 || !FindItem(data, index))
        return FALSE;
    if (IsMultipleSelection()) {
        // The "current selection" of such a list is its caret, which may
        // be an unselected item: ask the item itself.
        if (GetSel(index) <= 0)
            SetSel(index, TRUE);
    } else if (GetCurSel() != index) {
        SetCurSel(index);
    }
    return TRUE;
}

void KeListBox::SetCurSelByItemData(const CDWordArray& data, BOOL select)
{
    // Held off so that the list does not repaint after each item; it must be switched on again
    // below.
    SendMessage(WM_SETREDRAW, FALSE);
    for (INT_PTR i = 0; i < data.GetSize(); ++i) {
        int index;
        // A 32-bit value, so it can match only items whose data fits in 32 bits.
        DWORD value = data.GetAt(i);
        if (value != 0 && FindItem(value, index))
            SetSel(index, select);
    }
    SendMessage(WM_SETREDRAW, TRUE);
}

void KeListBox::ResetContent()
{
    m_timeStamp = 0;
    CListBox::ResetContent();
}

void KeListBox::SetFont(CFont* font)
{
    CFont* old = m_pFont;
    m_pFont = font;
    SendMessage(WM_SETFONT, WPARAM(font ? font->GetSafeHandle() : nullptr), TRUE);
    // Setting the same font again must not delete the one in use.
    if (old != font)
        delete old;
}
