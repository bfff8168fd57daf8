#include "diagcore/shell/KelSelectionControlDlg.h"

#include "diagcore/interaction/KelView.h"
#include "diagcore/model/KelDocOptions.h"
#include "diagcore/model/KelOptions.h"

namespace {

struct TypeBox {
    int id;
    WORD mask;
};
constexpr TypeBox kTypes[] = {
    {KelSelectionControlDlg::IDC_ARROWS, 1}, {KelSelectionControlDlg::IDC_OLE_ITEMS, 2},
    {KelSelectionControlDlg::IDC_STREAMS, 4}, {KelSelectionControlDlg::IDC_SYMBOLS, 8},
    {KelSelectionControlDlg::IDC_TEXT, 16},
};
constexpr WORD kAllTypes = 1 | 2 | 4 | 8 | 16;

struct ModeButton {
    int id;
    WORD mode;
    void (KelDocOptions::*set)();
};
constexpr ModeButton kModes[] = {
    {KelSelectionControlDlg::IDC_SET, KelDocOptions::selectSet, &KelDocOptions::SetSelectMode_Set},
    {KelSelectionControlDlg::IDC_ADD, KelDocOptions::selectAdd, &KelDocOptions::SetSelectMode_Add},
    {KelSelectionControlDlg::IDC_REMOVE, KelDocOptions::selectRemove, &KelDocOptions::SetSelectMode_Remove},
    {KelSelectionControlDlg::IDC_TOGGLE, KelDocOptions::selectToggle, &KelDocOptions::SetSelectMode_Toggle},
};

} // namespace

BEGIN_MESSAGE_MAP(KelSelectionControlDlg, KelDialog)
    ON_COMMAND_RANGE(IDC_ARROWS, IDC_TEXT, &KelSelectionControlDlg::OnTypeBox)
    ON_COMMAND(IDC_SET, &KelSelectionControlDlg::OnSetMode)
    ON_COMMAND(IDC_ADD, &KelSelectionControlDlg::OnAddMode)
    ON_COMMAND(IDC_REMOVE, &KelSelectionControlDlg::OnRemoveMode)
    ON_COMMAND(IDC_TOGGLE, &KelSelectionControlDlg::OnToggleMode)
    ON_COMMAND_RANGE(IDC_ENCLOSED, IDC_TOUCHED, &KelSelectionControlDlg::OnCapture)
    ON_BN_CLICKED(IDC_ALL, &KelSelectionControlDlg::OnAll)
    ON_BN_CLICKED(IDC_NONE, &KelSelectionControlDlg::OnNone)
    ON_BN_CLICKED(IDC_APPLY, &KelSelectionControlDlg::OnApply)
    ON_BN_CLICKED(IDC_DESELECT_ALL, &KelSelectionControlDlg::OnDeselectAll)
END_MESSAGE_MAP()

KelSelectionControlDlg::KelSelectionControlDlg(CWnd* parent) : KelDialog(IDD, parent)
{
}

KelSelectionControlDlg::~KelSelectionControlDlg()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL KelSelectionControlDlg::Create(KelView* view)
{
    m_pView = view;
    return KelDialog::Create(IDD, m_pParentWnd);
}

KelDocOptions* KelSelectionControlDlg::Options() const
{
    KelOptions* options = m_pView ? m_pView->GetOptions() : nullptr;
    return options ? options->GetDocOptions() : nullptr;
}

BOOL KelSelectionControlDlg::OnInitDialog()
{
    KelDialog::OnInitDialog();
    for (int id : {int(IDC_ALL), int(IDC_NONE), int(IDC_ALL_LABEL), int(IDC_NONE_LABEL)})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(SW_HIDE);
    ShowTypes();
    if (KelDocOptions* options = Options()) {
        for (const ModeButton& m : kModes)
            CheckDlgButton(m.id, (options->GetSelectMode() & m.mode) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_ENCLOSED, options->IsTouchMode() ? BST_UNCHECKED : BST_CHECKED);
        CheckDlgButton(IDC_TOUCHED, options->IsTouchMode() ? BST_CHECKED : BST_UNCHECKED);
    }
    return TRUE;
}

void KelSelectionControlDlg::ShowTypes()
{
    KelDocOptions* options = Options();
    for (const TypeBox& t : kTypes)
        CheckDlgButton(t.id, options && (options->GetSelectTypeFlags() & t.mask) ? BST_CHECKED : BST_UNCHECKED);
}

void KelSelectionControlDlg::OnTypeBox(UINT id)
{
    KelDocOptions* options = Options();
    for (const TypeBox& t : kTypes)
        if (options && UINT(t.id) == id)
            options->SetTypeFlag(IsDlgButtonChecked(t.id) == BST_CHECKED, t.mask);
}

void KelSelectionControlDlg::OnMode(UINT id)
{
    KelDocOptions* options = Options();
    for (const ModeButton& m : kModes) {
        CheckDlgButton(m.id, UINT(m.id) == id ? BST_CHECKED : BST_UNCHECKED);
        if (options && UINT(m.id) == id)
            (options->*m.set)();
    }
}

void KelSelectionControlDlg::OnCapture(UINT id)
{
    CheckDlgButton(IDC_ENCLOSED, id == IDC_ENCLOSED ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_TOUCHED, id == IDC_TOUCHED ? BST_CHECKED : BST_UNCHECKED);
    if (KelDocOptions* options = Options())
        options->SetTouchMode(id == IDC_TOUCHED);
}

void KelSelectionControlDlg::OnAll()
{
    if (KelDocOptions* options = Options())
        options->SetTypeFlag(TRUE, kAllTypes);
    ShowTypes();
}

void KelSelectionControlDlg::OnNone()
{
    if (KelDocOptions* options = Options())
        options->SetTypeFlag(FALSE, kAllTypes);
    ShowTypes();
}

void KelSelectionControlDlg::OnApply()
{
    if (m_pView)
        m_pView->OnSelectApply();
}

void KelSelectionControlDlg::OnDeselectAll()
{
    if (m_pView)
        m_pView->OnOptionsDeselectall();
}

void KelSelectionControlDlg::OnCancel()
{
    if (KelDocOptions* options = Options()) {
        options->SetTypeFlag(TRUE, kAllTypes);
        options->SetSelectMode_Set();
    }
    DestroyWindow();
}
