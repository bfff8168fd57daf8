/*
 * Drives KeComboBox and KeListBox through real windows, addressing items by their item data
 * instead of index or text. Most tests create an ItemDialog, which attaches the controls, then
 * fill one and compare data, selection or focus. Data 0 stands for "no item": it is what an empty
 * selection returns, and asking to select or remove it fails. The rest covers failed adds,
 * ownership of fonts and how a combo box recognises focus in its own parts.
 */
#include "uibase/KeComboBox.h"
#include "uibase/KeListBox.h"

#include "platform/CDialog.h"
#include "platform/CGdiObject.h"
#include "platform/wingdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// These must match the control IDs in dialog template 501, since DDX_Control finds the windows by
// them.
constexpr int kSortedCombo = 701, kListCombo = 702, kSingle = 703, kMultiple = 704, kExtended = 705;

// The item-data dialog, modeless, its controls taken over as the
// framework's dialogs take theirs (DDX_Control).
class ItemDialog : public CDialog {
public:
    // Called from the constructor body, when the control members already exist and DoDataExchange
    // resolves to this class, so the controls can be attached during creation.
    ItemDialog() { EXPECT_TRUE(Create(501)); }
    // Runs before the members are destroyed, so the windows go while their control objects still
    // exist.
    ~ItemDialog() override { DestroyWindow(); }
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, kSortedCombo, sorted);
        DDX_Control(dx, kListCombo, list);
        DDX_Control(dx, kSingle, single);
        DDX_Control(dx, kMultiple, multiple);
        DDX_Control(dx, kExtended, extended);
    }
    KeComboBox sorted, list;
    KeListBox single, multiple, extended;
};

// Lists the data in index order, which shows both the contents and where sorting put each item.
std::vector<DWORD_PTR> DataOf(CListBox& l)
{
    std::vector<DWORD_PTR> out;
    for (int i = 0; i < l.GetCount(); ++i)
        out.push_back(l.GetItemData(i));
    return out;
}

std::vector<DWORD_PTR> DataOf(CComboBox& c)
{
    std::vector<DWORD_PTR> out;
    for (int i = 0; i < c.GetCount(); ++i)
        out.push_back(c.GetItemData(i));
    return out;
}

TEST(KeComboBox, ItemsByTheirData)
{
    ItemDialog d;
    KeComboBox& c = d.list;
    int index = -1;
    EXPECT_FALSE(c.FindItem(5, index));
    // A failed search still writes the index, so callers must test the result before using it.
    EXPECT_EQ(index, 0) << "no items: the count";
    EXPECT_EQ(c.GetCurSelItem(), 0u) << "empty";

    EXPECT_TRUE(c.AddItem("five", 5));
    EXPECT_TRUE(c.AddItem("seven", 7));
    EXPECT_TRUE(c.AddItem("five again", 5));
    EXPECT_TRUE(c.FindItem(5, index));
    EXPECT_EQ(index, 0) << "the first of two";
    EXPECT_FALSE(c.FindItem(9, index));
    EXPECT_EQ(index, 3) << "not found: the count";
    EXPECT_EQ(c.GetCurSelItem(), 0u) << "nothing selected";

    EXPECT_TRUE(c.RemoveItem(5));
    EXPECT_EQ(DataOf(c), (std::vector<DWORD_PTR>{7, 5})) << "only the first goes";

    // The rows share one box and depend on their order: the data is now {7, 5}, so 5 is at index
    // 1, and a refused call leaves the previous selection standing.
    struct Row {
        const char* name;
        DWORD_PTR data;
        BOOL result;
        int selected;
    } rows[] = {
        {"select by data", 5, TRUE, 1},
        {"already selected", 5, TRUE, 1},
        {"data 0 names nothing", 0, FALSE, 1},
        {"absent data", 9, FALSE, 1},
        {"another", 7, TRUE, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(c.SetCurSelByItemData(r.data), r.result);
        EXPECT_EQ(c.GetCurSel(), r.selected);
    }
    EXPECT_EQ(c.GetCurSelItem(), 7u);
    EXPECT_FALSE(c.RemoveItem(0));
    EXPECT_FALSE(c.RemoveItem(9));
    EXPECT_EQ(c.GetCount(), 2);

    // Pointer-sized data survives whole.
    const DWORD_PTR pointer = reinterpret_cast<DWORD_PTR>(&d) | (DWORD_PTR(1) << 40);
    // Bit 40 is set so that the value needs more than 32 bits whatever the address of d; cutting
    // it to a DWORD anywhere would break the comparison below.
    EXPECT_TRUE(c.AddItem("pointer", pointer));
    EXPECT_TRUE(c.SetCurSelByItemData(pointer));
    EXPECT_EQ(c.GetCurSelItem(), pointer);

    c.SetTimeStamp(12);
    c.ResetContent();
    EXPECT_EQ(c.GetTimeStamp(), 0u);
    EXPECT_EQ(c.GetCount(), 0);
    // The stamp is set again because the box is now empty, and a reset that returned early for no
    // items would leave 13.
    c.SetTimeStamp(13);
    c.ResetContent();
    EXPECT_EQ(c.GetTimeStamp(), 0u) << "also when it was empty";
}

TEST(KeComboBox, RenamingKeepsTheDataInSortedPlace)
{
    ItemDialog d;
    KeComboBox& c = d.sorted;
    c.AddItem("beta", 2);
    c.AddItem("gamma", 3);
    c.AddItem("delta", 4);
    // Data 3 belongs to "gamma", sorted last. Under its new text it has to move to the front, so
    // the order goes from {2, 4, 3} to {3, 2, 4}.
    EXPECT_TRUE(c.SetItemText("alpha", 3));
    EXPECT_EQ(DataOf(c), (std::vector<DWORD_PTR>{3, 2, 4}));
    CString text;
    c.GetLBText(0, text);
    EXPECT_STREQ(text, "alpha");
    EXPECT_FALSE(c.SetItemText("omega", 9));
    EXPECT_EQ(c.GetCount(), 3) << "an absent data value changes nothing";
    // Selecting "beta" first gives ClearText something to remove.
    c.SetCurSel(1);
    c.ClearText();
    char buf[16];
    c.GetWindowText(buf, sizeof buf);
    EXPECT_STREQ(buf, "");
}

// A control that fails every add, as a full one would: no data is set.
LRESULT FullProc(HWND hwnd, UINT message, WPARAM w, LPARAM l)
{
    static int setData = 0;
    // WM_USER serves as a private query, letting the test read the counter with SendMessage.
    if (message == WM_USER)
        return setData;
    // The codes differ: CB_ERRSPACE is -2 and LB_ERR is -1, so a comparison with -1 alone would
    // take the failed combo box add for a success.
    if (message == CB_ADDSTRING || message == LB_ADDSTRING)
        return message == CB_ADDSTRING ? CB_ERRSPACE : LB_ERR;
    if (message == CB_SETITEMDATA || message == LB_SETITEMDATA)
        ++setData;
    return DefWindowProc(hwnd, message, w, l);
}

TEST(KeItemData, AFailedAddSetsNoData)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = FullProc;
    wc.lpszClassName = "FullItemControl";
    RegisterClass(&wc);
    HWND h = CreateWindowEx(0, "FullItemControl", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    KeComboBox combo;
    combo.Attach(h);
    EXPECT_FALSE(combo.AddItem("x", 5));
    // Detaching keeps the window out of the wrapper's destruction; the list box and the final
    // query still need it.
    combo.Detach();
    KeListBox list;
    list.Attach(h);
    EXPECT_FALSE(list.AddItem("x", 5));
    list.Detach();
    // One counter covers both controls, so 0 proves that neither sent its set-data message after
    // the failed add.
    EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 0);
    DestroyWindow(h);
}

// In a list of several selections the "current selection" is the caret,
// which may be unselected: the item's own state decides.
TEST(KeListBox, SelectingInListsOfSeveralSelections)
{
    ItemDialog d;
    for (KeListBox* l : {&d.multiple, &d.extended}) {
        SCOPED_TRACE(l == &d.multiple ? "multiple" : "extended");
        l->AddItem("five", 5);
        l->AddItem("seven", 7);
        ASSERT_EQ(l->GetCurSel(), 0) << "the caret, on an unselected item";
        EXPECT_EQ(l->GetSel(0), 0);
        // Comparing GetCurSel with the found index would wrongly conclude that item 0 is already
        // selected.
        EXPECT_TRUE(l->SetCurSelByItemData(5));
        EXPECT_GT(l->GetSel(0), 0) << "now selected indeed";
        // Selecting again must not toggle the item off or count it twice.
        EXPECT_TRUE(l->SetCurSelByItemData(5));
        EXPECT_EQ(l->GetSelCount(), 1);
        EXPECT_TRUE(l->SetCurSelByItemData(7));
        EXPECT_EQ(l->GetSelCount(), 2) << "one more, the first kept";
        EXPECT_FALSE(l->SetCurSelByItemData(0));
        EXPECT_FALSE(l->SetCurSelByItemData(8));
    }
}

TEST(KeListBox, SelectionStatesFromAnArray)
{
    ItemDialog d;
    KeListBox& l = d.multiple;
    for (DWORD v : {5u, 7u, 9u, 11u})
        l.AddItem("item", v);
    CDWordArray values;
    for (DWORD v : {11u, 0u, 99u, 5u})
        values.Add(v);
    // TRUE selects the items whose data is in the array: 11 is at index 3 and 5 at index 0, giving
    // {1, 0, 0, 1}.
    l.SetCurSelByItemData(values, TRUE);
    std::vector<int> states;
    for (int i = 0; i < l.GetCount(); ++i)
        states.push_back(l.GetSel(i));
    EXPECT_EQ(states, (std::vector<int>{1, 0, 0, 1})) << "0 and absent values passed by";
    CDWordArray some;
    some.Add(11);
    // FALSE deselects just the listed items, so index 0 keeps its selection.
    l.SetCurSelByItemData(some, FALSE);
    EXPECT_EQ(l.GetSel(3), 0);
    EXPECT_EQ(l.GetSel(0), 1);
}

TEST(KeListBox, SingleSelectionAndSortedRename)
{
    ItemDialog d;
    KeListBox& l = d.single;
    EXPECT_EQ(l.GetCurSelItem(), 0u);
    l.AddItem("pear", 1);
    l.AddItem("apple", 2);
    EXPECT_EQ(DataOf(l), (std::vector<DWORD_PTR>{2, 1}));
    EXPECT_TRUE(l.SetCurSelByItemData(1));
    EXPECT_EQ(l.GetCurSel(), 1);
    EXPECT_EQ(l.GetCurSelItem(), 1u);
    // Data 1 was "pear" at index 1; as "aardvark" it sorts before "apple" and moves to index 0.
    EXPECT_TRUE(l.SetItemText("aardvark", 1));
    EXPECT_EQ(DataOf(l), (std::vector<DWORD_PTR>{1, 2}));
    EXPECT_EQ(l.GetCurSelItem(), 0u) << "the renamed item was removed and added again, unselected";
    l.SetTimeStamp(4);
    l.ResetContent();
    EXPECT_EQ(l.GetTimeStamp(), 0u);
}

// A font that says when it goes.
class TrackedFont : public CFont {
public:
    // The flag is held by reference and written in the destructor, so it must outlive the font.
    explicit TrackedFont(bool& gone) : m_gone(gone)
    {
        LOGFONT lf{};
        lf.lfHeight = -11;
        std::strcpy(lf.lfFaceName, "Arial");
        CreateFontIndirect(&lf);
    }
    ~TrackedFont() override { m_gone = true; }

private:
    bool& m_gone;
};

TEST(KeItemData, AReplacedFontIsDeletedOnceTheNewOneIsSet)
{
    // Declared outside the dialog's scope because the last font sets its flag while the dialog is
    // being destroyed.
    bool firstGone = false, secondGone = false, thirdGone = false;
    {
        ItemDialog d;
        for (CWnd* w : {static_cast<CWnd*>(&d.sorted), static_cast<CWnd*>(&d.single)}) {
            SCOPED_TRACE(w == &d.sorted ? "combo box" : "list box");
            firstGone = secondGone = false;
            // SetFont takes over these heap fonts, so the test never deletes them itself.
            auto* first = new TrackedFont(firstGone);
            auto* second = new TrackedFont(secondGone);
            // Branches to the concrete control so that its own SetFont runs, not the one of CWnd.
            auto set = [&](CFont* f) {
                if (w == &d.sorted)
                    d.sorted.SetFont(f);
                else
                    d.single.SetFont(f);
            };
            set(first);
            EXPECT_EQ(HFONT(w->SendMessage(WM_GETFONT)), HFONT(first->GetSafeHandle()));
            set(second);
            EXPECT_TRUE(firstGone) << "replaced, so deleted";
            EXPECT_FALSE(secondGone);
            EXPECT_EQ(HFONT(w->SendMessage(WM_GETFONT)), HFONT(second->GetSafeHandle()));
            set(second);
            // Deleting the old font without comparing it with the new one would destroy the font
            // just set.
            EXPECT_FALSE(secondGone) << "set again, kept";
            set(nullptr);
            EXPECT_TRUE(secondGone);
            // Null deletes the owned font and also clears the window's, so no deleted handle stays
            // in use.
            EXPECT_EQ(w->SendMessage(WM_GETFONT), 0);
        }
        // This font is never replaced, so only the end of the dialog's scope can delete it.
        d.list.SetFont(new TrackedFont(thirdGone));
        EXPECT_FALSE(thirdGone);
    }
    EXPECT_TRUE(thirdGone) << "the control's own font goes with it";
}

// The combo box learns its edit and list windows when they ask for their
// colours, and then knows the focus is its own there.
TEST(KeComboBox, LearnsItsPartsFromTheirColours)
{
    ItemDialog d;
    d.ShowWindow(SW_SHOW);
    // This box has an edit child that takes the focus, so comparing the focus with the combo box's
    // own handle isn't enough.
    HWND edit = GetDlgItem(d.sorted.m_hWnd, IDC_COMBOEDIT);
    ASSERT_NE(edit, nullptr);
    SetFocus(edit);
    EXPECT_FALSE(d.sorted.IsHasFocus()) << "its edit has not asked for colours yet";
    MSG m;
    // Dispatching the pending paints makes the edit send WM_CTLCOLOREDIT to its parent, from which
    // the combo box learns the edit's handle. Until then it can't recognise the focus as its own.
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&m);
    EXPECT_TRUE(d.sorted.IsHasFocus());
    SetFocus(d.single.m_hWnd);
    // Knowing its parts must not make the box claim focus that has moved to another control.
    EXPECT_FALSE(d.sorted.IsHasFocus());
    SetFocus(d.list.m_hWnd);
    EXPECT_TRUE(d.list.IsHasFocus()) << "a drop-down list takes the focus itself";
}

} // namespace
