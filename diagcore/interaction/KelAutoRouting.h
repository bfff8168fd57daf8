// The orthogonal router: lays a stream between the symbols at its ends as
// a path of horizontal and vertical runs that keeps clear of every symbol
// and does not run along other streams, and collects, after a move, size
// or rotation, the streams whose connections that edit disturbed.
//
// A task only to have a view, a drawing context and the document at hand;
// it is never given to the task manager. One router serves one routing
// job: on the stack for a line tool, or owned by the edit's task between
// SetupForAutoRouting and the task's end.
//
// Its values come from the view's grid: the step s (the spacing, halved
// when the grid is on), the unit u (the unhalved spacing, truncated) and
// its half h, the line tolerance t (s truncated, halved). A spacing from
// which no sound step comes (not finite, s below 1 unit or as wide as the
// drawing) gives way to the default spacing of the drawing's units; points
// still snap to the view's grid as it is.
//
// A route makes hundreds of clash tests; each goes by an index of the
// symbols and of the streams' runs, built when the route starts (an edit
// may have moved them since the router was made) and answering as a walk
// over the whole document would.
#pragma once

#include "diagcore/interaction/KelSnap.h"
#include "diagcore/interaction/KelTask.h"
#include "diagcore/model/KeObjList.h"
#include "diagcore/model/KelGraphicList.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <unordered_set>
#include <vector>

class KelGraphicLine;
class KelGraphicSymbol;
class KelGrLineVertx;

// One stream whose ends an edit may have disturbed. Start is the line's
// head vertex, end its tail vertex.
struct KelRouteRequest {
    KelGraphicLine* line = nullptr;
    KelGraphicSymbol* startSymbol = nullptr;   ///< null: the head is on no symbol
    WORD startSnapIndex = 0;
    BOOL startMoved = FALSE;                   ///< exactly one of stream and symbol moved
    KelGraphicSymbol* endSymbol = nullptr;
    WORD endSnapIndex = 0;
    BOOL endMoved = FALSE;
    BOOL done = FALSE;                         ///< re-routed
};

class KelAutoRouting : public KelTask {
public:
    // Direction codes of GetLineDir and the exits.
    enum : int { dirNone = 0, dirUp = 1, dirRight = 2, dirDown = 3, dirLeft = 4 };
    // Outcomes of the steps of the search.
    enum : int { routeComplete = 0, routeFailed = 1, routeProgress = 2 };
    static constexpr int kMaxPoints = 100;
    static constexpr int kMaxTries = 10;
    static constexpr int kMaxPasses = 99;
    // Symbols are kept this far from every run.
    static constexpr int kClearance = 50;
    // Exits leave a symbol this far out.
    static constexpr int kExitOffset = 55;

    // The path being built: a fixed buffer; the last point is the current
    // point C.
    struct Buffer {
        std::array<KePoint, kMaxPoints> pts;
        int count = 0;
        BOOL overflow = FALSE;   ///< an append found it full
        BOOL Append(const KePoint& p);
        KePoint& Current() { return pts[count - 1]; }
        const KePoint& Current() const { return pts[count - 1]; }
        void RemoveAt(int i);
    };

    KelAutoRouting(KelView* view, KelGraphicList& graphics);
    ~KelAutoRouting() override;

    void SetListOfMovedGraphics(KelGraphicList& moved) { m_pMoved = &moved; }
    void SetChkSnapCnxs(int on) { m_bCheckSnapCnxs = on; }
    void SetAutoRoute(int on) { m_bAutoRoute = on; }
    BOOL IsAutoRoute() const { return m_bAutoRoute; }
    BOOL IsChkSnapCnxs() const { return m_bCheckSnapCnxs; }

    // Routes one stream between the symbols at its two ends. FALSE when
    // the router gave up and closed the path with a straight segment.
    BOOL AutoRouteLine(KelGraphicLine* line);
    // The requests of the moved-graphics list: those to re-route (only
    // with the auto-route flag) and those whose ends only go back onto
    // their snap points.
    void BuildListOfLinesToBeRouted();
    // TRUE when the route list is not empty; list receives its lines.
    BOOL GetListOfLinesToBeRouted(KelGraphicList& list) const;
    // The route list, then the connection-check list.
    void RouteAllInList();

    // Replaces the line's vertices after its head by an orthogonal path to
    // end. FALSE when it gave up.
    BOOL Route(KelGraphicLine* line, KeRect startRect, KeRect endRect, KelGrLineVertx& start,
               KelGrLineVertx& end, int);
    BOOL Route(KelGraphicLine* line, KeRect startRect, KeRect endRect, const KePoint& start,
               const KePoint& end);

    KeObjList<KelRouteRequest>& GetRouteList() { return m_routeList; }
    KeObjList<KelRouteRequest>& GetCheckList() { return m_checkList; }
    double GetStep() const { return m_step; }
    int GetUnit() const { return m_unit; }
    int GetHalfUnit() const { return m_halfUnit; }
    int GetTolerance() const { return m_tolerance; }
    const KeRect& GetMaxRect() const { return m_maxRect; }
    const KeRect& GetRoutingArea() const { return m_area; }
    // The symbol whose snap point the point snaps to, and its index.
    BOOL FindSymbolAt(const KePoint& point, KelGraphicSymbol*& symbol, WORD& index);

    // ---- The steps, open for tests
    static int GetLineDir(const KePoint& a, const KePoint& b);
    BOOL IsUnitClash(const KePoint& a, const KePoint& b) const;
    // The clashing grown enclosure nearest a in the direction of travel.
    BOOL IsUnitClash2(const KePoint& a, const KePoint& b, KeRect& hit) const;
    BOOL IsLineClash(const KePoint& a, const KePoint& b, DWORD lineId, const Buffer& buffer) const;
    // One pass over the points before C.
    static void SimplifyStream(Buffer& buffer);
    // The side of rect whose window holds p, or 0 (u of 10 or less: 0).
    int ExitSide(const KeRect& rect, const KePoint& p) const;
    KePoint ExitPoint(int dir, const KeRect& rect, const KePoint& vertex);
    int SimpleHorzFirst(Buffer& b);
    int SimpleHorz_2stage(Buffer& b);
    int SimpleHorz_direct(Buffer& b);
    int SimpleVertFirst(Buffer& b);
    int SimpleVert_2stage(Buffer& b);
    int SimpleVert_direct(Buffer& b);
    int HorzFirst(Buffer& b, int heading);
    int VertFirst(Buffer& b, int heading);
    BOOL FinishX(Buffer& b, const KePoint& turn);
    BOOL FinishY(Buffer& b, const KePoint& turn);
    int CheckImpossibleSituation(Buffer& b);
    static BOOL MyPtInRect(const KeRect& r, const KePoint& p);
    // The segment runs through the rectangle's inside; touching its
    // border, or ending on it, does not count.
    static BOOL SegmentEntersRect(const KePoint& a, const KePoint& b, const KeRect& r);
    static BOOL IsOpposite(int, int) { return TRUE; }
    // The state of a route the steps read; set by Route, and by tests.
    void SetRouteState(DWORD lineId, const KePoint& target, int endDir)
    {
        m_lineId = lineId;
        m_target = target;
        m_endDir = endDir;
    }

private:
    void SetupVars();
    // Guarded search along one axis: vertical first when vert.
    int GuardedSearch(Buffer& b, int heading, BOOL vert);
    int GuardedCheck(Buffer& b, int heading, BOOL vert, const KePoint& c0, LONG level, LONG& reach);
    BOOL FinishAlong(Buffer& b, const KePoint& turn, BOOL alongX);
    BOOL IsFree(const KePoint& a, const KePoint& b, const Buffer& buffer) const;
    // The buffer's point i is the line's own head (a start on no symbol),
    // which the line keeps: backing off or shifting it would leave the
    // head on a slant.
    BOOL IsHeadOfLine(const Buffer& b, int i) const;
    // Some run of the path goes through a symbol's inside.
    BOOL CrossesSymbol(const Buffer& buffer) const;
    int AppendIfFree(Buffer& b, std::initializer_list<KePoint> path);
    LONG SnapOrdinate(LONG v, BOOL x);
    KePoint ClampToMax(const KePoint& p) const;
    LONG StepBy(LONG v, double times) const;
    void RouteList(KeObjList<KelRouteRequest>& list);
    KelGraphicList m_symbols;                 ///< the document's, in order
    // The document's streams and their axis-parallel runs, gathered for
    // each route, by the ordinate of their line.
    struct Run {
        LONG at;        ///< x of a vertical run, y of a horizontal one
        LONG lo, hi;    ///< its span along the line
        DWORD id;       ///< the stream's
    };
    void IndexStreams();
    // The symbols' enclosures, plain and grown by the clearance, in list
    // order, and the grown ones by the cells of the drawing they meet.
    static constexpr int kCell = 512;
    void IndexSymbols();
    void CellRange(int64_t left, int64_t top, int64_t right, int64_t bottom, int& x0, int& y0, int& x1,
                   int& y1) const;
    // Calls fn(index) for every symbol whose grown enclosure may meet the
    // segment, a symbol once per cell, until fn answers TRUE.
    template <class Fn> void ForSymbolsNear(const KePoint& a, const KePoint& b, Fn fn) const
    {
        int x0, y0, x1, y1;
        CellRange(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), x0, y0, x1, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (int i : m_cells[size_t(y) * size_t(m_cellsX) + size_t(x)])
                    if (fn(i))
                        return;
    }
    std::vector<KeRect> m_enclosures, m_grown;
    std::vector<std::vector<int>> m_cells;
    int m_cellsX = 1, m_cellsY = 1;
    std::vector<Run> m_vertRuns, m_horzRuns;
    std::unordered_set<DWORD> m_streamIds;   ///< every stream's, the routed line among them
    std::unique_ptr<KeObjList<KelSnapOption>> m_symbolOptions;
    std::unique_ptr<KelSnap> m_pSnapper;      ///< over the document's graphics
    double m_step = 50.0;
    int m_halfUnit = 25, m_unit = 50, m_doubleUnit = 100;
    int m_tolerance = 12;
    KeRect m_maxRect{0, 0, 0, 0};
    KeRect m_area{0, 0, 0, 0};
    DWORD m_startSymbolId = 0, m_endSymbolId = 0;
    KeObjList<KelRouteRequest> m_routeList;   ///< owned
    KeObjList<KelRouteRequest> m_checkList;   ///< owned
    BOOL m_bAutoRoute = FALSE;
    BOOL m_bCheckSnapCnxs = FALSE;
    KelGraphicList* m_pMoved = nullptr;       ///< not owned
    KelGraphicList* m_pGraphics;              ///< the document's; not owned
    // Per route.
    DWORD m_lineId = 0;
    KePoint m_target{0, 0};                   ///< the end exit T
    int m_startDir = 0, m_endDir = 0;
    int m_lastChoice = 0;                     ///< 0 none, 1 vertical, 2 horizontal
};
