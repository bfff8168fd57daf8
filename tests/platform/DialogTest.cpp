#include "platform/CDialog.h"
#include "platform/CWinApp.h"
#include "platform/UiScript.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/WindowText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A dialog that keeps what its controls say when OK takes them.
class ControlsDialog : public CDialog {
public:
    ControlsDialog(CWnd* parent = nullptr) : CDialog(200, parent) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetDlgItemText(101, "start");
        focusAtInit = ::GetFocus();
        return TRUE;
    }
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, 101, text);
        DDX_Check(dx, 108, check);
        DDX_Radio(dx, 109, radio);
    }
    CString text;
    int check = 0;
    int radio = -1;
    HWND focusAtInit = nullptr;
};

TEST(Dialog, TemplateControlsByIdAndScriptedSteps)
{
    ControlsDialog dlg;
    std::vector<std::pair<int, std::string>> seen;
    UiScript::AnswerDialog(200, {
        UiStep::Call([&](HWND d) {
            for (int id : {101, 102, 105, 106, 107, 108, 112, IDOK, IDCANCEL})
                seen.emplace_back(id, ClassOf(GetDlgItem(d, id)));
        }),
        UiStep::SetText(101, "typed"),
        UiStep::Check(108, BST_CHECKED),
        UiStep::Check(110, BST_CHECKED),
        UiStep::Press(IDOK),
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{{101, "Edit"},
                                                              {102, "ListBox"},
                                                              {105, "ComboBox"},
                                                              {106, "ComboBox"},
                                                              {107, "ComboBox"},
                                                              {108, "Button"},
                                                              {112, "Static"},
                                                              {IDOK, "Button"},
                                                              {IDCANCEL, "Button"}}));
    EXPECT_STREQ(dlg.text, "typed");
    EXPECT_EQ(dlg.check, 1);
    EXPECT_EQ(dlg.radio, 1);
    EXPECT_EQ(dlg.m_hWnd, nullptr) << "the dialog's window is gone after DoModal";
    ASSERT_EQ(UiScript::Requests().size(), 1u);
    const UiRequest& r = UiScript::Requests()[0];
    EXPECT_EQ(r.kind, UiRequest::dialog);
    EXPECT_STREQ(r.text, "200");
    EXPECT_STREQ(r.caption, "Controls");
    EXPECT_EQ(r.answer, IDOK);
    EXPECT_EQ(dlg.focusAtInit, nullptr) << "the focus comes after initialisation";
}

TEST(Dialog, KeysOfTheDialog)
{
    struct Row {
        const char* name;
        std::vector<UiStep> steps;
        INT_PTR result;
    } rows[] = {
        {"Enter presses the default button", {UiStep::Key(VK_RETURN)}, IDOK},
        {"Esc cancels", {UiStep::Key(VK_ESCAPE)}, IDCANCEL},
        {"Enter on a focused button presses that one", {UiStep::Focus(IDCANCEL), UiStep::Key(VK_RETURN)}, IDCANCEL},
        {"Tab moves on before Enter", {UiStep::Key(VK_TAB), UiStep::Key(VK_RETURN)}, IDOK},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        ControlsDialog dlg;
        UiScript::AnswerDialog(200, row.steps);
        EXPECT_EQ(dlg.DoModal(), row.result);
    }
}

TEST(Dialog, FocusAndTabOrder)
{
    ControlsDialog dlg;
    std::vector<int> order;
    UiScript::AnswerDialog(200, {
        UiStep::Call([&](HWND) { order.push_back(GetDlgCtrlID(GetFocus())); }),
        UiStep::Key(VK_TAB),
        UiStep::Call([&](HWND) { order.push_back(GetDlgCtrlID(GetFocus())); }),
        UiStep::Key(VK_TAB),
        UiStep::Key(VK_TAB),
        UiStep::Call([&](HWND d) {
            // The drop-down combo passes the focus to its edit.
            order.push_back(GetDlgCtrlID(GetFocus()));
            order.push_back(GetDlgCtrlID(GetParent(GetFocus())));
            DWORD s = 0, e = 0;
            SendMessage(GetDlgItem(d, 101), EM_GETSEL, WPARAM(&s), LPARAM(&e));
            order.push_back(int(e - s));
        }),
        UiStep::Press(IDCANCEL),
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(order, (std::vector<int>{101, 102, IDC_COMBOEDIT, 105, 5})) << "the first edit had its text selected";
}

TEST(Dialog, TheOwnerIsDisabledWhileItRuns)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
    ControlsDialog dlg(&owner);
    BOOL enabledMeanwhile = TRUE;
    HWND ownerOfDialog = nullptr;
    UiScript::AnswerDialog(200, {UiStep::Call([&](HWND d) {
                                     enabledMeanwhile = owner.IsWindowEnabled();
                                     ownerOfDialog = GetWindow(d, GW_OWNER);
                                 }),
                                 UiStep::Press(IDCANCEL)});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(enabledMeanwhile);
    EXPECT_EQ(ownerOfDialog, owner.m_hWnd);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST(Dialog, FaultsOfTheScriptFailAndEndTheDialog)
{
    std::vector<CString> failures;
    UiScript::Begin([&](const CString& m) { failures.push_back(m); });
    struct Row {
        const char* name;
        void (*script)();
        const char* failure;
    } rows[] = {
        {"unanswered", [] {}, "unanswered dialog 200 (caption \"Controls\")"},
        {"another template expected", [] { UiScript::AnswerDialog(151, {UiStep::Press(IDOK)}); },
         "expected a dialog of template 151, but asked: dialog 200"},
        {"still open after the steps", [] { UiScript::AnswerDialog(200, {UiStep::SetText(101, "x")}); },
         "dialog 200 is still open after its script's steps"},
        {"a control it does not have", [] { UiScript::AnswerDialog(200, {UiStep::Press(999), UiStep::Press(IDCANCEL)}); },
         "names control 999"},
        {"a disabled button", [] {
             UiScript::AnswerDialog(200, {UiStep::Call([](HWND d) { EnableWindow(GetDlgItem(d, IDOK), FALSE); }),
                                          UiStep::Press(IDOK), UiStep::Press(IDCANCEL)});
         },
         "presses button 1, which is disabled"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        failures.clear();
        row.script();
        ControlsDialog dlg;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        ASSERT_GE(failures.size(), 1u);
        EXPECT_NE(failures[0].Find(row.failure), -1) << failures[0].GetString();
        UiScript::Begin([&](const CString& m) { failures.push_back(m); });
    }
}

TEST(Dialog, AMissingTemplateGivesMinusOneAndAsksNothing)
{
    CDialog missing(4321);
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_EQ(DialogBoxParam(nullptr, "NO_SUCH_TEMPLATE", nullptr, nullptr, 0), -1);
    EXPECT_TRUE(UiScript::Requests().empty());
}

TEST(Dialog, NamedTemplateAndDialogUnits)
{
    CDialog named("idd_test_named");
    RECT client{};
    UiScript::AnswerDialog(0, {UiStep::Call([&](HWND d) {
                                   GetClientRect(d, &client);
                                   RECT units{0, 0, 100, 40};
                                   MapDialogRect(d, &units);
                                   EXPECT_EQ(client.right, units.right);
                                   EXPECT_EQ(client.bottom, units.bottom);
                                   EXPECT_EQ(TextOf(GetDlgItem(d, 0xFFFF)), "Caf\xE9");
                               }),
                               UiStep::Key(VK_ESCAPE)});
    EXPECT_EQ(named.DoModal(), IDCANCEL);
    EXPECT_GT(client.right, 100) << "dialog units are larger than pixels";
}

TEST(Dialog, ItemIntegers)
{
    HWND d = CreateDialogParam(nullptr, MAKEINTRESOURCE(200), nullptr, nullptr, 0);
    ASSERT_NE(d, nullptr);
    struct Row {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    } rows[] = {
        {"42", TRUE, 42, TRUE},         {"  -17 ", TRUE, UINT(-17), TRUE}, {"-17", FALSE, 0, FALSE},
        {"4294967295", FALSE, 0xFFFFFFFFu, TRUE}, {"4294967296", FALSE, 0, FALSE}, {"2147483648", TRUE, 0, FALSE},
        {"12abc", TRUE, 0, FALSE},      {"", TRUE, 0, FALSE},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        SetDlgItemText(d, 101, r.text);
        BOOL ok = 2;
        EXPECT_EQ(GetDlgItemInt(d, 101, &ok, r.isSigned), r.value);
        EXPECT_EQ(ok, r.translated);
    }
    SetDlgItemInt(d, 101, UINT(-5), TRUE);
    EXPECT_EQ(TextOf(GetDlgItem(d, 101)), "-5");
    CheckRadioButton(d, 109, 111, 110);
    EXPECT_EQ(IsDlgButtonChecked(d, 110), UINT(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(d, 109), UINT(BST_UNCHECKED));
    DestroyWindow(d);
}

// ---- Help

class HelpFile {
public:
    HelpFile()
    {
        std::ofstream(path) << "# the controls dialog\n"
                               "@0x20065 The edit\n"
                               "Type here.\n"
                               "@131180 Check box\n"
                               "Tick it.\n";
    }
    ScratchDir scratch{"help-test"};
    const std::string path = scratch / "controls.hlp";
};

TEST(WinHelp, TopicsOfTheHelpFileRecorded)
{
    HelpFile file;
    HWND d = CreateDialogParam(nullptr, MAKEINTRESOURCE(200), nullptr, nullptr, 0);
    ASSERT_NE(d, nullptr);
    const DWORD map[] = {101, 0x20065, 108, 0x2006C, 102, 0x20066, 0, 0};
    struct Row {
        const char* name;
        int control;
        const char* file;
        UINT command;
        ULONG_PTR data;
        BOOL result;
        DWORD helpId;
    } rows[] = {
        {"F1 on a control with a topic", 101, file.path.c_str(), HELP_WM_HELP, ULONG_PTR(map), TRUE, 0x20065},
        {"the context menu's help", 108, file.path.c_str(), HELP_CONTEXTMENU, ULONG_PTR(map), TRUE, 0x2006C},
        {"a control whose topic is missing", 102, file.path.c_str(), HELP_WM_HELP, ULONG_PTR(map), FALSE, 0x20066},
        {"a control not in the map", 105, file.path.c_str(), HELP_WM_HELP, ULONG_PTR(map), FALSE, 0},
        {"no help file", 101, "/nonexistent/help.hlp", HELP_WM_HELP, ULONG_PTR(map), FALSE, 0x20065},
        {"no file named", 101, nullptr, HELP_CONTEXT, 0x20065, FALSE, 0x20065},
        {"a topic by id", 0, file.path.c_str(), HELP_CONTEXT, 131180, TRUE, 131180},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        UiScript::AnswerHelp();
        HWND from = r.control ? GetDlgItem(d, r.control) : d;
        EXPECT_EQ(WinHelp(from, r.file, r.command, r.data), r.result);
        const UiRequest& q = UiScript::Requests().back();
        EXPECT_EQ(q.kind, UiRequest::help);
        EXPECT_EQ(q.flags, r.command);
        EXPECT_EQ(q.helpId, r.helpId);
        EXPECT_EQ(q.controlId, r.control);
        EXPECT_EQ(q.answer, r.result);
    }
    DestroyWindow(d);
}

// ---- Menus

TEST(Menu, ItemsByPositionAndCommand)
{
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    HMENU deep = CreatePopupMenu();
    AppendMenu(deep, MF_STRING | MF_CHECKED, 30, "Deep");
    AppendMenu(file, MF_STRING, 10, "&Open\tCtrl+O");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING | MF_GRAYED, 11, "&Close");
    AppendMenu(file, MF_POPUP, UINT_PTR(deep), "&Recent");
    AppendMenu(bar, MF_POPUP, UINT_PTR(file), "&File");

    struct Row {
        const char* name;
        UINT got;
        UINT want;
    } rows[] = {
        {"count", UINT(GetMenuItemCount(file)), 4},
        {"command of an item", GetMenuItemID(file, 0), 10},
        {"a separator's command", GetMenuItemID(file, 1), 0},
        {"a popup's command", GetMenuItemID(file, 3), 0xFFFFFFFF},
        {"past the end", GetMenuItemID(file, 4), 0xFFFFFFFF},
        {"state of a grayed item", GetMenuState(file, 2, MF_BYPOSITION), MF_GRAYED},
        {"a separator's state", GetMenuState(file, 1, MF_BYPOSITION), MF_SEPARATOR},
        {"a popup: its count above its flags", GetMenuState(file, 3, MF_BYPOSITION), (1u << 8) | MF_POPUP},
        {"by command searches sub-menus", GetMenuState(bar, 30, MF_BYCOMMAND), MF_CHECKED},
        {"no such item", GetMenuState(file, 99, MF_BYCOMMAND), 0xFFFFFFFF},
        {"enabling answers the old state", EnableMenuItem(bar, 11, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED},
        {"now enabled", GetMenuState(file, 11, MF_BYCOMMAND), 0},
        {"checking answers the old check", CheckMenuItem(file, 0, MF_BYPOSITION | MF_CHECKED), 0},
        {"enabling nothing", EnableMenuItem(file, 99, MF_BYCOMMAND), 0xFFFFFFFF},
        {"text length without a buffer", UINT(GetMenuString(file, 0, nullptr, 0, MF_BYPOSITION)), 12},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.got, r.want);
    }
    char text[8];
    EXPECT_EQ(GetMenuString(file, 10, text, sizeof text, MF_BYCOMMAND), 7);
    EXPECT_STREQ(text, "&Open\tC") << "cut to the buffer";
    EXPECT_EQ(GetSubMenu(bar, 0), file);

    // Removing keeps a sub-menu alive; deleting destroys it.
    EXPECT_TRUE(RemoveMenu(file, 3, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(deep));
    AppendMenu(file, MF_POPUP, UINT_PTR(deep), "&Recent");
    EXPECT_TRUE(DeleteMenu(file, 3, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(deep));
    EXPECT_EQ(GetMenuItemCount(deep), -1) << "a stale handle names no menu";

    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(file)) << "a menu takes its sub-menus with it";
    HMENU fresh = CreateMenu();
    EXPECT_NE(fresh, bar) << "handles are not used again";
    EXPECT_NE(fresh, file);
    DestroyMenu(fresh);
}

TEST(Menu, LoadedFromTheResourcesAndTrackedByScript)
{
    HMENU menu = LoadMenu(nullptr, MAKEINTRESOURCE(300));
    ASSERT_NE(menu, nullptr);
    HMENU popup = GetSubMenu(menu, 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GetMenuItemCount(popup), 8);
    EXPECT_EQ(GetMenuState(popup, 1010, MF_BYCOMMAND), UINT(MF_CHECKED));

    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr));
    EnableMenuItem(popup, 1004, MF_BYCOMMAND | MF_GRAYED);
    UiScript::AnswerMenu(1002);
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 10, 10, 0, owner.m_hWnd, nullptr), 1002);
    EXPECT_NE(UiScript::Requests().back().text.Find("&Frame|&Application"), -1);

    std::vector<CString> failures;
    UiScript::Begin([&](const CString& m) { failures.push_back(m); });
    UiScript::AnswerMenu(1004);
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 10, 10, 0, owner.m_hWnd, nullptr), 0);
    ASSERT_EQ(failures.size(), 1u) << "a grayed item cannot be picked";
    EXPECT_NE(failures[0].Find("no enabled item"), -1);
    DestroyMenu(menu);
}

} // namespace
