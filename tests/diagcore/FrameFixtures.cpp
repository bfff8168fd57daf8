#include "tests/diagcore/FrameFixtures.h"

#include "diagcore/interaction/KelView.h"
#include "diagcore/shell/KelMDIChildWnd.h"
#include "platform/LayerClock.h"
#include "platform/WinReg.h"
#include "platform/WinUser.h"

#include <gtest/gtest.h>

#include <filesystem>

IMPLEMENT_DYNCREATE(FrameDrawing, KelDoc)

void FrameDrawing::OnIdle()
{
    ++idles;
    if (onIdle)
        onIdle();
    KelDoc::OnIdle();
}

void StateUI::Enable(BOOL on)
{
    enabled = on ? 1 : 0;
    m_bEnableChanged = TRUE;
}

void StateUI::SetText(LPCSTR t)
{
    textSet = TRUE;
    text = t ? t : "";
}

StateUI UpdateOf(CCmdTarget* target, UINT id)
{
    StateUI ui;
    ui.m_nID = id;
    ui.DoUpdate(target, FALSE);
    return ui;
}

FrameApplication::FrameApplication(KelMainFrame* frame)
{
    LayerClockUseSteps(TRUE);
    scratch.SetEnv("XDG_CONFIG_HOME", dir + "/config");
    scratch.SetEnv("XDG_STATE_HOME", dir + "/state");
    RegSetStoreFolder((dir + "/registry").c_str());
    std::filesystem::create_directories(dir + "/bin");
    app.program = (dir + "/bin/tarnwick").c_str();
    app.SetRegistryKey("Frame Works");
    app.LoadStdProfileSettings(4);
    drawings = new KelDocTemplate(7410, RUNTIME_CLASS(FrameDrawing), RUNTIME_CLASS(KelMDIChildWnd),
                                  RUNTIME_CLASS(KelView));
    app.AddDocTemplate(drawings);
    app.EnableLibrarySupport();
    main = frame ? frame : new KelMainFrame;
    created = main->LoadFrame(0);
    if (created) {
        main->MoveWindow(0, 0, 800, 600);
        app.m_pMainWnd = main;
    }
}

FrameApplication::~FrameApplication()
{
    LayerFailTimers(FALSE);
    if (app.m_pMainWnd) {
        app.SetForceExitWithoutSave(TRUE);
        for (CDocument* d = nullptr; (d = main->GetActiveDocument()) != nullptr;)
            d->OnCloseDocument();
        app.m_pMainWnd->SendMessage(WM_CLOSE);
    }
    RegSetStoreFolder(nullptr);
    LayerClockUseSteps(FALSE);
}

FrameDrawing* FrameApplication::NewDrawing()
{
    main->SendMessage(WM_COMMAND, ID_FILE_NEW);
    return dynamic_cast<FrameDrawing*>(main->GetActiveDocument());
}

void FrameApplication::Idle() const
{
    main->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
}
