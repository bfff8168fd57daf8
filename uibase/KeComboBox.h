// A combo box whose items are addressed by their item data (as a rule a
// model object: a layer, a style, a symbol), pointer-sized, 0 naming no
// item. It remembers which state of its source list it was filled from
// (the time stamp), owns the font given to it, and knows its own edit and
// list windows once they have asked it for their colours.
#pragma once

#include "platform/CControls.h"
#include "uibase/KeString.h"

class CFont;

class KeComboBox : public CComboBox {
public:
    KeComboBox() = default;
    ~KeComboBox() override;

    // The first item, from index 0, with that data; FALSE and the count in
    // `index` when none has it.
    BOOL FindItem(DWORD_PTR data, int& index);
    BOOL AddItem(const KeString& text, DWORD_PTR data);
    BOOL RemoveItem(DWORD_PTR data);
    // Removes and adds again (the sort puts it in its place); what the
    // removal answered.
    BOOL SetItemText(const KeString& text, DWORD_PTR data);
    DWORD_PTR GetCurSelItem();
    BOOL SetCurSelByItemData(DWORD_PTR data);
    void ResetContent();
    // The control owns the font from now on; the font it had before is
    // deleted once this one is set.
    void SetFont(CFont* font);
    void SetTimeStamp(DWORD stamp) { m_timeStamp = stamp; }
    DWORD GetTimeStamp() const { return m_timeStamp; }

    void ClearText();
    // TRUE when the focus is on the combo box, its edit or its list.
    BOOL IsHasFocus();

    HBRUSH OnCtlColor(CDC* dc, CWnd* child, UINT kind);

private:
    DWORD m_timeStamp = 0;      ///< the source list's stamp when filled
    CFont* m_pFont = nullptr;   ///< owned
    HWND m_hEditWnd = nullptr;  ///< recorded when it first asks for colours
    HWND m_hListWnd = nullptr;  ///< likewise

    DECLARE_MESSAGE_MAP()
};
