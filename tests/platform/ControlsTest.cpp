#include "platform/WinUser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::pair<int, int>>& Notes()
{
    static std::vector<std::pair<int, int>> notes;
    return notes;
}

std::vector<std::pair<UINT, HWND>>& Colours()
{
    static std::vector<std::pair<UINT, HWND>> colours;
    return colours;
}

INT_PTR RecordingProc(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        Notes().emplace_back(LOWORD(DWORD(wParam)), SHORT(HIWORD(DWORD(wParam))));
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        Colours().emplace_back(message, reinterpret_cast<HWND>(lParam));
    return message == WM_INITDIALOG;
}

// The controls dialog, modeless, telling what its controls notify.
struct Controls {
    HWND dlg;
    Controls()
    {
        Notes().clear();
        Colours().clear();
        dlg = CreateDialogParam(nullptr, MAKEINTRESOURCE(200), nullptr, RecordingProc, 0);
        EXPECT_NE(dlg, nullptr);
        ShowWindow(dlg, SW_SHOW);
        Notes().clear();
    }
    ~Controls() { DestroyWindow(dlg); }
    HWND Item(int id) const { return GetDlgItem(dlg, id); }
    LRESULT Send(int id, UINT message, WPARAM w = 0, LPARAM l = 0) const { return SendMessage(Item(id), message, w, l); }
    LRESULT SendText(int id, UINT message, WPARAM w, const char* text) const
    {
        return Send(id, message, w, LPARAM(text));
    }
    void Pump() const
    {
        MSG m;
        for (int i = 0; i < 1000 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++i)
            DispatchMessage(&m);
    }
    std::string Text(int id) const
    {
        char buf[256];
        GetWindowText(Item(id), buf, sizeof buf);
        return buf;
    }
};

using Notified = std::vector<std::pair<int, int>>;

std::vector<std::string> ListTexts(const Controls& c, int id, UINT countMsg, UINT textMsg)
{
    std::vector<std::string> out;
    int n = int(c.Send(id, countMsg));
    for (int i = 0; i < n; ++i) {
        char buf[128];
        c.Send(id, textMsg, WPARAM(i), LPARAM(buf));
        out.push_back(buf);
    }
    return out;
}

// Sorted lists compare without case over Windows-1252; an equal text goes
// after those already there.
TEST(ListBox, SortedInsertionAndResults)
{
    Controls c;
    struct Add {
        const char* text;
        LRESULT index;
    } adds[] = {{"beta", 0}, {"Alpha", 0}, {"alpha", 1}, {"\xC9" "clair", 3}, {"zeta", 3}, {"gamma", 3}};
    for (const Add& a : adds) {
        SCOPED_TRACE(a.text);
        EXPECT_EQ(c.SendText(102, LB_ADDSTRING, 0, a.text), a.index);
    }
    EXPECT_EQ(ListTexts(c, 102, LB_GETCOUNT, LB_GETTEXT),
              (std::vector<std::string>{"Alpha", "alpha", "beta", "gamma", "zeta", "\xC9" "clair"}));

    const DWORD_PTR wide = DWORD_PTR(0x123456789ABCull);
    struct Row {
        const char* name;
        UINT message;
        WPARAM w;
        LPARAM l;
        LRESULT result;
    } rows[] = {
        {"prefix, from the start", LB_FINDSTRING, WPARAM(-1), LPARAM("GA"), 3},
        {"prefix after an item, wrapping", LB_FINDSTRING, 4, LPARAM("ALP"), 0},
        {"exact without case", LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("ALPHA"), 0},
        {"exact, not a prefix", LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("alp"), LB_ERR},
        {"text past the end", LB_GETTEXTLEN, 9, 0, LB_ERR},
        {"data past the end", LB_GETITEMDATA, 6, 0, LB_ERR},
        {"pointer-sized data is kept", LB_SETITEMDATA, 2, LPARAM(wide), LB_OKAY},
        {"and read back whole", LB_GETITEMDATA, 2, 0, LRESULT(wide)},
        {"nothing selected yet", LB_GETCURSEL, 0, 0, LB_ERR},
        {"a single list has no LB_SETSEL", LB_SETSEL, TRUE, 1, LB_ERR},
        {"nor a count of selected items", LB_GETSELCOUNT, 0, 0, LB_ERR},
        {"select past the end", LB_SETCURSEL, 6, 0, LB_ERR},
        {"select", LB_SETCURSEL, 4, 0, 4},
        {"the selection", LB_GETCURSEL, 0, 0, 4},
        {"its state", LB_GETSEL, 4, 0, 1},
        {"another's state", LB_GETSEL, 3, 0, 0},
        {"an insert before it moves it", LB_INSERTSTRING, 0, LPARAM("unsorted first"), 0},
        {"the selection moved", LB_GETCURSEL, 0, 0, 5},
        {"insert past the end", LB_INSERTSTRING, 9, LPARAM("x"), LB_ERR},
        {"delete answers the count left", LB_DELETESTRING, 5, 0, 6},
        {"the deleted selection is gone", LB_GETCURSEL, 0, 0, LB_ERR},
        {"delete past the end", LB_DELETESTRING, 6, 0, LB_ERR},
        {"-1 clears and answers LB_ERR", LB_SETCURSEL, WPARAM(-1), 0, LB_ERR},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(c.Send(102, r.message, r.w, r.l), r.result);
    }
    EXPECT_EQ(Notes(), Notified{}) << "programmatic changes notify nothing";
}

TEST(ListBox, UserSelectionNotifies)
{
    Controls c;
    for (const char* t : {"a", "b", "c"})
        c.SendText(102, LB_ADDSTRING, 0, t);
    SetFocus(c.Item(102));
    EXPECT_EQ(Notes(), (Notified{{101, EN_KILLFOCUS}, {102, LBN_SETFOCUS}}));
    Notes().clear();
    c.Send(102, WM_KEYDOWN, VK_DOWN, 0);
    c.Send(102, WM_KEYDOWN, VK_END, 0);
    c.Send(102, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(c.Send(102, LB_GETCURSEL), 2);
    EXPECT_EQ(Notes(), (Notified{{102, LBN_SELCHANGE}, {102, LBN_SELCHANGE}})) << "no change, no notification";
}

// The caret of a multiple-selection list is its "current selection",
// whether or not that item is selected.
TEST(ListBox, MultipleSelectionAnswersItsCaret)
{
    Controls c;
    for (const char* t : {"a", "b", "c"})
        c.SendText(103, LB_ADDSTRING, 0, t);
    struct Row {
        const char* name;
        UINT message;
        WPARAM w;
        LPARAM l;
        LRESULT result;
    } rows[] = {
        {"the caret, though unselected", LB_GETCURSEL, 0, 0, 0},
        {"its own state says no", LB_GETSEL, 0, 0, 0},
        {"LB_SETCURSEL is for single lists", LB_SETCURSEL, 1, 0, LB_ERR},
        {"select the second", LB_SETSEL, TRUE, 1, LB_OKAY},
        {"and the third", LB_SETSEL, TRUE, 2, LB_OKAY},
        {"two selected", LB_GETSELCOUNT, 0, 0, 2},
        {"select past the end", LB_SETSEL, TRUE, 3, LB_ERR},
        {"unselect all", LB_SETSEL, FALSE, -1, LB_OKAY},
        {"none selected", LB_GETSELCOUNT, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(c.Send(103, r.message, r.w, r.l), r.result);
    }
    c.Send(103, WM_KEYDOWN, VK_DOWN, 0);
    c.Send(103, WM_KEYDOWN, VK_SPACE, 0);
    INT selected[4] = {};
    EXPECT_EQ(c.Send(103, LB_GETSELITEMS, 4, LPARAM(selected)), 1);
    EXPECT_EQ(selected[0], 1);
    EXPECT_EQ(Notes(), (Notified{{103, LBN_SELCHANGE}})) << "moving the caret selects nothing; Space toggles";
}

TEST(ComboBox, ItemsSelectionAndText)
{
    Controls c;
    for (const char* t : {"pear", "Apple", "fig"})
        c.SendText(105, CB_ADDSTRING, 0, t);
    for (const char* t : {"one", "two", "three"})
        c.SendText(106, CB_ADDSTRING, 0, t);
    struct Row {
        const char* name;
        int id;
        UINT message;
        WPARAM w;
        LPARAM l;
        LRESULT result;
        const char* text;   ///< the combo's text afterwards
    } rows[] = {
        {"sorted", 105, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("fig"), 1, ""},
        {"select shows the item in the edit", 105, CB_SETCURSEL, 2, 0, 2, "pear"},
        {"setting the text keeps the selection", 105, WM_SETTEXT, 0, LPARAM("free"), TRUE, "free"},
        {"the selection", 105, CB_GETCURSEL, 0, 0, 2, "free"},
        {"past the end clears the selection and the text", 105, CB_SETCURSEL, 7, 0, CB_ERR, ""},
        {"nothing selected", 105, CB_GETCURSEL, 0, 0, CB_ERR, ""},
        {"unsorted drop-down list", 106, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("three"), 2, ""},
        {"its text must be an item", 106, WM_SETTEXT, 0, LPARAM("four"), CB_ERR, ""},
        {"an item's text selects it", 106, WM_SETTEXT, 0, LPARAM("TWO"), TRUE, "two"},
        {"selected through its text", 106, CB_GETCURSEL, 0, 0, 1, "two"},
        {"no edit, no limit", 106, CB_LIMITTEXT, 5, 0, CB_ERR, "two"},
        {"prefix selects", 106, CB_SELECTSTRING, WPARAM(-1), LPARAM("on"), 0, "one"},
        {"reset empties", 105, CB_RESETCONTENT, 0, 0, CB_OKAY, ""},
        {"and counts none", 105, CB_GETCOUNT, 0, 0, 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(c.Send(r.id, r.message, r.w, r.l), r.result);
        EXPECT_EQ(c.Text(r.id), r.text);
    }
    EXPECT_EQ(Notes(), Notified{}) << "programmatic changes notify nothing";
}

TEST(ComboBox, TypingAndChoosingNotify)
{
    Controls c;
    for (const char* t : {"a", "b"})
        c.SendText(105, CB_ADDSTRING, 0, t);
    HWND edit = GetDlgItem(c.Item(105), IDC_COMBOEDIT);
    ASSERT_NE(edit, nullptr);
    SendMessage(edit, WM_CHAR, 'x', 0);
    EXPECT_EQ(c.Text(105), "x");
    c.Send(105, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(c.Text(105), "a");
    EXPECT_EQ(Notes(), (Notified{{105, CBN_EDITUPDATE}, {105, CBN_EDITCHANGE}, {105, CBN_SELCHANGE},
                                 {105, CBN_SELENDOK}}));
    Notes().clear();
    c.Send(105, CB_SHOWDROPDOWN, TRUE);
    EXPECT_TRUE(c.Send(105, CB_GETDROPPEDSTATE));
    c.Send(105, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(c.Send(105, CB_GETDROPPEDSTATE));
    EXPECT_EQ(Notes(), (Notified{{105, CBN_DROPDOWN}, {105, CBN_CLOSEUP}, {105, CBN_SELENDCANCEL}}));
}

// The combo's edit and its list are windows of their own: the edit is
// its child (id 1001), the simple style's list too (1000); a drop-down's
// list is a popup and no child.
TEST(ComboBox, ItsPartsAreWindowsThatAskTheComboForColours)
{
    Controls c;
    EXPECT_NE(GetDlgItem(c.Item(105), IDC_COMBOEDIT), nullptr);
    EXPECT_EQ(GetDlgItem(c.Item(105), IDC_COMBOLIST), nullptr);
    EXPECT_EQ(GetDlgItem(c.Item(106), IDC_COMBOEDIT), nullptr);
    EXPECT_NE(GetDlgItem(c.Item(107), IDC_COMBOEDIT), nullptr);
    EXPECT_NE(GetDlgItem(c.Item(107), IDC_COMBOLIST), nullptr);

    c.Pump();   // the first paint of everything
    HWND edit = GetDlgItem(c.Item(105), IDC_COMBOEDIT);
    auto asked = [](UINT message, HWND from) {
        for (auto& [m, h] : Colours())
            if (m == message && h == from)
                return true;
        return false;
    };
    EXPECT_TRUE(asked(WM_CTLCOLOREDIT, edit)) << "the edit asks its combo, which asks the dialog";
    EXPECT_TRUE(asked(WM_CTLCOLORLISTBOX, GetDlgItem(c.Item(107), IDC_COMBOLIST)));
    c.Send(105, CB_SHOWDROPDOWN, TRUE);
    c.Pump();
    bool dropped = false;
    for (auto& [m, h] : Colours())
        dropped = dropped || (m == WM_CTLCOLORLISTBOX && IsWindow(h) && !IsChild(c.dlg, h));
    EXPECT_TRUE(dropped) << "the dropped list, no child of the dialog, asks too";
    c.Send(105, CB_SHOWDROPDOWN, FALSE);
}

// A drop-down combo's window is its selection field, whatever height it
// was made or moved with (that height is its list's), so it covers none
// of the controls below it; the simple style keeps its list inside.
TEST(ComboBox, ADropDownsWindowIsItsFieldAndItsListDropsBelowIt)
{
    Controls c;
    auto height = [&](int id) {
        RECT r{};
        GetWindowRect(c.Item(id), &r);
        return r.bottom - r.top;
    };
    RECT made{0, 0, 80, 60};
    MapDialogRect(c.dlg, &made);
    ASSERT_GT(made.bottom, 40) << "the template's height, list included";
    for (int id : {105, 106}) {
        SCOPED_TRACE(id);
        const LONG field = height(id);
        EXPECT_GT(field, 0);
        EXPECT_LT(field, 30);
        MoveWindow(c.Item(id), 10, 10, 120, 150, TRUE);
        EXPECT_EQ(height(id), field) << "moved with a list's height, it stays a field";
    }
    EXPECT_EQ(height(107), made.bottom) << "the simple style holds its list";

    for (const char* t : {"a", "b", "c"})
        c.SendText(105, CB_ADDSTRING, 0, t);
    c.Send(105, CB_SHOWDROPDOWN, TRUE);
    RECT field{}, list{};
    GetWindowRect(c.Item(105), &field);
    ASSERT_EQ(c.Send(105, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&list)), CB_OKAY);
    EXPECT_EQ(list.top, field.bottom) << "the list opens right under the field";
    c.Send(105, CB_SHOWDROPDOWN, FALSE);
}

TEST(Edit, LimitTypingAndNotifications)
{
    Controls c;
    c.Send(101, EM_LIMITTEXT, 3);
    for (char ch : std::string("abcd"))
        c.Send(101, WM_CHAR, WPARAM((unsigned char)ch), 0);
    EXPECT_EQ(c.Text(101), "abc");
    EXPECT_EQ(Notes(), (Notified{{101, EN_UPDATE}, {101, EN_CHANGE}, {101, EN_UPDATE}, {101, EN_CHANGE},
                                 {101, EN_UPDATE}, {101, EN_CHANGE}, {101, EN_MAXTEXT}}));
    Notes().clear();
    c.SendText(101, WM_SETTEXT, 0, "longer than the limit");
    EXPECT_EQ(c.Text(101), "longer than the limit") << "the limit holds back the user only";
    EXPECT_EQ(Notes(), (Notified{{101, EN_UPDATE}, {101, EN_CHANGE}})) << "EN_CHANGE also for a program's text";

    c.Send(101, EM_SETSEL, 7, 12);
    DWORD s = 0, e = 0;
    EXPECT_EQ(c.Send(101, EM_GETSEL, WPARAM(&s), LPARAM(&e)), MAKELONG(7, 12));
    EXPECT_EQ(s, 7u);
    EXPECT_EQ(e, 12u);
    c.Send(101, WM_CHAR, '\b', 0);
    EXPECT_EQ(c.Text(101), "longer the limit");

    c.Send(113, WM_CHAR, 'x', 0);
    c.Send(113, WM_CHAR, '4', 0);
    EXPECT_EQ(c.Text(113), "4") << "a number edit takes digits only";
}

TEST(Button, ClicksChecksAndGroups)
{
    Controls c;
    c.Send(110, BM_CLICK);
    EXPECT_EQ(c.Send(110, BM_GETCHECK), BST_CHECKED);
    c.Send(111, BM_CLICK);
    EXPECT_EQ(c.Send(110, BM_GETCHECK), BST_UNCHECKED) << "one of a group";
    EXPECT_EQ(c.Send(111, BM_GETCHECK), BST_CHECKED);
    c.Send(108, BM_CLICK);
    c.Send(108, BM_CLICK);
    EXPECT_EQ(c.Send(108, BM_GETCHECK), BST_UNCHECKED);
    EXPECT_EQ(Notes(), (Notified{{101, EN_KILLFOCUS}, {110, BN_CLICKED}, {111, BN_CLICKED}, {108, BN_CLICKED},
                                 {108, BN_CLICKED}}))
        << "a click takes the focus from the edit";
    Notes().clear();
    c.Send(109, BM_SETCHECK, BST_CHECKED);
    EnableWindow(c.Item(IDOK), FALSE);
    c.Send(IDOK, BM_CLICK);
    EXPECT_EQ(Notes(), Notified{}) << "setting a check notifies nothing; a disabled button does not click";
    EXPECT_EQ(c.Send(111, BM_GETCHECK), BST_CHECKED) << "BM_SETCHECK leaves the others alone";
}

} // namespace
