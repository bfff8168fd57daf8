#include "diagcore/shell/KelSnapPriorityDlg.h"

BEGIN_MESSAGE_MAP(KelSnapPriorityDlg, KelDialog)
    ON_BN_CLICKED(IDC_UP, &KelSnapPriorityDlg::OnUp)
    ON_BN_CLICKED(IDC_DOWN, &KelSnapPriorityDlg::OnDown)
    ON_BN_CLICKED(IDC_ADD, &KelSnapPriorityDlg::OnAdd)
    ON_BN_CLICKED(IDC_REMOVE, &KelSnapPriorityDlg::OnRemove)
END_MESSAGE_MAP()

namespace {

// After an item leaves a box: the same index, or the last item.
void SelectNear(CListBox& box, int index)
{
    const int count = box.GetCount();
    if (count > 0)
        box.SetCurSel(index < count ? index : count - 1);
}

} // namespace

KelSnapPriorityDlg::KelSnapPriorityDlg(KelSnapMgr* mgr, CWnd* parent, UINT kind) : KelDialog(IDD, parent)
{
    if (!mgr)
        return;
    switch (kind) {
    case kindArrows: m_pList = &mgr->GetSnapArrowOptionList(); break;
    case kindLines: m_pList = &mgr->GetSnapLineOptionList(); break;
    case kindSymbols: m_pList = &mgr->GetSnapSymbolOptionList(); break;
    default: break;
    }
}

KelSnapPriorityDlg::~KelSnapPriorityDlg()
{
    m_others.DeleteAll();
}

void KelSnapPriorityDlg::DoDataExchange(CDataExchange* dx)
{
    KelDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TARGETS, m_targets);
    DDX_Control(dx, IDC_OTHERS, m_otherBox);
}

BOOL KelSnapPriorityDlg::OnInitDialog()
{
    KelDialog::OnInitDialog();
    if (!m_pList)
        return TRUE;
    FillTargets(0);
    // A dialog opened again offers fresh options, not the last run's.
    m_others.DeleteAll();
    m_otherBox.ResetContent();
    const DWORD order[] = {KelSnapOption::typeSymbol, KelSnapOption::typeLine, KelSnapOption::typeGrid};
    for (DWORD type : order) {
        if (KelSnapMgr::IsInList(*m_pList, type))
            continue;
        KelSnapOption* option = nullptr;
        switch (type) {
        case KelSnapOption::typeSymbol: option = new KelSymbolSnapOption; break;
        case KelSnapOption::typeLine: option = new KelLineSnapOption; break;
        default: option = new KelGridSnapOption; break;
        }
        m_others.AddTail(option);
        m_otherBox.AddItem(option->GetName(), DWORD_PTR(option));
    }
    return TRUE;
}

void KelSnapPriorityDlg::FillTargets(int select)
{
    m_targets.ResetContent();
    for (POSITION p = m_pList->GetHeadPosition(); p;) {
        auto* option = static_cast<KelSnapOption*>(m_pList->GetNext(p));
        if (option)
            m_targets.AddItem(option->GetName(), DWORD_PTR(option));
    }
    SelectNear(m_targets, select);
}

void KelSnapPriorityDlg::Move(int step)
{
    if (!m_pList)
        return;
    const int index = m_targets.GetCurSel();
    const int other = index + step;
    if (index < 0 || other < 0 || other >= m_pList->GetCount())
        return;
    POSITION a = m_pList->FindIndex(index);
    POSITION b = m_pList->FindIndex(other);
    void* moved = m_pList->GetAt(a);
    m_pList->SetAt(a, m_pList->GetAt(b));
    m_pList->SetAt(b, moved);
    FillTargets(other);
}

void KelSnapPriorityDlg::OnUp()
{
    Move(-1);
}

void KelSnapPriorityDlg::OnDown()
{
    Move(1);
}

void KelSnapPriorityDlg::OnAdd()
{
    if (!m_pList)
        return;
    const int index = m_otherBox.GetCurSel();
    if (index < 0)
        return;
    auto* option = reinterpret_cast<KelSnapOption*>(m_otherBox.GetItemData(index));
    m_otherBox.DeleteString(UINT(index));
    SelectNear(m_otherBox, index);
    m_others.Remove(option);
    m_pList->AddTail(option);
    m_targets.AddItem(option->GetName(), DWORD_PTR(option));
}

void KelSnapPriorityDlg::OnRemove()
{
    if (!m_pList)
        return;
    const int index = m_targets.GetCurSel();
    if (index < 0)
        return;
    auto* option = reinterpret_cast<KelSnapOption*>(m_targets.GetItemData(index));
    m_targets.DeleteString(UINT(index));
    SelectNear(m_targets, index);
    m_pList->Remove(option);
    m_others.AddTail(option);
    m_otherBox.AddItem(option->GetName(), DWORD_PTR(option));
}
