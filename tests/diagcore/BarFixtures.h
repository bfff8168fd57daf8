// A drawing in a frame that carries the frame toolbars: the frame's own
// Standard and Shapes bars, tool combo and sample window, and the
// framework's bars the builder made for it; the frame's view is active.
#pragma once

#include "diagcore/interaction/KelFrameToolBars.h"
#include "diagcore/interaction/KelToolBar.h"
#include "diagcore/shell/KelSampleWnd.h"
#include "platform/CFrameWnd.h"
#include "tests/diagcore/TaskFixtures.h"
#include "uibase/KeComboBox.h"

#include <string>
#include <vector>

// A combo's items in list order.
std::vector<std::string> ComboItems(KeComboBox* combo);

struct BarDrawing {
    TaskDrawing d;
    KelToolBar standard;
    KelToolBar shapes;
    KeComboBox toolCombo;
    KelSampleWnd sample;
    BOOL built = FALSE;

    // The frame owns its bars, or with viewOwns its view does.
    explicit BarDrawing(BOOL viewOwns = FALSE);
    ~BarDrawing();
    CFrameWnd* Frame() const { return d.framed->frame; }
    KelFrameBarSet Set() const { return GetFrameBarSet(Frame()); }
    // One idle command-UI pass over the frame's windows, as the
    // application runs it.
    void Idle() const;
    // The combo notification code from the combo with that id, as the
    // control sends it.
    void Notify(KeComboBox* combo, int code) const;
};
