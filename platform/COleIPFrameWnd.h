// What an embedded document's in-place frame needs of the platform: the
// frame, whose bars go into the container's frame; the resize bar around
// the in-place window; and the drop target a window registers. Linux has
// no in-place activation of another program's objects, so nothing calls
// OnCreateControlBars but the framework's own tests; the drop target keeps
// its window and accepts nothing.
#pragma once

#include "platform/CFrameWnd.h"
#include "platform/CToolBar.h"

class COleIPFrameWnd : public CFrameWnd {
public:
    COleIPFrameWnd() = default;

    // Bars of the frame made in frame (the container's), owned by this one.
    virtual BOOL OnCreateControlBars(CFrameWnd* frame, CFrameWnd* docFrame);
};

// The hatched border an in-place window is sized by; drawn as a plain
// frame line.
class COleResizeBar : public CControlBar {
public:
    COleResizeBar() = default;
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = AFX_IDW_RESIZE_BAR);

    CSize CalcFixedLayout(BOOL, BOOL) override { return CSize(0, 0); }
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
};

class COleDropTarget {
public:
    COleDropTarget() = default;
    virtual ~COleDropTarget() = default;
    // Keeps the window; FALSE when it has none.
    BOOL Register(CWnd* wnd);
    CWnd* GetRegistered() const { return m_pWnd; }

private:
    CWnd* m_pWnd = nullptr;   ///< not owned
};
