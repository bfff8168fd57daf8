/*
 * Drives CFileDialog with scripted answers in place of a user. A test queues its answers with
 * UiScript::AnswerFileDialog before it calls DoModal, which uses them in order and goes on to the
 * next when a pick is refused. The outcome is then checked from two sides: the dialog's own
 * getters or file buffer, and the UiRequest that records what was asked and answered. A dialog
 * that finds no answer queued returns Cancel and reports a failure through the handler given to
 * UiScript::Begin.
 */
#include "platform/CFileDialog.h"
#include "platform/FileApi.h"
#include "platform/UiScript.h"
#include "platform/WinUser.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class FileDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The temporary stream closes at the end of its statement, so the file is complete before
        // its mode is changed.
        std::ofstream(m_dir + "/there.cmp") << "x";
        std::ofstream(m_dir + "/locked.cmp") << "x";
        ::chmod((m_dir + "/locked.cmp").c_str(), 0444);
        // Root writes read-only files: the layer holds it read-only for all.
        HoldPathReadOnly((m_dir + "/locked.cmp").c_str(), TRUE);
    }
    // A hold lasts until it is lifted, so it is released here rather than left for later tests in
    // the same process.
    void TearDown() override { HoldPathReadOnly((m_dir + "/locked.cmp").c_str(), FALSE); }

    ScratchDir m_scratch{"filedlg"};
    const std::string m_dir = m_scratch.Path();
};

TEST_F(FileDialogTest, WhatWasAskedAndWhatCameBack)
{
    CFileDialog save(FALSE, "cmp", "plant.cmp", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, "Libraries|*.cmp;*.lib||");
    save.m_ofn.nFilterIndex = 1;
    // The pick has no extension, so the "cmp" given to the constructor is added to it.
    UiScript::AnswerFileDialog(IDOK, (m_dir + "/new").c_str());
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_STREQ(save.GetPathName(), (m_dir + "/new.cmp").c_str());   // the default extension added
    EXPECT_STREQ(save.GetFileName(), "new.cmp");
    EXPECT_STREQ(save.GetFileTitle(), "new");
    EXPECT_STREQ(save.GetFileExt(), "cmp");
    const UiRequest& asked = UiScript::Requests().back();
    EXPECT_EQ(asked.kind, UiRequest::fileDialog);
    EXPECT_FALSE(asked.openDialog);
    EXPECT_STREQ(asked.text, "plant.cmp");
    EXPECT_STREQ(asked.defaultExt, "cmp");
    EXPECT_STREQ(asked.filter, "Libraries|*.cmp;*.lib||");
    EXPECT_EQ(asked.filterIndex, 1u);
    EXPECT_EQ(asked.flags, DWORD(OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY));
    EXPECT_EQ(asked.answer, IDOK);
    // The record keeps the path as finally returned, with its extension, and not the answer as it
    // was queued.
    EXPECT_STREQ(asked.path, (m_dir + "/new.cmp").c_str());

    // A name with an extension keeps it; Cancel gives no path.
    UiScript::AnswerFileDialog(IDOK, (m_dir + "/other.lib").c_str());
    // The same dialog runs again, so each run must replace the path of the one before, and Cancel
    // must empty it.
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_STREQ(save.GetPathName(), (m_dir + "/other.lib").c_str());
    UiScript::AnswerFileDialog(IDCANCEL);
    EXPECT_EQ(save.DoModal(), IDCANCEL);
    EXPECT_STREQ(save.GetPathName(), "");
}

// A path the dialog's flags would refuse is the script's fault: the test
// hears of it and the caller gets Cancel.
TEST_F(FileDialogTest, PathsTheFlagsRefuse)
{
    std::vector<CString> failures;
    // The handler collects reports in the local vector by reference. It has to be replaced before
    // the vector goes out of scope, which the last line of the test does.
    UiScript::Begin([&](const CString& m) { failures.push_back(m); });
    // The rows come largely in pairs that differ in one thing. The path in a missing folder is
    // refused with OFN_PATHMUSTEXIST and accepted without it; the locked file is refused with
    // OFN_NOREADONLYRETURN and accepted with no flags.
    const struct {
        BOOL open;
        DWORD flags;
        std::string path;
        const char* why;   ///< null when accepted
    } rows[] = {
        {TRUE, OFN_FILEMUSTEXIST, m_dir + "/there.cmp", nullptr},
        {TRUE, OFN_FILEMUSTEXIST, m_dir + "/missing.cmp", "the file does not exist"},
        {FALSE, OFN_PATHMUSTEXIST, m_dir + "/no/such.cmp", "the folder does not exist"},
        {FALSE, 0, m_dir + "/no/such.cmp", nullptr},
        {FALSE, OFN_NOREADONLYRETURN, m_dir + "/there.cmp", nullptr},
        {FALSE, OFN_NOREADONLYRETURN, m_dir + "/locked.cmp", "the file is read-only"},
        {FALSE, 0, m_dir + "/locked.cmp", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        // Emptied for every row, so that the count of one below belongs to this row alone.
        failures.clear();
        CFileDialog dialog(row.open, nullptr, nullptr, row.flags, nullptr);
        UiScript::AnswerFileDialog(IDOK, row.path.c_str());
        const INT_PTR got = dialog.DoModal();
        if (row.why) {
            EXPECT_EQ(got, IDCANCEL);
            ASSERT_EQ(failures.size(), 1u);
            // Find gives -1 when the text is absent. Only the reason is looked for, so the wording
            // around it may change.
            EXPECT_NE(failures[0].Find(row.why), -1) << failures[0].GetString();
        } else {
            EXPECT_EQ(got, IDOK);
            EXPECT_TRUE(failures.empty());
            EXPECT_STREQ(dialog.GetPathName(), row.path.c_str());
        }
    }
    failures.clear();
    // No answer is left in the queue by now: each row used the one it added. The report names the
    // suggested file, which shows which dialog went unanswered.
    CFileDialog unanswered(TRUE, nullptr, "a.cmp", 0, "All|*||");
    EXPECT_EQ(unanswered.DoModal(), IDCANCEL);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].Find("unanswered open file dialog for \"a.cmp\""), -1) << failures[0].GetString();
    UiScript::Begin([](const CString& m) { ADD_FAILURE() << m.GetString(); });
}

} // namespace

namespace {

// Refuses the first n picks, as a dialog that checks the name would.
class VetoDialog : public CFileDialog {
public:
    using CFileDialog::CFileDialog;
    // How many picks are still to be refused. Set it before DoModal to refuse more than one.
    int refusals = 1;
    std::vector<std::string> seen;
    // A nonzero result refuses the pick and keeps the dialog open. With refusals at 1 the first
    // call compares 1 > 0 and refuses, and the second compares 0 > 0 and accepts. GetPathName
    // already gives the pick at this point, before it is accepted.
    BOOL OnFileNameOK() override
    {
        seen.push_back(GetPathName().GetString());
        return refusals-- > 0;
    }
};

} // namespace

TEST_F(FileDialogTest, AVetoKeepsTheDialogOpenForTheNextPick)
{
    VetoDialog dialog(TRUE);
    UiScript::AnswerFileDialog(IDOK, (m_dir + "/there.cmp").c_str());
    UiScript::AnswerFileDialog(IDOK, (m_dir + "/locked.cmp").c_str());
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.seen, (std::vector<std::string>{m_dir + "/there.cmp", m_dir + "/locked.cmp"}));
    EXPECT_STREQ(dialog.GetPathName(), (m_dir + "/locked.cmp").c_str());
    // One DoModal leaves a request for each pick, the refused one included.
    ASSERT_EQ(UiScript::Requests().size(), 2u);
    EXPECT_EQ(UiScript::Requests()[0].answer, IDCANCEL) << "the refused pick returned nothing";
    EXPECT_STREQ(UiScript::Requests()[0].path, "");

    // After a refusal and then Cancel, the path must be empty and not still hold the refused pick.
    VetoDialog cancelled(TRUE);
    UiScript::AnswerFileDialog(IDOK, (m_dir + "/there.cmp").c_str());
    UiScript::AnswerFileDialog(IDCANCEL);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_STREQ(cancelled.GetPathName(), "");
}

TEST_F(FileDialogTest, TheRecordsFilterFileBufferAndDefaultExtension)
{
    // The extension and filter given here must lose to the fields set in m_ofn below, hence their
    // telling names.
    CFileDialog dialog(FALSE, "ignored", nullptr, OFN_HIDEREADONLY, "Ignored|*.x||");
    // Descriptions and patterns alternate, each ended by a null. The last written null and the one
    // the literal adds by itself form the empty string that ends the list.
    static const char filter[] = "Drawings (*.twd)\0*.twd\0Templates (*.twt)\0*.twt\0All Files (*.*)\0*.*\0";
    dialog.m_ofn.lpstrFilter = filter;
    dialog.m_ofn.nMaxCustFilter = 3;
    dialog.m_ofn.nFilterIndex = 2;
    dialog.m_ofn.lpstrDefExt = "twd";
    // The buffer works both ways: its text is the name first suggested, and the chosen path is
    // written over it.
    char buffer[_MAX_PATH] = "start.twt";
    dialog.m_ofn.lpstrFile = buffer;
    dialog.m_ofn.nMaxFile = sizeof buffer;
    dialog.SetTitle("Save As");
    UiScript::AnswerFileDialog(IDOK, (m_dir + "/plan").c_str());
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The extension comes from lpstrDefExt. Neither the suggested "start.twt" nor the second
    // filter, which is for *.twt, changes that.
    EXPECT_EQ(std::string(buffer), m_dir + "/plan.twd");
    const UiRequest& asked = UiScript::Requests().back();
    // The request shows the list in the constructor's form: nulls become bars, and two bars end
    // it.
    EXPECT_STREQ(asked.filter, "Drawings (*.twd)|*.twd|Templates (*.twt)|*.twt|All Files (*.*)|*.*||");
    EXPECT_EQ(asked.filterIndex, 2u);
    EXPECT_STREQ(asked.text, "start.twt");
    EXPECT_STREQ(asked.caption, "Save As");
    EXPECT_STREQ(asked.defaultExt, "twd");

    // A path the buffer cannot hold is refused like a veto, not cut short.
    const std::string deep = m_dir + "/" + std::string(300, 'n') + ".twd";
    UiScript::AnswerFileDialog(IDOK, deep.c_str());
    // The refused path leaves the dialog open, so it needs a second answer to end.
    UiScript::AnswerFileDialog(IDCANCEL);
    // Overwrites the path of the first run, so that the check below shows that neither the refusal
    // nor Cancel writes to the caller's buffer.
    std::snprintf(buffer, sizeof buffer, "kept");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_STREQ(buffer, "kept");
}
