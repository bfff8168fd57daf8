// The program's main frame: the framework's, plus the hidden "Extra" bar
// that carries no buttons of its own.
#pragma once

#include "diagcore/shell/KelMainFrame.h"

class KeMainFrame : public KelMainFrame {
    DECLARE_DYNAMIC(KeMainFrame)
public:
    KeMainFrame() = default;
    ~KeMainFrame() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnTimer(UINT_PTR id);

    DECLARE_MESSAGE_MAP()
};
