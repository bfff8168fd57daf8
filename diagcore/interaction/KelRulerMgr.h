// The rulers of a drawing view: a top and a left ruler in the drawing's
// user unit at the view's zoom and scroll position, and the corner box
// naming the unit. Owned by the view (made in OnCreate, deleted with it);
// it owns the three windows, children of the view's frame that stay where
// they are made: the view's window is inset by their thickness instead,
// so a ruler's x (y) is the view's client x (y).
#pragma once

#include "platform/windef.h"
#include "uibase/KePoint.h"

class KelHorzRuler;
class KelRulerCorner;
class KelVertRuler;
class KelView;

// A length of millimetres on the screen in pixels, each axis.
POINT KelRulerMmToPixels(int x, int y);
// A length of the view's pixels in logical units at its zoom, each axis.
POINT KelRulerPixelsToLP(KelView* view, int x, int y);

class KelRulerMgr {
public:
    explicit KelRulerMgr(KelView* view);
    virtual ~KelRulerMgr();
    KelRulerMgr(const KelRulerMgr&) = delete;
    KelRulerMgr& operator=(const KelRulerMgr&) = delete;

    // Shows or hides the three windows and moves the view's scroll offsets
    // with its client area, so the drawing stays where it is on the screen.
    void Show(BOOL show);
    void InvalidateRulers(BOOL update);
    // The cursor over the view, in its client pixels: the markers follow.
    void OnMouseMove(int x, int y);
    // The rulers' room, taken from the view's window rectangle.
    void CalcWindowRect(RECT* rect) const;

    BOOL IsShown() const { return m_shown; }
    int GetThickness() const { return m_thickness; }
    const KePoint& GetCursorPoint() const { return m_cursor; }
    KelHorzRuler* GetTopRuler() const { return m_pTop; }
    KelVertRuler* GetLeftRuler() const { return m_pLeft; }
    KelRulerCorner* GetCorner() const { return m_pCorner; }
    KelView* GetView() const { return m_pView; }

    // Shared by every ruler manager, read by each construction.
    static int s_screenWd;     ///< pixels (SM_CXSCREEN)
    static int s_screenHt;
    static int s_screenWdMM;   ///< millimetres (HORZSIZE)
    static int s_screenHtMM;

private:
    KelHorzRuler* m_pTop = nullptr;      ///< owned, child 59397
    KelVertRuler* m_pLeft = nullptr;     ///< owned, child 59398
    KelRulerCorner* m_pCorner = nullptr; ///< owned, child 59399
    KePoint m_cursor{0, 0};              ///< the markers' place, view client pixels
    int m_thickness = 0;                 ///< pixels
    BOOL m_shown = FALSE;
    KelView* m_pView;                    ///< the owner
};
