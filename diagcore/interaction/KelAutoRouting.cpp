#include "diagcore/interaction/KelAutoRouting.h"

#include "diagcore/interaction/KelAction.h"
#include "diagcore/interaction/KelSnapOption.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGrLineVertx.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelLineSegment.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/shell/KelDoc.h"
#include "uibase/KeHelpers.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

using Wide = int64_t;

constexpr int kChoiceVert = 1;
constexpr int kChoiceHorz = 2;

BOOL IsVertDir(int d)
{
    return d == KelAutoRouting::dirUp || d == KelAutoRouting::dirDown;
}

BOOL IsHorzDir(int d)
{
    return d == KelAutoRouting::dirRight || d == KelAutoRouting::dirLeft;
}

// The unit step of a direction.
KePoint DirStep(int d)
{
    switch (d) {
    case KelAutoRouting::dirUp:
        return KePoint(0, -1);
    case KelAutoRouting::dirRight:
        return KePoint(1, 0);
    case KelAutoRouting::dirDown:
        return KePoint(0, 1);
    case KelAutoRouting::dirLeft:
        return KePoint(-1, 0);
    default:
        return KePoint(0, 0);
    }
}

// Spans [a0, a1] and [b0, b1] in any order share a stretch of positive length.
BOOL OverlapStrict(Wide a0, Wide a1, Wide b0, Wide b1)
{
    return std::max(std::min(a0, a1), std::min(b0, b1)) < std::min(std::max(a0, a1), std::max(b0, b1));
}

// Inclusive: touching counts.
BOOL MeetsInclusive(Wide a0, Wide a1, Wide lo, Wide hi)
{
    return std::min(a0, a1) <= hi && std::max(a0, a1) >= lo;
}

KeRect Grown(const KeRect& r, int by)
{
    return KeRect(LONG(Wide(r.left) - by), LONG(Wide(r.top) - by), LONG(Wide(r.right) + by),
                  LONG(Wide(r.bottom) + by));
}

// The axis-parallel, non-zero segment a-b clashes with the rectangle,
// bounds inclusive.
BOOL SegmentMeetsRect(const KePoint& a, const KePoint& b, const KeRect& r)
{
    if (a.x == b.x)
        return a.x >= r.left && a.x <= r.right && MeetsInclusive(a.y, b.y, r.top, r.bottom);
    return a.y >= r.top && a.y <= r.bottom && MeetsInclusive(a.x, b.x, r.left, r.right);
}

BOOL Orthogonal(const KePoint& a, const KePoint& b)
{
    return a != b && (a.x == b.x || a.y == b.y);
}

LONG Clamp(Wide v, LONG lo, LONG hi)
{
    return LONG(std::clamp<Wide>(v, lo, hi));
}

} // namespace

// ---- The buffer

BOOL KelAutoRouting::Buffer::Append(const KePoint& p)
{
    if (count >= kMaxPoints) {
        overflow = TRUE;
        return FALSE;
    }
    pts[count++] = p;
    return TRUE;
}

void KelAutoRouting::Buffer::RemoveAt(int i)
{
    for (int j = i; j + 1 < count; ++j)
        pts[j] = pts[j + 1];
    --count;
}

// ---- Set-up

KelAutoRouting::KelAutoRouting(KelView* view, KelGraphicList& graphics) : KelTask(view), m_pGraphics(&graphics)
{
    graphics.GetListOfGraphicsByType(m_symbols, KelGraphic::typeSymbol);
    IndexStreams();
    m_symbolOptions = std::make_unique<KeObjList<KelSnapOption>>();
    m_symbolOptions->AddTail(new KelSymbolSnapOption);
    m_pSnapper = std::make_unique<KelSnap>(GetDraw(), m_symbols, m_symbolOptions.get());
    SetupVars();
    IndexSymbols();
}

KelAutoRouting::~KelAutoRouting()
{
    m_routeList.DeleteAll();
    m_checkList.DeleteAll();
    m_symbolOptions->DeleteAll();
}

void KelAutoRouting::SetupVars()
{
    KelView* view = GetView();
    KelOptions* options = GetOptions();
    m_maxRect = view ? view->GetMaxRectLP() : KeRect(0, 0, 0, 0);
    m_maxRect.OrderRect();
    const BOOL gridOn = options && options->IsGrid();
    double spacing = options ? options->GetGridSpacing() : 50.0;
    const double width = double(Wide(m_maxRect.right) - m_maxRect.left);
    double step = gridOn ? spacing / 2 : spacing;
    // A spacing read from a drawing may be anything; the router needs a
    // step that moves a point and stays inside the drawing.
    if (!(std::isfinite(step) && step >= 1.0 && step < width)) {
        KelDoc* doc = GetDocument();
        spacing = doc && !doc->IsMetric() ? 127.0 : 50.0;
        step = gridOn ? spacing / 2 : spacing;
    }
    m_step = step;
    m_unit = int(spacing);
    m_halfUnit = m_unit / 2;
    m_doubleUnit = m_unit * 2;
    m_tolerance = int(m_step) / 2;
    m_area = m_maxRect;
    m_area.DeflateRect(m_unit, m_unit);
}

// ---- Symbol ends

BOOL KelAutoRouting::FindSymbolAt(const KePoint& point, KelGraphicSymbol*& symbol, WORD& index)
{
    symbol = nullptr;
    index = 0;
    KePoint p = point;
    if (!m_pSnapper->Snap(p, kFreeAxisX | kFreeAxisY))
        return FALSE;
    auto* action = dynamic_cast<KelActionSnapSymbol*>(m_pSnapper->GetSingleAction());
    if (!action || !action->GetObjectA())
        return FALSE;
    symbol = action->GetObjectA();
    index = action->GetSnapIndex();
    return TRUE;
}

BOOL KelAutoRouting::AutoRouteLine(KelGraphicLine* line)
{
    if (!line || line->GetLineVertxCount() < 1)
        return FALSE;
    const KePoint start = line->GetFirstVertx()->GetPoint();
    const KePoint end = line->GetLastVertx()->GetPoint();
    KelGraphicSymbol* symbol = nullptr;
    WORD index = 0;
    KeRect startRect(start.x, start.y, start.x, start.y);
    KeRect endRect(end.x, end.y, end.x, end.y);
    m_startSymbolId = 0;
    m_endSymbolId = 0;
    if (FindSymbolAt(start, symbol, index)) {
        m_startSymbolId = symbol->GetID();
        startRect = symbol->GetDisplayEnclosure();
    }
    if (FindSymbolAt(end, symbol, index)) {
        m_endSymbolId = symbol->GetID();
        endRect = symbol->GetDisplayEnclosure();
    }
    return Route(line, startRect, endRect, start, end);
}

// ---- Drivers

void KelAutoRouting::BuildListOfLinesToBeRouted()
{
    m_routeList.DeleteAll();
    m_checkList.DeleteAll();
    std::unordered_set<const KelGraphic*> moved;
    if (m_pMoved)
        for (POSITION p = m_pMoved->GetHeadPosition(); p;)
            if (auto* g = static_cast<KelGraphic*>(m_pMoved->GetNext(p)))
                moved.insert(g);
    KelGraphicList streams;
    m_pGraphics->GetListOfGraphicsByType(streams, KelGraphic::typeStream);
    for (POSITION p = streams.GetHeadPosition(); p;) {
        auto* line = dynamic_cast<KelGraphicLine*>(static_cast<KelGraphic*>(streams.GetNext(p)));
        if (!line || line->GetLineVertxCount() < 1)
            continue;
        auto* request = new KelRouteRequest;
        request->line = line;
        const BOOL lineMoved = moved.count(line) != 0;
        KelGraphicSymbol* last = nullptr;
        if (FindSymbolAt(line->GetFirstVertx()->GetPoint(), request->startSymbol, request->startSnapIndex)) {
            request->startMoved = lineMoved != (moved.count(request->startSymbol) != 0);
            last = request->startSymbol;
        }
        if (FindSymbolAt(line->GetLastVertx()->GetPoint(), request->endSymbol, request->endSnapIndex)) {
            request->endMoved = lineMoved != (moved.count(request->endSymbol) != 0);
            last = request->endSymbol;
        }
        if (request->startMoved || request->endMoved) {
            if (m_bAutoRoute) {
                m_routeList.AddTail(request);
                continue;
            }
        } else if (m_bCheckSnapCnxs && lineMoved && last && moved.count(last)) {
            m_checkList.AddTail(request);
            continue;
        }
        delete request;
    }
}

BOOL KelAutoRouting::GetListOfLinesToBeRouted(KelGraphicList& list) const
{
    for (POSITION p = m_routeList.GetHeadPosition(); p;)
        if (auto* r = static_cast<KelRouteRequest*>(m_routeList.GetNext(p)))
            list.AddTail(r->line);
    return !m_routeList.IsEmpty();
}

void KelAutoRouting::RouteAllInList()
{
    RouteList(m_routeList);
    RouteList(m_checkList);
}

void KelAutoRouting::RouteList(KeObjList<KelRouteRequest>& list)
{
    for (POSITION p = list.GetHeadPosition(); p;) {
        auto* r = static_cast<KelRouteRequest*>(list.GetNext(p));
        KelGraphicLine* line = r ? r->line : nullptr;
        if (!line || line->GetLineVertxCount() < 1)
            continue;
        KePoint start = line->GetFirstVertx()->GetPoint();
        KePoint end = line->GetLastVertx()->GetPoint();
        BOOL startFound = FALSE, endFound = FALSE;
        KeRect startRect(start.x, start.y, start.x, start.y);
        KeRect endRect(end.x, end.y, end.x, end.y);
        m_startSymbolId = 0;
        m_endSymbolId = 0;
        if (r->startSymbol) {
            m_startSymbolId = r->startSymbol->GetID();
            startRect = r->startSymbol->GetDisplayEnclosure();
            startFound = r->startSymbol->GetSnapPointPos(r->startSnapIndex, start);
        } else
            startRect = KeRect(start.x, start.y, start.x, start.y);
        if (r->endSymbol) {
            m_endSymbolId = r->endSymbol->GetID();
            endRect = r->endSymbol->GetDisplayEnclosure();
            endFound = r->endSymbol->GetSnapPointPos(r->endSnapIndex, end);
        } else
            endRect = KeRect(end.x, end.y, end.x, end.y);
        if ((startFound && r->startMoved) || (endFound && r->endMoved)) {
            const int n = line->GetLineVertxCount();
            if (n > 2)
                line->DeleteVertxs(1, n - 1);
            line->GetFirstVertx()->SetPoint(start);
            if (line->GetLineVertxCount() < 2)
                line->AddVertx(end, TRUE);
            line->GetLastVertx()->SetPoint(end);
            Route(line, startRect, endRect, start, end);
            line->CalcAndUpdateDisplayEnclosure(GetDraw());
            line->SetPosition(line->GetDisplayEnclosure().Centre());
            r->done = TRUE;
        } else if (m_bCheckSnapCnxs) {
            BOOL changed = FALSE;
            if (startFound && line->GetFirstVertx()->GetPoint() != start) {
                line->GetFirstVertx()->SetPoint(start);
                changed = TRUE;
            }
            if (endFound && line->GetLastVertx()->GetPoint() != end) {
                line->GetLastVertx()->SetPoint(end);
                changed = TRUE;
            }
            // The repaint after the edit covers the enclosure.
            if (changed)
                line->CalcAndUpdateDisplayEnclosure(GetDraw());
        }
    }
}

// ---- Obstacle tests

int KelAutoRouting::GetLineDir(const KePoint& a, const KePoint& b)
{
    const Wide dx = Wide(b.x) - a.x, dy = Wide(b.y) - a.y;
    if (dx == 0 && dy == 0)
        return dirNone;
    if (std::llabs(dy) >= std::llabs(dx))
        return dy < 0 ? dirUp : dirDown;
    return dx > 0 ? dirRight : dirLeft;
}

BOOL KelAutoRouting::MyPtInRect(const KeRect& r, const KePoint& p)
{
    return p.x > r.left && p.x < r.right && p.y > r.top && p.y < r.bottom;
}

BOOL KelAutoRouting::IsUnitClash(const KePoint& a, const KePoint& b) const
{
    if (!Orthogonal(a, b))
        return FALSE;
    BOOL clash = FALSE;
    ForSymbolsNear(a, b, [&](int i) {
        clash = SegmentMeetsRect(a, b, m_grown[size_t(i)]);
        return clash;
    });
    return clash;
}

BOOL KelAutoRouting::IsUnitClash2(const KePoint& a, const KePoint& b, KeRect& hit) const
{
    hit = KeRect(0, 0, 0, 0);
    if (!Orthogonal(a, b))
        return FALSE;
    const int dir = GetLineDir(a, b);
    // In list order the first clash is kept and a later one replaces it only
    // when strictly nearer: the nearest, and of equals the first in the list.
    int best = -1;
    ForSymbolsNear(a, b, [&](int i) {
        const KeRect& r = m_grown[size_t(i)];
        if (!SegmentMeetsRect(a, b, r))
            return FALSE;
        BOOL better = best < 0;
        if (!better) {
            const KeRect& kept = m_grown[size_t(best)];
            Wide mine = 0, theirs = 0;
            switch (dir) {
            case dirDown:
                mine = r.top, theirs = kept.top;
                break;
            case dirUp:
                mine = -Wide(r.bottom), theirs = -Wide(kept.bottom);
                break;
            case dirRight:
                mine = r.left, theirs = kept.left;
                break;
            default:
                mine = -Wide(r.right), theirs = -Wide(kept.right);
                break;
            }
            better = mine < theirs || (mine == theirs && i < best);
        }
        if (better)
            best = i;
        return FALSE;
    });
    if (best < 0)
        return FALSE;
    hit = m_grown[size_t(best)];
    return TRUE;
}

BOOL KelAutoRouting::IsLineClash(const KePoint& a, const KePoint& b, DWORD lineId, const Buffer& buffer) const
{
    if (!Orthogonal(a, b))
        return FALSE;
    const BOOL vert = a.x == b.x;
    // Runs of one axis clash when they lie within tol of each other and
    // overlap along it.
    auto clashes = [&](const KePoint& p, const KePoint& q, Wide tol) -> BOOL {
        if (vert) {
            if (p.x != q.x || p.y == q.y)
                return FALSE;
            return std::llabs(Wide(p.x) - a.x) < tol && OverlapStrict(a.y, b.y, p.y, q.y);
        }
        if (p.y != q.y || p.x == q.x)
            return FALSE;
        return std::llabs(Wide(p.y) - a.y) < tol && OverlapStrict(a.x, b.x, p.x, q.x);
    };
    if (m_streamIds.count(lineId))
        for (int i = 1; i < buffer.count; ++i)
            if (clashes(buffer.pts[i - 1], buffer.pts[i], 1))
                return TRUE;
    // The runs of the other streams whose line lies within t of the
    // candidate's, by the index; the same answer as walking every stream.
    const std::vector<Run>& runs = vert ? m_vertRuns : m_horzRuns;
    const Wide at = vert ? a.x : a.y;
    const Wide lo = std::min<Wide>(vert ? a.y : a.x, vert ? b.y : b.x);
    const Wide hi = std::max<Wide>(vert ? a.y : a.x, vert ? b.y : b.x);
    auto r = std::lower_bound(runs.begin(), runs.end(), at - m_tolerance + 1,
                              [](const Run& run, Wide v) { return run.at < v; });
    for (; r != runs.end() && r->at < at + m_tolerance; ++r)
        if (r->id != lineId && std::max<Wide>(lo, r->lo) < std::min<Wide>(hi, r->hi))
            return TRUE;
    return FALSE;
}

void KelAutoRouting::IndexStreams()
{
    KelGraphicList streams;
    m_pGraphics->GetListOfGraphicsByType(streams, KelGraphic::typeStream);
    m_vertRuns.clear();
    m_horzRuns.clear();
    m_streamIds.clear();
    for (POSITION p = streams.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(streams.GetNext(p));
        if (!g)
            continue;
        m_streamIds.insert(g->GetID());
        const KelGrLineVertxList& vs = g->GetListOfVertx();
        const KelGrLineVertx* prev = nullptr;
        for (POSITION v = vs.GetHeadPosition(); v;) {
            const auto* vertex = static_cast<const KelGrLineVertx*>(vs.GetNext(v));
            if (!vertex)
                continue;
            if (prev) {
                const KePoint& p0 = prev->GetPoint();
                const KePoint& p1 = vertex->GetPoint();
                if (p0.x == p1.x && p0.y != p1.y)
                    m_vertRuns.push_back({p0.x, std::min(p0.y, p1.y), std::max(p0.y, p1.y), g->GetID()});
                else if (p0.y == p1.y && p0.x != p1.x)
                    m_horzRuns.push_back({p0.y, std::min(p0.x, p1.x), std::max(p0.x, p1.x), g->GetID()});
            }
            prev = vertex;
        }
    }
    auto byLine = [](const Run& l, const Run& r) { return l.at < r.at; };
    std::sort(m_vertRuns.begin(), m_vertRuns.end(), byLine);
    std::sort(m_horzRuns.begin(), m_horzRuns.end(), byLine);
}

BOOL KelAutoRouting::IsFree(const KePoint& a, const KePoint& b, const Buffer& buffer) const
{
    return !IsUnitClash(a, b) && !IsLineClash(a, b, m_lineId, buffer);
}

BOOL KelAutoRouting::SegmentEntersRect(const KePoint& a, const KePoint& b, const KeRect& r)
{
    const Wide left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const Wide top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    const BOOL across = left == right ? left > r.left && left < r.right : right > r.left && left < r.right;
    const BOOL down = top == bottom ? top > r.top && top < r.bottom : bottom > r.top && top < r.bottom;
    return across && down;
}

BOOL KelAutoRouting::CrossesSymbol(const Buffer& buffer) const
{
    for (int i = 1; i < buffer.count; ++i) {
        const KePoint& a = buffer.pts[i - 1];
        const KePoint& b = buffer.pts[i];
        BOOL enters = FALSE;
        // A symbol lies within its grown enclosure: those near enough.
        ForSymbolsNear(a, b, [&](int k) {
            enters = SegmentEntersRect(a, b, m_enclosures[size_t(k)]);
            return enters;
        });
        if (enters)
            return TRUE;
    }
    return FALSE;
}

void KelAutoRouting::IndexSymbols()
{
    m_grown.clear();
    m_enclosures.clear();
    for (POSITION p = m_symbols.GetHeadPosition(); p;)
        if (auto* g = static_cast<KelGraphic*>(m_symbols.GetNext(p))) {
            m_enclosures.push_back(g->GetDisplayEnclosure());
            m_grown.push_back(Grown(m_enclosures.back(), kClearance));
        }
    const Wide width = Wide(m_maxRect.right) - m_maxRect.left, height = Wide(m_maxRect.bottom) - m_maxRect.top;
    m_cellsX = int(std::clamp<Wide>(width / kCell + 1, 1, 256));
    m_cellsY = int(std::clamp<Wide>(height / kCell + 1, 1, 256));
    m_cells.assign(size_t(m_cellsX) * size_t(m_cellsY), {});
    for (size_t i = 0; i < m_grown.size(); ++i) {
        const KeRect& r = m_grown[i];
        int x0, y0, x1, y1;
        CellRange(r.left, r.top, r.right, r.bottom, x0, y0, x1, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                m_cells[size_t(y) * size_t(m_cellsX) + size_t(x)].push_back(int(i));
    }
}

void KelAutoRouting::CellRange(Wide left, Wide top, Wide right, Wide bottom, int& x0, int& y0, int& x1,
                               int& y1) const
{
    // Beyond the drawing everything shares its edge cells, so a rectangle
    // and a segment that meet always share a cell.
    auto cell = [](Wide v, Wide origin, int count) {
        return int(std::clamp<Wide>((v - origin) / kCell, 0, count - 1));
    };
    x0 = cell(left, m_maxRect.left, m_cellsX);
    x1 = cell(right, m_maxRect.left, m_cellsX);
    y0 = cell(top, m_maxRect.top, m_cellsY);
    y1 = cell(bottom, m_maxRect.top, m_cellsY);
}

void KelAutoRouting::SimplifyStream(Buffer& buffer)
{
    // The point after a removed one moves into its place and is passed over.
    for (int i = 1; i + 1 < buffer.count; ++i) {
        const KePoint& prev = buffer.pts[i - 1];
        const KePoint& at = buffer.pts[i];
        const KePoint& next = buffer.pts[i + 1];
        const int d = GetOrthoDirection(prev, at);
        if (at == prev || (d > 0 && d == GetOrthoDirection(at, next)))
            buffer.RemoveAt(i);
    }
}

// ---- Small helpers

BOOL KelAutoRouting::IsHeadOfLine(const Buffer& b, int i) const
{
    return m_startSymbolId == 0 && i == 0 && b.count > 0;
}

LONG KelAutoRouting::SnapOrdinate(LONG v, BOOL x)
{
    KePoint p(x ? v : 0, x ? 0 : v);
    m_pSnapper->SnapToGrid(p, 0, x ? kFreeAxisX : kFreeAxisY);
    return x ? p.x : p.y;
}

KePoint KelAutoRouting::ClampToMax(const KePoint& p) const
{
    return KePoint(Clamp(p.x, m_maxRect.left, m_maxRect.right), Clamp(p.y, m_maxRect.top, m_maxRect.bottom));
}

LONG KelAutoRouting::StepBy(LONG v, double times) const
{
    const double d = double(v) + times * m_step;
    return DoubleToInt(std::clamp(d, -2.0e9, 2.0e9));
}

// ---- Exits

int KelAutoRouting::ExitSide(const KeRect& r, const KePoint& p) const
{
    auto within = [](Wide v, Wide edge, Wide w) { return v > edge - w && v < edge + w; };
    for (int k = 1; 10 * k < m_unit; ++k) {
        const Wide w = 10 * k;
        if (within(p.x, r.left, w))
            return dirLeft;
        if (within(p.x, r.right, w))
            return dirRight;
        if (within(p.y, r.top, w))
            return dirUp;
        if (within(p.y, r.bottom, w))
            return dirDown;
    }
    return dirNone;
}

KePoint KelAutoRouting::ExitPoint(int dir, const KeRect& rect, const KePoint& v)
{
    KeRect r = Grown(rect, kExitOffset);
    KePoint p = v;
    switch (dir) {
    case dirUp:
        p = KePoint(v.x, r.top);
        break;
    case dirRight:
        p = KePoint(r.right, v.y);
        break;
    case dirDown:
        p = KePoint(v.x, r.bottom);
        break;
    case dirLeft:
        p = KePoint(r.left, v.y);
        break;
    default:
        // No side and no direction: the vertex is its own exit.
        return v;
    }
    m_pSnapper->SnapToGridOutsideRect(p, 0, IsVertDir(dir) ? kFreeAxisY : kFreeAxisX, r);
    return p;
}

// ---- Simple attempts

// The path from C through the points, appended when every run of it is
// free of symbols and streams.
int KelAutoRouting::AppendIfFree(Buffer& b, std::initializer_list<KePoint> path)
{
    KePoint from = b.Current();
    for (const KePoint& p : path) {
        if (!IsFree(from, p, b))
            return routeFailed;
        from = p;
    }
    for (const KePoint& p : path)
        b.Append(p);
    return routeComplete;
}

int KelAutoRouting::SimpleHorz_direct(Buffer& b)
{
    return AppendIfFree(b, {KePoint(m_target.x, b.Current().y), m_target});
}

int KelAutoRouting::SimpleVert_direct(Buffer& b)
{
    return AppendIfFree(b, {KePoint(b.Current().x, m_target.y), m_target});
}

int KelAutoRouting::SimpleHorz_2stage(Buffer& b)
{
    const KePoint c = b.Current();
    // A coarse grid may snap the middle off the drawing.
    const LONG m = Clamp(SnapOrdinate(LONG((Wide(c.x) + m_target.x) >> 1), TRUE), m_maxRect.left, m_maxRect.right);
    return AppendIfFree(b, {KePoint(m, c.y), KePoint(m, m_target.y), m_target});
}

int KelAutoRouting::SimpleVert_2stage(Buffer& b)
{
    const KePoint c = b.Current();
    const LONG m = Clamp(SnapOrdinate(LONG((Wide(c.y) + m_target.y) >> 1), FALSE), m_maxRect.top, m_maxRect.bottom);
    return AppendIfFree(b, {KePoint(c.x, m), KePoint(m_target.x, m), m_target});
}

int KelAutoRouting::SimpleHorzFirst(Buffer& b)
{
    if (IsVertDir(m_endDir))
        return SimpleHorz_direct(b) == routeComplete ? routeComplete : SimpleHorz_2stage(b);
    return SimpleHorz_2stage(b) == routeComplete ? routeComplete : SimpleHorz_direct(b);
}

int KelAutoRouting::SimpleVertFirst(Buffer& b)
{
    if (IsVertDir(m_endDir))
        return SimpleVert_2stage(b) == routeComplete ? routeComplete : SimpleVert_direct(b);
    return SimpleVert_direct(b) == routeComplete ? routeComplete : SimpleVert_2stage(b);
}

// ---- Dead ends

int KelAutoRouting::CheckImpossibleSituation(Buffer& b)
{
    int j = b.count - 1;
    while (j > 0 && b.pts[j - 1] == b.pts[j])
        --j;
    const int heading = j > 0 ? GetLineDir(b.pts[j - 1], b.pts[j]) : m_startDir;
    if (heading < dirUp || heading > dirLeft)
        return 0;
    const KePoint step = DirStep(heading);
    const BOOL vert = IsVertDir(heading);
    auto ahead = [&](const KePoint& c) {
        return KePoint(vert ? c.x : StepBy(c.x, step.x), vert ? StepBy(c.y, step.y) : c.y);
    };
    auto atEdgeAhead = [&](const KePoint& c) {
        switch (heading) {
        case dirUp:
            return c.y <= m_maxRect.top;
        case dirRight:
            return c.x >= m_maxRect.right;
        case dirDown:
            return c.y >= m_maxRect.bottom;
        default:
            return c.x <= m_maxRect.left;
        }
    };
    auto atFarEdge = [&](const KePoint& c) {
        switch (heading) {
        case dirUp:
            return c.y >= m_maxRect.bottom;
        case dirRight:
            return c.x <= m_maxRect.left;
        case dirDown:
            return c.y <= m_maxRect.top;
        default:
            return c.x >= m_maxRect.right;
        }
    };
    // A side probe of 3s, clamped to M, with C strictly inside M on that side.
    auto sideClear = [&](const KePoint& c) {
        for (int side : {1, -1}) {
            KePoint q = c;
            if (vert) {
                if (side > 0 ? c.x >= m_maxRect.right : c.x <= m_maxRect.left)
                    continue;
                q.x = Clamp(StepBy(c.x, 3.0 * side), m_maxRect.left, m_maxRect.right);
            } else {
                if (side > 0 ? c.y >= m_maxRect.bottom : c.y <= m_maxRect.top)
                    continue;
                q.y = Clamp(StepBy(c.y, 3.0 * side), m_maxRect.top, m_maxRect.bottom);
            }
            if (!IsLineClash(c, q, m_lineId, b))
                return TRUE;
        }
        return FALSE;
    };
    KePoint& c = b.Current();
    if (!atEdgeAhead(c) && !IsUnitClash(c, ahead(c)))
        return 0;
    if (IsHeadOfLine(b, b.count - 1))
        return 0;
    // Backing along C's last run retraces tested ground; past the run's
    // start it is new ground, and C goes there only while no symbol or
    // stream is in the way (else it would jump through what blocked it).
    const KePoint origin = j > 0 ? b.pts[j - 1] : c;
    Buffer before = b;
    before.count = j;
    auto pastOrigin = [&](const KePoint& p) {
        return (Wide(p.x) - origin.x) * step.x + (Wide(p.y) - origin.y) * step.y < 0;
    };
    BOOL moved = FALSE;
    // Bounded: every pass moves C toward the far edge of M, where it stops.
    while (!atFarEdge(c)) {
        const KePoint back = ClampToMax(
            KePoint(vert ? c.x : StepBy(c.x, -step.x), vert ? StepBy(c.y, -step.y) : c.y));
        if (pastOrigin(back) && !IsFree(origin, back, before))
            break;
        c = back;
        moved = TRUE;
        if (!atEdgeAhead(c) && !IsUnitClash(c, ahead(c)) && (atFarEdge(c) || sideClear(c)))
            break;
    }
    return moved ? heading : 0;
}

// ---- Guarded search

BOOL KelAutoRouting::FinishAlong(Buffer& b, const KePoint& turn, BOOL alongX)
{
    // alongX: FinishY, the end exit is horizontal and the search runs in x.
    const int dir = m_endDir;
    if (alongX ? !IsHorzDir(dir) : !IsVertDir(dir))
        return FALSE;
    const int sign = (dir == dirRight || dir == dirDown) ? 1 : -1;
    for (int i = 0; i <= 4; ++i) {
        KePoint p1, p2;
        if (alongX) {
            const LONG x = Clamp(StepBy(m_target.x, double(sign * i)), m_maxRect.left, m_maxRect.right);
            p1 = KePoint(x, turn.y);
            p2 = KePoint(x, m_target.y);
        } else {
            const LONG y = Clamp(StepBy(m_target.y, double(sign * i)), m_maxRect.top, m_maxRect.bottom);
            p1 = KePoint(turn.x, y);
            p2 = KePoint(m_target.x, y);
        }
        if (IsFree(turn, p1, b) && IsFree(p1, p2, b) && IsFree(p2, m_target, b)) {
            b.Append(turn);
            b.Append(p1);
            b.Append(p2);
            b.Append(m_target);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL KelAutoRouting::FinishY(Buffer& b, const KePoint& turn)
{
    return FinishAlong(b, turn, TRUE);
}

BOOL KelAutoRouting::FinishX(Buffer& b, const KePoint& turn)
{
    return FinishAlong(b, turn, FALSE);
}

int KelAutoRouting::VertFirst(Buffer& b, int heading)
{
    return GuardedSearch(b, heading, TRUE);
}

int KelAutoRouting::HorzFirst(Buffer& b, int heading)
{
    return GuardedSearch(b, heading, FALSE);
}

// vert: VertFirst, turning at levels of y on C's vertical; else HorzFirst,
// the same with the axes exchanged. "Along" is the level's axis, "across"
// the axis of the run toward T.
int KelAutoRouting::GuardedSearch(Buffer& b, int heading, BOOL vert)
{
    const KePoint c0 = b.Current();
    auto along = [&](const KePoint& p) -> LONG { return vert ? p.y : p.x; };
    auto across = [&](const KePoint& p) -> LONG { return vert ? p.x : p.y; };
    auto make = [&](LONG acr, LONG alg) { return vert ? KePoint(acr, alg) : KePoint(alg, acr); };
    const LONG mLo = vert ? m_maxRect.top : m_maxRect.left;
    const LONG mHi = vert ? m_maxRect.bottom : m_maxRect.right;

    // The free band on C's line.
    KeRect hit;
    LONG lo = mLo, hi = mHi;
    if (IsUnitClash2(c0, make(across(c0), mLo), hit))
        lo = vert ? hit.bottom : hit.right;
    if (IsUnitClash2(c0, make(across(c0), mHi), hit))
        hi = vert ? hit.top : hit.left;
    if (lo > hi)
        std::swap(lo, hi);
    lo = std::clamp(lo, mLo, mHi);
    hi = std::clamp(hi, mLo, mHi);

    const Wide cAlong = along(c0), tAlong = along(m_target);
    Wide m;
    if (tAlong < lo)
        m = (Wide(lo) + cAlong) / 2;
    else if (tAlong > hi)
        m = (Wide(hi) + cAlong) / 2;
    else
        m = (cAlong + tAlong) / 2;

    LONG reach = across(c0);
    const Wide steps = Wide((double(mHi) - mLo) / m_step);
    for (Wide k = 0; k <= steps; ++k) {
        BOOL any = FALSE;
        for (int sign : {1, -1}) {
            if (k == 0 && sign < 0)
                break;
            const LONG level = SnapOrdinate(StepBy(LONG(m), double(2 * k * sign)), !vert);
            // Outside the band: a coarse grid may carry the level past
            // the limit on the other side, even off the drawing.
            if (level >= hi || level <= lo)
                continue;
            any = TRUE;
            const int r = GuardedCheck(b, heading, vert, c0, level, reach);
            if (r != routeFailed || b.overflow)
                return r;
        }
        if (!any && k > 0)
            break;
    }

    // No level served: progress all the same.
    if (b.Current() == c0) {
        const BOOL down = (vert ? Wide(m_target.y) - c0.y : Wide(m_target.x) - c0.x) < 0;
        const LONG limit = down ? lo : hi;
        // The grid may carry the point past the limit, into the clearance
        // of the symbol there: then it stays on the limit.
        LONG at = SnapOrdinate(limit, !vert);
        if (down ? at < limit : at > limit)
            at = limit;
        const KePoint p = ClampToMax(make(across(c0), at));
        // Not along another stream: the next pass, with the other search
        // first, goes on from C.
        if (!IsLineClash(c0, p, m_lineId, b))
            b.Append(p);
        return routeProgress;
    }
    BOOL first = TRUE;
    const Buffer none;
    for (KePoint p : {c0, make(reach, along(c0))}) {
        m_pSnapper->SnapToGrid(p, 0, kFreeAxisX | kFreeAxisY);
        WORD flags = kFreeAxisX | kFreeAxisY;
        ConstrainToOrtho(GetOptions(), p, b.Current(), flags);
        p = ClampToMax(p);
        // The reach was found on the levels' runs, not on C's line, and
        // the grid moves both points: each run is taken only where it keeps
        // off the symbols and the other streams (the run back to C retraces
        // the shift, so the route's own path does not count for it). The
        // shifted C alone is progress enough for the next pass.
        if (IsUnitClash(b.Current(), p) || IsLineClash(b.Current(), p, m_lineId, first ? none : b))
            break;
        b.Append(p);
        first = FALSE;
    }
    return routeProgress;
}

int KelAutoRouting::GuardedCheck(Buffer& b, int heading, BOOL vert, const KePoint& c0, LONG level, LONG& reach)
{
    auto across = [&](const KePoint& p) -> LONG { return vert ? p.x : p.y; };
    auto make = [&](LONG acr, LONG alg) { return vert ? KePoint(acr, alg) : KePoint(alg, acr); };
    // C may stand shifted by an earlier level; the turn is on C as it is,
    // so every run stays axis-parallel.
    KePoint c = b.Current();
    KePoint v = make(across(c), level);
    if (IsLineClash(c, v, m_lineId, b)) {
        // Across the heading a shifted turn may pass. C shifts once, so
        // failed levels do not carry it off the drawing, and only over
        // ground free of symbols and other streams.
        if (c != c0 || IsHeadOfLine(b, b.count - 1) || (vert ? !IsHorzDir(heading) : !IsVertDir(heading)))
            return routeFailed;
        const KePoint s = DirStep(heading);
        c = ClampToMax(KePoint(StepBy(c0.x, s.x), StepBy(c0.y, s.y)));
        v = make(across(c), level);
        if (!IsFree(c0, c, b))
            return routeFailed;
        b.Current() = c;
        if (IsLineClash(c, v, m_lineId, b))
            return routeFailed;
    }
    // The band was found on C's own line; the turn of a shifted C, at this
    // level or an earlier one, is tested for symbols where it lies.
    if (c != c0 && IsUnitClash(c, v))
        return routeFailed;
    // The run from the turn toward T's side.
    const BOOL forward = across(m_target) >= across(c);
    const LONG edge = vert ? (forward ? m_maxRect.right : m_maxRect.left)
                           : (forward ? m_maxRect.bottom : m_maxRect.top);
    const KePoint far = make(edge, vert ? v.y : v.x);
    if (!IsLineClash(v, far, m_lineId, b)) {
        KeRect hit;
        LONG cand = edge;
        if (IsUnitClash2(v, far, hit)) {
            const LONG face = vert ? (forward ? hit.left : hit.right) : (forward ? hit.top : hit.bottom);
            cand = LONG(forward ? Wide(face) - m_halfUnit : Wide(face) + m_halfUnit);
        }
        if (forward ? cand > reach : cand < reach)
            reach = cand;
    }
    const Wide t = across(m_target), cc = across(c);
    const BOOL between = forward ? (t > cc && t <= reach) : (t < cc && t >= reach);
    if (between) {
        if (vert ? FinishY(b, v) : FinishX(b, v))
            return routeComplete;
        const LONG areaEdge = vert ? (forward ? m_area.right : m_area.left) : (forward ? m_area.bottom : m_area.top);
        if (forward ? reach >= areaEdge : reach <= areaEdge) {
            // The reach may come from an earlier level, whose run was not
            // this one: the appended run is tested where it lies.
            const KePoint p = b.Current() == v ? ClampToMax(make(reach, vert ? v.y : v.x)) : v;
            if (!IsFree(b.Current(), p, b))
                return routeFailed;
            b.Append(p);
            return routeProgress;
        }
    }
    return routeFailed;
}

// ---- The route

BOOL KelAutoRouting::Route(KelGraphicLine* line, KeRect startRect, KeRect endRect, KelGrLineVertx& start,
                           KelGrLineVertx& end, int)
{
    return Route(line, startRect, endRect, start.GetPoint(), end.GetPoint());
}

BOOL KelAutoRouting::Route(KelGraphicLine* line, KeRect startRect, KeRect endRect, const KePoint& start,
                           const KePoint& end)
{
    if (!line || line->GetLineVertxCount() < 1)
        return FALSE;
    startRect.OrderRect();
    endRect.OrderRect();
    // Symbols and the other streams stand still while the line is routed;
    // an edit may have moved them since the last route, which changed its
    // own line.
    IndexSymbols();
    IndexStreams();
    m_lineId = line->GetID();
    m_lastChoice = 0;
    const BOOL startOnSymbol = m_startSymbolId != 0, endOnSymbol = m_endSymbolId != 0;
    m_startDir = startOnSymbol ? ExitSide(startRect, start) : dirNone;
    if (m_startDir == dirNone)
        m_startDir = GetLineDir(start, end);
    m_endDir = endOnSymbol ? ExitSide(endRect, end) : dirNone;
    if (m_endDir == dirNone)
        m_endDir = GetLineDir(end, start);
    // An exit pushed off the drawing by a coarse grid comes back to its
    // edge: no run leaves the drawing.
    const KePoint startExit = startOnSymbol ? ClampToMax(ExitPoint(m_startDir, startRect, start)) : start;
    m_target = endOnSymbol ? ClampToMax(ExitPoint(m_endDir, endRect, end)) : end;

    Buffer b;
    b.Append(startExit);
    BOOL complete = FALSE, gaveUp = FALSE, triesOut = FALSE;
    int tries = 0;
    for (int pass = 0; pass < kMaxPasses && !complete && !gaveUp; ++pass) {
        SimplifyStream(b);
        KePoint c = b.Current();
        Wide dx = Wide(m_target.x) - c.x, dy = Wide(m_target.y) - c.y;
        const int heading = b.count > 1 ? GetLineDir(b.pts[b.count - 2], c) : m_startDir;
        if ((c.x == m_target.x || c.y == m_target.y) && IsFree(c, m_target, b)) {
            complete = b.Append(m_target);
            gaveUp = !complete;
            break;
        }
        const int movedBack = CheckImpossibleSituation(b);
        if (movedBack) {
            c = b.Current();
            dx = Wide(m_target.x) - c.x;
            dy = Wide(m_target.y) - c.y;
        }
        const BOOL ahead = (heading == dirUp && dy < 0) || (heading == dirDown && dy > 0) ||
                           (heading == dirRight && dx > 0) || (heading == dirLeft && dx < 0);
        int outcome = routeFailed;
        if (IsVertDir(heading) || IsHorzDir(heading)) {
            const BOOL vertFirst = IsVertDir(heading) == ahead;
            outcome = vertFirst ? SimpleVertFirst(b) : SimpleHorzFirst(b);
            if (outcome != routeComplete)
                outcome = vertFirst ? SimpleHorzFirst(b) : SimpleVertFirst(b);
        }
        if (outcome != routeComplete) {
            // Rule P prefers vertical, rule Q horizontal; a heading of no
            // direction takes Q.
            const BOOL ruleP = (IsVertDir(heading) && ahead) || (IsHorzDir(heading) && !ahead);
            BOOL vert;
            if (ruleP)
                vert = !(IsVertDir(movedBack) || m_lastChoice == kChoiceVert);
            else
                vert = IsHorzDir(movedBack) || m_lastChoice == kChoiceHorz;
            m_lastChoice = vert ? kChoiceVert : kChoiceHorz;
            outcome = vert ? VertFirst(b, heading) : HorzFirst(b, heading);
        }
        if (b.overflow || outcome == routeFailed) {
            gaveUp = TRUE;
            break;
        }
        if (outcome == routeComplete) {
            complete = TRUE;
            break;
        }
        if (++tries > kMaxTries) {
            gaveUp = triesOut = TRUE;
            break;
        }
    }
    if (!complete)
        gaveUp = TRUE;
    if (gaveUp) {
        // A straight close to T; the first point stays, so the path keeps
        // its start.
        if (b.count > 1)
            b.Current() = m_target;
        else
            b.Append(m_target);
    }
    if (!triesOut)
        SimplifyStream(b);
    // A path that completed yet runs through a symbol (an exit inside a
    // neighbour leaves no clean way out) is no success.
    if (!gaveUp && CrossesSymbol(b))
        gaveUp = TRUE;

    // A repeated point would leave a run of no length (T twice after a
    // finish, a duplicate that the one-pass simplification passed over).
    line->DeleteVertxs(1, 0);
    auto add = [line](const KePoint& p) {
        if (line->GetLastVertx()->GetPoint() != p)
            line->AddVertx(p, TRUE);
    };
    for (int i = startOnSymbol ? 0 : 1; i < b.count; ++i)
        add(b.pts[i]);
    if (endOnSymbol)
        add(end);
    // Start and end on one point: the stream stays a stream.
    if (line->GetLineVertxCount() < 2)
        line->AddVertx(end, TRUE);
    return !gaveUp;
}

// ---- The task hooks

void KelTask::SetupForAutoRouting(DWORD actionNo, BOOL checkSnapConnections)
{
    KelOptions* options = GetOptions();
    KelDoc* doc = GetDocument();
    const BOOL autoRoute = options && options->IsAutoRoute();
    m_bRoutingActive = doc && (checkSnapConnections || autoRoute);
    if (!m_bRoutingActive)
        return;
    delete m_pAutoRouter;
    m_routingList.RemoveAll();
    m_pAutoRouter = new KelAutoRouting(m_pView, doc->GetGraphicList());
    m_pAutoRouter->SetAutoRoute(autoRoute);
    m_pAutoRouter->SetChkSnapCnxs(checkSnapConnections);
    m_pAutoRouter->SetListOfMovedGraphics(m_workList);
    m_pAutoRouter->BuildListOfLinesToBeRouted();
    m_bRoutingActive = m_pAutoRouter->GetListOfLinesToBeRouted(m_routingList);
    m_pAutoRouter->SetAutoRoute(m_bRoutingActive);
    if (!m_bRoutingActive)
        return;
    AddAssociates(m_routingList, KelGraphic::typeArrow);
    m_routingList -= m_workList;
    if (m_pDraw)
        m_routingList.FastErase(m_pDraw);
    KeRect area = m_routingList.GetDisplayEnclosure();
    ScheduleGraphicsRefresh(&area, &m_routingList);
    m_routingList.CreateUndoObjects(actionNo);
}

void KelTask::FinishAutoRouting()
{
    if (!m_pAutoRouter)
        return;
    m_pAutoRouter->RouteAllInList();
    if (!m_pAutoRouter->IsAutoRoute())
        return;
    ReSnapArrows(m_routingList);
    if (m_pDraw && m_routingList.GetCount() < kManyGraphics)
        m_routingList.Draw(m_pDraw, FALSE);
    KeRect area = m_routingList.GetDisplayEnclosure();
    ScheduleGraphicsRefresh(&area, &m_routingList);
}
