#include "diagcore/model/KelGraphicLine.h"

#include "diagcore/interaction/KelActionLog.h"
#include "diagcore/interaction/KelSnapOption.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelClashMgr.h"
#include "diagcore/model/KelLineSegment.h"
#include "diagcore/model/KelLineStyle.h"
#include "diagcore/model/KelOptions.h"
#include "uibase/KeArchive.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

KE_IMPLEMENT_CLASS(KelGraphicLine, "KelGraphicLine")

namespace {

constexpr BYTE kStoredForwardFlow = 0x01;
constexpr BYTE kStoredReserved = 0x80;
constexpr int kHitPixels = 5;   ///< line ends and vertices

LONG AddWrapped(LONG a, LONG b)
{
    return LONG(DWORD(a) + DWORD(b));
}

// The vertices in order, null entries passed over.
std::vector<KelGrLineVertx*> VerticesOf(const KelGrLineVertxList& list)
{
    std::vector<KelGrLineVertx*> out;
    out.reserve(size_t(list.GetCount()));
    for (POSITION p = list.GetHeadPosition(); p;)
        if (auto* v = static_cast<KelGrLineVertx*>(list.GetNext(p)))
            out.push_back(v);
    return out;
}

// Calls fn(a, b) for each segment in order until it returns TRUE; returns
// whether one did.
template <class Fn> BOOL ForSegments(const KelGrLineVertxList& list, Fn fn)
{
    KelGrLineVertx* previous = nullptr;
    for (POSITION p = list.GetHeadPosition(); p;) {
        auto* v = static_cast<KelGrLineVertx*>(list.GetNext(p));
        if (!v)
            continue;
        if (previous && fn(*previous, *v))
            return TRUE;
        previous = v;
    }
    return FALSE;
}

KePoint ToDevice(Kel2Draw* draw, const KePoint& p)
{
    POINT d = p;
    draw->GetDC()->LPtoDP(&d);
    return d;
}

// Strictly within kHitPixels in x and in y, device units.
BOOL IsNearDP(const KePoint& a, const KePoint& b)
{
    return std::llabs(int64_t(a.x) - b.x) < kHitPixels && std::llabs(int64_t(a.y) - b.y) < kHitPixels;
}

KeRect BoxOfTwo(const KePoint& a, const KePoint& b)
{
    KeRect r(0, 0, 0, 0);
    r |= a;
    r |= b;
    return r;
}

BOOL IsHorizontal(int o)
{
    return o == 0 || o == 180;
}

BOOL IsVertical(int o)
{
    return o == 90 || o == -90;
}

} // namespace

KelGraphicLine::KelGraphicLine(const KelGraphicLine& other) : KelGraphic()
{
    *this = other;
}

KelGraphicLine& KelGraphicLine::operator=(const KelGraphicLine& other)
{
    KelGraphic::operator=(other);
    m_bForwardFlow = other.m_bForwardFlow;
    return *this;
}

KelGraphicLine::~KelGraphicLine() = default;

// ---- Storing

void KelGraphicLine::Load(KeArchive& ar)
{
    KelGraphic::Load(ar);
    RequireStylesOfKind<KelLineStyle>(ar);
    if (!ar.IsVersionOrBefore(4, 39)) {
        BYTE stored = 0;
        ar.FastReadByte(stored);
        ar.SetReservedFlag((stored & kStoredReserved) != 0);
        m_bForwardFlow = (stored & kStoredForwardFlow) != 0;
    }
    if (!GetUsedStyle())
        MakeSafeAndUsable();
}

void KelGraphicLine::Store(KeArchive& ar) const
{
    KelGraphic::Store(ar);
    ar.SetReservedFlag(FALSE);
    ar.FastWriteByte(m_bForwardFlow ? kStoredForwardFlow : 0);
}

// ---- Drawing

COLORREF KelGraphicLine::GetPenColor(Kel2Draw* draw, BOOL erase)
{
    KelOptions& options = KelOptionsOf(draw);
    ChooseStyleOrOptionColor(draw, erase, TRUE, options.GetSelectedLineColor(), options.GetLineColor_InactiveLayer());
    return 0;
}

void KelGraphicLine::DrawObject(Kel2Draw* draw, BOOL erase)
{
    const KelLineStyle* style = GetLineUsedStyle();
    if (!style || GetLineVertxCount() < 2)
        return;
    GetPenColor(draw, erase);
    KelOptions& options = KelOptionsOf(draw);
    KelClashMgr* clashes = options.IsLineClashDetection() ? options.GetClashMgr() : nullptr;
    // Erasing keeps to the gaps too, or it would rub out the stream that
    // crosses there.
    if (clashes)
        clashes->SetupForLineClashDraw(draw, this);
    style->DrawObject(draw, &GetListOfVertx(), 0);
    if (clashes)
        clashes->RestoreAfterLineClashDraw(draw);
}

void KelGraphicLine::DrawEndSegments(Kel2Draw* draw, WORD count, BOOL atStart, COLORREF color, BOOL)
{
    const KelLineStyle* style = GetLineUsedStyle();
    if (style && GetLineVertxCount() >= 2)
        style->DrawEndSegments(draw, &GetListOfVertx(), color, count, atStart);
}

// ---- Measuring

void KelGraphicLine::CalculateDisplayEnclosure(Kel2Draw*, KeRect& rect)
{
    rect = KeRect(0, 0, 0, 0);
    if (GetLineVertxCount() < 2)
        return;
    const KelGrLineVertxList& vertices = GetListOfVertx();
    for (POSITION p = vertices.GetHeadPosition(); p;)
        if (const auto* v = static_cast<const KelGrLineVertx*>(vertices.GetNext(p)))
            rect |= v->GetPoint();
    const KelLineStyle* style = GetLineUsedStyle();
    const LONG half = style ? style->GetMaxHalfWidth(TRUE) : 0;
    rect = KeRect(AddWrapped(rect.left, -half), AddWrapped(rect.top, -half), AddWrapped(rect.right, half),
                  AddWrapped(rect.bottom, half));
}

BOOL KelGraphicLine::IsSelected() const
{
    return KelGraphic::IsSelected();
}

void KelGraphicLine::SetSelected(BOOL selected)
{
    const KelGrLineVertxList& vertices = GetListOfVertx();
    for (POSITION p = vertices.GetHeadPosition(); p;)
        if (auto* v = static_cast<KelGrLineVertx*>(vertices.GetNext(p)))
            v->SetSelected(selected);
    KelGraphic::SetSelected(selected);
}

void KelGraphicLine::Move(const KePoint& offset)
{
    KelGraphic::Move(offset);
    CalcAndUpdateDisplayEnclosure(nullptr);
}

// ---- Styles

void KelGraphicLine::MakeSafeAndUsable()
{
    if (GetUsedStyle())
        return;
    KelLineStyle* solid = KelLineStyle::CreateStyleWinPenSolid();
    SetUsedStyle(solid);   // a private, nameless copy
    delete solid;
}

void KelGraphicLine::CreatePrivateStyleFromBase()
{
    if (KelLineStyle* copy = KelClonePrivateStyle<KelLineStyle>(GetBaseStyle()))
        AdoptUsedStyle(copy);
}

void KelGraphicLine::GetLineStyles(KelLineStyle*& base, KelLineStyle*& used) const
{
    base = dynamic_cast<KelLineStyle*>(GetBaseStyle());
    used = GetLineUsedStyle();
}

KelLineStyle* KelGraphicLine::GetLineUsedStyle() const
{
    return dynamic_cast<KelLineStyle*>(GetUsedStyle());
}

// ---- Geometry

BOOL KelGraphicLine::IsSingleSegmentVert() const
{
    return GetLineVertxCount() == 2 && GetFirstVertx()->GetPoint().x == GetLastVertx()->GetPoint().x;
}

BOOL KelGraphicLine::IsSingleSegmentHorz() const
{
    return GetLineVertxCount() == 2 && GetFirstVertx()->GetPoint().y == GetLastVertx()->GetPoint().y;
}

KeRect KelGraphicLine::GetFirstSegmentEnclosure() const
{
    const int n = GetLineVertxCount();
    if (n < 2)
        return KeRect(0, 0, 0, 0);
    return BoxOfTwo(GetVertx(0)->GetPoint(), GetVertx(1)->GetPoint());
}

KeRect KelGraphicLine::GetLastSegmentEnclosure() const
{
    const int n = GetLineVertxCount();
    if (n < 2)
        return KeRect(0, 0, 0, 0);
    return BoxOfTwo(GetVertx(n - 2)->GetPoint(), GetVertx(n - 1)->GetPoint());
}

KeRect KelGraphicLine::GetStartSegmentEnclosure() const
{
    return m_bForwardFlow ? GetFirstSegmentEnclosure() : GetLastSegmentEnclosure();
}

int KelGraphicLine::GetSegmentOrient(const KePoint& a, const KePoint& b) const
{
    const int o = GetSegmentOrientation(a, b);
    return m_bForwardFlow ? o : ReverseOrientation(o);
}

BOOL KelGraphicLine::GetFirstIntersectRect(KeRect& out, const KeRect& r) const
{
    return ForSegments(GetListOfVertx(), [&](const KelGrLineVertx& pv, const KelGrLineVertx& qv) {
        const KePoint& p = pv.GetPoint();
        const KePoint& q = qv.GetPoint();
        if (p.x == q.x) {
            if (r.left <= p.x && p.x <= r.right && (p.y >= r.top || q.y >= r.top) &&
                (p.y < r.bottom || q.y < r.bottom)) {
                out = KeRect(p.x, std::max(std::min(p.y, q.y), r.top), AddWrapped(p.x, 1),
                             std::min(std::max(p.y, q.y), r.bottom));
                return TRUE;
            }
        } else if (p.y == q.y) {
            if (r.top <= p.y && p.y <= r.bottom && (p.x >= r.left || q.x >= r.left) &&
                (p.x < r.right || q.x < r.right)) {
                out = KeRect(std::max(std::min(p.x, q.x), r.left), p.y, std::min(std::max(p.x, q.x), r.right),
                             AddWrapped(p.y, 1));
                return TRUE;
            }
        }
        return FALSE;
    });
}

// ---- Hit tests

BOOL KelGraphicLine::HitTestGraphic(Kel2Draw* draw, const KelOptions*, const KePoint& point)
{
    if (GetLineVertxCount() < 2)
        return FALSE;
    const KelSegmentHitTest hit(draw, point, kHitPixels);
    return ForSegments(GetListOfVertx(), [&](const KelGrLineVertx& a, const KelGrLineVertx& b) {
        int distance = 0;
        return hit.Hit(KelHitSegment{a.GetPoint(), b.GetPoint(), 0, TRUE}, distance);
    });
}

BOOL KelGraphicLine::HitTestEnds(Kel2Draw* draw, const KelOptions*, const KePoint& point, int& which) const
{
    if (GetLineVertxCount() < 2)
        return FALSE;
    const KePoint p = ToDevice(draw, point);
    if (IsNearDP(p, ToDevice(draw, GetFirstVertx()->GetPoint()))) {
        which = 0;
        return TRUE;
    }
    if (IsNearDP(p, ToDevice(draw, GetLastVertx()->GetPoint()))) {
        which = 1;
        return TRUE;
    }
    return FALSE;
}

BOOL KelGraphicLine::HitTestVertx(Kel2Draw* draw, const KelOptions*, const KePoint& point, int& index,
                                  BOOL onlySelected) const
{
    if (GetLineVertxCount() < 2)
        return FALSE;
    const KePoint p = ToDevice(draw, point);
    int i = 0;
    const KelGrLineVertxList& vertices = GetListOfVertx();
    for (POSITION pos = vertices.GetHeadPosition(); pos; ++i) {
        const auto* v = static_cast<const KelGrLineVertx*>(vertices.GetNext(pos));
        if (!v || (onlySelected && !v->IsSelected()))
            continue;
        if (IsNearDP(p, ToDevice(draw, v->GetPoint()))) {
            index = i;
            return TRUE;
        }
    }
    return FALSE;
}

// ---- Snapping

BOOL KelGraphicLine::Constrain(Kel2Draw* draw, const KePoint& point, KelActionLog& log,
                               const KelLineSnapOption& option, WORD& freeAxes)
{
    // Either flag asks for the ends, and both ends are tried.
    if (option.IsFirstEndOnly() || option.IsLastEndOnly())
        return ConstrainToVertx(draw, point, log);
    return ConstrainToSegment(draw, point, log, option, freeAxes);
}

short KelGraphicLine::EndOrientation(BOOL first) const
{
    const int n = GetLineVertxCount();
    if (n < 2)
        return 0;
    const KePoint a = GetVertx(first ? 0 : n - 2)->GetPoint();
    const KePoint b = GetVertx(first ? 1 : n - 1)->GetPoint();
    return short(GetSegmentOrient(a, b));
}

BOOL KelGraphicLine::ConstrainToVertx(Kel2Draw*, const KePoint& point, KelActionLog& log)
{
    if (GetLineVertxCount() < 2)
        return FALSE;
    KelGrLineVertx* first = GetFirstVertx();
    KelGrLineVertx* last = GetLastVertx();
    const BOOL atFirst = point == first->GetPoint();
    if (!atFirst && point != last->GetPoint())
        return FALSE;
    // The end segment's orientation, so a caller can tell which way the
    // line leaves the point.
    auto* action = new KelActionSnapLine(this, 0, EndOrientation(atFirst));
    action->SetPoint(atFirst ? first->GetPoint() : last->GetPoint());
    action->SetVertx1(atFirst ? first : last);
    action->SetVertx2(atFirst ? last : first);
    log.AddAction(action);
    return TRUE;
}

BOOL KelGraphicLine::ConstrainToSegment(Kel2Draw* draw, const KePoint& point, KelActionLog& log,
                                        const KelLineSnapOption& option, WORD& freeAxes)
{
    if (GetLineVertxCount() < 2)
        return FALSE;
    const WORD range = option.GetRange();
    const int wanted = option.GetOrientation();
    int best = std::numeric_limits<int32_t>::max();
    BOOL found = FALSE;
    KePoint bestPoint(0, 0);
    KelGrLineVertx* bestA = nullptr;
    KelGrLineVertx* bestB = nullptr;
    int bestOrientation = 0;
    const KelSegmentHitTest hit(draw, point, range);

    ForSegments(GetListOfVertx(), [&](KelGrLineVertx& av, KelGrLineVertx& bv) {
        const KePoint& a = av.GetPoint();
        const KePoint& b = bv.GetPoint();
        KePoint q = point;
        int distance = 0;
        // Without projection the hit test comes first (its quick part
        // inline): it turns most segments away before any orientation.
        if (!option.IsProject() && (hit.IsOutOfReach(a, b) || !hit.Hit(KelHitSegment{a, b, 0, TRUE}, distance)))
            return FALSE;
        const int o = GetSegmentOrient(a, b);
        const BOOL exact = o == wanted;
        const BOOL either = exact || ReverseOrientation(o) == wanted;
        if (option.IsProject()) {
            if (option.IsExactOrientation() ? !exact : option.IsEitherDirection() && !either)
                return FALSE;
            distance = ConstrainPointToSegment(a, b, q);
        } else {
            distance = int(std::min<int64_t>(std::llabs(distance), std::numeric_limits<int>::max()));
            if (option.IsExactOrientation()) {
                if (!exact)
                    return FALSE;
            } else if (option.IsEitherDirection()) {
                if (!either)
                    return FALSE;
            } else if (IsHorizontal(o) && (freeAxes & kFreeAxisY)) {
                q = KePoint(point.x, a.y);
            } else if (IsVertical(o) && (freeAxes & kFreeAxisX)) {
                q = KePoint(a.x, point.y);
            } else {
                return FALSE;
            }
        }
        if (option.IsMinLengthCheck() && GetSegmentLength(a, b) < option.GetMinLength())
            return FALSE;

        found = TRUE;
        if (IsNearAlongAxisDP(draw, a, q, range))
            q = a;
        else if (IsNearAlongAxisDP(draw, b, q, range))
            q = b;
        if (distance < best) {
            best = distance;
            bestPoint = q;
            bestA = &av;
            bestB = &bv;
            bestOrientation = o;
        }
        return option.IsFirstHitOnly();
    });

    if (!found)
        return FALSE;
    auto* action = new KelActionSnapLine(this, best, short(bestOrientation));
    action->SetPoint(bestPoint);
    action->SetVertx1(bestA);
    action->SetVertx2(bestB);
    log.AddAction(action);
    return TRUE;
}

BOOL KelGraphicLine::Constrain(Kel2Draw* draw, const KePoint& point, KePoint& out, WORD range, WORD freeAxes,
                               int& distance, int& orientation)
{
    out = point;
    if (GetLineVertxCount() < 2)
        return FALSE;
    const KelSegmentHitTest hit(draw, point, range);
    return ForSegments(GetListOfVertx(), [&](const KelGrLineVertx& av, const KelGrLineVertx& bv) {
        const KePoint& a = av.GetPoint();
        const KePoint& b = bv.GetPoint();
        int d = 0;
        if (!hit.Hit(KelHitSegment{a, b, 0, TRUE}, d))
            return FALSE;
        distance = d;
        orientation = GetSegmentOrientation(a, b);
        if (IsHorizontal(orientation) && (freeAxes & kFreeAxisY)) {
            out.y = a.y;
            return TRUE;
        }
        if (IsVertical(orientation) && (freeAxes & kFreeAxisX)) {
            out.x = a.x;
            return TRUE;
        }
        return FALSE;
    });
}

// ---- Editing

BOOL KelGraphicLine::NeedToIgnore(const KePoint& a, const KePoint& b, const KePoint& c)
{
    if (b == c)
        return TRUE;
    const BOOL inLine = (a.x == b.x && b.x == c.x) || (a.y == b.y && b.y == c.y);
    if (!inLine)
        return FALSE;
    const int d = GetOrthoDirection(a, b);
    return d != 0 && d == GetOrthoDirection(b, c);
}

void KelGraphicLine::Defrag()
{
    if (GetLineVertxCount() <= 3)
        return;
    const std::vector<KelGrLineVertx*> v = VerticesOf(GetListOfVertx());
    std::vector<KelGrLineVertx*> dropped;
    const KelGrLineVertx* kept = v.front();
    for (size_t i = 1; i + 1 < v.size(); ++i) {
        if (NeedToIgnore(kept->GetPoint(), v[i]->GetPoint(), v[i + 1]->GetPoint()))
            dropped.push_back(v[i]);
        else
            kept = v[i];
    }
    for (KelGrLineVertx* d : dropped) {
        GetListOfVertx().Remove(d);
        delete d;
    }
}

void KelGraphicLine::DeleteVertxs(int start, int end)
{
    const int n = GetLineVertxCount();
    if (end == 0 || end > n)
        end = n;
    start = std::max(start, 0);
    if (start >= end)
        return;
    const std::vector<KelGrLineVertx*> v = VerticesOf(GetListOfVertx());
    for (int i = start; i < end && size_t(i) < v.size(); ++i) {
        GetListOfVertx().Remove(v[size_t(i)]);
        delete v[size_t(i)];
    }
}
