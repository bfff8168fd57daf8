// A list box whose items are addressed by their item data, pointer-sized,
// 0 naming no item; it keeps a time stamp of its source list and owns the
// font given to it. In a list of several selections an item's own state
// decides whether it is selected, not the caret.
#pragma once

#include "platform/CControls.h"
#include "platform/CDWordArray.h"
#include "uibase/KeString.h"

class CFont;

class KeListBox : public CListBox {
public:
    KeListBox() = default;
    ~KeListBox() override;

    BOOL FindItem(DWORD_PTR data, int& index);
    BOOL AddItem(const KeString& text, DWORD_PTR data);
    BOOL RemoveItem(DWORD_PTR data);
    BOOL SetItemText(const KeString& text, DWORD_PTR data);
    DWORD_PTR GetCurSelItem();
    // Selects the item (LB_SETSEL in a list of several selections, else
    // LB_SETCURSEL); TRUE without change when it is selected already.
    BOOL SetCurSelByItemData(DWORD_PTR data);
    // Sets the selection state of the item of each value, in order, with
    // redrawing held off; values not found, and 0, are passed by.
    void SetCurSelByItemData(const CDWordArray& data, BOOL select);
    void ResetContent();
    void SetFont(CFont* font);
    void SetTimeStamp(DWORD stamp) { m_timeStamp = stamp; }
    DWORD GetTimeStamp() const { return m_timeStamp; }

private:
    BOOL IsMultipleSelection() const;

    DWORD m_timeStamp = 0;      ///< the source list's stamp when filled
    CFont* m_pFont = nullptr;   ///< owned
};
