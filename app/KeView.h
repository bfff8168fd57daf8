// The program's drawing view: the framework's, plus the command that
// centres an old drawing once it is read (posted by the document).
#pragma once

#include "diagcore/interaction/KelView.h"

class KeView : public KelView {
    DECLARE_DYNCREATE(KeView)
protected:
    KeView() = default;

public:
    static constexpr UINT kIdReCentreDrawing = 32916;

    ~KeView() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* dc) override;

    void OnDelayReCentreDrawing();

    DECLARE_MESSAGE_MAP()
};
