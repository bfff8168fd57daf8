// The base of the framework's dialogs: every control gets context help
// without a hand-written table. At initialisation the dialog maps each of
// its child windows, children of children too (a combo box's edit, the
// controls of a group), to the help id control id + 0x20000; F1 over a
// control and a right click on one ask the help file for that id.
#pragma once

#include "platform/CDialog.h"

#include <vector>

class KelDialog : public CDialog {
public:
    KelDialog(UINT templateId, CWnd* parent);

    BOOL OnInitDialog() override;
    void BuildHelpIDMap();
    // Adds the pair of one child window; TRUE to go on.
    BOOL ChildWndEnumProc(HWND child);

    BOOL OnHelpInfo(HELPINFO* info);
    void OnContextMenu(CWnd* wnd, CPoint point);

    // Pairs (control id, help id) ended by two zeros.
    const DWORD* GetHelpMap() const { return m_helpMap.data(); }
    DWORD GetHelpMapFill() const { return m_nHelpMapFill; }

private:
    DWORD m_nHelpMapFill = 0;       ///< words of the map in use, pairs only
    // Grows with the dialog: a dialog of any number of controls has all of
    // them mapped.
    std::vector<DWORD> m_helpMap{0, 0};

    DECLARE_MESSAGE_MAP()
};
