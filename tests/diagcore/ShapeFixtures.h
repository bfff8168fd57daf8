// Shapes, styles and a canvas for the shape and snap-marker tests: a
// memory DC of a 96-dot-an-inch screen over a bitmap of one colour, whose
// logical units are pixels unless a test sets another mapping.
#pragma once

#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGraphicArc.h"
#include "diagcore/model/KelGraphicEllipse.h"
#include "diagcore/model/KelGraphicLineShape.h"
#include "diagcore/model/KelLineStyle.h"
#include "diagcore/model/KelOptions.h"
#include "tests/support/MemoryCanvas.h"

#include <initializer_list>
#include <memory>

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(200, 0, 0);   ///< the styles' own colour

// The canvas with the drawing context on its own options. Brushes are
// null, so shapes draw their outlines only.
class Canvas : public MemoryCanvas {
public:
    explicit Canvas(int width, int height, COLORREF background = kWhite);

    KelOptions options;
    Kel2Draw draw;
};

// A style of solid strokes of the given widths and offsets, in kInk.
std::unique_ptr<KelLineStyle> SolidStyle(std::initializer_list<std::pair<WORD, SHORT>> strokes);
inline std::unique_ptr<KelLineStyle> Hairline() { return SolidStyle({{0, 0}}); }

// Shapes over points, the style as base and used style (none when null).
void SetVertices(KelGraphic& g, std::initializer_list<KePoint> points);
KelGraphicRect Rectangle(const KeRect& r, KelLineStyle* style);
KelGraphicEllipse Ellipse(const KePoint& a, const KePoint& b, KelLineStyle* style);
KelGraphicArc Arc(const KePoint& a, const KePoint& b, const KePoint& start, const KePoint& end, KelLineStyle* style);
