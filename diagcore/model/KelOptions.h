// The options of one view, as graphics read them while drawing: the
// colours of the enclosure and the handles, the two handle switches, the
// vertex marks. Each answer has its default for a new drawing until the
// drawing options behind the view take these values over; the colour
// getters give references, so callers change a colour in place.
#pragma once

#include "platform/wingdi.h"

class KelClashMgr;
class KelLayer;
class KelLayerMgr;
class KelLayerView;

// The colour windows and tips are erased with: white, palette-relative.
COLORREF GetWindowEraseColor();

// A colour given relative to the palette (high byte 2).
constexpr COLORREF KelPaletteRGB(BYTE r, BYTE g, BYTE b)
{
    return 0x02000000 | RGB(r, g, b);
}

class KelOptions {
public:
    KelOptions() = default;
    virtual ~KelOptions();

    COLORREF& GetEnclosureColor() { return m_enclosureColor; }
    COLORREF& GetHandleColor() { return m_handleColor; }
    COLORREF& GetSelectedLineColor() { return m_selectedLineColor; }

    // The grid's dots.
    COLORREF& GetGridColor() { return m_gridColor; }

    BOOL IsCornerHandlesActive() const { return m_bCornerHandlesActive; }
    void SetCornerHandlesActive(BOOL active) { m_bCornerHandlesActive = active; }
    BOOL IsSideHandlesActive() const { return m_bSideHandlesActive; }
    void SetSideHandlesActive(BOOL active) { m_bSideHandlesActive = active; }
    // Selected vertices show their square marks.
    BOOL IsShowSpecialLineVertices() const { return m_bShowSpecialLineVertices; }
    void SetShowSpecialLineVertices(BOOL show) { m_bShowSpecialLineVertices = show; }

    // ---- Read by shapes and snap-point markers
    // "Show Color": off draws everything black.
    BOOL IsColorOn() const { return m_bColorOn; }
    void SetColorOn(BOOL on) { m_bColorOn = on; }
    COLORREF& GetSelectedShapeColor() { return m_selectedShapeColor; }
    COLORREF& GetShapeColor_InactiveLayer() { return m_shapeColorInactiveLayer; }
    COLORREF& GetSnapColor_ActiveLayer() { return m_snapColorActiveLayer; }
    COLORREF& GetSelectedSnapColor() { return m_selectedSnapColor; }
    COLORREF& GetSnapColor_InactiveLayer() { return m_snapColorInactiveLayer; }
    // Device pixels: the radius of snap-point markers and the snap distance.
    virtual WORD GetSnapRange() const { return m_snapRange; }
    void SetSnapRange(WORD range) { m_snapRange = range; }

    // The reference point: its two colours and "Display Reference Point".
    COLORREF& GetSelectedRefColor() { return m_selectedRefColor; }
    COLORREF& GetUnselectedRefColor() { return m_unselectedRefColor; }
    BOOL IsShowRefPoint() const { return m_bShowRefPoint; }
    void SetShowRefPoint(BOOL show) { m_bShowRefPoint = show; }

    // ---- Layers and views: the drawing's layer manager answers them
    // (without one: no draw layer, no active view, no layer shown). The
    // view's options refer to the manager, not owning it, until the
    // drawing options hold it.
    KelLayerMgr* GetLayerMgr() const { return m_pLayerMgr; }
    void SetLayerMgr(KelLayerMgr* mgr) { m_pLayerMgr = mgr; }
    // The layer new graphics go on; graphics off it draw in the inactive
    // colours.
    KelLayer* GetDrawLayer() const;
    KelLayerView* GetActiveView() const;
    // Whether graphics on the layer are drawn for that view.
    BOOL IsLayerInView(KelLayer* layer, KelLayerView* view) const;
    // FALSE, changing nothing, when the manager refuses the layer.
    BOOL SetDrawLayer(KelLayer* layer);

    // ---- Read by placed symbols, texts and arrows
    COLORREF& GetSelectedSymbolColor() { return m_selectedSymbolColor; }
    COLORREF& GetSymbolColor_InactiveLayer() { return m_symbolColorInactiveLayer; }
    COLORREF& GetSelectedTextColor() { return m_selectedTextColor; }
    COLORREF& GetTextColor_InactiveLayer() { return m_textColorInactiveLayer; }
    COLORREF& GetArrowColor_ActiveLayer() { return m_arrowColorActiveLayer; }
    COLORREF& GetSelectedArrowColor() { return m_selectedArrowColor; }
    COLORREF& GetArrowColor_InactiveLayer() { return m_arrowColorInactiveLayer; }
    // Placed symbols show their snap points.
    BOOL IsShowSnapPoints() const { return m_bShowSnapPoints; }
    void SetShowSnapPoints(BOOL show) { m_bShowSnapPoints = show; }

    // ---- Read by streams and lines, and by their clash gaps
    COLORREF& GetLineColor_InactiveLayer() { return m_lineColorInactiveLayer; }
    // New line segments keep to right angles.
    BOOL IsOrthoLines() const { return m_bOrthoLines; }
    void SetOrthoLines(BOOL on) { m_bOrthoLines = on; }
    // "Line Clash Detection", and the gap left above and below a crossing
    // stream, in logical units.
    BOOL IsLineClashDetection() const { return m_bLineClashDetection; }
    void SetLineClashDetection(BOOL on) { m_bLineClashDetection = on; }
    WORD GetClashGap() const { return m_clashGap; }
    void SetClashGap(WORD gap) { m_clashGap = gap; }
    // The clash gaps of the pass being drawn, handed over by whoever owns
    // them (a view's repaint, a printed page); null draws streams whole.
    KelClashMgr* GetClashMgr() const { return m_pClashMgr; }
    void SetClashMgr(KelClashMgr* mgr) { m_pClashMgr = mgr; }

private:
    COLORREF m_enclosureColor = KelPaletteRGB(0, 0, 255);    ///< dotted enclosure
    COLORREF m_handleColor = KelPaletteRGB(0, 0, 0);         ///< handle squares
    COLORREF m_selectedLineColor = KelPaletteRGB(0, 255, 0); ///< marks of selected vertices
    COLORREF m_gridColor = GetSysColor(COLOR_WINDOWTEXT);
    BOOL m_bCornerHandlesActive = TRUE;      ///< "Display Corner Handles"
    BOOL m_bSideHandlesActive = TRUE;        ///< "Display Side Handles"
    BOOL m_bShowSpecialLineVertices = TRUE;  ///< vertex marks

    BOOL m_bColorOn = TRUE;                                      ///< "Show Color"
    COLORREF m_selectedShapeColor = KelPaletteRGB(0, 255, 0);
    COLORREF m_shapeColorInactiveLayer = KelPaletteRGB(192, 192, 192);
    COLORREF m_snapColorActiveLayer = KelPaletteRGB(0, 0, 255);  ///< "Snap Points"
    COLORREF m_selectedSnapColor = KelPaletteRGB(0, 255, 0);
    COLORREF m_snapColorInactiveLayer = KelPaletteRGB(192, 192, 192);
    WORD m_snapRange = 7;

    COLORREF m_selectedRefColor = KelPaletteRGB(0, 255, 0);     ///< a selected reference point
    COLORREF m_unselectedRefColor = KelPaletteRGB(255, 0, 255); ///< "Reference Point"
    BOOL m_bShowRefPoint = TRUE;                                ///< "Display Reference Point"

    KelLayerMgr* m_pLayerMgr = nullptr;   ///< not owned; may be null

    COLORREF m_selectedSymbolColor = KelPaletteRGB(0, 255, 0);        ///< "Symbols(Selected)"
    COLORREF m_symbolColorInactiveLayer = KelPaletteRGB(192, 192, 192);
    COLORREF m_selectedTextColor = KelPaletteRGB(0, 255, 0);          ///< "Strings(Selected)"
    COLORREF m_textColorInactiveLayer = KelPaletteRGB(192, 192, 192);
    COLORREF m_arrowColorActiveLayer = KelPaletteRGB(255, 85, 2);     ///< "Arrows(Active Layer)"
    COLORREF m_selectedArrowColor = KelPaletteRGB(0, 255, 0);
    COLORREF m_arrowColorInactiveLayer = KelPaletteRGB(192, 192, 192);
    BOOL m_bShowSnapPoints = FALSE;

    COLORREF m_lineColorInactiveLayer = KelPaletteRGB(192, 192, 192);
    BOOL m_bOrthoLines = TRUE;
    BOOL m_bLineClashDetection = TRUE;
    WORD m_clashGap = 10;                ///< 1 mm
    KelClashMgr* m_pClashMgr = nullptr;  ///< not owned
};
