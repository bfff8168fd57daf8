// The document's reference-point marker: a small circle with a dot at its
// centre, the point about which the selection turns, sizes and flips.
// Tasks move it to the graphic being worked on; the user can hit it and
// drag it. It is drawn only while the drawing option "Display Reference
// Point" is on, and only when the document shows it: it starts hidden.
//
// Owned by the document; never stored on its own (it has no class record),
// though its record is the base graphic's.
//
// Its size is fixed on the screen, not in the drawing: a radius of 1.3 mm
// in device pixels of the attribute DC. Device rectangles are half-open.
#pragma once

#include "diagcore/model/KelGraphic.h"

class KelGraphicRef : public KelGraphic {
public:
    KelGraphicRef();
    ~KelGraphicRef() override;

    // ---- Overrides
    void Load(KeArchive& ar) override;
    void Store(KeArchive& ar) const override;
    // Nothing while hidden or while the option is off; otherwise DrawObject.
    void Draw(Kel2Draw* draw, BOOL erase) override;
    // In the erase colour, the selected or the unselected colour.
    void DrawObject(Kel2Draw* draw, BOOL erase) override;
    // FALSE while hidden; otherwise IsPointOnRef.
    BOOL HitTestGraphic(Kel2Draw* draw, const KelOptions* options, const KePoint& point) override;

    // ---- Its own
    // Erases the marker, moves it to point and draws it again.
    void DrawAt(Kel2Draw* draw, const KePoint& point);
    // DrawAt the centre of the graphic's display enclosure.
    void DrawAtGraphicCentre(Kel2Draw* draw, const KelGraphic* graphic);
    // The marker's square in logical units: built in device units around
    // the position and converted back.
    using KelGraphic::GetDisplayEnclosure;
    KeRect GetDisplayEnclosure(Kel2Draw* draw) const;
    // 1.3 mm in pixels of the attribute DC.
    static int GetRefDimDP(Kel2Draw* draw);
    // The square (x - d, y - d, x + d + 1, y + d + 1) around the point, d
    // the radius above, in the point's units.
    static void GetRefEnclosure(Kel2Draw* draw, const KePoint& point, KeRect& rect);
    // The circle in the DC's pen and brush and the centre pixel in colour,
    // at the logical point p, in device pixels.
    static void DrawRef(Kel2Draw* draw, const KePoint& p, COLORREF colour);
    // point lies inside or on the ellipse inscribed in the marker's square
    // at position, whose centre lies half a pixel right of and below the
    // position.
    static BOOL IsPointOnRef(Kel2Draw* draw, const KePoint& position, const KePoint& point);
};
