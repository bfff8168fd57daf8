// What KeComboBox and KeListBox share: items addressed by their item data
// through the control's messages (CB_ or LB_). Item data 0 names no item.
#pragma once

#include "platform/CWnd.h"
#include "uibase/KeString.h"

namespace keitemdata {

struct Messages {
    UINT getCount, getItemData, setItemData, addString, deleteString, getCurSel, setCurSel, resetContent;
};

extern const Messages kCombo;
extern const Messages kList;

BOOL FindItem(const CWnd& c, const Messages& m, DWORD_PTR data, int& index);
BOOL AddItem(CWnd& c, const Messages& m, const KeString& text, DWORD_PTR data);
BOOL RemoveItem(CWnd& c, const Messages& m, DWORD_PTR data);
DWORD_PTR GetCurSelItem(const CWnd& c, const Messages& m);

} // namespace keitemdata
