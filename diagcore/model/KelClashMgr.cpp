#include "diagcore/model/KelClashMgr.h"

#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicList.h"
#include "diagcore/model/KelLineStyle.h"
#include "diagcore/model/KelOptions.h"
#include "uibase/KeRect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace {

// A style's extents are a few hundred units at most; a hostile one is
// kept within what a LONG holds.
LONG Whole(double v)
{
    return LONG(std::clamp(v, -1e9, 1e9));
}

} // namespace

// One stream as detection needs it: its vertical and horizontal segments
// in order (the others never clash) and the extents of its style.
struct KelClashMgr::Stream {
    struct Vertical {
        LONG x, top, bottom;
    };
    struct Horizontal {
        LONG y, left, right;
    };
    KelGraphicLine* line = nullptr;
    std::vector<Vertical> verticals;
    std::vector<Horizontal> horizontals;
    LONG neg = 0;   ///< floor of the style's negative extent
    LONG pos = 0;   ///< ceiling of its positive extent
};

KelClashMgr::~KelClashMgr()
{
    DeleteGaps();
}

// KeObjList::DeleteAll finds elements held twice with a hash set, which
// for the hundreds of thousands of gaps of a large drawing cost more than
// finding them; sorted pointers show the same at a fraction of the cost.
void KelClashMgr::DeleteGaps()
{
    std::vector<KelClashGap*> gaps;
    gaps.reserve(size_t(GetCount()));
    for (POSITION p = GetHeadPosition(); p;)
        gaps.push_back(static_cast<KelClashGap*>(GetNext(p)));
    RemoveAll();
    m_index.clear();
    std::sort(gaps.begin(), gaps.end());
    gaps.erase(std::unique(gaps.begin(), gaps.end()), gaps.end());
    for (KelClashGap* gap : gaps)
        delete gap;
}

void KelClashMgr::AddClash(KelClashGap* gap)
{
    AddTail(gap);
}

LONG KelClashMgr::GapDistance() const
{
    const KelOptions* options = m_pDraw ? m_pDraw->GetOptions() : nullptr;
    return options ? options->GetClashGap() : KelOptionsOf(nullptr).GetClashGap();
}

void KelClashMgr::StyleExtents(const KelGraphicLine* line, Stream& stream)
{
    if (const KelLineStyle* style = line->GetLineUsedStyle()) {
        double pos = 0, neg = 0;
        style->ComputePosNegWidth(pos, neg);
        stream.neg = Whole(std::floor(neg));
        stream.pos = Whole(std::ceil(pos));
    }
}

void KelClashMgr::GatherSegments(KelGraphicLine* line, Stream& stream)
{
    stream.line = line;
    StyleExtents(line, stream);
    SplitSegments(line, stream);
}

void KelClashMgr::SplitSegments(const KelGraphicLine* line, Stream& stream)
{
    const KelGrLineVertxList& vertices = line->GetListOfVertx();
    const KelGrLineVertx* previous = nullptr;
    for (POSITION p = vertices.GetHeadPosition(); p;) {
        const auto* v = static_cast<const KelGrLineVertx*>(vertices.GetNext(p));
        if (!v)
            continue;
        if (previous) {
            const KePoint& a = previous->GetPoint();
            const KePoint& b = v->GetPoint();
            if (a.x == b.x && a.y != b.y)
                stream.verticals.push_back({a.x, std::min(a.y, b.y), std::max(a.y, b.y)});
            else if (a.y == b.y && a.x != b.x)
                stream.horizontals.push_back({a.y, std::min(a.x, b.x), std::max(a.x, b.x)});
        }
        previous = v;
    }
}

void KelClashMgr::AddGap(const Stream& cut, const Stream& crossing, LONG x, LONG y, LONG gapDistance)
{
    auto* gap = new KelClashGap;
    gap->SetPosition(x, y);
    // As tall as the crossing stream is thick, plus the gap above and
    // below; as wide as the cut stream.
    gap->CalcTopAndBottom(crossing.neg, crossing.pos, gapDistance);
    gap->CalcLeftAndRight(cut.neg, cut.pos);
    gap->SetGapLine(cut.line);
    AddClash(gap);
}

void KelClashMgr::DetectLineClashes(const Stream& cut, const Stream& crossing, LONG gapDistance)
{
    for (const Stream::Vertical& v : cut.verticals)
        for (const Stream::Horizontal& h : crossing.horizontals)
            if (v.top < h.y && h.y < v.bottom && h.left < v.x && v.x < h.right)
                AddGap(cut, crossing, v.x, h.y, gapDistance);
}

// Trying every pair of streams costs seconds on a large drawing at every
// repaint. A sweep along x keeps the horizontal segments that strictly
// span the sweep's x, ordered by y; each vertical segment then meets only
// the horizontals strictly inside its y range, so the cost follows the
// segments and the crossings, not their pairs. The crossings are then
// sorted into the order the pairwise rule gives them: cut stream, crossing
// stream, the cut stream's segment, the crossing stream's segment.
std::vector<KelClashMgr::Crossing> KelClashMgr::FindCrossings(const std::vector<Stream>& streams)
{
    struct Segment {
        uint32_t stream, index;
    };
    // At one x: horizontals ending there leave first and those starting
    // there come last, so only strict spans meet the verticals at x.
    enum Kind : uint8_t { leave, meet, enter };
    struct Event {
        LONG x;
        Kind kind;
        uint32_t segment;   ///< into horizontals or verticals, by kind
    };
    std::vector<Segment> horizontals, verticals;
    std::vector<Event> events;
    for (uint32_t s = 0; s < streams.size(); ++s) {
        const Stream& stream = streams[s];
        for (uint32_t i = 0; i < stream.verticals.size(); ++i) {
            events.push_back({stream.verticals[i].x, meet, uint32_t(verticals.size())});
            verticals.push_back({s, i});
        }
        for (uint32_t i = 0; i < stream.horizontals.size(); ++i) {
            const Stream::Horizontal& h = stream.horizontals[i];
            events.push_back({h.left, enter, uint32_t(horizontals.size())});
            events.push_back({h.right, leave, uint32_t(horizontals.size())});
            horizontals.push_back({s, i});
        }
    }
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.x != b.x ? a.x < b.x : a.kind < b.kind;
    });

    std::vector<Crossing> crossings;
    using Active = std::multimap<LONG, uint32_t>;   // y to horizontal
    Active active;
    std::vector<Active::iterator> where(horizontals.size());
    for (const Event& e : events) {
        if (e.kind == enter) {
            const Segment& h = horizontals[e.segment];
            where[e.segment] = active.emplace(streams[h.stream].horizontals[h.index].y, e.segment);
        } else if (e.kind == leave) {
            active.erase(where[e.segment]);
        } else {
            const Segment& v = verticals[e.segment];
            const Stream::Vertical& segment = streams[v.stream].verticals[v.index];
            for (auto it = active.upper_bound(segment.top); it != active.end() && it->first < segment.bottom; ++it) {
                const Segment& h = horizontals[it->second];
                if (h.stream != v.stream)
                    crossings.push_back({v.stream, h.stream, v.index, h.index, segment.x, it->first});
            }
        }
    }
    // Into the order of the cut streams by counting, then each stream's
    // few crossings sorted.
    std::vector<size_t> start(streams.size() + 1, 0);
    for (const Crossing& c : crossings)
        ++start[c.cut + 1];
    for (size_t s = 1; s < start.size(); ++s)
        start[s] += start[s - 1];
    std::vector<Crossing> ordered(crossings.size());
    std::vector<size_t> next(start.begin(), start.end() - 1);
    for (const Crossing& c : crossings)
        ordered[next[c.cut]++] = c;
    for (size_t s = 0; s + 1 < start.size(); ++s)
        std::sort(ordered.begin() + ptrdiff_t(start[s]), ordered.begin() + ptrdiff_t(start[s + 1]),
                  [](const Crossing& a, const Crossing& b) {
                      return std::tie(a.crossing, a.vertical, a.horizontal) <
                             std::tie(b.crossing, b.vertical, b.horizontal);
                  });
    return ordered;
}

KelGraphicLine* KelClashMgr::AsStreamInPass(KelGraphic* g, const Kel2Draw* draw)
{
    // Type exactly a stream: symbol lines are of another type. Only what
    // the pass shows: its layers, as the document draws them.
    if (!g || !g->IsType(KelGraphic::typeStream) || !g->IsVisibleForDraw())
        return nullptr;
    const KelOptions* options = draw ? draw->GetOptions() : nullptr;
    if (options && !options->IsLayerInView(g->GetLayer(), draw->m_pLayerView))
        return nullptr;
    return dynamic_cast<KelGraphicLine*>(g);
}

void KelClashMgr::DetectAllLineClashes(const KelGraphicList& list, Kel2Draw* draw, const KeRect* area)
{
    std::vector<KelGraphicLine*> streams;
    for (POSITION p = list.GetHeadPosition(); p;)
        if (KelGraphicLine* line = AsStreamInPass(static_cast<KelGraphic*>(list.GetNext(p)), draw))
            streams.push_back(line);
    DetectAmongStreams(streams, draw, area);
}

void KelClashMgr::DetectAmongStreams(const std::vector<KelGraphicLine*>& lines, Kel2Draw* draw, const KeRect* area)
{
    m_pDraw = draw;
    DeleteGaps();

    // A drawing has a few styles and thousands of streams: each style's
    // extents are worked out once.
    std::vector<std::pair<const KelLineStyle*, Stream>> styles;
    std::vector<Stream> streams(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        Stream& stream = streams[i];
        stream.line = lines[i];
        const KelLineStyle* style = stream.line->GetLineUsedStyle();
        auto known = std::find_if(styles.begin(), styles.end(), [style](const auto& s) { return s.first == style; });
        if (known == styles.end()) {
            styles.emplace_back(style, Stream{});
            StyleExtents(stream.line, styles.back().second);
            known = styles.end() - 1;
        }
        stream.neg = known->second.neg;
        stream.pos = known->second.pos;
    }

    const LONG gap = GapDistance();
    if (area)
        KeepStreamsNear(streams, *area, gap);
    for (Stream& stream : streams)
        SplitSegments(stream.line, stream);
    for (const Crossing& c : FindCrossings(streams))
        AddGap(streams[c.cut], streams[c.crossing], c.x, c.y, gap);
}

// A gap lies within the cut stream's extents of its crossing point across
// and within the crossing stream's extents and the gap distance along; the
// crossing point lies on both streams, so inside both enclosures. A gap
// that touches the area therefore has both streams' enclosures within the
// gap distance, the widest extents and the pixel its clip rectangle is
// widened by of the area.
void KelClashMgr::KeepStreamsNear(std::vector<Stream>& streams, const KeRect& area, LONG gapDistance) const
{
    LONGLONG widest = 0;
    for (const Stream& s : streams)
        widest = std::max({widest, -LONGLONG(s.neg), LONGLONG(s.pos)});
    LONGLONG pixel = 1;
    if (m_pDraw && m_pDraw->GetDC()) {
        POINT points[2] = {{0, 0}, {1, 1}};
        m_pDraw->GetDC()->DPtoLP(points, 2);
        pixel = std::max({pixel, LONGLONG(std::llabs(LONGLONG(points[1].x) - points[0].x)),
                          LONGLONG(std::llabs(LONGLONG(points[1].y) - points[0].y))});
    }
    const LONGLONG margin = LONGLONG(std::llabs(gapDistance)) + widest + pixel + 1;
    const LONGLONG left = LONGLONG(area.left) - margin, right = LONGLONG(area.right) + margin;
    const LONGLONG top = LONGLONG(area.top) - margin, bottom = LONGLONG(area.bottom) + margin;
    std::erase_if(streams, [&](const Stream& s) {
        const KeRect r = s.line->GetDisplayEnclosure();
        // Not known yet: it may be anywhere.
        if (r.IsRectEmpty())
            return false;
        return !(r.left < right && left < r.right && r.top < bottom && top < r.bottom);
    });
}

void KelClashMgr::DetectLineClashes(KelGraphicLine* line, KeListIterator<const KelGraphicList, KelGraphic> others)
{
    Stream cut;
    GatherSegments(line, cut);
    const LONG gap = GapDistance();
    for (; !others.IsAtEnd(); others++) {
        auto* other = dynamic_cast<KelGraphicLine*>(*others);
        if (!other || other == line)
            continue;
        Stream crossing;
        GatherSegments(other, crossing);
        DetectLineClashes(cut, crossing, gap);
    }
}

void KelClashMgr::DetectLineClashes(KelGraphicLine* line, KelGraphicLine* other)
{
    if (!line || !other || line == other)
        return;
    Stream cut, crossing;
    GatherSegments(line, cut);
    GatherSegments(other, crossing);
    DetectLineClashes(cut, crossing, GapDistance());
}

BOOL KelClashMgr::DetectSegmentClash(KelClashGap& gap, const KePoint& a, const KePoint& b, const KePoint& c,
                                     const KePoint& d) const
{
    if (a.x != b.x || c.y != d.y)
        return FALSE;
    if (!(std::min(a.y, b.y) < c.y && c.y < std::max(a.y, b.y)))
        return FALSE;
    if (!(std::min(c.x, d.x) < a.x && a.x < std::max(c.x, d.x)))
        return FALSE;
    gap.SetPosition(a.x, c.y);
    return TRUE;
}

void KelClashMgr::SetupForAllLineClashDraw(Kel2Draw* draw)
{
    m_pDraw = draw;
    for (POSITION p = GetHeadPosition(); p;)
        if (auto* gap = static_cast<KelClashGap*>(GetNext(p)))
            gap->CalcAndSetGapEncDP(draw);
    IndexGaps();
}

void KelClashMgr::IndexGaps()
{
    m_index.clear();
    for (POSITION p = GetHeadPosition(); p;)
        if (const auto* gap = static_cast<const KelClashGap*>(GetNext(p)))
            m_index[gap->GetGapLine()].push_back(gap);
    m_indexStamp = GetTimeStamp();
    m_indexCount = GetCount();
}

const std::vector<const KelClashGap*>* KelClashMgr::GapsOf(const KelGraphicLine* line)
{
    // Gaps are only added or removed between passes: a removal renews the
    // stamp, an addition grows the count.
    if (m_indexStamp != GetTimeStamp() || m_indexCount != GetCount())
        IndexGaps();
    const auto it = m_index.find(line);
    return it == m_index.end() ? nullptr : &it->second;
}

void KelClashMgr::SetupForLineClashDraw(Kel2Draw* draw, const KelGraphicLine* line)
{
    const std::vector<const KelClashGap*>* gaps = GapsOf(line);
    if (!gaps)
        return;
    for (const KelClashGap* gap : *gaps) {
        if (!draw->m_bClipSaved) {
            draw->GetDC()->SaveDC();
            draw->m_bClipSaved = TRUE;
        }
        const KeRect& r = gap->GetGapEncDP();
        draw->GetDC()->ExcludeClipRect(r.left, r.top, r.right, r.bottom);
    }
}

void KelClashMgr::RestoreAfterLineClashDraw(Kel2Draw* draw)
{
    if (!draw->m_bClipSaved)
        return;
    draw->m_bClipSaved = FALSE;
    draw->GetDC()->RestoreDC(-1);
}
