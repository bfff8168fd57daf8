// Scenes for the router, shared by its tests, its fuzz target and its
// bench: square boxes with a snap point in the middle of each side, and
// streams between them, in a drawing shown in a view of a frame.
//
// Compiled into each program that uses it (it needs the framework, which
// the common test support does not link).
#pragma once

#include "diagcore/interaction/KelView.h"
#include "diagcore/shell/KelDoc.h"
#include "diagcore/shell/KelDocTemplate.h"

#include <memory>
#include <ostream>
#include <vector>

class KelGraphicLine;
class KelGraphicSymbol;
class KelLayer;
class KelLineStyle;
class KelSymDef;

// Snap points of a box, in order: left, right, top (less y), bottom.
enum : WORD { kSnapLeft = 0, kSnapRight = 1, kSnapTop = 2, kSnapBottom = 3 };

// A drawing of its own in a 400 x 300 frame; the view's options are the
// drawing's.
class RouteHost {
public:
    explicit RouteHost(const CRuntimeClass* viewClass = nullptr);
    ~RouteHost();
    RouteHost(const RouteHost&) = delete;
    RouteHost& operator=(const RouteHost&) = delete;

    KelDoc& Doc() { return *m_doc; }
    KelView* View() const { return m_view; }
    // A box of side 2 * half centred on at, its snap points on its sides.
    KelGraphicSymbol* Box(const KePoint& at, int half = 100);
    // A stream through the points.
    KelGraphicLine* Stream(const std::vector<KePoint>& points);
    // The snap point's position.
    static KePoint Snap(KelGraphicSymbol* box, WORD index);
    // The definition of a box of side 2 * half drawn in style, its snap
    // points in the order above.
    static std::unique_ptr<KelSymDef> BoxDef(int half, KelLineStyle* style);
    void Pump();

private:
    KelSymDef* DefFor(int half);
    std::unique_ptr<KelDocTemplate> m_template;
    std::unique_ptr<KelDoc> m_doc;
    CFrameWnd* m_frame = nullptr;
    KelView* m_view = nullptr;
    KelLayer* m_layer = nullptr;
    KelLineStyle* m_style = nullptr;
    std::vector<std::unique_ptr<KelSymDef>> m_defs;
};

// Lattice step and box half side: 1,000 boxes, jitter and all, stand
// inside the routing area of a drawing (12,200 units across).
constexpr int kLatticePitch = 370;
constexpr int kLatticeHalf = 40;

// N boxes with four snap points on a jittered lattice that grows with N
// (the density stays), N streams between random snap points (seeded by
// N), the grid 50 and on; built routed.
struct RouteLattice {
    RouteHost host;
    std::vector<KelGraphicSymbol*> boxes;
    std::vector<KelGraphicLine*> streams;
    std::vector<std::pair<KePoint, KePoint>> ends;
    std::vector<BOOL> routed;   ///< each stream's answer from the router

    explicit RouteLattice(int n);
    // Every stream straight between its ends again.
    void Straighten();
    // One pass of routing: every stream straight, then each in turn by
    // AutoRouteLine, an obstacle for the next.
    void RouteAll();
};

// Each segment of the line horizontal or vertical.
BOOL IsOrthogonal(const KelGraphicLine* line);

// The program-wide default line and text styles, as the application makes
// them at start-up, when there are none.
void EnsureLiveStyles();

// One line per scene object, read by the route checker:
//   box L T R B          a symbol's display enclosure
//   stream x,y x,y ...   a stream that is not routed
//   route ok|gaveup x,y x,y ...   a routed stream
// A scene of the "sequence" kind lists its streams in the order they were
// routed, each judged against those before it as routed and those after
// it as they stood, straight between their ends.
void WriteBox(std::ostream& out, const KelGraphic& box);
void WriteLine(std::ostream& out, const char* kind, const KelGraphicLine& line);
