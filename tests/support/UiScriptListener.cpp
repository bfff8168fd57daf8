// Runs every test under a UI script: a message box, dialog or help request
// that the test did not answer fails the test where it was asked, and an
// answer left over at the end fails it too.
#include "platform/UiScript.h"

#include <gtest/gtest.h>

namespace {

class UiScriptListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        UiScript::Begin([](const CString& message) { ADD_FAILURE() << message.GetString(); });
    }

    // End events run in reverse order of the listeners, so this comes
    // before the printer reports the test's result.
    void OnTestEnd(const testing::TestInfo&) override
    {
        if (UiScript::Pending() > 0)
            ADD_FAILURE() << UiScript::Pending() << " scripted answer(s) never asked for";
        UiScript::End();
    }
};

const bool kInstalled = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new UiScriptListener);
    return true;
}();

} // namespace
