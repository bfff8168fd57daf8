// Control bars in a frame: a toolbar's buttons report to the owner and
// take their states from the idle update pass, the frame lays the bars
// out in rows, saves and restores their layout in the profile, and the
// tooltip control finds the tool under a relayed mouse message.
#include "platform/CControls.h"
#include "platform/CFrameWnd.h"
#include "platform/CToolBar.h"
#include "platform/CToolTipCtrl.h"
#include "platform/CWinApp.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kToolbar = 300;   // buttons 1000, a separator, 1002
constexpr UINT kFirst = 1000, kSecond = 1002;

class BarFrame : public CFrameWnd {
public:
    void OnFirst() { commands.push_back(kFirst); }
    void OnSecond() { commands.push_back(kSecond); }
    void OnUpdateSecond(CCmdUI* ui)
    {
        ui->Enable(secondEnabled);
        ui->SetCheck(secondChecked);
    }
    LRESULT OnMessageString(WPARAM id, LPARAM)
    {
        flyBy.push_back(UINT(id));
        return 0;
    }
    std::vector<UINT> commands;
    std::vector<UINT> flyBy;
    BOOL secondEnabled = TRUE;
    BOOL secondChecked = FALSE;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BarFrame, CFrameWnd)
    ON_COMMAND(kFirst, &BarFrame::OnFirst)
    ON_COMMAND(kSecond, &BarFrame::OnSecond)
    ON_UPDATE_COMMAND_UI(kSecond, &BarFrame::OnUpdateSecond)
    ON_MESSAGE(WM_SETMESSAGESTRING, &BarFrame::OnMessageString)
END_MESSAGE_MAP()

// The frame deletes itself when its window ends; its bars and pane are
// the fixture's.
struct Framed {
    BarFrame& frame = *new BarFrame;
    CWnd pane;
    CToolBar one, two;
    Framed()
    {
        EXPECT_TRUE(frame.Create(nullptr, "bars", WS_OVERLAPPEDWINDOW, RECT{0, 0, 400, 300}));
        EXPECT_TRUE(pane.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, &frame, AFX_IDW_PANE_FIRST));
        frame.EnableDocking(CBRS_ALIGN_ANY);
        for (CToolBar* bar : {&one, &two}) {
            EXPECT_TRUE(bar->CreateEx(&frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_FLYBY,
                                      CRect(0, 1, 0, 1), bar == &one ? 5001 : 5002));
            EXPECT_TRUE(bar->LoadToolBar(kToolbar));
            bar->EnableDocking(CBRS_ALIGN_ANY);
            frame.DockControlBar(bar);
        }
    }
    ~Framed()
    {
        if (frame.m_hWnd)
            frame.DestroyWindow();
    }
    void Click(CToolBar& bar, int index)
    {
        RECT r{};
        bar.GetItemRect(index, &r);
        const LPARAM at = MAKELPARAM(WORD((r.left + r.right) / 2), WORD((r.top + r.bottom) / 2));
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        bar.SendMessage(WM_LBUTTONUP, 0, at);
    }
    RECT Placed(CWnd& wnd)
    {
        RECT r{};
        wnd.GetWindowRect(&r);
        frame.ScreenToClient(&r);
        return r;
    }
};

} // namespace

TEST(ControlBar, ButtonsReportToTheOwnerAndTakeTheirStatesFromTheIdlePass)
{
    Framed f;
    ASSERT_EQ(f.one.GetCount(), 3);
    EXPECT_EQ(f.one.GetItemID(0), kFirst);
    EXPECT_TRUE(f.one.GetButtonStyle(1) & TBBS_SEPARATOR);
    f.Click(f.one, 0);
    f.Click(f.one, 2);
    EXPECT_EQ(f.frame.commands, (std::vector<UINT>{kFirst, kSecond}));

    f.frame.secondEnabled = FALSE;
    f.frame.secondChecked = TRUE;
    f.frame.SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
    EXPECT_TRUE(f.one.GetButtonStyle(2) & TBBS_DISABLED);
    EXPECT_TRUE(f.one.GetButtonStyle(2) & TBBS_CHECKED);
    // A handler of the command alone leaves the button enabled.
    EXPECT_FALSE(f.one.GetButtonStyle(0) & TBBS_DISABLED);
    f.frame.commands.clear();
    f.Click(f.one, 2);
    EXPECT_TRUE(f.frame.commands.empty());

    // Deleting an item closes the gap.
    RECT before{};
    f.one.GetItemRect(2, &before);
    EXPECT_TRUE(f.one.SendMessage(TB_DELETEBUTTON, 1));
    RECT after{};
    f.one.GetItemRect(1, &after);
    EXPECT_EQ(f.one.GetItemID(1), kSecond);
    EXPECT_EQ(after.left, before.left - 8);
    EXPECT_EQ(f.one.SendMessage(TB_BUTTONCOUNT), 2);
    EXPECT_FALSE(f.one.SendMessage(TB_DELETEBUTTON, 7));
}

TEST(ControlBar, TheFlyByTextGoesToTheOwnerAndTheTipIsTheStringsSecondPart)
{
    Framed f;
    RECT r{};
    f.one.GetItemRect(2, &r);
    f.one.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(WORD(r.left + 2), WORD(r.top + 2)));
    EXPECT_EQ(f.one.GetHotItem(), 2);
    EXPECT_EQ(std::string(f.one.GetHotTipText().GetString()), "Frame tip");
    f.one.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(WORD(390), WORD(r.top + 2)));
    EXPECT_EQ(f.one.GetHotItem(), -1);
    EXPECT_EQ(f.frame.flyBy, (std::vector<UINT>{kSecond, 0}));
    // A string without a line feed has no tip.
    EXPECT_EQ(std::string(CToolBar::GetTipText(1301).GetString()), "");
}

TEST(ControlBar, DockedBarsTakeARowEachAboveThePane)
{
    Framed f;
    f.frame.RecalcLayout();
    const RECT one = f.Placed(f.one), two = f.Placed(f.two), pane = f.Placed(f.pane);
    EXPECT_EQ(one.top, 0);
    EXPECT_EQ(two.top, one.bottom);
    EXPECT_EQ(pane.top, two.bottom);
    EXPECT_EQ(f.one.GetDockSide(), UINT(AFX_IDW_DOCKBAR_TOP));
    f.frame.ShowControlBar(&f.one, FALSE, FALSE);
    EXPECT_EQ(f.Placed(f.two).top, 0);
    EXPECT_EQ(f.frame.GetControlBar(5002), &f.two);
    EXPECT_EQ(f.frame.GetControlBar(5003), nullptr);
}

TEST(ControlBar, TheLayoutGoesToTheProfileAndComesBack)
{
    ScratchDir scratch{"bar-state"};
    scratch.SetEnv("XDG_CONFIG_HOME", scratch.Path());
    CWinApp app("Bar state test");
    Framed f;
    f.frame.DockControlBar(&f.two, AFX_IDW_DOCKBAR_BOTTOM);
    f.frame.ShowControlBar(&f.one, FALSE, FALSE);
    f.frame.SaveBarState("Layout\\Test\\Bars");
    const std::string ini = ReadIniWithPython(app.GetProfilePath().GetString());
    EXPECT_NE(ini.find("Layout/Test\\Bars-Bar5001\\Visible=0"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Layout/Test\\Bars-Bar5002\\Side=59422"), std::string::npos) << ini;

    f.frame.ShowControlBar(&f.one, TRUE, FALSE);
    f.frame.DockControlBar(&f.two, AFX_IDW_DOCKBAR_TOP);
    f.frame.LoadBarState("Layout\\Test\\Bars");
    EXPECT_FALSE(f.one.IsVisible());
    EXPECT_EQ(f.two.GetDockSide(), UINT(AFX_IDW_DOCKBAR_BOTTOM));
    // A layout never saved leaves the bars as they are.
    f.frame.LoadBarState("Layout\\Other\\Bars");
    EXPECT_FALSE(f.one.IsVisible());
}

namespace {
// Answers the tooltip's text requests.
class TipOwner : public CWnd {
public:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT*) override
    {
        auto* ask = reinterpret_cast<TOOLTIPTEXT*>(lParam);
        if (ask->hdr.code != TTN_NEEDTEXT)
            return FALSE;
        asked.push_back(UINT(ask->hdr.idFrom));
        ask->lpszText = const_cast<LPSTR>("tool text");
        return TRUE;
    }
    std::vector<UINT> asked;
};
} // namespace

TEST(ControlBar, TheTooltipFindsTheToolUnderARelayedMove)
{
    TipOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "tips", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr,
                               nullptr));
    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&owner));
    const RECT near{10, 10, 50, 50};
    ASSERT_TRUE(tips.AddTool(&owner, LPSTR_TEXTCALLBACK, &near, 7));
    const RECT far{100, 100, 150, 150};
    ASSERT_TRUE(tips.AddTool(&owner, "fixed", &far, 8));
    EXPECT_EQ(tips.GetToolCount(), 2);
    MSG msg{};
    msg.hwnd = owner.m_hWnd;
    msg.message = WM_MOUSEMOVE;
    msg.lParam = MAKELPARAM(20, 20);
    tips.RelayEvent(&msg);
    EXPECT_EQ(tips.GetCurrentTool(), 7);
    EXPECT_EQ(std::string(tips.GetCurrentText().GetString()), "tool text");
    EXPECT_EQ(owner.asked, std::vector<UINT>{7});
    msg.lParam = MAKELPARAM(120, 120);
    tips.RelayEvent(&msg);
    EXPECT_EQ(tips.GetCurrentTool(), 8);
    EXPECT_EQ(std::string(tips.GetCurrentText().GetString()), "fixed");
    msg.lParam = MAKELPARAM(70, 70);
    tips.RelayEvent(&msg);
    EXPECT_EQ(tips.GetCurrentTool(), -1);
    tips.DelTool(&owner, 7);
    EXPECT_EQ(tips.GetToolCount(), 1);
    TOOLINFO info;
    EXPECT_FALSE(tips.GetToolInfo(info, &owner, 7));
    EXPECT_TRUE(tips.GetToolInfo(info, &owner, 8));
    tips.DestroyWindow();
    owner.DestroyWindow();
}

TEST(ControlBar, AComboKeepsItsExtendedInterfaceSwitch)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWN, RECT{0, 0, 100, 200}, &host, 77));
    EXPECT_FALSE(combo.SendMessage(CB_GETEXTENDEDUI));
    EXPECT_EQ(combo.SendMessage(CB_SETEXTENDEDUI, TRUE), CB_OKAY);
    EXPECT_TRUE(combo.SendMessage(CB_GETEXTENDEDUI));
    host.DestroyWindow();
}
