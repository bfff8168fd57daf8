// A small child window that draws one symbol definition fitted and
// centred in four fifths of its client area. It draws a private deep copy
// whose primitives carry their own styles, so edits or deletions of the
// shared styles do not reach it.
#pragma once

#include "diagcore/model/KelOptions.h"
#include "platform/CWnd.h"
#include "uibase/KeRect.h"

class Kel2Draw;
class KelSymDef;

class KelSampleWnd : public CWnd {
public:
    KelSampleWnd();
    ~KelSampleWnd() override;

    // The definition given last is compared by identity: giving it again
    // does nothing, not even with redraw.
    void SetSymDef(KelSymDef* definition, BOOL redraw);
    KelSymDef* GetSymDef() const { return m_pSymDef; }
    const KelSymDef* GetPrivateCopy() const { return m_pCopy; }
    // The scale DrawSample used last (0 when it drew nothing).
    float GetLastScale() const { return m_lastScale; }

    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    // An enclosure with no width or no height is fitted by its other side
    // alone, one with neither at scale 1; no room draws nothing.
    void DrawSample(Kel2Draw* draw, KelSymDef* definition);

private:
    KeRect m_rect;                   ///< the client area of the last paint
    KelSymDef* m_pSymDef = nullptr;  ///< not owned
    KelSymDef* m_pCopy = nullptr;    ///< owned
    KelOptions m_options;
    float m_lastScale = 0.0f;

    DECLARE_MESSAGE_MAP()
};
