// The modeless Selection Control dialog of a drawing view: which graphic
// types a selection takes, how it combines with the present selection
// (set, add, remove, toggle) and whether touching is enough. It edits the
// view's drawing options at once; Close puts all types and Set back.
#pragma once

#include "uibase/KelDialog.h"

class KelDocOptions;
class KelView;

class KelSelectionControlDlg : public KelDialog {
public:
    enum {
        IDD = 139,
        IDC_ARROWS = 1143, IDC_OLE_ITEMS = 1144, IDC_STREAMS = 1146, IDC_SYMBOLS = 1148, IDC_TEXT = 1150,
        IDC_ALL = 1018, IDC_NONE = 1019, IDC_ALL_LABEL = 1086, IDC_NONE_LABEL = 1087,
        IDC_SET = 1010, IDC_ADD = 1188, IDC_REMOVE = 1199, IDC_TOGGLE = 1013,
        IDC_ENCLOSED = 1016, IDC_TOUCHED = 1017, IDC_APPLY = 1020, IDC_DESELECT_ALL = 1021,
    };

    explicit KelSelectionControlDlg(CWnd* parent = nullptr);
    ~KelSelectionControlDlg() override;

    // The window, from the template, over view's options.
    BOOL Create(KelView* view);

    BOOL OnInitDialog() override;
    // Close: all five types and Set again; the window goes, the object stays.
    void OnCancel() override;
    void OnOK() override {}

    void OnTypeBox(UINT id);
    void OnMode(UINT id);
    void OnSetMode() { OnMode(IDC_SET); }
    void OnAddMode() { OnMode(IDC_ADD); }
    void OnRemoveMode() { OnMode(IDC_REMOVE); }
    void OnToggleMode() { OnMode(IDC_TOGGLE); }
    void OnCapture(UINT id);
    void OnAll();
    void OnNone();
    void OnApply();
    void OnDeselectAll();

private:
    KelDocOptions* Options() const;
    void ShowTypes();

    KelView* m_pView = nullptr;   ///< the owning view

    DECLARE_MESSAGE_MAP()
};
