// Runs every test under a UI script: a message box, dialog or help request
// that the test did not answer fails the test where it was asked, and an
// answer left over at the end fails it too. The clock moves only when a
// test steps it, and windows a test left behind go with it, so no test
// sees another's messages.
#include "platform/LayerClock.h"
#include "platform/UiScript.h"
#include "platform/WinUser.h"

#include <gtest/gtest.h>

namespace {

class UiScriptListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        LayerClockUseSteps(TRUE);
        UiScript::Begin([](const CString& message) { ADD_FAILURE() << message.GetString(); });
    }

    // End events run in reverse order of the listeners, so this comes
    // before the printer reports the test's result.
    void OnTestEnd(const testing::TestInfo&) override
    {
        if (UiScript::Pending() > 0)
            ADD_FAILURE() << UiScript::Pending() << " scripted answer(s) never asked for";
        while (HWND top = GetTopWindow(nullptr))
            DestroyWindow(top);
        MSG m;
        for (int i = 0; i < 100000 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
        }
        UiScript::End();
    }
};

const bool kInstalled = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new UiScriptListener);
    return true;
}();

} // namespace
