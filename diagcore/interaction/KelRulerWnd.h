// The three windows of a view's rulers (see KelRulerMgr.h). Each passes
// the mouse on to the view as if it moved over the view, and leaves the
// cursor as it is.
#pragma once

#include "platform/CWnd.h"

class CDC;
class KelRulerMgr;
class KelView;

class KelRulerWnd : public CWnd {
public:
    KelRulerWnd(KelRulerMgr* mgr, KelView* view) : m_pMgr(mgr), m_pView(view) {}
    ~KelRulerWnd() override;

    // The mapping under which the ruler draws in the view's logical units
    // along its length.
    virtual void PrepareRulerDC(CDC* dc);

    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);

protected:
    KelRulerMgr* m_pMgr;   ///< the owner
    KelView* m_pView;

    DECLARE_MESSAGE_MAP()
};

class KelHorzRuler : public KelRulerWnd {
public:
    using KelRulerWnd::KelRulerWnd;
    void PrepareRulerDC(CDC* dc) override;
    void OnPaint();
    // The cursor marker, inverting: drawn twice it is gone.
    void DrawMarker(CDC* dc, int x);

protected:
    DECLARE_MESSAGE_MAP()
};

class KelVertRuler : public KelRulerWnd {
public:
    using KelRulerWnd::KelRulerWnd;
    void PrepareRulerDC(CDC* dc) override;
    void OnPaint();
    void DrawMarker(CDC* dc, int y);

protected:
    DECLARE_MESSAGE_MAP()
};

class KelRulerCorner : public KelRulerWnd {
public:
    using KelRulerWnd::KelRulerWnd;
    void OnPaint();

protected:
    DECLARE_MESSAGE_MAP()
};
