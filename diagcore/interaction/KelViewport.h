// What a drawing view shows of the drawing area: a square centred on the
// logical origin, as large as the document's maximum dimension, at a zoom
// and scroll position. Owned by its view (made in OnCreate, deleted with
// it); it prepares the view's device contexts, answers its size and scroll
// messages and performs every zoom.
//
// Logical units are 0.1 mm, the origin is the area's centre, both axes
// grow right and down. A device position p relative to the area's centre
// is at client x = p - horizontal offset; a scroll position is
// offset + device size / 2. The area is never more than 32767 pixels wide
// or high at any zoom.
#pragma once

#include "platform/WinHandles.h"
#include "platform/windef.h"

struct HDC__;
typedef HDC__* HDC;

class CDC;
class CScrollBar;
class KelView;

class KelViewport {
public:
    explicit KelViewport(KelView* view);

    // ---- Extents and the mapping
    // The area from the document; the screen's size read again.
    void SetupExtents();
    void CalcExtents(double width, double height);
    // Anisotropic: window extent the area in logical units, viewport
    // extent its device size, the origin moved by the scroll offsets.
    void PrepareDC(CDC* dc);

    // ---- The view's messages
    void OnSize(UINT type, int cx, int cy);
    // TRUE when the code moved the view (SB_ENDSCROLL does not).
    BOOL OnHScroll(UINT code, int pos, CScrollBar* bar);
    BOOL OnVScroll(UINT code, int pos, CScrollBar* bar);

    // ---- Zooms
    void ClampZoom(double zoom);
    // cx, cy: where the window's centre lies, in halves of the area's
    // size from its centre (-1 left or top edge, 1 right or bottom edge).
    void SetZoom(double zoom, double cx, double cy);
    // A click (no width or no height) re-centres at about this zoom.
    void ZoomArea(CDC* dc, RECT* rectLP);
    void ZoomLPArea(RECT* rectLP);
    void ZoomAroundCentre(double zoom);
    void GetCentreRatio(HDC dc, double& cx, double& cy);
    void ConfineRectToArea(RECT* rectLP) const;
    void ZoomInStep();
    void ZoomOutStep();
    void ZoomActual();

    // ---- State
    double GetZoom() const { return m_zoom; }
    int GetHorzOffset() const { return m_horzOffset; }
    int GetVertOffset() const { return m_vertOffset; }
    void OffsetScrollOffsets(int dx, int dy)
    {
        m_horzOffset += dx;
        m_vertOffset += dy;
    }
    double GetDeviceWd() const { return m_deviceWd; }
    double GetDeviceHt() const { return m_deviceHt; }
    int GetDeviceWd1() const { return m_deviceWd1; }
    int GetDeviceHt1() const { return m_deviceHt1; }
    int GetAreaWdLP() const { return m_areaWdLP; }
    int GetAreaHtLP() const { return m_areaHtLP; }
    int GetClientWd() const { return m_clientWd; }
    int GetClientHt() const { return m_clientHt; }
    int GetHorzStep() const { return m_horzStep; }
    int GetVertStep() const { return m_vertStep; }
    BOOL IsHorzBar() const { return m_horzBar; }
    BOOL IsVertBar() const { return m_vertBar; }
    BOOL IsReady() const { return m_ready; }
    BOOL IsBusy() const { return m_busy; }

    // The screen's pixels and millimetres (through a DC of the view's
    // window), as viewports and rulers read them.
    static void ReadScreen(HWND window, int& wd, int& ht, int& wdMM, int& htMM);

    // Shared by every viewport, read again by each SetupExtents.
    static int s_screenWd;     ///< pixels (SM_CXSCREEN)
    static int s_screenHt;     ///< pixels (SM_CYSCREEN)
    static int s_screenWdMM;   ///< millimetres (HORZSIZE)
    static int s_screenHtMM;   ///< millimetres (VERTSIZE)

private:
    // Both scroll directions are the same but for the axis.
    BOOL Scroll(int bar, UINT code, int pos);

    double m_areaWd = 0;       ///< maximum dimension in user units
    double m_areaHt = 0;
    int m_areaWdLP = 0;        ///< the same in logical units
    int m_areaHtLP = 0;
    double m_deviceWd = 0;     ///< area in pixels at the zoom
    double m_deviceHt = 0;
    int m_deviceWd1 = 0;       ///< area in pixels at zoom 1
    int m_deviceHt1 = 0;
    int m_clientWd = 0;        ///< client pixels minus 1
    int m_clientHt = 0;
    // Both start set: a size message before the first zoom only sets the
    // scroll ranges (and never beeps).
    BOOL m_horzBar = TRUE;     ///< the last zoom needed a horizontal bar
    BOOL m_vertBar = TRUE;     ///< set by every zoom
    int m_horzOffset = 0;      ///< window's left edge from the area's centre
    int m_vertOffset = 0;
    int m_horzStep = 0;        ///< a line scroll: a third of the client
    int m_vertStep = 0;
    double m_zoom = 1.0;
    double m_factorLP = 100;   ///< logical units per user unit
    BOOL m_ready = FALSE;      ///< SetupExtents has run
    BOOL m_busy = FALSE;       ///< SetZoom runs
    KelView* m_pView;          ///< the owner
};
