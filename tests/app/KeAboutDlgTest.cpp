// The About box as the user sees it once it has opened.

#include "app/KeAboutDlg.h"

#include "platform/CWinApp.h"
#include "platform/UiScript.h"
#include "platform/WinUser.h"

#include <gtest/gtest.h>

TEST(KeAboutDlg, ShowsTheProgramsIconAndVersionUnderItsCaption)
{
    CWinApp app("Tarnwick");
    KeAboutDlg dlg;
    CString version, name;
    LRESULT icon = 0;
    BOOL iconShown = FALSE;
    UiScript::AnswerDialog(0, {UiStep::Call([&](HWND) {
                                   dlg.GetDlgItemText(KeAboutDlg::kIdVersion, version);
                                   dlg.GetDlgItemText(KeAboutDlg::kIdName, name);
                                   CWnd* iconItem = dlg.GetDlgItem(KeAboutDlg::kIdIcon);
                                   icon = iconItem ? iconItem->SendMessage(STM_GETICON) : 0;
                                   iconShown = iconItem && iconItem->IsWindowVisible();
                               }),
                               UiStep::Press(IDOK)});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(version, "4.44 b");
    EXPECT_STREQ(name, "Tarnwick");
    EXPECT_NE(icon, 0);
    EXPECT_TRUE(iconShown);
    ASSERT_FALSE(UiScript::Requests().empty());
    EXPECT_STREQ(UiScript::Requests().back().text, "IDD_ABOUT_UK");
    EXPECT_STREQ(UiScript::Requests().back().caption, "About Tarnwick");
}
