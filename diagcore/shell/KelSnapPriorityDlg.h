// The Snapping Priorities dialog: orders the snap targets of one kind of
// object being placed, and moves targets between that priority list and the
// other targets. Every change acts at once on the manager it is given (a
// working copy: Cancel undoes nothing). It owns the options it offers as
// other targets until they are added.
#pragma once

#include "diagcore/interaction/KelSnapMgr.h"
#include "uibase/KeListBox.h"
#include "uibase/KelDialog.h"

class KelSnapPriorityDlg : public KelDialog {
public:
    enum {
        IDD = 147,
        IDC_TARGETS = 1028, IDC_UP = 1029, IDC_DOWN = 1030, IDC_OTHERS = 1031,
        IDC_ADD = 1189, IDC_REMOVE = 1200,
    };
    // The kinds of object placed, as the preferences' buttons give them.
    enum : UINT { kindArrows = 1, kindLines = 4, kindSymbols = 8 };

    // Edits the list of that kind in mgr; another kind edits nothing.
    KelSnapPriorityDlg(KelSnapMgr* mgr, CWnd* parent, UINT kind);
    ~KelSnapPriorityDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    void OnUp();
    void OnDown();
    void OnAdd();
    void OnRemove();

    // The options offered as other targets, owned here.
    const KeObjList<KelSnapOption>& GetOtherOptions() const { return m_others; }

private:
    void FillTargets(int select);
    void Move(int step);

    KeObjList<KelSnapOption>* m_pList = nullptr;   ///< the manager's, edited in place
    KeObjList<KelSnapOption> m_others;             ///< owned
    KeListBox m_targets;
    KeListBox m_otherBox;

    DECLARE_MESSAGE_MAP()
};
