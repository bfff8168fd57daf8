// A view's grid: a spacing in logical units (0.1 mm) and a switch. It draws
// itself as XOR dots in the grid colour, so a second draw erases it, and it
// constrains points to its multiples. A spacing read from a file may be
// unusable (not finite and positive, or its multiples beyond 32 bits): it
// is kept as read, constrains nothing and draws nothing.
//
// Stored form: the spacing (double), then a byte with bit 0 the switch.
#pragma once

#include "platform/CObject.h"
#include "uibase/KePoint.h"
#include "uibase/KeRect.h"
#include "uibase/KeRuntimeClass.h"

class CView;
class KeArchive;
class Kel2Draw;

class KelGrid : public CObject {
    KE_DECLARE_CLASS(KelGrid)
public:
    enum : WORD { constrainX = 0x2, constrainY = 0x4 };

    KelGrid() = default;
    KelGrid(const KelGrid&) = default;
    KelGrid& operator=(const KelGrid&) = default;

    virtual KeRuntimeClass* GetKeRuntimeClass() const;

    double GetGridSpacing() const { return m_spacing; }
    void SetGridSpacing(double spacing) { m_spacing = spacing; }
    void SetDefaultMetricSpacing() { m_spacing = 50.0; }   ///< 5 mm
    void SetDefaultUSSpacing() { m_spacing = 127.0; }      ///< 0.5 inch
    BOOL IsGrid() const { return m_bOn; }
    void SetGrid(BOOL on) { m_bOn = on; }

    void Load(KeArchive& ar);
    void Store(KeArchive& ar) const;

    // Draws the dots of the part of the drawing (width by height, centred on
    // the origin) that the view shows, within area unless it is all zero.
    void Draw(CView* view, Kel2Draw* draw, KeRect* area, int width, int height) const;

    // Moves the flagged coordinates to the nearest multiple (a tie goes
    // down); distance is the change (the mean of both when both move).
    // FALSE, with nothing moved, when no axis is flagged or the spacing is
    // unusable there.
    BOOL Constrain(KePoint* p, int, WORD, WORD flags, int& distance) const;
    // Moves the flagged coordinates out of rect first, then to a multiple
    // that does not fall back into rect's span on that axis.
    BOOL ConstrainOutsideRect(KePoint* p, int, WORD, WORD flags, int&, KeRect& rect) const;

private:
    // The multiples of the spacing at or below and at or above v; FALSE
    // when they cannot be had as 32-bit values.
    BOOL Bracket(LONG v, int& lo, int& hi) const;

    double m_spacing = 50.0;   ///< logical units
    BOOL m_bOn = TRUE;
};
