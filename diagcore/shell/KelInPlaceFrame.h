// The frame of a drawing active in place in a container: its bars go into
// the container's frame (owned here, untitled and undocked), with a resize
// bar and a drop target of its own, and a symbol-library manager of its
// own, empty.
#pragma once

#include "diagcore/interaction/KelToolBar.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/shell/KelSampleWnd.h"
#include "platform/COleIPFrameWnd.h"
#include "uibase/KeComboBox.h"

class KelInPlaceFrame : public COleIPFrameWnd {
    DECLARE_DYNCREATE(KelInPlaceFrame)
public:
    KelInPlaceFrame() = default;
    ~KelInPlaceFrame() override = default;

    // The framework's bars with frame as their parent and this frame as
    // their owner.
    BOOL OnCreateControlBars(CFrameWnd* frame, CFrameWnd* docFrame) override;

    KelToolBar& GetStandardBar() { return m_wndToolBar; }
    KelToolBar& GetShapesBar() { return m_wndShapesBar; }
    COleResizeBar& GetResizeBar() { return m_wndResizeBar; }
    COleDropTarget& GetDropTarget() { return m_dropTarget; }
    KelSymLibMgr& GetSymLibMgr() { return m_symLibMgr; }

    // The resize bar (59395) and the drop target; -1 when either fails.
    int OnCreate(LPCREATESTRUCT cs);

protected:
    KelToolBar m_wndToolBar;
    KelToolBar m_wndShapesBar;
    COleResizeBar m_wndResizeBar;
    COleDropTarget m_dropTarget;
    KeComboBox m_wndToolCombo;
    KelSampleWnd m_wndSample;
    KelSymLibMgr m_symLibMgr;

    DECLARE_MESSAGE_MAP()
};
