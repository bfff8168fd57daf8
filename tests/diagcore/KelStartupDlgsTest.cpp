// The Welcome, Browse Templates, About and Selection Control dialogs,
// answered by the script: what each shows from the profile and the recent
// lists, what OK chooses and writes, missing files, the default template
// and the view's selection options.
#include "diagcore/interaction/KelView.h"
#include "diagcore/model/KelDocOptions.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/shell/KelAboutDlg.h"
#include "diagcore/shell/KelBrowseTemplatesDlg.h"
#include "diagcore/shell/KelSelectionControlDlg.h"
#include "diagcore/shell/KelWelcomeDlg.h"
#include "platform/CDocManager.h"
#include "platform/CFileDialog.h"
#include "platform/CRecentFileList.h"
#include "platform/UiScript.h"
#include "platform/VirtualKeys.h"
#include "tests/diagcore/FrameFixtures.h"
#include "tests/support/ExpectedBoxes.h"
#include "tests/diagcore/TaskFixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using W = KelWelcomeDlg;
using B = KelBrowseTemplatesDlg;
using S = KelSelectionControlDlg;

std::vector<std::string> Items(HWND dialog, int combo)
{
    std::vector<std::string> items;
    const int n = int(SendDlgItemMessage(dialog, combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char buffer[600] = {};
        SendDlgItemMessage(dialog, combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buffer));
        items.push_back(buffer);
    }
    return items;
}

std::string Text(HWND dialog, int id)
{
    char buffer[600] = {};
    GetDlgItemText(dialog, id, buffer, sizeof buffer);
    return buffer;
}

// The choice button that is ticked, 0 for none.
int Chosen(HWND dialog)
{
    int chosen = 0;
    for (int id : {W::IDC_FIRST_DWG, W::IDC_USE_TEMPLATE, W::IDC_NEW_SYMLIB, W::IDC_OPEN_DWG})
        if (IsDlgButtonChecked(dialog, id) == BST_CHECKED)
            chosen = chosen ? -1 : id;
    return chosen;
}

class StartupDialogs : public testing::Test {
protected:
    StartupDialogs() { UiScript::Begin([](const CString& m) { ADD_FAILURE() << m.GetString(); }); }
    ~StartupDialogs() override { UiScript::End(); }

    std::string Plant(const std::string& leaf)
    {
        const std::string path = f.dir + "/" + leaf;
        std::ofstream(path) << "plant";
        return path;
    }
    std::string Beside(const char* leaf) const { return f.dir + "/bin/" + leaf; }
    std::vector<std::string> Boxes() const { return RecordedBoxTexts(); }

    FrameApplication f;
};

} // namespace

TEST_F(StartupDialogs, WelcomeShowsTheChoiceOfTheProfileAndTheRecentNames)
{
    struct Row {
        const char* name;
        int state;   ///< -1: absent
        bool recent;
        int chosen;
    };
    const Row rows[] = {
        {"absent", -1, false, W::IDC_USE_TEMPLATE}, {"0", 0, true, W::IDC_FIRST_DWG},
        {"1", 1, false, W::IDC_USE_TEMPLATE},       {"2", 2, true, W::IDC_NEW_SYMLIB},
        {"3", 3, false, W::IDC_OPEN_DWG},           {"7", 7, true, W::IDC_USE_TEMPLATE},
    };
    const std::string a = Plant("a.twd"), b = Plant("b.twd"), t = Plant("t.twt");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        f.app.WriteProfileString("General", "WelcomeState", nullptr);
        if (row.state >= 0)
            f.app.WriteProfileInt("General", "WelcomeState", row.state);
        f.app.LoadStdProfileSettings(4);
        if (row.recent) {
            f.app.GetRecentFileList()->Add(b.c_str());
            f.app.GetRecentFileList()->Add(a.c_str());
            f.app.AddToRecentTemplateList(t.c_str());
        }
        int chosen = 0;
        BOOL firstVisible = TRUE;
        std::vector<std::string> drawings, templates;
        std::string drawing, templ;
        UiScript::AnswerDialog(W::IDD, {UiStep::Call([&](HWND d) {
                                            chosen = Chosen(d);
                                            firstVisible = IsWindowVisible(GetDlgItem(d, W::IDC_FIRST_DWG));
                                            drawings = Items(d, W::IDC_DWG_NAMES);
                                            templates = Items(d, W::IDC_TEMPLATE_NAMES);
                                            drawing = Text(d, W::IDC_DWG_NAMES);
                                            templ = Text(d, W::IDC_TEMPLATE_NAMES);
                                        }),
                                        UiStep::Key(VK_ESCAPE)});
        W dialog(&f.app);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(chosen, row.chosen);
        EXPECT_FALSE(firstVisible);
        if (row.recent) {
            EXPECT_EQ(drawings, (std::vector<std::string>{a, b}));
            EXPECT_EQ(templates, (std::vector<std::string>{t}));
        } else {
            EXPECT_EQ(drawings, (std::vector<std::string>{Beside("sample.twd")}));
            EXPECT_EQ(templates, (std::vector<std::string>{Beside("newdwg.twt")}));
        }
        EXPECT_EQ(drawing, drawings.front()) << "the first is selected";
        EXPECT_EQ(templ, templates.front());
        EXPECT_EQ(dialog.GetCommand(), W::cmdNone);
    }
}

TEST_F(StartupDialogs, WelcomeOkGivesTheChoiceAndRefusesAMissingFile)
{
    const std::string drawing = Plant("plan.twd"), templ = Plant("plain.twt");
    const std::string missing = f.dir + "/gone.twd";
    struct Row {
        const char* name;
        int state;          ///< WelcomeState before
        int press;          ///< a choice clicked, 0 none
        std::string file;   ///< typed into the choice's combo, empty: as filled
        BOOL dontShow;
        int command;
        std::string chosenFile;
    };
    const Row rows[] = {
        {"first drawing", 0, 0, "", FALSE, W::cmdFirstDrawing, ""},
        {"symbol library", 1, W::IDC_NEW_SYMLIB, "", TRUE, W::cmdNewSymLib, ""},
        {"open drawing", 1, W::IDC_OPEN_DWG, drawing, FALSE, W::cmdOpenDrawing, drawing},
        {"from template", 3, W::IDC_USE_TEMPLATE, templ, TRUE, W::cmdFromTemplate, templ},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        f.app.WriteProfileInt("General", "WelcomeState", row.state);
        std::vector<UiStep> steps;
        if (row.press)
            steps.push_back(UiStep::Press(row.press));
        const int combo = row.press == W::IDC_OPEN_DWG ? W::IDC_DWG_NAMES : W::IDC_TEMPLATE_NAMES;
        if (!row.file.empty())
            steps.push_back(UiStep::SetText(combo, row.file.c_str()));
        if (row.dontShow)
            steps.push_back(UiStep::Check(W::IDC_DONT_SHOW));
        steps.push_back(UiStep::Press(IDOK));
        UiScript::AnswerDialog(W::IDD, steps);
        W dialog(&f.app);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetCommand(), row.command);
        EXPECT_EQ(std::string(dialog.GetFileName()), row.chosenFile);
        EXPECT_EQ(f.app.GetProfileInt("General", "WelcomeState", 9), UINT(row.command));
        EXPECT_EQ(f.app.GetProfileInt("General", "WelcomeDlg", 9), row.dontShow ? 0u : 1u);
    }
    EXPECT_TRUE(Boxes().empty());

    // A missing drawing or template: message 277 naming it, still open.
    for (int choice : {W::IDC_OPEN_DWG, W::IDC_USE_TEMPLATE}) {
        SCOPED_TRACE(choice);
        const int combo = choice == W::IDC_OPEN_DWG ? W::IDC_DWG_NAMES : W::IDC_TEMPLATE_NAMES;
        f.app.WriteProfileInt("General", "WelcomeState", 2);
        BOOL stillOpen = FALSE;
        UiScript::AnswerDialog(W::IDD, {UiStep::Press(choice), UiStep::SetText(combo, missing.c_str()),
                                        UiStep::Press(IDOK), UiStep::Call([&](HWND d) { stillOpen = IsWindow(d); }),
                                        UiStep::Press(W::IDC_NEW_SYMLIB), UiStep::Press(IDOK)});
        UiScript::AnswerMessageBox(IDOK, ("File " + missing + " does not exist or is inaccessable").c_str());
        W dialog(&f.app);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(dialog.GetCommand(), W::cmdNewSymLib);
    }
}

TEST_F(StartupDialogs, WelcomeBrowseTakesThePickIntoTheComboAndItsChoice)
{
    const std::string picked = Plant("picked.twd");
    f.app.WriteProfileInt("General", "WelcomeState", 1);
    int chosen = 0;
    UiScript::AnswerDialog(W::IDD, {UiStep::Press(W::IDC_BROWSE_DWG), UiStep::Call([&](HWND d) { chosen = Chosen(d); }),
                                    UiStep::Press(IDOK)});
    UiScript::AnswerFileDialog(IDOK, picked.c_str());
    W dialog(&f.app);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(chosen, W::IDC_OPEN_DWG);
    EXPECT_EQ(dialog.GetCommand(), W::cmdOpenDrawing);
    EXPECT_EQ(std::string(dialog.GetFileName()), picked);
    const UiRequest* asked = nullptr;
    for (const UiRequest& r : UiScript::Requests())
        if (r.kind == UiRequest::fileDialog)
            asked = &r;
    ASSERT_NE(asked, nullptr);
    EXPECT_TRUE(asked->openDialog);
    EXPECT_EQ(asked->filterIndex, 1u);
    EXPECT_STREQ(asked->filter, "Drawings (*.twd)|*.twd|Templates (*.twt)|*.twt|All Files (*.*)|*.*||");
    EXPECT_EQ(asked->flags & (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST), DWORD(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST));
}

TEST_F(StartupDialogs, ChoosingANameInAFocusedComboChoosesItsButton)
{
    const std::string a = Plant("a.twd"), b = Plant("b.twd");
    f.app.GetRecentFileList()->Add(b.c_str());
    f.app.GetRecentFileList()->Add(a.c_str());
    f.app.WriteProfileInt("General", "WelcomeState", 2);
    int unfocused = 0, focused = 0;
    UiScript::AnswerDialog(W::IDD, {UiStep::Call([&](HWND d) {
                                        // Filled by code, not chosen: the choice stays.
                                        SendDlgItemMessage(d, W::IDC_DWG_NAMES, CB_SETCURSEL, 1, 0);
                                        SendMessage(d, WM_COMMAND, MAKEWPARAM(W::IDC_DWG_NAMES, CBN_SELCHANGE),
                                                    reinterpret_cast<LPARAM>(GetDlgItem(d, W::IDC_DWG_NAMES)));
                                        unfocused = Chosen(d);
                                    }),
                                    UiStep::Focus(W::IDC_DWG_NAMES), UiStep::Select(W::IDC_DWG_NAMES, 1),
                                    UiStep::Call([&](HWND d) { focused = Chosen(d); }), UiStep::Press(IDOK)});
    W dialog(&f.app);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(unfocused, W::IDC_NEW_SYMLIB);
    EXPECT_EQ(focused, W::IDC_OPEN_DWG);
    EXPECT_EQ(std::string(dialog.GetFileName()), b);
}

TEST_F(StartupDialogs, BrowseTemplatesListsTheDefaultFirstWithoutDuplicates)
{
    const std::string a = Plant("a.twt"), b = Plant("b.twt"), c = Plant("c.twt");
    f.app.AddToRecentTemplateList(c.c_str());
    f.app.AddToRecentTemplateList(a.c_str());
    f.app.AddToRecentTemplateList(b.c_str());   // b, a, c
    struct Row {
        const char* name;
        const char* stored;   ///< null: absent
        std::string shown;
        std::vector<std::string> items;
    };
    const Row rows[] = {
        {"stored among the recent", a.c_str(), a, {a, b, c}},
        {"no template", "?NOTMPL", "", {b, a, c}},
        {"absent", nullptr, Beside("newdwg.twt"), {Beside("newdwg.twt"), b, a, c}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        f.app.WriteProfileString("General", "New Dwg Template", row.stored);
        std::string shown, text;
        std::vector<std::string> items;
        UiScript::AnswerDialog(B::IDD, {UiStep::Call([&](HWND d) {
                                            shown = Text(d, B::IDC_DEFAULT);
                                            items = Items(d, B::IDC_TEMPLATES);
                                            text = Text(d, B::IDC_TEMPLATES);
                                        }),
                                        UiStep::Press(IDOK)});
        B dialog(&f.app);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(items, row.items);
        EXPECT_EQ(std::string(dialog.GetFileName()), row.items.front());
        EXPECT_EQ(text, row.items.front());
    }
}

TEST_F(StartupDialogs, SetDefaultStoresTheTemplateOrNoneForNewDrawings)
{
    const std::string t = Plant("mine.twt");
    std::string shown;
    UiScript::AnswerDialog(B::IDD, {UiStep::SetText(B::IDC_TEMPLATES, t.c_str()), UiStep::Press(B::IDC_SET_DEFAULT),
                                    UiStep::Call([&](HWND d) { shown = Text(d, B::IDC_DEFAULT); }),
                                    UiStep::Press(IDCANCEL)});
    B first(&f.app);
    EXPECT_EQ(first.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, t);
    EXPECT_STREQ(f.app.GetProfileString("General", "New Dwg Template", ""), t.c_str());

    UiScript::AnswerDialog(B::IDD, {UiStep::SetText(B::IDC_TEMPLATES, ""), UiStep::Press(B::IDC_SET_DEFAULT),
                                    UiStep::Press(IDCANCEL)});
    B second(&f.app);
    second.DoModal();
    EXPECT_STREQ(f.app.GetProfileString("General", "New Dwg Template", ""), "?NOTMPL");
    // File, New, Drawing: a plain drawing and no message.
    f.main->SendMessage(WM_COMMAND, ID_FILE_NEW_DEFAULT_TEMPLATE);
    EXPECT_EQ(f.app.GetDocManager()->GetDocumentCount(), 1);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(StartupDialogs, TheBrowseTemplatesCommandOpensThePickUntitled)
{
    // A template made by saving a drawing.
    FrameDrawing* made = f.NewDrawing();
    ASSERT_NE(made, nullptr);
    const std::string t = f.dir + "/saved.twt";
    ASSERT_TRUE(made->OnSaveDocument(t.c_str()));
    made->OnCloseDocument();
    ASSERT_EQ(f.app.GetDocManager()->GetDocumentCount(), 0);

    UiScript::AnswerDialog(B::IDD, {UiStep::SetText(B::IDC_TEMPLATES, t.c_str()), UiStep::Press(IDOK)});
    f.main->SendMessage(WM_COMMAND, ID_FILE_NEW_BROWSE_TEMPLATES);
    ASSERT_EQ(f.app.GetDocManager()->GetDocumentCount(), 1);
    CDocument* opened = f.main->GetActiveDocument();
    ASSERT_NE(opened, nullptr);
    EXPECT_STREQ(opened->GetPathName(), "") << "a template opens untitled";

    // Nothing chosen: a plain drawing. Cancel: nothing.
    UiScript::AnswerDialog(B::IDD, {UiStep::SetText(B::IDC_TEMPLATES, ""), UiStep::Press(IDOK)});
    f.main->SendMessage(WM_COMMAND, ID_FILE_NEW_BROWSE_TEMPLATES);
    EXPECT_EQ(f.app.GetDocManager()->GetDocumentCount(), 2);
    UiScript::AnswerDialog(B::IDD, {UiStep::Press(IDCANCEL)});
    f.main->SendMessage(WM_COMMAND, ID_FILE_NEW_BROWSE_TEMPLATES);
    EXPECT_EQ(f.app.GetDocManager()->GetDocumentCount(), 2);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(StartupDialogs, AboutShowsTheProductNameAndVersion)
{
    std::string product, version;
    BOOL pictured = FALSE;
    UiScript::AnswerDialog(0, {UiStep::Call([&](HWND d) {
                                   product = Text(d, KelAboutDlg::IDC_PRODUCT);
                                   version = Text(d, KelAboutDlg::IDC_VERSION);
                                   pictured = SendDlgItemMessage(d, KelAboutDlg::IDC_PICTURE, STM_GETIMAGE,
                                                                 IMAGE_BITMAP, 0) != 0;
                               }),
                               UiStep::Press(IDOK)});
    f.main->SendMessage(WM_COMMAND, ID_APP_ABOUT);
    EXPECT_EQ(product, "Flow sheet editor");
    EXPECT_EQ(version, "4.44 b");
    EXPECT_TRUE(pictured);
    ASSERT_FALSE(UiScript::Requests().empty());
    EXPECT_STREQ(UiScript::Requests().front().text, "IDD_ABOUT_UK");
}

TEST_F(StartupDialogs, WelcomeShowsItsPictureAndIcon)
{
    BOOL picture = FALSE, icon = FALSE;
    UiScript::AnswerDialog(W::IDD, {UiStep::Call([&](HWND d) {
                                        picture = SendDlgItemMessage(d, W::IDC_PICTURE, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
                                        icon = SendDlgItemMessage(d, W::IDC_ICON, STM_GETICON, 0, 0) != 0;
                                    }),
                                    UiStep::Key(VK_ESCAPE)});
    W dialog(&f.app);
    dialog.DoModal();
    EXPECT_TRUE(picture);
    EXPECT_TRUE(icon);
}

TEST(SelectionControl, EachControlEditsTheViewsOptionsAndCloseResets)
{
    TaskDrawing d;
    KelGraphic* symbol = d.Add(Boxed(KeRect(0, 0, 100, 100)).release());
    KelGraphic* text = d.Add(Boxed(KeRect(200, 0, 300, 100), KelGraphic::typeText).release());
    KelDocOptions* options = d.View()->GetOptions()->GetDocOptions();
    ASSERT_NE(options, nullptr);
    options->SetTouchMode(TRUE);
    options->SetSelectMode_Toggle();
    options->SetTypeFlag(FALSE, 16);

    // The view's command makes it, once while its window is up.
    d.View()->SendMessage(WM_COMMAND, 32803);
    S* made = d.View()->GetSelectionControlDlg();
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->m_hWnd != nullptr);
    HWND first = made->m_hWnd;
    d.View()->SendMessage(WM_COMMAND, 32803);
    EXPECT_EQ(d.View()->GetSelectionControlDlg(), made);
    EXPECT_TRUE(made->m_hWnd == first);
    S& dialog = *made;
    HWND w = dialog.m_hWnd;
    auto click = [w](int id) { SendDlgItemMessage(w, id, BM_CLICK, 0, 0); };
    // As the options stood.
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(w, S::IDC_ALL)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(w, S::IDC_NONE_LABEL)));
    EXPECT_EQ(IsDlgButtonChecked(w, S::IDC_TEXT), UINT(BST_UNCHECKED));
    EXPECT_EQ(IsDlgButtonChecked(w, S::IDC_SYMBOLS), UINT(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(w, S::IDC_TOGGLE), UINT(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(w, S::IDC_SET), UINT(BST_UNCHECKED));
    EXPECT_EQ(IsDlgButtonChecked(w, S::IDC_TOUCHED), UINT(BST_CHECKED));

    struct Box {
        int id;
        DWORD mask;
    };
    for (const Box& b : {Box{S::IDC_ARROWS, 1}, Box{S::IDC_OLE_ITEMS, 2}, Box{S::IDC_STREAMS, 4},
                         Box{S::IDC_SYMBOLS, 8}, Box{S::IDC_TEXT, 16}}) {
        SCOPED_TRACE(b.id);
        const BOOL was = (options->GetSelectTypeFlags() & b.mask) != 0;
        click(b.id);
        EXPECT_EQ((options->GetSelectTypeFlags() & b.mask) != 0, !was);
        click(b.id);
        EXPECT_EQ((options->GetSelectTypeFlags() & b.mask) != 0, was);
    }
    for (const auto& [id, mode] : {std::pair{S::IDC_SET, KelDocOptions::selectSet},
                                   std::pair{S::IDC_ADD, KelDocOptions::selectAdd},
                                   std::pair{S::IDC_REMOVE, KelDocOptions::selectRemove},
                                   std::pair{S::IDC_TOGGLE, KelDocOptions::selectToggle}}) {
        SCOPED_TRACE(id);
        click(id);
        EXPECT_EQ(options->GetSelectMode(), mode);
        EXPECT_EQ(IsDlgButtonChecked(w, id), UINT(BST_CHECKED));
    }
    click(S::IDC_ENCLOSED);
    EXPECT_FALSE(options->IsTouchMode());
    click(S::IDC_TOUCHED);
    EXPECT_TRUE(options->IsTouchMode());
    click(S::IDC_NONE);
    EXPECT_EQ(options->GetSelectTypeFlags() & 31, 0u);
    EXPECT_EQ(IsDlgButtonChecked(w, S::IDC_ARROWS), UINT(BST_UNCHECKED));
    click(S::IDC_ALL);
    EXPECT_EQ(options->GetSelectTypeFlags() & 31, 31u);

    // Apply selects by the types; Deselect All clears.
    click(S::IDC_TEXT);
    click(S::IDC_SET);
    click(S::IDC_APPLY);
    d.framed->Pump();
    EXPECT_TRUE(symbol->IsSelected());
    EXPECT_FALSE(text->IsSelected());
    click(S::IDC_DESELECT_ALL);
    d.framed->Pump();
    EXPECT_FALSE(symbol->IsSelected());

    // Close after Remove: Set and every type again; the window goes.
    click(S::IDC_REMOVE);
    click(S::IDC_SYMBOLS);
    click(IDCANCEL);
    EXPECT_EQ(options->GetSelectMode(), KelDocOptions::selectSet);
    EXPECT_EQ(options->GetSelectTypeFlags() & 31, 31u);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_TRUE(dialog.m_hWnd == nullptr);
    // Closed, the object stays in the view and the command opens it again.
    d.View()->SendMessage(WM_COMMAND, 32803);
    EXPECT_EQ(d.View()->GetSelectionControlDlg(), made);
    EXPECT_TRUE(IsWindow(made->m_hWnd));
}
