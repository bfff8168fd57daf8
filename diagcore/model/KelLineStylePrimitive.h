// One stroke of a line style: a platform pen type, an offset of its centre
// from the line's centre line and a width, in logical units. Owned by its
// line style. Stored as WORD pen, SHORT offset, WORD width.
#pragma once

#include "uibase/KeRuntimeClass.h"

#include <cstddef>

class Kel2Draw;
class KelGrLineVertxList;

class KelLineStylePrimitive : public CObject {
    KE_DECLARE_CLASS(KelLineStylePrimitive)
public:
    // The platform's pen types a stroke may have.
    enum : WORD { penSolid = 0, penDash = 1, penDot = 2, penDashDot = 3, penDashDotDot = 4 };

    KelLineStylePrimitive() = default;
    KelLineStylePrimitive(WORD pen, WORD width, SHORT offset);
    explicit KelLineStylePrimitive(const KelLineStylePrimitive* other);
    KelLineStylePrimitive& operator=(const KelLineStylePrimitive& other) = default;
    BOOL operator==(const KelLineStylePrimitive& other) const;

    virtual KeRuntimeClass* GetKeRuntimeClass() const;
    virtual void Load(KeArchive& ar);
    virtual void Store(KeArchive& ar) const;

    WORD Pen() const { return m_pen; }
    WORD GetPen() const { return m_pen; }
    SHORT Offset() const { return m_offset; }
    SHORT GetOffset() const { return m_offset; }
    WORD Width() const { return m_width; }
    WORD GetWidth() const { return m_width; }
    void SetPen(WORD pen) { m_pen = pen; }
    void SetOffset(SHORT offset) { m_offset = offset; }
    void SetWidth(WORD width) { m_width = width; }

    // Rescales offset and width from one total width of the style to
    // another; a total of 0 (from a file) has nothing to scale from, so the
    // stroke stays as it is.
    void OnSetLineStyleWidth(WORD oldWidth, WORD newWidth);

    // Drawing in the colour given: solid and hairline strokes with their own
    // pen; dotted kinds one unit wide (the stroke keeps its width); wide
    // dashes as filled dashes.
    void DrawObject(Kel2Draw* draw, const KelGrLineVertxList* vertices, COLORREF color) const;
    void DrawObject(Kel2Draw* draw, const POINT& a, const POINT& b, COLORREF color) const;
    // The first (atStart) or last count segments, with their neighbours' joins.
    void DrawEndSegments(Kel2Draw* draw, const KelGrLineVertxList* vertices, COLORREF color, WORD count,
                         BOOL atStart) const;
    // A wide dash stroke on one segment, the dashes filled in colour.
    void Kel2DrawDashSegment(Kel2Draw* draw, COLORREF color, const POINT& v, const POINT& w,
                             const POINT* prev, const POINT* next) const;
    // With the brush the caller has selected; the offset inflates the box.
    void DrawEllipse(Kel2Draw* draw, const RECT& rect, COLORREF color) const;
    void DrawArc(Kel2Draw* draw, const RECT& rect, POINT start, POINT end, COLORREF color) const;

    static KelLineStylePrimitive* CreateWinPenSolid();
    static KelLineStylePrimitive* CreateWinPenDash();
    static KelLineStylePrimitive* CreateWinPenDot();
    static KelLineStylePrimitive* CreateWinPenDashDot();
    static KelLineStylePrimitive* CreateWinPenDashDotDot();
    static KelLineStylePrimitive* CreateTwd16PenThick();

protected:
    // One segment at the stroke's offset; the neighbours close right-angle
    // corners.
    void DrawSegment(Kel2Draw* draw, const POINT& v, const POINT& w, const POINT* prev,
                     const POINT* next) const;

private:
    friend class KelLineStyle;
    void DrawSegments(Kel2Draw* draw, const POINT* points, size_t count, size_t first, size_t last,
                      COLORREF color) const;

    WORD m_pen = penSolid;   ///< platform pen type
    SHORT m_offset = 0;      ///< from the centre line; the sign gives the side
    WORD m_width = 0;        ///< 0 is a hairline, one device pixel
};
