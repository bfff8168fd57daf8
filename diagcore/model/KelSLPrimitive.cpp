/*
 * Manages the styles, vertices, placement and stored form of symbol primitives. Style ownership
 * rests on one comparison: a used style that is not null and differs from the base is private and
 * is deleted here, so a method that changes either pointer must make that test before it assigns.
 * Kinds that override Load, Store or assignment run the base's step first and then handle their
 * own items. Vertices carry meaning by index, so constructors, getters and the counts checked on
 * loading must agree.
 */
#include "diagcore/model/KelSLPrimitive.h"
#include "diagcore/model/KelLineStyle.h"
#include "diagcore/model/KelPlaneGeometry.h"
#include "diagcore/model/KelPtrUpdate.h"
#include "diagcore/model/KelTextStyle.h"
#include "uibase/KeArchive.h"

#include <cstring>

KE_IMPLEMENT_CLASS(KelSLPrimitive, "KelSLPrimitive")
KE_IMPLEMENT_ABSTRACT_CLASS(KelSLLinePrimitive, "KelSLLinePrimitive")
KE_IMPLEMENT_CLASS(KelSLPLine, "KelSLPLine")
KE_IMPLEMENT_CLASS(KelSLPRect, "KelSLPRect")
KE_IMPLEMENT_CLASS(KelSLPTriangle, "KelSLPTriangle")
KE_IMPLEMENT_CLASS(KelSLPEllipse, "KelSLPEllipse")
KE_IMPLEMENT_CLASS(KelSLPArc, "KelSLPArc")
KE_IMPLEMENT_CLASS(KelSLPText, "KelSLPText")
KE_IMPLEMENT_CLASS(KelSLPSnapPt, "KelSLPSnapPt")
KE_IMPLEMENT_CLASS(KelSLPFillCentre, "KelSLPFillCentre")

// ---- The base: copying and styles

KelSLPrimitive& KelSLPrimitive::operator=(const KelSLPrimitive& other)
{
    // Assigning to itself would otherwise delete the private style and the vertices about to be
    // copied.
    if (&other == this)
        return *this;
    DeletePrivateStyle();
    m_pBaseStyle = other.m_pBaseStyle;
    // Final only for a shared style; a private one still belongs to other and is replaced below by
    // a clone or the base.
    m_pUsedStyle = other.m_pUsedStyle;
    if (other.IsUsingPrivateStyle()) {
        // Never share a private copy; one that cannot be copied leaves us
        // with the base.
        KelGraphicStyle* copy = other.m_pUsedStyle->Clone();
        m_pUsedStyle = copy ? copy : m_pBaseStyle;
    }
    m_vertices.DeleteAll();
    for (POSITION p = other.m_vertices.GetHeadPosition(); p;)
        if (auto* v = static_cast<KelGrLineVertx*>(other.m_vertices.GetNext(p)))
            m_vertices.AddTail(new KelGrLineVertx(v->GetPoint()));
    return *this;
}

KelSLPrimitive::~KelSLPrimitive()
{
    m_vertices.DeleteAll();
    DeletePrivateStyle();
}

KelSLPrimitive* KelSLPrimitive::Clone() const
{
    return new KelSLPrimitive(this);
}

// Leaves the used style equal to the base, so the private test then fails and a second call
// deletes nothing.
void KelSLPrimitive::DeletePrivateStyle()
{
    if (IsUsingPrivateStyle())
        delete m_pUsedStyle;
    m_pUsedStyle = m_pBaseStyle;
}

void KelSLPrimitive::SetBaseStyle(KelGraphicStyle* style)
{
    // Must run while the old base is in place: with base and used both A, assigning a new base B
    // first would make A look private and delete a shared style.
    DeletePrivateStyle();
    m_pBaseStyle = m_pUsedStyle = style;
}

void KelSLPrimitive::SetUsedStyle(KelGraphicStyle* style)
{
    if (style == m_pUsedStyle)
        return;
    // Taken before the pointers change, since afterwards the test would speak of the new style.
    KelGraphicStyle* previous = IsUsingPrivateStyle() ? m_pUsedStyle : nullptr;
    if (!style || style == m_pBaseStyle) {
        m_pUsedStyle = m_pBaseStyle;
    } else {
        KelGraphicStyle* copy = style->Clone();
        // A style that cannot be cloned changes nothing: the previous used style, private or not,
        // stays.
        if (!copy)
            return;
        copy->SetName("");
        m_pUsedStyle = copy;
    }
    // Afterwards: the given style may be the private copy's own source.
    delete previous;
}

void KelSLPrimitive::SetStyles(KelGraphicStyle* base, KelGraphicStyle* used)
{
    // Base first, because setting it drops the private copy and resets the used style; the other
    // order would lose the given one.
    SetBaseStyle(base);
    SetUsedStyle(used);
}

void KelSLPrimitive::ReplaceBaseStyle(KelGraphicStyle* style)
{
    // Tested against the old base. With base and used both A, both become the new style; with a
    // private copy in use, only the base changes.
    if (!IsUsingPrivateStyle())
        m_pUsedStyle = style;
    m_pBaseStyle = style;
}

// Unlike SetUsedStyle, this does not clear the copy's name. A failed clone leaves the used style
// as it was.
void KelSLPrimitive::CreatePrivateStyleFromBase()
{
    if (IsUsingPrivateStyle() || !m_pBaseStyle)
        return;
    if (KelGraphicStyle* copy = m_pBaseStyle->Clone())
        m_pUsedStyle = copy;
}

void KelSLPrimitive::ReplacePtrs(KelPtrUpdate& update)
{
    // Only the base is looked up, because the used style either follows it or is a private copy. A
    // base paired with null becomes null.
    CObject* other = nullptr;
    if (m_pBaseStyle && update.GetOther(m_pBaseStyle, other))
        ReplaceBaseStyle(static_cast<KelGraphicStyle*>(other));
}

// ---- Vertices

void KelSLPrimitive::AddVertx(KelGrLineVertx* v, BOOL atEnd)
{
    // From here the list owns the vertex, so the caller must not delete it.
    if (atEnd)
        m_vertices.AddTail(v);
    else
        m_vertices.AddHead(v);
}

void KelSLPrimitive::AddVertx(const KePoint& p, BOOL atEnd)
{
    AddVertx(new KelGrLineVertx(p), atEnd);
}

KelGrLineVertx* KelSLPrimitive::GetVertx(int index) const
{
    if (index < 0 || index >= m_vertices.GetCount())
        return nullptr;
    return m_vertices.GetAt(index);
}

KePoint KelSLPrimitive::GetVertxPoint(int index) const
{
    const KelGrLineVertx* v = GetVertx(index);
    return v ? v->GetPoint() : KePoint(0, 0);
}

BOOL KelSLPrimitive::ChangeVertx(int index, KePoint p)
{
    KelGrLineVertx* v = GetVertx(index);
    if (!v)
        return FALSE;
    v->SetPoint(p);
    return TRUE;
}

// ---- Placement

KePoint KelSLPrimitive::Place(const KePoint& p, const KePoint& origin, float sx, float sy, SHORT degrees,
                              BOOL flip)
{
    // Example: (10, 20) at scale 2, 90 degrees, flipped: scaled to (20, 40), turned to (40, -20),
    // negated to (-40, -20); with origin (100, 100) it lands at (60, 80). The sum is unsigned so
    // that far-off points wrap instead of overflowing a signed integer.
    KePoint placed(0, 0);
    ScaleRotateFlipPoint(&placed, &p, sx, sy, degrees, flip);
    return KePoint(LONG(DWORD(placed.x) + DWORD(origin.x)), LONG(DWORD(placed.y) + DWORD(origin.y)));
}

void KelSLPrimitive::DerefScaleRotFlip(const KePoint& origin, float sx, float sy, SHORT degrees, BOOL flip)
{
    // The rounded result replaces the geometry, so a second call places the placed points again:
    // scale 2 twice gives 4.
    for (POSITION p = m_vertices.GetHeadPosition(); p;)
        if (auto* v = static_cast<KelGrLineVertx*>(m_vertices.GetNext(p)))
            v->SetPoint(Place(v->GetPoint(), origin, sx, sy, degrees, flip));
}

void KelSLPText::DerefScaleRotFlip(const KePoint& origin, float sx, float sy, SHORT degrees, BOOL flip)
{
    // The position is not in the vertex list, so the base step alone would leave it behind. The
    // text style keeps its height and angle.
    KelSLPrimitive::DerefScaleRotFlip(origin, sx, sy, degrees, flip);
    m_position = Place(m_position, origin, sx, sy, degrees, flip);
}

void KelSLPSnapPt::DerefScaleRotFlip(const KePoint& origin, float sx, float sy, SHORT degrees, BOOL flip)
{
    KelSLPrimitive::DerefScaleRotFlip(origin, sx, sy, degrees, flip);
    m_position = Place(m_position, origin, sx, sy, degrees, flip);
}

// ---- The base's drawing protocol: nothing

void KelSLPrimitive::DrawObject(Kel2Draw*, const KePoint&, float, float, SHORT, BOOL) {}

BOOL KelSLPrimitive::Constrain(Kel2Draw*, const KePoint&, float, float, SHORT, BOOL, const KePoint&, KePoint&,
                               WORD, WORD, int&)
{
    // The output point and distance are left untouched, so they mean nothing after FALSE.
    return FALSE;
}

void KelSLPrimitive::CalculateDisplayEnclosure(Kel2Draw*, KeRect& out, const KePoint&, float, float, SHORT,
                                               BOOL, BOOL)
{
    out.SetRectEmpty();
}


// ---- Storing

void KelSLPrimitive::Refuse(KeArchive& ar, int cause)
{
    // Callers rely on this not returning: Load appends a vertex straight after its null test.
    AfxThrowArchiveException(cause, ar.GetFilePath());
}

void KelSLPrimitive::ReadStyles(KeArchive& ar)
{
    DeletePrivateStyle();
    m_pUsedStyle = m_pBaseStyle = nullptr;

    KelReadUsedAndBaseStyle(ar, m_pUsedStyle, m_pBaseStyle);
}

void KelSLPrimitive::Load(KeArchive& ar)
{
    BYTE stored = 0;
    ar.ReadByte(stored);
    ar.SetReservedFlag((stored & kStoredReserved) != 0);
    // A reused object must not keep its old flip or orientation, which the record lacks. The
    // hidden bit changes place: a stored 0x03 means hidden with vertices, and m_flags becomes
    // 0x02.
    m_flags = 0;
    m_orientation = 0;
    SetHidden((stored & kStoredHidden) != 0);
    ReadStyles(ar);
    // Done even when no vertices follow, or the old ones would survive the load.
    m_vertices.DeleteAll();
    if (stored & kStoredVertices) {
        // One at a time, so a count beyond the file ends at its end.
        DWORD count = 0;
        ar.ReadDWord(count);
        for (DWORD i = 0; i < count; ++i) {
            KelGrLineVertx* v = nullptr;
            KeReadOwnedObject(ar, v);
            if (!v)
                Refuse(ar, CArchiveException::generic);
            m_vertices.AddTail(v);
        }
    }
}

void KelSLPrimitive::Store(KeArchive& ar) const
{
    ar.SetReservedFlag(FALSE);
    BYTE stored = 0;
    if (IsHidden())
        stored |= kStoredHidden;
    // An empty list later writes nothing, not even a zero count, because Load reads a count only
    // when this bit is set.
    if (!m_vertices.IsEmpty())
        stored |= kStoredVertices;
    ar.WriteByte(stored);
    ar << m_pUsedStyle;
    ar << m_pBaseStyle;
    if (!m_vertices.IsEmpty())
        m_vertices.Store(ar);
}

// ---- Line kinds

KelSLPrimitive* KelSLLinePrimitive::Clone() const
{
    auto* copy = new KelSLLinePrimitive;
    copy->KelSLPrimitive::operator=(*this);
    return copy;
}

void KelSLLinePrimitive::Load(KeArchive& ar)
{
    KelSLPrimitive::Load(ar);
    CheckStyleClass<KelLineStyle>(ar);
}

KelLineStyle* KelSLLinePrimitive::GetLineBaseStyle() const
{
    // Null for a missing style and also for one of another class, since the setters do not check
    // the class.
    return dynamic_cast<KelLineStyle*>(GetBaseStyle());
}

KelLineStyle* KelSLLinePrimitive::GetLineUsedStyle() const
{
    return dynamic_cast<KelLineStyle*>(GetUsedStyle());
}

void KelSLLinePrimitive::RequireVertices(KeArchive& ar, int count) const
{
    // Extra vertices pass. Lines, rectangles and triangles make no such check and may load with
    // none.
    if (GetListOfVertx()->GetCount() < count)
        Refuse(ar, CArchiveException::generic);
}

KelSLPLine::KelSLPLine(const KePoint& a, const KePoint& b)
{
    AddVertx(a);
    AddVertx(b);
}

KelSLPRect::KelSLPRect(const KeRect& r)
{
    // A rectangle (0, 0, 10, 5) gives (0, 0), (0, 4), (9, 4), (9, 0) and (0, 0) again; without the
    // repeat the polyline would lack its last side.
    AddVertx(KePoint(r.left, r.top));
    AddVertx(KePoint(r.left, r.bottom - 1));
    AddVertx(KePoint(r.right - 1, r.bottom - 1));
    AddVertx(KePoint(r.right - 1, r.top));
    AddVertx(KePoint(r.left, r.top));
}

KelSLPTriangle::KelSLPTriangle(const KePoint& a, const KePoint& b, const KePoint& c)
{
    AddVertx(a);
    AddVertx(b);
    AddVertx(c);
    AddVertx(a);
}

KelSLPEllipse::KelSLPEllipse(const KeRect& r)
{
    AddVertx(KePoint(r.left, r.top));
    AddVertx(KePoint(r.right - 1, r.bottom - 1));
}

void KelSLPEllipse::Load(KeArchive& ar)
{
    KelSLLinePrimitive::Load(ar);
    RequireVertices(ar, 2);
}

KelSLPArc::KelSLPArc(const KeRect& r, const KePoint& start, const KePoint& end)
{
    // The getters fix this order: box corners at 0 and 1, start at 2, end at 3.
    AddVertx(KePoint(r.left, r.top));
    AddVertx(KePoint(r.right - 1, r.bottom - 1));
    AddVertx(start);
    AddVertx(end);
}

void KelSLPArc::Load(KeArchive& ar)
{
    KelSLLinePrimitive::Load(ar);
    // Without this a short record would load, and the point getters would answer (0, 0) for the
    // lacking vertices.
    RequireVertices(ar, 4);
}

// ---- Text

KelSLPText& KelSLPText::operator=(const KelSLPText& other)
{
    KelSLPrimitive::operator=(other);
    m_text = other.m_text;
    m_position = other.m_position;
    return *this;
}

void KelSLPText::Load(KeArchive& ar)
{
    KelSLPrimitive::Load(ar);
    CheckStyleClass<KelTextStyle>(ar);
    m_text.Load(ar);
    m_position.Load(ar);
}

void KelSLPText::Store(KeArchive& ar) const
{
    KelSLPrimitive::Store(ar);
    m_text.Store(ar);
    m_position.Store(ar);
}

KelTextStyle* KelSLPText::GetTextBaseStyle() const
{
    return dynamic_cast<KelTextStyle*>(GetBaseStyle());
}

KelTextStyle* KelSLPText::GetTextUsedStyle() const
{
    return dynamic_cast<KelTextStyle*>(GetUsedStyle());
}

KeLogFont KelSLPText::GetLogFont() const
{
    if (const KelTextStyle* style = GetTextUsedStyle())
        return style->GetLogFont();
    KeLogFont none;
    // Clears just the LOGFONT part, so a text without a style answers an all-zero font.
    std::memset(static_cast<LOGFONT*>(&none), 0, sizeof(LOGFONT));
    return none;
}

// Hides the base's method, which is not virtual: a call through a KelSLPrimitive pointer reads
// m_orientation instead of the style's angle.
SHORT KelSLPText::GetOrientation() const
{
    const KelTextStyle* style = GetTextUsedStyle();
    return style ? style->GetOrientation() : 0;
}

void KelSLPText::SetOrientation(SHORT degrees)
{
    // Writes into the used style. When that is the shared base, its other users see the new angle
    // too, so call CreatePrivateStyleFromBase first to turn this text alone.
    if (KelTextStyle* style = GetTextUsedStyle())
        style->SetOrientation(degrees);
}

WORD KelSLPText::GetAlignment() const
{
    const KelTextStyle* style = GetTextUsedStyle();
    return style ? style->GetAlignment() : 0;
}

WORD KelSLPText::GetHorizontalAlign() const
{
    const KelTextStyle* style = GetTextUsedStyle();
    return style ? style->GetHorizontalAlign() : 0;
}

WORD KelSLPText::GetVerticalAlign() const
{
    const KelTextStyle* style = GetTextUsedStyle();
    return style ? style->GetVerticalAlign() : 0;
}

// ---- Snap point and fill centre

KelSLPSnapPt& KelSLPSnapPt::operator=(const KelSLPSnapPt& other)
{
    KelSLPrimitive::operator=(other);
    m_position = other.m_position;
    return *this;
}

void KelSLPSnapPt::Load(KeArchive& ar)
{
    KelSLPrimitive::Load(ar);
    m_position.Load(ar);
}

void KelSLPSnapPt::Store(KeArchive& ar) const
{
    KelSLPrimitive::Store(ar);
    m_position.Store(ar);
}

KelSLPFillCentre& KelSLPFillCentre::operator=(const KelSLPFillCentre& other)
{
    // Point and colour are copied here but not stored: the class inherits the base's Load and
    // Store.
    KelSLPrimitive::operator=(other);
    m_point = other.m_point;
    m_color = other.m_color;
    return *this;
}
