// The four toolbars of a frame that shows drawings: Standard, Drawing
// (with the tool combo 60005 and the symbol sample 60006), Layers and
// Views (the layer combo 60020 and the layer-view combo 60021) and the
// hidden Shapes bar. The task manager keeps their contents.
//
// The Standard and Shapes bars, the tool combo and the sample window are
// the frame's; the Drawing and Layers and Views bars and their combos are
// the framework's, one set for each frame built, made here and ending
// with the frame's windows.
#pragma once

#include "platform/windef.h"

class CFrameWnd;
class CToolBar;
class CWnd;
class KeComboBox;
class KelToolBar;

// frame: the bars' parent; owner: where their commands go. The bars are
// titled and docked only when the two are one window. FALSE when a bar,
// its bitmap or its buttons cannot be made; a combo or sample window that
// cannot be made is left out.
BOOL CreateFrameToolBars(CFrameWnd* frame, CWnd* owner, CToolBar* standardBar, CToolBar* shapesBar,
                         KeComboBox* toolCombo, CWnd* sampleWnd);

// The framework's bars and combos built for a frame; null members when it
// has none (or they have ended).
struct KelFrameBarSet {
    KelToolBar* drawingBar = nullptr;
    KelToolBar* layersBar = nullptr;
    KeComboBox* layerCombo = nullptr;
    KeComboBox* layerViewCombo = nullptr;
};
KelFrameBarSet GetFrameBarSet(const CWnd* frame);
// How many frames' sets are alive.
int GetFrameBarSetCount();
