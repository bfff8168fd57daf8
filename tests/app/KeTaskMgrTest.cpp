// The program's task manager shows and hides the main frame's "Extra" bar
// and leaves every other command to the framework's.

#include "app/KeTaskMgr.h"

#include "platform/CFrameWnd.h"
#include "platform/CRect.h"
#include "platform/CToolBar.h"
#include "platform/CWinApp.h"

#include <gtest/gtest.h>

namespace {
struct RecordingUI : CCmdUI {
    void Enable(BOOL on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
    int enabled = -1;
    int checked = -1;
};
} // namespace

TEST(KeTaskMgr, TheExtraBarCommandTogglesTheBarAndItsUpdateFollowsTheBar)
{
    CWinApp app("Task manager test");
    CToolBar extra;
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, RECT{0, 0, 400, 300}));
    app.m_pMainWnd = frame;
    ASSERT_TRUE(extra.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | CBRS_ALIGN_TOP, CRect(0, 1, 0, 1),
                               KeTaskMgr::kIdExtraBar));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    extra.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&extra);
    frame->ShowControlBar(&extra, FALSE, FALSE);

    KeTaskMgr taskMgr;
    for (BOOL visible : {TRUE, FALSE}) {
        SCOPED_TRACE(visible);
        EXPECT_TRUE(taskMgr.OnCommandMsg(KeTaskMgr::kIdExtraBar));
        EXPECT_EQ(extra.IsVisible(), visible);
        RecordingUI ui;
        ui.m_nID = KeTaskMgr::kIdExtraBar;
        EXPECT_TRUE(taskMgr.OnCommandUpdate(KeTaskMgr::kIdExtraBar, &ui));
        EXPECT_EQ(ui.checked, visible);
        EXPECT_EQ(ui.enabled, TRUE);
    }
    // Not ours: the framework's manager answers, and knows no such command.
    EXPECT_FALSE(taskMgr.OnCommandMsg(1234));
    EXPECT_TRUE(taskMgr.IsTaskEnabled());
    EXPECT_FALSE(taskMgr.OnToolTipText(nullptr, nullptr));

    app.m_pMainWnd = nullptr;
    frame->DestroyWindow();
}
