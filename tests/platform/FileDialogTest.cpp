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
        std::ofstream(m_dir + "/there.cmp") << "x";
        std::ofstream(m_dir + "/locked.cmp") << "x";
        ::chmod((m_dir + "/locked.cmp").c_str(), 0444);
        // Root writes read-only files: the layer holds it read-only for all.
        HoldPathReadOnly((m_dir + "/locked.cmp").c_str(), TRUE);
    }
    void TearDown() override { HoldPathReadOnly((m_dir + "/locked.cmp").c_str(), FALSE); }

    ScratchDir m_scratch{"filedlg"};
    const std::string m_dir = m_scratch.Path();
};

TEST_F(FileDialogTest, WhatWasAskedAndWhatCameBack)
{
    CFileDialog save(FALSE, "cmp", "plant.cmp", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, "Libraries|*.cmp;*.lib||");
    save.m_ofn.nFilterIndex = 1;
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
    EXPECT_STREQ(asked.path, (m_dir + "/new.cmp").c_str());

    // A name with an extension keeps it; Cancel gives no path.
    UiScript::AnswerFileDialog(IDOK, (m_dir + "/other.lib").c_str());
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
    UiScript::Begin([&](const CString& m) { failures.push_back(m); });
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
        failures.clear();
        CFileDialog dialog(row.open, nullptr, nullptr, row.flags, nullptr);
        UiScript::AnswerFileDialog(IDOK, row.path.c_str());
        const INT_PTR got = dialog.DoModal();
        if (row.why) {
            EXPECT_EQ(got, IDCANCEL);
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_NE(failures[0].Find(row.why), -1) << failures[0].GetString();
        } else {
            EXPECT_EQ(got, IDOK);
            EXPECT_TRUE(failures.empty());
            EXPECT_STREQ(dialog.GetPathName(), row.path.c_str());
        }
    }
    failures.clear();
    CFileDialog unanswered(TRUE, nullptr, "a.cmp", 0, "All|*||");
    EXPECT_EQ(unanswered.DoModal(), IDCANCEL);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].Find("unanswered open file dialog for \"a.cmp\""), -1) << failures[0].GetString();
    UiScript::Begin([](const CString& m) { ADD_FAILURE() << m.GetString(); });
}

} // namespace
