// The program's resources as the program finds them: its texts in place of
// the framework's, menus under their top-level names with a status text
// and tooltip for every command, the view's context menu and the colours
// dialog.

#include "platform/AfxRes.h"
#include "platform/CDialog.h"
#include "platform/CMenu.h"
#include "platform/CString.h"
#include "platform/ResourceApi.h"
#include "platform/UiScript.h"
#include "platform/WinUser.h"
#include "tests/support/WindowText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// LoadString's zero result becomes a marker, so an absent text shows up by name in a failed
// comparison. The marker has no newline, so in the menus test a command without a string also
// fails the status text check.
std::string Text(UINT id)
{
    CString s;
    return s.LoadString(id) ? s.GetString() : "<missing>";
}

// Reads by position, so the names come in menu order and keep their "&"; moving a menu or changing
// its access key changes the result.
std::vector<std::string> TopLevel(CMenu& menu)
{
    std::vector<std::string> names;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString name;
        menu.GetMenuString(i, name, MF_BYPOSITION);
        names.push_back(name.GetString());
    }
    return names;
}

// Walks the menu depth first and gives the command ids in the order a user reads them. A popup
// adds what it holds in its own place, but no id of its own.
std::vector<UINT> Commands(CMenu& menu)
{
    std::vector<UINT> ids;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        // The popup test has to come first: in the Windows API GetMenuItemID gives -1 for a popup,
        // which would pass the nonzero test and be listed as a command. Separators have id 0 and
        // drop out.
        if (CMenu* sub = menu.GetSubMenu(int(i))) {
            const std::vector<UINT> inner = Commands(*sub);
            ids.insert(ids.end(), inner.begin(), inner.end());
        } else if (UINT id = menu.GetMenuItemID(int(i)); id != 0) {
            ids.push_back(id);
        }
    }
    return ids;
}

} // namespace

TEST(KeResources, TheProgramsTextsStandInPlaceOfTheFrameworks)
{
    // The newlines are part of the format. A document template's string is split at them into
    // fields by position, so the leading one in 129 stands for an empty first field, and losing it
    // would move "Tarnwick" into that place. The file filter in 161 pairs a label with a pattern
    // between bars and ends with a double bar.
    const struct {
        UINT id;
        const char* text;
    } rows[] = {
        {128, "Tarnwick"},
        {129, "\nTarnwick\nTwdDwg\nTarnwick Dwgs (*.twd)\n.twd\nTarnwick.Drawing\nTarnwick Drawing"},
        {142, "Tarnwick Drawing"},
        {143, "Tarnwick Symbol Library"},
        {144, " Tarnwick Document\na Tarnwick Document"},
        {147, "\nTarnwick\nTarnwick\nDXF files (*.dxf)\n.dxf"},
        {161, "Tarnwick Dwgs(*.twd)|*.twd|Templates(*.twt)|*.twt|DXF files(*.dxf)|*.dxf||"},
        {164, "\nTarnwick\nTarnwick\nTemplates (*.twt)\n.twt"},
        {169, "Tarnwick drawing on active layer\nnew drawing objects on the active layer"},
        {57344, "Tarnwick"},
        {100, "OLE initialization failed. Make sure that the OLE libraries are the correct version."},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Text(row.id), row.text) << row.id;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the rest of the message is not pinned. The "%s" is compared as stored, unformatted.
    EXPECT_EQ(Text(160).rfind("%s:\n\nThis library was created with a previous version of Tarnwick", 0), 0u);
}

TEST(KeResources, TheMenusHoldTheirTopLevelNamesAndEveryCommandHasAStatusTextAndTooltip)
{
    const struct {
        UINT id;
        std::vector<std::string> top;
    } rows[] = {
        {128, {"&File", "&Help"}},
        {129, {"&File", "&Edit", "&View", "&Select", "F&ormat", "&Window", "&Help"}},
        {4, {"&Edit", "&View", "&Help"}},
        {5, {"&File", "&Edit", "&Help"}},
        {6, {"&File", "&Window", "Cancel Editing"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(row.id));
        EXPECT_EQ(TopLevel(menu), row.top);
        // Commands goes into the popups, so nested commands are checked as well as those directly
        // under a top-level menu.
        for (UINT id : Commands(menu)) {
            const std::string text = Text(id);
            // A command's string is its status text, a newline, then its tooltip. The newline must
            // exist, and not at index 0, where the status text would be empty.
            EXPECT_NE(text.find('\n'), std::string::npos) << id << ": " << text;
            EXPECT_NE(text.find('\n'), 0u) << id << ": no status text";
        }
    }
}

TEST(KeResources, FileNewOffersBothWaysAndTheDrawingsFileMenuItsAutosavePeriods)
{
    for (UINT id : {128u, 129u}) {
        SCOPED_TRACE(id);
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(id));
        CMenu* file = menu.GetSubMenu(0);
        ASSERT_NE(file, nullptr);
        CMenu* fileNew = file->GetSubMenu(0);
        ASSERT_NE(fileNew, nullptr);
        // The order counts here: 32900 must stand before 32899. The ids below are only searched
        // for, wherever in the File menu they are.
        EXPECT_EQ(Commands(*fileNew), (std::vector<UINT>{32900, 32899}));
        const std::vector<UINT> all = Commands(*file);
        for (UINT must : {UINT(ID_FILE_OPEN), UINT(ID_APP_EXIT)})
            EXPECT_NE(std::find(all.begin(), all.end(), must), all.end()) << must;
    }
    CMenu drawing;
    ASSERT_TRUE(drawing.LoadMenu(129));
    CMenu* file = drawing.GetSubMenu(0);
    // Stays empty when no item is called "Auto&save", so a renamed popup fails the comparison
    // after the loop. Finding it by name leaves its position in the File menu free.
    std::vector<UINT> autosave;
    for (UINT i = 0; i < file->GetMenuItemCount(); ++i) {
        CString name;
        file->GetMenuString(i, name, MF_BYPOSITION);
        if (name == "Auto&save")
            autosave = Commands(*file->GetSubMenu(int(i)));
    }
    EXPECT_EQ(autosave, (std::vector<UINT>{32829, 32830, 32831, 32832, 32833}));

    CMenu hidden;
    ASSERT_TRUE(hidden.LoadMenu(182));
    CString name;
    hidden.GetSubMenu(0)->GetMenuString(32916, name, MF_BYCOMMAND);
    EXPECT_STREQ(name, "delayrecentredwg");
}

TEST(KeResources, TheViewsContextMenuIsTheProgramsWithEveryItemTheTaskManagerEditsAndThePopupString154Names)
{
    // Resource types are small integers cast to pointers, so they can be compared with == but not
    // printed as text; the trace spells them out instead.
    for (LPCSTR type : {RT_MENU, RT_STRING}) {
        SCOPED_TRACE(type == RT_MENU ? "menu 153" : "string 154");
        const WORD id = type == RT_MENU ? 153 : 154;
        // Equal handles mean that the lookup settles on the program's own module and not on a
        // library's resource with the same id.
        EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(id), type), AfxGetResourceHandle());
    }
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(153));
    CMenu* context = menu.GetSubMenu(0);
    ASSERT_NE(context, nullptr);
    // Cancel Task, End Task, the six tools, Text Style, Properties, Break
    // and Recreate Symbol: what the task manager removes by id.
    const std::vector<UINT> edited = {32857, 32856, 60000, 60007, 60002, 60003, 32896,
                                      60001, 32907, 32917, 32858, 32853};
    // The whole list is compared, so a command added, dropped or moved fails here, even one inside
    // a popup.
    EXPECT_EQ(Commands(*context), edited);
    CMenu* build = nullptr;
    for (UINT i = 0; i < context->GetMenuItemCount(); ++i) {
        CString name;
        context->GetMenuString(i, name, MF_BYPOSITION);
        // Matches the item against the string as loaded, so the two must agree to the letter, "&"
        // included. A match on a plain item still leaves build null, as it has no submenu.
        if (name == Text(154).c_str())
            build = context->GetSubMenu(int(i));
    }
    // The loop would still match if menu and string were changed alike; this pins the wording
    // itself.
    EXPECT_EQ(Text(154), "&Build Symbol in");
    EXPECT_NE(build, nullptr) << "no popup named by string 154";
}

TEST(KeResources, TheColoursDialogIsTheProgramsWithTheElementListAVisibleOkAndThePlatformsOkHidden)
{
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(131), RT_DIALOG), AfxGetResourceHandle());
    CDialog dialog(131);
    // The answers are queued before DoModal, which does not return until the dialog closes. A
    // failed ASSERT leaves only this lambda, not the test.
    UiScript::AnswerDialog(131, {UiStep::Call([](HWND d) {
                                     EXPECT_EQ(TextOf(d), "Color");
                                     const HWND list = GetDlgItem(d, 1041);
                                     ASSERT_NE(list, nullptr);
                                     EXPECT_EQ(ClassOf(list), "ListBox");
                                     EXPECT_TRUE(IsWindowVisible(list));
                                     // Its caption comes just before it, so the caption's
                                     // key reaches the list.
                                     const HWND caption = GetWindow(list, GW_HWNDPREV);
                                     ASSERT_NE(caption, nullptr);
                                     EXPECT_EQ(ClassOf(caption), "Static");
                                     EXPECT_EQ(TextOf(caption), "&Tarnwick Element:");
                                     const HWND ok = GetDlgItem(d, 1042);
                                     ASSERT_NE(ok, nullptr);
                                     EXPECT_EQ(ClassOf(ok), "Button");
                                     EXPECT_EQ(TextOf(ok), "OK");
                                     EXPECT_TRUE(IsWindowVisible(ok));
                                     // The dialog has two OK buttons: 1042 is the one the user
                                     // sees, while the one with the standard id must exist but
                                     // stay hidden.
                                     const HWND platformOk = GetDlgItem(d, IDOK);
                                     ASSERT_NE(platformOk, nullptr);
                                     EXPECT_FALSE(IsWindowVisible(platformOk));
                                     EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDCANCEL)));
                                 }),
                                 UiStep::Press(IDCANCEL)});
    // Runs the queued steps; the result confirms that the dialog ended through the Cancel press.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}
