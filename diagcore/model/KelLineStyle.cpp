/*
 * Keeps a line style as a list of owned strokes plus colour, tick and fill settings, and copies,
 * stores, compares and resizes it as a unit. Copy construction and Clone go through operator=,
 * which shares CopyStrokesFrom with ChangeStyleAttrib, so strokes are deep-copied in one place.
 * ComputeWidth and GetMaxHalfWidth rest on ComputePosNegWidth, and SetWidth measures again before
 * each nudge. The static makers at the end build the built-in pens that KelLineStyleMgr looks up
 * by name.
 */
#include "diagcore/model/KelLineStyle.h"

#include "uibase/KeArchive.h"

#include <cmath>

KE_IMPLEMENT_CLASS(KelLineStyle, "KelLineStyle")

namespace {

// String ids of the built-in pen styles' names.
constexpr UINT kIdsSolid = 222, kIdsDash = 223, kIdsDot = 224, kIdsDashDot = 225,
               kIdsDashDotDot = 226, kIdsThick = 230, kIdsSolidSymbol = 237,
               kIdsDashSymbol = 238, kIdsDotSymbol = 239, kIdsDashDotSymbol = 240,
               kIdsDashDotDotSymbol = 241;

// Lies outside flagsStored (0x1F), so it can share the stored byte without touching a style flag.
constexpr BYTE kReservedBit = 0x80;

} // namespace

// other must not be null. The members take their defaults first, so the assignment starts from an
// empty stroke list.
KelLineStyle::KelLineStyle(const KelLineStyle* other) : KelGraphicStyle()
{
    *this = *other;
}

KelLineStyle::~KelLineStyle()
{
    m_strokes.DeleteAll();
}

// Deletes the old strokes before reading other's, so other must not be this style; both callers
// rule that out first. Each stroke is newly allocated and the two styles never share one. Null
// entries are dropped, so the copy can be shorter than its source.
void KelLineStyle::CopyStrokesFrom(const KelLineStyle& other)
{
    m_strokes.DeleteAll();
    for (POSITION p = other.m_strokes.GetHeadPosition(); p;) {
        const auto* stroke = static_cast<const KelLineStylePrimitive*>(other.m_strokes.GetNext(p));
        if (stroke)
            m_strokes.AddTail(new KelLineStylePrimitive(stroke));
    }
}

KelLineStyle& KelLineStyle::operator=(const KelLineStyle& other)
{
    if (&other == this)
        return *this;
    KelGraphicStyle::operator=(other);
    CopyStrokesFrom(other);
    m_color = other.m_color;
    m_tickType = other.m_tickType;
    m_tickSpacing = other.m_tickSpacing;
    m_tickSize = other.m_tickSize;
    m_fillColor = other.m_fillColor;
    m_fillPattern = other.m_fillPattern;
    // Bits 0-4 come from other; the bits above them keep this style's value.
    m_flags = BYTE((m_flags & ~flagsStored) | (other.m_flags & flagsStored));
    return *this;
}

KelGraphicStyle* KelLineStyle::Clone() const
{
    return new KelLineStyle(this);
}

// Reads the fields in the order Store writes them. A change to one needs the same change in the
// other, or the fields after it are misread.
void KelLineStyle::Load(KeArchive& ar)
{
    KelGraphicStyle::Load(ar);   // the name
    m_strokes.DeleteAll();
    m_strokes.LoadOwned(ar);     // each stroke claimed once
    BYTE flags = 0;
    ar.ReadByte(flags);
    // A stored byte of 0x8D gives m_flags 0x0D and sets the archive's reserved flag.
    m_flags = BYTE(flags & flagsStored);
    ar.SetReservedFlag((flags & kReservedBit) != 0);
    ar.ReadDWord(m_color);
    ar.ReadByte(m_tickType);
    ar.ReadWord(m_tickSpacing);
    ar.ReadWord(m_tickSize);
    ar.ReadDWord(m_fillColor);
    ar.ReadByte(m_fillPattern);
}

void KelLineStyle::Store(KeArchive& ar) const
{
    KelGraphicStyle::Store(ar);
    m_strokes.Store(ar);
    ar.SetReservedFlag(FALSE);
    // The mask leaves bit 7 at 0, so loading this record clears the archive's reserved flag.
    ar.WriteByte(BYTE(m_flags & flagsStored));
    ar.WriteDWord(m_color);
    ar.WriteByte(m_tickType);
    ar.WriteWord(m_tickSpacing);
    ar.WriteWord(m_tickSize);
    ar.WriteDWord(m_fillColor);
    ar.WriteByte(m_fillPattern);
}

// The pattern counts only while the style is neither hollow nor solid, so both bits go. The
// winding bit stays as it was.
void KelLineStyle::SetFillPattern(BYTE pattern)
{
    m_fillPattern = pattern;
    m_flags = BYTE(m_flags & ~(flagHollow | flagSolid));
}

// Clears solid, as SetFillSolid clears hollow, so the two setters never leave both bits on. Fill
// colour and pattern are kept for a later change of fill.
void KelLineStyle::SetFillHollow()
{
    m_flags = BYTE((m_flags | flagHollow) & ~flagSolid);
}

void KelLineStyle::SetFillSolid()
{
    m_flags = BYTE((m_flags | flagSolid) & ~flagHollow);
}

// Compares just the attributes whose bits are in mask; null or another kind of style is unequal.
// attribHollow is the gate to the fill: without it the other fill bits are ignored. With mask
// 0x3E0, two hollow styles are equal even if their fill colours differ. Tick spacing and size have
// no bit and are not compared.
BOOL KelLineStyle::IsEqualAttrib(const KelGraphicStyle* otherStyle, DWORD mask) const
{
    const auto* other = dynamic_cast<const KelLineStyle*>(otherStyle);
    if (!other)
        return FALSE;
    if (mask & attribStrokes) {
        if (m_strokes.GetCount() != other->m_strokes.GetCount())
            return FALSE;
        for (int i = 0; i < m_strokes.GetCount(); ++i) {
            const KelLineStylePrimitive* a = GetLine(i);
            const KelLineStylePrimitive* b = other->GetLine(i);
            // Two null entries match, a null and a stroke do not, and two strokes are compared by
            // value.
            if (!a || !b ? a != b : !(*a == *b))
                return FALSE;
        }
    }
    if ((mask & attribColor) && m_color != other->m_color)
        return FALSE;
    if ((mask & attribTickType) && m_tickType != other->m_tickType)
        return FALSE;
    if (mask & attribHollow) {
        if (IsFillHollow() != other->IsFillHollow())
            return FALSE;
        if (!IsFillHollow()) {
            if ((mask & attribFillColor) && m_fillColor != other->m_fillColor)
                return FALSE;
            if ((mask & attribWinding) && IsFillWinding() != other->IsFillWinding())
                return FALSE;
            if ((mask & attribSolid) && IsFillSolid() != other->IsFillSolid())
                return FALSE;
            // A solid fill shows no hatch, so a differing pattern does not matter then.
            if (!IsFillSolid() && (mask & attribFillPattern) && m_fillPattern != other->m_fillPattern)
                return FALSE;
        }
    }
    return TRUE;
}

// Copies the masked attributes under the same gating as IsEqualAttrib. From a hollow source only
// the hollow bit is taken of the fill, and this style's own colour, pattern, winding and solid
// settings stay. The check against itself matters because CopyStrokesFrom would delete the strokes
// it is about to copy.
void KelLineStyle::ChangeStyleAttrib(const KelGraphicStyle* sourceStyle, DWORD mask)
{
    const auto* source = dynamic_cast<const KelLineStyle*>(sourceStyle);
    if (!source || source == this)
        return;
    if (mask & attribStrokes)
        CopyStrokesFrom(*source);
    if (mask & attribColor)
        m_color = source->m_color;
    if (mask & attribTickType)
        m_tickType = source->m_tickType;
    if (mask & attribHollow) {
        SetFlag(flagHollow, source->IsFillHollow());
        if (!source->IsFillHollow()) {
            if (mask & attribFillColor)
                m_fillColor = source->m_fillColor;
            if (mask & attribWinding)
                SetFlag(flagWinding, source->IsFillWinding());
            if (mask & attribSolid)
                SetFlag(flagSolid, source->IsFillSolid());
            // Tests this style's own solid flag, which the step above has already updated if mask
            // held attribSolid.
            if (!IsFillSolid() && (mask & attribFillPattern))
                m_fillPattern = source->m_fillPattern;
        }
    }
}

// Both results start at 0, so the centre line always belongs to the extent. Strokes of width 2 at
// offsets 4 and -4 give pos 5 and neg -5; a single one at offset 10 has edges 11 and 9 and gives
// pos 11, neg 0.
void KelLineStyle::ComputePosNegWidth(double& pos, double& neg) const
{
    pos = 0;
    neg = 0;
    for (POSITION p = m_strokes.GetHeadPosition(); p;) {
        const auto* stroke = static_cast<const KelLineStylePrimitive*>(m_strokes.GetNext(p));
        if (!stroke)
            continue;
        // A stroke of width 0 is still drawn as a thin line, so it counts as one unit wide.
        const double half = stroke->GetWidth() >= 1 ? stroke->GetWidth() / 2.0 : 0.5;
        for (double edge : {stroke->GetOffset() + half, stroke->GetOffset() - half}) {
            if (edge < neg)
                neg = edge;
            else if (edge > pos)
                pos = edge;
        }
    }
}

WORD KelLineStyle::ComputeWidth(BOOL withTicks) const
{
    double pos, neg;
    ComputePosNegWidth(pos, neg);
    if (withTicks) {
        pos = std::max(pos, double(m_tickSize));
        neg = std::min(neg, -double(m_tickSize));
    }
    return WORD(std::ceil(pos - neg));
}

// The larger side, rounded up, for styles that are not symmetric. A centred stroke of width 3
// gives 2, so doubling this result can exceed ComputeWidth.
WORD KelLineStyle::GetMaxHalfWidth(BOOL withTicks) const
{
    double pos, neg;
    ComputePosNegWidth(pos, neg);
    if (withTicks && IsTicked()) {
        pos = std::max(pos, double(m_tickSize));
        neg = std::min(neg, -double(m_tickSize));
    }
    return WORD(std::ceil(std::max(pos, -neg)));
}

// True when each stroke is centred and of width 0, which includes a style with no strokes.
BOOL KelLineStyle::IsWidthWinPenZero() const
{
    for (POSITION p = m_strokes.GetHeadPosition(); p;) {
        const auto* stroke = static_cast<const KelLineStylePrimitive*>(m_strokes.GetNext(p));
        if (stroke && (stroke->GetOffset() != 0 || stroke->GetWidth() != 0))
            return FALSE;
    }
    return TRUE;
}

void KelLineStyle::SetWidth(WORD width)
{
    // A lone stroke takes the width as given and keeps its offset, so 0 stays possible here
    // although ComputeWidth reports it as 1.
    if (m_strokes.GetCount() == 1) {
        if (KelLineStylePrimitive* only = GetLine(0))
            only->SetWidth(width);
        return;
    }
    const WORD current = ComputeWidth(FALSE);
    if (current == width)
        return;
    for (POSITION p = m_strokes.GetHeadPosition(); p;)
        if (auto* stroke = static_cast<KelLineStylePrimitive*>(m_strokes.GetNext(p)))
            stroke->OnSetLineStyleWidth(current, width);

    // Rescaling rounds each stroke; nudge them until the total fits, and
    // stop as soon as a pass changes nothing.
    auto eachStroke = [this](auto&& step) {
        for (POSITION p = m_strokes.GetHeadPosition(); p;)
            if (auto* stroke = static_cast<KelLineStylePrimitive*>(m_strokes.GetNext(p)))
                step(*stroke);
    };
    // Growing moves the strokes apart before thickening them. The total is measured again before
    // each step, so a pass can end partway through the list. From offsets 4 and -4 with width 2
    // (total 10) to 12, the offsets become 5 (total 11) and -5 (total 12), and no width changes.
    if (ComputeWidth(FALSE) < width) {
        WORD before;
        do {
            before = ComputeWidth(FALSE);
            eachStroke([&](KelLineStylePrimitive& s) {
                if (ComputeWidth(FALSE) < width && s.GetOffset() != 0)
                    s.SetOffset(SHORT(s.GetOffset() > 0 ? s.GetOffset() + 1 : s.GetOffset() - 1));
            });
            eachStroke([&](KelLineStylePrimitive& s) {
                if (ComputeWidth(FALSE) < width && s.GetWidth() != 0)
                    s.SetWidth(WORD(s.GetWidth() + 1));
            });
        } while (ComputeWidth(FALSE) < width && ComputeWidth(FALSE) != before);
    } else {
        WORD before;
        // Shrinking thins strokes first, never below 1, then draws offsets towards 0. From the
        // same total of 10 to 9, the first stroke thinned to 1 gives 9.5, rounded up to 10, so the
        // second is thinned too and gives 9.
        do {
            before = ComputeWidth(FALSE);
            eachStroke([&](KelLineStylePrimitive& s) {
                if (ComputeWidth(FALSE) > width && s.GetWidth() > 1)
                    s.SetWidth(WORD(s.GetWidth() - 1));
            });
            eachStroke([&](KelLineStylePrimitive& s) {
                if (ComputeWidth(FALSE) > width && s.GetOffset() != 0)
                    s.SetOffset(SHORT(s.GetOffset() > 0 ? s.GetOffset() - 1 : s.GetOffset() + 1));
            });
        } while (ComputeWidth(FALSE) > width && ComputeWidth(FALSE) != before);
    }
}

// Unlike SetWidth, a lone stroke is rescaled too, and the total may miss width by the rounding.
void KelLineStyle::PreV5_SetWidth(WORD width)
{
    const WORD current = ComputeWidth(FALSE);
    if (current == width)
        return;
    for (POSITION p = m_strokes.GetHeadPosition(); p;)
        if (auto* stroke = static_cast<KelLineStylePrimitive*>(m_strokes.GetNext(p)))
            stroke->OnSetLineStyleWidth(current, width);
}

// The style takes ownership of stroke, and the caller owns the style returned. Its flags stay at
// their defaults, so it begins as a drawing style.
KelLineStyle* KelLineStyle::CreateStyleWinPen(UINT stringId, KelLineStylePrimitive* stroke, COLORREF color)
{
    auto* style = new KelLineStyle;
    KeString name;
    name.LoadString(stringId);
    style->SetName(name);
    style->SetColor(color);
    style->m_strokes.AddTail(stroke);
    return style;
}

// The string ids used by these makers must agree with the kWinPens table of KelLineStyleMgr, which
// finds an existing pen by that name.
KelLineStyle* KelLineStyle::CreateStyleWinPenSolid() { return CreateStyleWinPen(kIdsSolid, KelLineStylePrimitive::CreateWinPenSolid(), kDefaultColor); }
KelLineStyle* KelLineStyle::CreateStyleWinPenDash() { return CreateStyleWinPen(kIdsDash, KelLineStylePrimitive::CreateWinPenDash(), kDefaultColor); }
KelLineStyle* KelLineStyle::CreateStyleWinPenDot() { return CreateStyleWinPen(kIdsDot, KelLineStylePrimitive::CreateWinPenDot(), kDefaultColor); }
KelLineStyle* KelLineStyle::CreateStyleWinPenDashDot() { return CreateStyleWinPen(kIdsDashDot, KelLineStylePrimitive::CreateWinPenDashDot(), kDefaultColor); }
KelLineStyle* KelLineStyle::CreateStyleWinPenDashDotDot() { return CreateStyleWinPen(kIdsDashDotDot, KelLineStylePrimitive::CreateWinPenDashDotDot(), kDefaultColor); }
KelLineStyle* KelLineStyle::CreateStyleTwd16PenThick() { return CreateStyleWinPen(kIdsThick, KelLineStylePrimitive::CreateTwd16PenThick(), kDefaultColor); }
// The symbol pens reuse the strokes of the plain ones under another name and colour.
// FindOrCreateWinPenLineStyle, not the maker, turns them into symbol styles.
KelLineStyle* KelLineStyle::CreateStyleSymbolPenSolid() { return CreateStyleWinPen(kIdsSolidSymbol, KelLineStylePrimitive::CreateWinPenSolid(), kSymbolColor); }
KelLineStyle* KelLineStyle::CreateStyleSymbolPenDash() { return CreateStyleWinPen(kIdsDashSymbol, KelLineStylePrimitive::CreateWinPenDash(), kSymbolColor); }
KelLineStyle* KelLineStyle::CreateStyleSymbolPenDot() { return CreateStyleWinPen(kIdsDotSymbol, KelLineStylePrimitive::CreateWinPenDot(), kSymbolColor); }
KelLineStyle* KelLineStyle::CreateStyleSymbolPenDashDot() { return CreateStyleWinPen(kIdsDashDotSymbol, KelLineStylePrimitive::CreateWinPenDashDot(), kSymbolColor); }
KelLineStyle* KelLineStyle::CreateStyleSymbolPenDashDotDot() { return CreateStyleWinPen(kIdsDashDotDotSymbol, KelLineStylePrimitive::CreateWinPenDashDotDot(), kSymbolColor); }
