// The frame of library documents, which never shows: a library opens into
// the program's manager and leaves no window.
#pragma once

#include "platform/CMDIFrameWnd.h"

class KelSymLibMDIChildWnd : public CMDIChildWnd {
    DECLARE_DYNCREATE(KelSymLibMDIChildWnd)
public:
    KelSymLibMDIChildWnd() = default;
    void ActivateFrame(int) override {}
};
