// A program's application with the framework's main frame over drawings
// in the framework's child frames, offscreen, on the stepped clock.
#pragma once

#include "diagcore/shell/KelApp.h"
#include "diagcore/shell/KelDoc.h"
#include "diagcore/shell/KelDocTemplate.h"
#include "diagcore/shell/KelMainFrame.h"
#include "platform/CCmdTarget.h"
#include "tests/support/ScratchDir.h"

#include <functional>
#include <string>

// A drawing that counts its idle passes and may act in one.
class FrameDrawing : public KelDoc {
    DECLARE_DYNCREATE(FrameDrawing)
public:
    int idles = 0;
    std::function<void()> onIdle;
    void OnIdle() override;
};

class FrameApp : public KelApp {
public:
    CString program;
    CString GetProgramPath() override { return program; }
};

// What an update handler set.
class StateUI : public CCmdUI {
public:
    int check = -1;
    int enabled = -1;
    BOOL textSet = FALSE;
    CString text;
    void Enable(BOOL on) override;
    void SetCheck(int c) override { check = c; }
    void SetText(LPCSTR t) override;
};
// The update of a command id offered to target.
StateUI UpdateOf(CCmdTarget* target, UINT id);

struct FrameApplication {
    ScratchDir scratch{"frames"};
    const std::string dir = scratch.Path();
    FrameApp app;
    KelDocTemplate* drawings = nullptr;
    KelMainFrame* main = nullptr;
    BOOL created = FALSE;

    // With main made by the caller (a subclass) or a KelMainFrame.
    explicit FrameApplication(KelMainFrame* frame = nullptr);
    ~FrameApplication();
    // A new drawing in its own child frame, active.
    FrameDrawing* NewDrawing();
    // One idle command-UI pass over the main frame's windows.
    void Idle() const;
};
