#include "diagcore/shell/KelNameDlg.h"

#include "platform/MessageBox.h"
#include "platform/UiScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The check of a dialog that names layers: it refuses the names it is
// told are taken, and empty ones, with its own message as the framework's
// checks do.
struct LayerNames {
    std::vector<std::string> taken;
    std::vector<std::string> asked;
    static BOOL Check(void* self, KeString& name)
    {
        auto* names = static_cast<LayerNames*>(self);
        names->asked.push_back(name.GetString());
        if (name.IsEmpty()) {
            AfxMessageBox("Names must contain at least one alphanumeric character", MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        for (const auto& t : names->taken) {
            if (t == name.GetString()) {
                AfxMessageBox("A layer of that name already exists", MB_OK | MB_ICONEXCLAMATION);
                return FALSE;
            }
        }
        return TRUE;
    }
};

int FocusId()
{
    return GetDlgCtrlID(GetFocus());
}

TEST(KelNameDlg, AcceptsTheTrimmedNameIntoTheCallersString)
{
    LayerNames names;
    CString text("Layer 1");
    KelNameDlg dlg("Layer Name", nullptr, text, &LayerNames::Check, &names);
    std::string shown;
    UiScript::AnswerDialog(KelNameDlg::IDD, {
        UiStep::Call([&](HWND d) {
            char buf[64];
            GetDlgItemText(d, KelNameDlg::IDC_NAME, buf, sizeof buf);
            shown = buf;
        }),
        UiStep::SetText(KelNameDlg::IDC_NAME, "  Pipes \t"),
        UiStep::Press(IDOK),
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown, "Layer 1") << "the starting text";
    EXPECT_EQ(names.asked, std::vector<std::string>{"Pipes"});
    EXPECT_STREQ(text, "Pipes");
    EXPECT_STREQ(dlg.GetText(), "Pipes");
    ASSERT_EQ(UiScript::Requests().size(), 1u);
    EXPECT_STREQ(UiScript::Requests()[0].caption, "Layer Name") << "the caption is the title";
}

TEST(KelNameDlg, ARefusedNameKeepsItOpenWithTheFocusOnTheName)
{
    LayerNames names;
    names.taken = {"Pipes"};
    CString text("Layer 1");
    KelNameDlg dlg("Layer Name", nullptr, text, &LayerNames::Check, &names);
    bool openAfterRefusal = false;
    int focusAfterRefusal = 0;
    UiScript::AnswerDialog(KelNameDlg::IDD, {
        UiStep::SetText(KelNameDlg::IDC_NAME, "Pipes"),
        UiStep::Focus(IDOK),
        UiStep::Key(VK_RETURN),
        UiStep::Call([&](HWND d) {
            openAfterRefusal = IsWindowVisible(d);
            focusAfterRefusal = FocusId();
        }),
        UiStep::SetText(KelNameDlg::IDC_NAME, "Valves"),
        UiStep::Key(VK_RETURN),
    });
    UiScript::AnswerMessageBox(IDOK, "already exists");
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(names.asked, (std::vector<std::string>{"Pipes", "Valves"})) << "the check ran twice";
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(focusAfterRefusal, KelNameDlg::IDC_NAME);
    EXPECT_STREQ(text, "Valves");
}

TEST(KelNameDlg, BlanksReachTheCheckEmpty)
{
    LayerNames names;
    CString text("Layer 1");
    KelNameDlg dlg("Layer Name", nullptr, text, &LayerNames::Check, &names);
    UiScript::AnswerDialog(KelNameDlg::IDD, {
        UiStep::SetText(KelNameDlg::IDC_NAME, "    "),
        UiStep::Press(IDOK),
        UiStep::Press(IDCANCEL),
    });
    UiScript::AnswerMessageBox(IDOK, "at least one alphanumeric");
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(names.asked, std::vector<std::string>{""});
    EXPECT_STREQ(text, "Layer 1");
}

TEST(KelNameDlg, CancelLeavesTheCallersString)
{
    struct Row {
        const char* name;
        std::vector<UiStep> steps;
    } rows[] = {
        {"the Cancel button", {UiStep::SetText(KelNameDlg::IDC_NAME, "changed"), UiStep::Press(IDCANCEL)}},
        {"Esc", {UiStep::SetText(KelNameDlg::IDC_NAME, "changed"), UiStep::Key(VK_ESCAPE)}},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        LayerNames names;
        CString text("Original");
        KelNameDlg dlg("Layer Name", nullptr, text, &LayerNames::Check, &names);
        UiScript::AnswerDialog(KelNameDlg::IDD, row.steps);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_STREQ(text, "Original");
        EXPECT_TRUE(names.asked.empty());
    }
}

// Without a check nothing is trimmed; the caller reads the dialog.
TEST(KelNameDlg, WithoutACheckTheTextAsTyped)
{
    KelNameDlg dlg("Please enter text to find");
    UiScript::AnswerDialog(KelNameDlg::IDD, {UiStep::SetText(KelNameDlg::IDC_NAME, " find me "), UiStep::Press(IDOK)});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.GetText(), " find me ");

    CString text("old");
    KelNameDlg unchecked("Rename", nullptr, text, nullptr, nullptr);
    UiScript::AnswerDialog(KelNameDlg::IDD, {UiStep::SetText(KelNameDlg::IDC_NAME, " new "), UiStep::Press(IDOK)});
    EXPECT_EQ(unchecked.DoModal(), IDOK);
    EXPECT_STREQ(text, " new ");
}

} // namespace
