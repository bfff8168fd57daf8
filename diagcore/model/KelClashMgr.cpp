#include "diagcore/model/KelClashMgr.h"

#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicList.h"
#include "diagcore/model/KelLineStyle.h"
#include "diagcore/model/KelOptions.h"

#include <algorithm>
#include <cmath>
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
    DeleteAll();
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

void KelClashMgr::GatherSegments(KelGraphicLine* line, Stream& stream)
{
    stream.line = line;
    if (const KelLineStyle* style = line->GetLineUsedStyle()) {
        double pos = 0, neg = 0;
        style->ComputePosNegWidth(pos, neg);
        stream.neg = Whole(std::floor(neg));
        stream.pos = Whole(std::ceil(pos));
    }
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

void KelClashMgr::DetectLineClashes(const Stream& cut, const Stream& crossing, LONG gapDistance)
{
    for (const Stream::Vertical& v : cut.verticals)
        for (const Stream::Horizontal& h : crossing.horizontals)
            if (v.top < h.y && h.y < v.bottom && h.left < v.x && v.x < h.right) {
                auto* gap = new KelClashGap;
                gap->SetPosition(v.x, h.y);
                // As tall as the crossing stream is thick, plus the gap
                // above and below; as wide as the cut stream.
                gap->CalcTopAndBottom(crossing.neg, crossing.pos, gapDistance);
                gap->CalcLeftAndRight(cut.neg, cut.pos);
                gap->SetGapLine(cut.line);
                AddClash(gap);
            }
}

void KelClashMgr::DetectAllLineClashes(const KelGraphicList& list, Kel2Draw* draw)
{
    m_pDraw = draw;
    DeleteAll();

    // Type exactly a stream: symbol lines are of another type. Only what
    // the pass shows: its layers, as the document draws them.
    const KelOptions* options = draw ? draw->GetOptions() : nullptr;
    std::vector<Stream> streams;
    for (POSITION p = list.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(list.GetNext(p));
        if (!g || !g->IsType(KelGraphic::typeStream) || !g->IsVisibleForDraw())
            continue;
        if (options && !options->IsLayerInView(g->GetLayer(), draw->m_pLayerView))
            continue;
        auto* line = dynamic_cast<KelGraphicLine*>(g);
        if (!line)
            continue;
        streams.emplace_back();
        GatherSegments(line, streams.back());
    }

    const LONG gap = GapDistance();
    for (const Stream& cut : streams) {
        if (cut.verticals.empty())
            continue;
        for (const Stream& crossing : streams)
            if (&crossing != &cut)
                DetectLineClashes(cut, crossing, gap);
    }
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
}

void KelClashMgr::SetupForLineClashDraw(Kel2Draw* draw, const KelGraphicLine* line)
{
    for (POSITION p = GetHeadPosition(); p;) {
        const auto* gap = static_cast<const KelClashGap*>(GetNext(p));
        if (!gap || gap->GetGapLine() != line)
            continue;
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
