// The drawing context handed to every draw, hit-test and measuring
// operation of the model: a device context together with the options of
// the view being drawn. Made for one paint, one hit test or one
// measurement and destroyed at its end; one that made its DC deletes it
// then. Not copied or assigned.
#pragma once

#include "platform/CDC.h"

class CView;
class KelOptions;

class KelDraw {
public:
    // Draws on dc, which the caller keeps.
    KelDraw(CDC* dc, KelOptions* options);
    // Draws on a client DC of the view's window, made and owned here;
    // prepared with the view's mapping when prepare is set.
    KelDraw(CView* view, KelOptions* options, BOOL prepare);
    virtual ~KelDraw();
    KelDraw(const KelDraw&) = delete;
    KelDraw& operator=(const KelDraw&) = delete;

    CDC* GetDC() const { return m_pDC; }
    // Draws on dc from now on (a repaint's slices change DCs); the caller
    // keeps it. Not for a context that made its own DC.
    void SetDC(CDC* dc) { m_pDC = dc; }
    KelOptions* GetOptions() const { return m_pOptions; }

protected:
    CDC* m_pDC;              ///< the device context drawn on
    KelOptions* m_pOptions;  ///< the view's options; not owned
    BOOL m_bOwnsDC;          ///< TRUE when the context made its DC and deletes it
    DWORD m_words[3];        ///< left unset here; the framework's context uses them
};
