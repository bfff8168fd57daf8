#include "diagcore/model/KelGraphic.h"

#include "diagcore/interaction/KelUpdateRgnBag.h"
#include "diagcore/model/KeArchiveOperators.h"
#include "diagcore/model/KelDeletedGraphic.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelPlaneGeometry.h"
#include "diagcore/model/KelPtrUpdate.h"
#include "uibase/KeArchive.h"
#include "uibase/KeHelpers.h"

#include <cmath>

KE_IMPLEMENT_CLASS(KelGraphic, "KelGraphic")

namespace {

// The stored flags byte.
constexpr BYTE kStoredSelected = 0x01;
constexpr BYTE kStoredHidden = 0x02;
constexpr BYTE kStoredFlipped = 0x04;
constexpr BYTE kStoredVertices = 0x08;
constexpr BYTE kStoredStatic = 0x10;
constexpr BYTE kStoredFixedAttr = 0x20;
constexpr BYTE kStoredReserved = 0x80;

// Coordinates from files can be extreme: they wrap as 32-bit values.
LONG Add(LONG a, LONG b) { return LONG(DWORD(a) + DWORD(b)); }
LONG Sub(LONG a, LONG b) { return LONG(DWORD(a) - DWORD(b)); }

[[noreturn]] void Refuse(KeArchive& ar, int cause)
{
    AfxThrowArchiveException(cause, ar.GetFilePath());
}

} // namespace

KelGraphic::KelGraphic() : m_position(0, 0), m_enclosure(0, 0, 0, 0) {}

KelGraphic::KelGraphic(const KelGraphic& other) : KelGraphic()
{
    *this = other;
}

KelGraphic& KelGraphic::operator=(const KelGraphic& other)
{
    if (&other == this)
        return *this;
    m_position = other.m_position;
    m_enclosure = other.m_enclosure;
    constexpr BYTE copied = kSelected | kHidden | kHiddenForEdit | kFlipped | kStatic | kFixedAttr;
    m_flags = BYTE((m_flags & ~copied) | (other.m_flags & copied));
    m_id = other.m_id;
    m_orientation = other.m_orientation;
    m_verticalScale = other.m_verticalScale;
    m_horizontalScale = other.m_horizontalScale;
    m_pLayer = other.m_pLayer;

    m_vertices.DeleteAll();
    for (POSITION p = other.m_vertices.GetHeadPosition(); p;)
        if (auto* v = static_cast<KelGrLineVertx*>(other.m_vertices.GetNext(p)))
            m_vertices.AddTail(new KelGrLineVertx(*v));

    DeletePrivateStyle();
    m_pBaseStyle = other.m_pBaseStyle;
    m_pUsedStyle = other.m_pUsedStyle;
    if (other.m_pUsedStyle && other.IsUsingPrivateStyle()) {
        // Never share a private copy; one that cannot be copied leaves us
        // with the base.
        KelGraphicStyle* copy = other.m_pUsedStyle->Clone();
        m_pUsedStyle = copy ? copy : m_pBaseStyle;
    }
    return *this;
}

KelGraphic::~KelGraphic()
{
    m_vertices.DeleteAll();
    DeletePrivateStyle();
}

// ---- Storing

void KelGraphic::Load(KeArchive& ar)
{
    m_position.Load(ar);
    m_enclosure.Load(ar);

    BYTE stored = 0;
    ar.FastReadByte(stored);
    ar.SetReservedFlag((stored & kStoredReserved) != 0);
    SetFlag(kSelected, (stored & kStoredSelected) != 0);
    SetFlag(kHidden, (stored & kStoredHidden) != 0);
    SetFlag(kFlipped, (stored & kStoredFlipped) != 0);
    if (!ar.IsVersionOrBefore(4, 19))
        SetFlag(kStatic, (stored & kStoredStatic) != 0);
    if (!ar.IsVersionOrBefore(4, 41))
        SetFlag(kFixedAttr, (stored & kStoredFixedAttr) != 0);

    ar.FastReadDWord(m_id);
    SHORT orientation = 0;
    ar.FastReadShort(orientation);
    m_orientation = NormalizeOrientation(orientation);
    ar.FastReadFloat(m_verticalScale);
    ar.FastReadFloat(m_horizontalScale);
    if (!std::isfinite(m_verticalScale) || !std::isfinite(m_horizontalScale))
        Refuse(ar, CArchiveException::generic);

    // The layer manager is written before the graphics: a layer first
    // met here would belong to no manager.
    m_pLayer = KelReadBackReference<KelLayer>(ar);

    ReadStyles(ar);

    if (!m_vertices.IsEmpty())
        m_vertices.DeleteAll();
    if (stored & kStoredVertices)
        ReadVertices(ar);
}

void KelGraphic::ReadStyles(KeArchive& ar)
{
    DeletePrivateStyle();
    m_pUsedStyle = m_pBaseStyle = nullptr;

    KelReadUsedAndBaseStyle(ar, m_pUsedStyle, m_pBaseStyle);
}

void KelGraphic::ReadVertices(KeArchive& ar)
{
    // One at a time: a count beyond the file ends at its end, with nothing
    // allocated ahead. Every user of vertices takes them as real points.
    DWORD count = 0;
    ar.FastReadDWord(count);
    for (DWORD i = 0; i < count; ++i) {
        KelGrLineVertx* v = nullptr;
        KeReadOwnedObject(ar, v);
        if (!v)
            Refuse(ar, CArchiveException::generic);
        m_vertices.AddTail(v);
    }
}

void KelGraphic::Store(KeArchive& ar) const
{
    ar.SetReservedFlag(FALSE);
    m_position.Store(ar);
    m_enclosure.Store(ar);
    BYTE stored = 0;
    if (TestFlag(kSelected))
        stored |= kStoredSelected;
    if (TestFlag(kHidden))
        stored |= kStoredHidden;
    if (TestFlag(kFlipped))
        stored |= kStoredFlipped;
    if (!m_vertices.IsEmpty())
        stored |= kStoredVertices;
    if (TestFlag(kStatic))
        stored |= kStoredStatic;
    if (TestFlag(kFixedAttr))
        stored |= kStoredFixedAttr;
    ar.FastWriteByte(stored);
    ar.FastWriteDWord(m_id);
    ar.FastWriteShort(m_orientation);
    ar.FastWriteFloat(m_verticalScale);
    ar.FastWriteFloat(m_horizontalScale);
    ar << static_cast<const KelLayer*>(m_pLayer);
    ar << static_cast<const KelGraphicStyle*>(m_pUsedStyle);
    ar << static_cast<const KelGraphicStyle*>(m_pBaseStyle);
    if (!m_vertices.IsEmpty())
        m_vertices.StoreOwned(ar);
}

// ---- Default behaviour

void KelGraphic::Draw(Kel2Draw* draw, BOOL erase)
{
    if (!IsHidden())
        DrawObject(draw, erase);
}

void KelGraphic::DrawObject(Kel2Draw*, BOOL) {}

void KelGraphic::DrawSnapPoints(Kel2Draw*, BOOL) {}

BOOL KelGraphic::HitTestGraphic(Kel2Draw* draw, const KelOptions* options, const KePoint& point)
{
    return HitTestEnclosure(draw, options, point);
}

BOOL KelGraphic::HitTestHandles(Kel2Draw*, const KelOptions*, const KePoint&, int&)
{
    return FALSE;
}

DWORD KelGraphic::GetGraphicType() const
{
    return 0;
}

BOOL KelGraphic::IsDeleted() const
{
    return FALSE;
}

BOOL KelGraphic::IsHandlesPermitted() const
{
    return FALSE;
}

KeRect KelGraphic::GetDisplayEnclosure() const
{
    return KeRect(Add(m_enclosure.left, m_position.x), Add(m_enclosure.top, m_position.y),
                  Add(m_enclosure.right, m_position.x), Add(m_enclosure.bottom, m_position.y));
}

void KelGraphic::CalculateBasicEnclosure(Kel2Draw*, KeRect& rect)
{
    rect = GetDisplayEnclosure();
}

KeRect KelGraphic::RelativeEnclosure() const
{
    return m_enclosure;
}

void KelGraphic::CalculateDisplayEnclosure(Kel2Draw*, KeRect&) {}

void KelGraphic::GetSizeSnapPoints(Kel2Draw* draw, std::vector<KePoint>& points)
{
    KeRect r = GetDisplayEnclosure();
    CalculateBasicEnclosure(draw, r);
    points.push_back(r.TopLeftCorner());
    points.push_back(r.BottomLeftCorner());
    points.push_back(r.BottomRightCorner());
    points.push_back(r.TopRightCorner());
}

BOOL KelGraphic::IsSelected() const
{
    return TestFlag(kSelected);
}

void KelGraphic::SetSelected(BOOL selected)
{
    if (selected && IsHidden())
        return;
    SetFlag(kSelected, selected);
}

void KelGraphic::ChangeStyleAttrib(const KelGraphicStyle* source, DWORD mask)
{
    if (!m_pUsedStyle)
        return;
    if (m_pUsedStyle == m_pBaseStyle) {
        CreatePrivateStyleFromBase();
        // A class that made no copy must not change the shared style.
        if (!EnsurePrivateStyle())
            return;
    }
    m_pUsedStyle->ChangeStyleAttrib(source, mask);
}

void KelGraphic::Move(const KePoint& offset)
{
    m_position += offset;
    m_vertices.Move(offset);
}

void KelGraphic::Size(Kel2Draw* draw, const KePoint& anchor, float fx, float fy)
{
    m_vertices.Size(draw, anchor, fx, fy);
    SizePos(anchor, fx, fy);
    SizeScales(fx, fy);
    CalcAndUpdateDisplayEnclosure(draw);
}

void KelGraphic::Rotate(Kel2Draw* draw, const KePoint& centre, short degrees)
{
    m_vertices.Rotate(draw, centre, degrees);
    RotatePointAboutCentre(&m_position, &centre, degrees);
    const int turn = IsRotateInMultOf90() ? RoundAngleTo90(degrees) : degrees;
    m_orientation = NormalizeOrientation(IsFlipped() ? m_orientation - turn : m_orientation + turn);
    CalcAndUpdateDisplayEnclosure(draw);
}

BOOL KelGraphic::IsRotateInMultOf90() const
{
    return FALSE;
}

void KelGraphic::Scale(float fx, float fy)
{
    m_enclosure.left = DoubleToOrdinate(m_enclosure.left * double(fx));
    m_enclosure.right = DoubleToOrdinate(m_enclosure.right * double(fx));
    m_enclosure.top = DoubleToOrdinate(m_enclosure.top * double(fy));
    m_enclosure.bottom = DoubleToOrdinate(m_enclosure.bottom * double(fy));
}

void KelGraphic::Flip(Kel2Draw* draw, KePoint& a, KePoint& b)
{
    m_vertices.Flip(draw, a, b);
    ToggleFlipped();
    FlipPoints(&m_position, 1, &a, &b);
    if (a.x == b.x)
        SetOrientation(NormalizeOrientation(m_orientation + 180));
    CalcAndUpdateDisplayEnclosure(draw);
}

KelGraphic* KelGraphic::Clone() const
{
    return nullptr;
}

void KelGraphic::SetOrientation(short degrees)
{
    m_orientation = degrees;
}

void KelGraphic::MakeSafeAndUsable() {}

BOOL KelGraphic::IsFlat() const
{
    return FALSE;
}

void KelGraphic::ReplacePtrs(KelPtrUpdate& update)
{
    CObject* other = nullptr;
    if (m_pBaseStyle && update.GetOther(m_pBaseStyle, other)) {
        if (other) {
            if (auto* style = KeDynamicCast<KelGraphicStyle>(other))
                ReplaceBaseStyle(style);
        } else {
            // The base goes away: keep what it looked like as our own.
            if (m_pUsedStyle == m_pBaseStyle) {
                CreatePrivateStyleFromBase();
                if (!EnsurePrivateStyle())
                    m_pUsedStyle = nullptr;
            }
            m_pBaseStyle = nullptr;
        }
    }
    if (m_pLayer && update.GetOther(m_pLayer, other))
        m_pLayer = KeDynamicCast<KelLayer>(other);
}

void KelGraphic::CreatePrivateStyleFromBase() {}

// ---- Position and enclosure

void KelGraphic::SetDisplayEnclosure(const KeRect& rect)
{
    m_enclosure = KeRect(Sub(rect.left, m_position.x), Sub(rect.top, m_position.y), Sub(rect.right, m_position.x),
                         Sub(rect.bottom, m_position.y));
}

void KelGraphic::CalcAndUpdateDisplayEnclosure(Kel2Draw* draw)
{
    KeRect rect = GetDisplayEnclosure();
    CalculateDisplayEnclosure(draw, rect);
    SetDisplayEnclosure(rect);
}

void KelGraphic::AddUpdateRgn(KelUpdateRgnBag& bag, int flags) const
{
    if (flags & 1)
        bag.AddRegionLP(GetDisplayEnclosure());
}

BOOL KelGraphic::HitTestEnclosure(Kel2Draw*, const KelOptions*, const KePoint& point) const
{
    const KeRect r = GetDisplayEnclosure();
    return r.PtInRect(point);
}

// ---- Flags and marks

void KelGraphic::SetTempColor(COLORREF color)
{
    m_tempColor = color;
    SetFlag(kTempColor, TRUE);
}

void KelGraphic::SetMarked(DWORD id, BOOL marked)
{
    if (!marked)
        m_marks.Remove(id);
    else if (!m_marks.Find(id))
        m_marks.Add(id);
}

// ---- Styles

void KelGraphic::DeletePrivateStyle()
{
    if (m_pUsedStyle != m_pBaseStyle)
        delete m_pUsedStyle;
    m_pUsedStyle = m_pBaseStyle;
}

void KelGraphic::AdoptUsedStyle(KelGraphicStyle* style)
{
    if (style == m_pUsedStyle)
        return;
    DeletePrivateStyle();
    m_pUsedStyle = style ? style : m_pBaseStyle;
}

BOOL KelGraphic::EnsurePrivateStyle()
{
    if (m_pUsedStyle != m_pBaseStyle)
        return TRUE;
    KelGraphicStyle* copy = m_pBaseStyle ? m_pBaseStyle->Clone() : nullptr;
    if (!copy)
        return FALSE;
    m_pUsedStyle = copy;
    return TRUE;
}

void KelGraphic::GetStyles(KelGraphicStyle*& base, KelGraphicStyle*& used) const
{
    base = m_pBaseStyle;
    used = m_pUsedStyle;
}

void KelGraphic::SetBaseStyle(KelGraphicStyle* style)
{
    DeletePrivateStyle();
    m_pBaseStyle = m_pUsedStyle = style;
}

void KelGraphic::ReplaceBaseStyle(KelGraphicStyle* style)
{
    if (m_pUsedStyle == m_pBaseStyle)
        m_pUsedStyle = style;
    m_pBaseStyle = style;
}

void KelGraphic::SetUsedStyle(KelGraphicStyle* style)
{
    if (style == m_pUsedStyle)
        return;
    KelGraphicStyle* previous = IsUsingPrivateStyle() ? m_pUsedStyle : nullptr;
    if (!style || style == m_pBaseStyle) {
        m_pUsedStyle = m_pBaseStyle;
    } else {
        KelGraphicStyle* copy = style->Clone();
        if (!copy)
            return;
        copy->SetName("");   // a private copy is nameless
        m_pUsedStyle = copy;
    }
    delete previous;
}

void KelGraphic::SetStyles(KelGraphicStyle* base, KelGraphicStyle* used)
{
    SetBaseStyle(base);
    SetUsedStyle(used);
}

void KelGraphic::SetMarked_UsedStyles()
{
    if (!m_pBaseStyle)
        return;
    m_pBaseStyle->SetMarked(TRUE);
    m_pBaseStyle->SetMarked_UsedStyles();
}

// ---- Transforms

void KelGraphic::SetScale(float horizontal, float vertical)
{
    m_horizontalScale = horizontal;
    m_verticalScale = vertical;
}

void KelGraphic::SizePos(const KePoint& anchor, float fx, float fy)
{
    m_position.Size(anchor, double(fx), double(fy));
}

namespace {

// A scale that would overflow keeps its value: a scale that is not finite
// could not be read back.
void ScaleBy(float& scale, float factor)
{
    const float product = scale * factor;
    if (std::isfinite(product))
        scale = product;
}

} // namespace

void KelGraphic::SizeScales(float fx, float fy)
{
    switch (m_orientation) {
    case 0:
    case 180:
        ScaleBy(m_verticalScale, fy);
        ScaleBy(m_horizontalScale, fx);
        break;
    case 90:
    case -90:
        ScaleBy(m_verticalScale, fx);
        ScaleBy(m_horizontalScale, fy);
        break;
    default:   // a size at another angle cannot be told apart into scales
        break;
    }
}

short KelGraphic::RoundAngleTo90(short degrees)
{
    const int d = degrees;
    const int r = d % 90;
    if (r >= 45)
        return short(d + 90 - r);
    if (r <= -45)
        return short(d - 90 - r);
    return short(d - r);
}

short KelGraphic::NormalizeOrientation(int degrees)
{
    int d = degrees % 360;
    if (d <= -180)
        d += 360;
    else if (d > 180)
        d -= 360;
    return short(d);
}

// ---- Vertices

KelGrLineVertx* KelGraphic::GetLineStartVertx() const
{
    return static_cast<KelGrLineVertx*>(m_vertices.GetHead());
}

KelGrLineVertx* KelGraphic::GetLineEndVertx() const
{
    return static_cast<KelGrLineVertx*>(m_vertices.GetTail());
}

void KelGraphic::AddVertx(KelGrLineVertx* vertex, BOOL atEnd)
{
    if (!vertex)
        return;
    if (atEnd)
        m_vertices.AddTail(vertex);
    else
        m_vertices.AddHead(vertex);
}

void KelGraphic::AddVertx(const KePoint& point, BOOL atEnd)
{
    AddVertx(new KelGrLineVertx(point), atEnd);
}

void KelGraphic::DeleteEndVertx(BOOL atEnd)
{
    if (m_vertices.IsEmpty())
        return;
    delete static_cast<KelGrLineVertx*>(atEnd ? m_vertices.RemoveTail() : m_vertices.RemoveHead());
}

BOOL KelGraphic::ChangeVertx(int index, const KePoint& point)
{
    KelGrLineVertx* v = GetVertx(index);
    if (!v)
        return FALSE;
    v->SetPoint(point);
    return TRUE;
}

// ---- Undo chain

KelGraphic* KelGraphic::SetGraphicLink_Prev(KelGraphic* g)
{
    KelGraphic* old = m_pPrev;
    m_pPrev = g;
    return old;
}

KelGraphic* KelGraphic::SetGraphicLink_Next(KelGraphic* g)
{
    KelGraphic* old = m_pNext;
    m_pNext = g;
    return old;
}

void KelGraphic::LinkAsPreviousObject(KelGraphic* g)
{
    g->m_pPrev = m_pPrev;
    if (m_pPrev)
        m_pPrev->m_pNext = g;
    g->m_pNext = this;
    m_pPrev = g;
}

void KelGraphic::CreateUndoObject(DWORD n)
{
    KelGraphic* copy = Clone();
    if (!copy)
        return;
    copy->m_actionNo = m_actionNo;
    m_actionNo = n;
    LinkAsPreviousObject(copy);
}

void KelGraphic::CreateUndoDeletedObject(DWORD n)
{
    auto* before = new KelDeletedGraphic;
    before->m_actionNo = n - 1;
    LinkAsPreviousObject(before);
    m_actionNo = n;
}

// A killed placeholder ends the chain whichever way it is walked; the
// loops defer to its overrides rather than step through it.
KelGraphic* KelGraphic::GetUndoGraphic(DWORD n)
{
    KelGraphic* g = this;
    while (n < g->m_actionNo) {
        g = g->m_pPrev;
        if (!g)
            return nullptr;
        if (g->m_endsChain)
            return g->GetUndoGraphic(n);
    }
    return g;
}

KelGraphic* KelGraphic::GetRedoGraphic(DWORD n)
{
    KelGraphic* g = this;
    while (g->m_actionNo != n) {
        g = g->m_pNext;
        if (!g)
            return nullptr;
        if (g->m_endsChain)
            return g->GetRedoGraphic(n);
    }
    return g;
}

KelGraphic* KelGraphic::GetUndoRedoGraphic(DWORD n)
{
    if (n < m_actionNo)
        return GetUndoGraphic(n);
    if (n > m_actionNo)
        return GetRedoGraphic(n);
    return nullptr;
}

void KelGraphic::DeleteRedoGraphics()
{
    KelGraphic* g = m_pNext;
    m_pNext = nullptr;
    while (g) {
        KelGraphic* next = g->m_pNext;
        g->m_pPrev = g->m_pNext = nullptr;
        delete g;
        g = next;
    }
}

void KelGraphic::DeleteUndoGraphics()
{
    KelGraphic* g = m_pPrev;
    m_pPrev = nullptr;
    while (g) {
        KelGraphic* prev = g->m_pPrev;
        g->m_pPrev = g->m_pNext = nullptr;
        delete g;
        g = prev;
    }
}

void KelGraphic::DeleteAllLinkedGraphics()
{
    DeleteRedoGraphics();
    DeleteUndoGraphics();
}

void KelGraphic::ThrowBadStyleClass(const KeArchive& ar)
{
    AfxThrowArchiveException(CArchiveException::badClass, ar.GetFilePath());
}
