#include "uibase/KelDialog.h"

#include "platform/CWinApp.h"
#include "platform/UiScript.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <fstream>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr DWORD kHelpBase = 0x20000;

// A help file with a topic for the first edit only.
class HelpFile {
public:
    HelpFile() { std::ofstream(path) << "@0x20262 The first edit\nWhat goes in it.\n"; }

    ScratchDir scratch{"keldialog-help"};
    const std::string path = scratch / "dialog.hlp";
};

struct Asked {
    UINT command;
    int control;
    DWORD helpId;
    BOOL shown;
};

std::vector<Asked> HelpAsked()
{
    std::vector<Asked> out;
    for (const UiRequest& r : UiScript::Requests())
        if (r.kind == UiRequest::help)
            out.push_back(Asked{r.flags, r.controlId, r.helpId, BOOL(r.answer)});
    return out;
}

bool operator==(const Asked& a, const Asked& b)
{
    return a.command == b.command && a.control == b.control && a.helpId == b.helpId && a.shown == b.shown;
}

void PrintTo(const Asked& a, std::ostream* os)
{
    *os << "{" << a.command << ", " << a.control << ", 0x" << std::hex << a.helpId << std::dec << ", " << a.shown
        << "}";
}

// Sixty controls, more than the old map held: every child window, the
// combo box's edit included, gets its pair, in the order of the walk.
TEST(KelDialog, HelpMapOfEveryChildWindow)
{
    CWinApp app("Help map");
    HelpFile help;
    app.SetHelpFilePath(help.path.c_str());
    KelDialog dlg(500, nullptr);

    std::vector<std::pair<DWORD, DWORD>> pairs;
    std::vector<DWORD> expectedIds{600, 601, 602, 603, 604, IDC_COMBOEDIT};
    for (DWORD id = 610; id < 663; ++id)
        expectedIds.push_back(id);
    expectedIds.push_back(IDOK);
    expectedIds.push_back(IDCANCEL);

    UiScript::AnswerDialog(500, {
        UiStep::Call([&](HWND) {
            const DWORD* map = dlg.GetHelpMap();
            for (DWORD i = 0; i < dlg.GetHelpMapFill(); i += 2)
                pairs.emplace_back(map[i], map[i + 1]);
            EXPECT_EQ(map[dlg.GetHelpMapFill()], 0u);
            EXPECT_EQ(map[dlg.GetHelpMapFill() + 1], 0u) << "ended by a pair of zeros";
        }),
        UiStep::Focus(610),
        UiStep::Key(VK_F1),
        UiStep::Call([](HWND d) { SendMessage(GetDlgItem(d, 611), WM_RBUTTONUP, 0, MAKELPARAM(3, 3)); }),
        UiStep::Call([](HWND d) { SendMessage(d, WM_RBUTTONUP, 0, MAKELPARAM(1, 1)); }),
        UiStep::Focus(604),
        UiStep::Key(VK_F1),
        UiStep::Press(IDCANCEL),
    });
    UiScript::AnswerHelp();
    UiScript::AnswerHelp();
    UiScript::AnswerHelp();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);

    ASSERT_EQ(pairs.size(), expectedIds.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pairs[i].first, expectedIds[i]);
        EXPECT_EQ(pairs[i].second, expectedIds[i] + kHelpBase);
    }
    // F1 on the first edit finds its topic; the right click on the second
    // asks, though it has none; the dialog's own surface asks nothing; F1
    // in the combo box is F1 in its edit.
    EXPECT_EQ(HelpAsked(), (std::vector<Asked>{{HELP_WM_HELP, 610, 610 + kHelpBase, TRUE},
                                               {HELP_CONTEXTMENU, 611, 611 + kHelpBase, FALSE},
                                               {HELP_WM_HELP, IDC_COMBOEDIT, IDC_COMBOEDIT + kHelpBase, FALSE}}));
    for (const UiRequest& r : UiScript::Requests()) {
        if (r.kind == UiRequest::help) {
            EXPECT_STREQ(r.text, help.path.c_str());
        }
    }
}

// Help for a menu item is not a window's: nothing is asked.
TEST(KelDialog, OnlyAWindowsHelpIsAsked)
{
    KelDialog dlg(500, nullptr);
    UiScript::AnswerDialog(500, {
        UiStep::Call([](HWND d) {
            HELPINFO hi{sizeof(HELPINFO), HELPINFO_MENUITEM, 42, nullptr, 0, POINT{0, 0}};
            EXPECT_EQ(SendMessage(d, WM_HELP, 0, LPARAM(&hi)), TRUE);
        }),
        UiStep::Key(VK_ESCAPE),
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(HelpAsked().empty());
}

} // namespace
