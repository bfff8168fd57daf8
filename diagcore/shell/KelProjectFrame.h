// A frame that shows nothing, for documents that need a frame but no
// window of theirs on the screen. It loads no accelerators: its keys are
// the main frame's. No template of the framework uses it.
#pragma once

#include "platform/CFrameWnd.h"

class KelProjectFrame : public CFrameWnd {
    DECLARE_DYNCREATE(KelProjectFrame)
public:
    KelProjectFrame() = default;

    // Title, icon window class and menu of the resource id, the default
    // rectangle; with no context the descendants get their initial update.
    BOOL LoadFrame(UINT idResource, DWORD style = WS_OVERLAPPEDWINDOW, CWnd* parent = nullptr,
                   void* context = nullptr) override;
    void ActivateFrame(int) override {}
};
