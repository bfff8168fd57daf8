#include "diagcore/model/KelGraphicOle.h"

#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KeArchiveOperators.h"
#include "diagcore/model/KelContainer.h"
#include "diagcore/model/KelOptions.h"
#include "platform/CRectTracker.h"
#include "uibase/KeDrawHelpers.h"

#include <cmath>
#include <limits>

KE_IMPLEMENT_CLASS(KelGraphicOle, "KelGraphicOle")

namespace {

// Without an extent an item is a 2 cm square.
constexpr LONG kDefaultExtentLP = 200;

// A product of a stored extent and a stored scale, truncated; scales from
// files may be anything finite, so it saturates instead of overflowing.
LONG TruncatedProduct(LONG v, float scale)
{
    const double p = std::trunc(double(v) * double(scale));
    if (std::isnan(p))
        return 0;
    if (p >= double(std::numeric_limits<LONG>::max()))
        return std::numeric_limits<LONG>::max();
    if (p <= double(std::numeric_limits<LONG>::min()))
        return std::numeric_limits<LONG>::min();
    return LONG(p);
}

// Coordinates wrap as 32-bit values, as the base graphic's do.
LONG Add(LONG a, LONG b) { return LONG(DWORD(a) + DWORD(b)); }
LONG Sub(LONG a, LONG b) { return LONG(DWORD(a) - DWORD(b)); }

} // namespace

KelGraphicOle::KelGraphicOle() = default;

KelGraphicOle::KelGraphicOle(KelContainer* item, const KeRect& rect) : m_pItem(item)
{
    SetPosition(rect.Centre());
    SetDisplayEnclosure(rect);
}

KelGraphicOle& KelGraphicOle::operator=(const KelGraphicOle& other)
{
    KelGraphic::operator=(other);
    m_pItem = other.m_pItem;
    return *this;
}

KelGraphicOle::~KelGraphicOle() = default;

void KelGraphicOle::GetExtentLP(SIZE& size) const
{
    SIZE himetric{0, 0};
    if (m_pItem && m_pItem->GetExtent(&himetric)) {
        size.cx = himetric.cx / 10;
        size.cy = himetric.cy / 10;
        return;
    }
    size.cx = size.cy = kDefaultExtentLP;
}

void KelGraphicOle::Load(KeArchive& ar)
{
    KelGraphic::Load(ar);
    // Shared with the other graphics that show it; the document owns it.
    ar >> m_pItem;
}

void KelGraphicOle::Store(KeArchive& ar) const
{
    KelGraphic::Store(ar);
    ar << static_cast<const KelContainer*>(m_pItem);
}

void KelGraphicOle::DrawObject(Kel2Draw* draw, BOOL erase)
{
    if (!m_pItem)
        return;
    CDC* dc = draw->GetDC();
    const KeRect enclosure = GetDisplayEnclosure();
    if (erase) {
        CPen pen(PS_SOLID, 0, GetWindowEraseColor());
        CBrush brush(GetWindowEraseColor());
        CPen* oldPen = dc->SelectObject(&pen);
        CBrush* oldBrush = dc->SelectObject(&brush);
        dc->Rectangle(&enclosure);
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
        return;
    }
    m_pItem->Draw(dc, &enclosure, DVASPECT(-1));

    RECT frame = enclosure;
    KelLPRecttoDP(dc, &frame);
    ::InflateRect(&frame, -1, -1);
    UINT style = m_pItem->GetType() == OT_LINK ? CRectTracker::dottedLine : CRectTracker::solidLine;
    const UINT state = m_pItem->GetItemState();
    if (state == COleClientItem::openState || state == COleClientItem::activeUIState)
        style |= CRectTracker::hatchInside;
    CRectTracker(&frame, style).Draw(dc);
}

DWORD KelGraphicOle::GetGraphicType() const
{
    return typeOLEItem;
}

void KelGraphicOle::CalculateDisplayEnclosure(Kel2Draw*, KeRect& rect)
{
    SIZE e;
    GetExtentLP(e);
    const LONG w = TruncatedProduct(e.cx, GetHorizontalScale());
    const LONG h = TruncatedProduct(e.cy, GetVerticalScale());
    const KePoint& p = GetPosition();
    const LONG left = Sub(p.x, w / 2), top = Sub(p.y, h / 2);
    rect = KeRect(left, top, Add(Add(left, w), 1), Add(Add(top, h), 1));
}

KelGraphic* KelGraphicOle::Clone() const
{
    return new KelGraphicOle(*this);
}
