// The framework's drawing context: the device context and view options of
// KelDraw, plus what a graphic needs while it draws. Each graphic first
// chooses its colour into it (use its own style colour, or the chosen
// one); line and text styles then read that choice.
#pragma once

#include "uibase/KelDraw.h"

class KelLayerView;

class Kel2Draw : public KelDraw {
public:
    Kel2Draw(CDC* dc, KelOptions* options, KelLayerView* layerView = nullptr)
        : KelDraw(dc, options), m_pLayerView(layerView)
    {
        m_words[0] = m_words[1] = m_words[2] = 0;
    }

    KelLayerView* m_pLayerView;   ///< the layer view drawn, when drawing by layer
    BOOL m_bUseOwnColor = FALSE;  ///< draw in the style's own colour
    COLORREF m_color = 0;         ///< the chosen colour, when not the style's own
    BOOL m_bClipSaved = FALSE;    ///< the DC's state was saved to clip out clash gaps
    BOOL m_bColorMode = TRUE;     ///< selected and inactive graphics in the option colours
};

// The view's options the context carries, or those of a new drawing when
// it carries none.
KelOptions& KelOptionsOf(const Kel2Draw* draw);
