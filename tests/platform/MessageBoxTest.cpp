#include "platform/CString.h"
#include "platform/MessageBox.h"
#include "platform/UiScript.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MessageBox, ScriptedAnswersAndWhatWasAsked)
{
    struct Row {
        const char* name;
        UINT type;
        int press;
    } rows[] = {
        {"ok", MB_OK, IDOK},
        {"yes of yes/no", MB_YESNO | MB_ICONQUESTION, IDYES},
        {"no of yes/no/cancel", MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
        {"retry", MB_RETRYCANCEL | MB_ICONEXCLAMATION, IDRETRY},
        {"ignore", MB_ABORTRETRYIGNORE, IDIGNORE},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        size_t before = UiScript::Requests().size();
        UiScript::AnswerMessageBox(r.press);
        EXPECT_EQ(AfxMessageBox(r.name, r.type), r.press);
        ASSERT_EQ(UiScript::Requests().size(), before + 1);
        const UiRequest& q = UiScript::Requests().back();
        EXPECT_EQ(q.kind, UiRequest::messageBox);
        EXPECT_STREQ(q.text, r.name);
        EXPECT_STREQ(q.caption, "Test Title");
        EXPECT_EQ(q.flags, r.type);
        EXPECT_EQ(q.answer, r.press);
        EXPECT_TRUE(q.answered);
    }
}

TEST(MessageBox, TextFromTheStringTable)
{
    UiScript::AnswerMessageBox(IDOK, "cannot be undone");
    UiScript::AnswerMessageBox(IDOK);
    EXPECT_EQ(AfxMessageBox(1400, MB_OK | MB_ICONSTOP), IDOK);
    EXPECT_EQ(AfxMessageBox(9999), IDOK);
    ASSERT_EQ(UiScript::Requests().size(), 2u);
    EXPECT_STREQ(UiScript::Requests()[0].text, "Delete \"%s\"?\r\nIt cannot be undone.");
    EXPECT_STREQ(UiScript::Requests()[1].text, "") << "a missing string shows empty";
    EXPECT_STREQ(AfxGetAppName(), "Test Title");
}

TEST(MessageBox, CallerCaptionWithMessageBox)
{
    UiScript::AnswerMessageBox(IDCANCEL);
    EXPECT_EQ(MessageBox(nullptr, "text", "Own caption", MB_OKCANCEL), IDCANCEL);
    EXPECT_STREQ(UiScript::Requests().back().caption, "Own caption");
}

// Faults of the script are the test's failures, reported as asked; the
// caller gets the neutral answer and goes on.
TEST(MessageBox, UnfittingOrMissingAnswersFail)
{
    std::vector<CString> failures;
    UiScript::Begin([&](const CString& m) { failures.push_back(m); });

    struct Row {
        const char* name;
        void (*script)();
        UINT type;
        int result;
        const char* failure;
    } rows[] = {
        {"unanswered", [] {}, MB_YESNO, IDNO, "unanswered message box \"unanswered\" (caption \"Test Title\", flags 0x4)"},
        {"button not offered", [] { UiScript::AnswerMessageBox(IDYES); }, MB_OK, IDOK,
         "the script presses button 6, which is not on the message box"},
        {"answer for another kind", [] { UiScript::AnswerHelp(); }, MB_OKCANCEL, IDCANCEL,
         "the script's next answer is for a help request, but asked: message box"},
        {"other text expected", [] { UiScript::AnswerMessageBox(IDOK, "Saved"); }, MB_OK, IDOK,
         "expected a message box saying \"Saved\""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        failures.clear();
        r.script();
        EXPECT_EQ(AfxMessageBox(r.name, r.type), r.result);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_NE(failures[0].Find(r.failure), -1) << failures[0].GetString();
        EXPECT_FALSE(UiScript::Requests().empty());
        // a fresh script for the next row: an answer of another kind stays
        UiScript::Begin([&](const CString& m) { failures.push_back(m); });
    }
}

} // namespace

namespace {

// Without a script nobody could answer on the headless display: the
// process ends saying what was asked instead of waiting for ever.
TEST(MessageBoxDeathTest, UnscriptedOnAHeadlessDisplayEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            UiScript::End();
            MessageBox(nullptr, "Save changes?", "Caption", MB_YESNO);
        },
        "unanswered message box \"Save changes\\?\" \\(caption \"Caption\", flags 0x4\\) on a headless display");
}

} // namespace
