/*
 * Copies, compares, stores and draws with a font, two alignment codes, a colour and flag bits. The
 * copy constructor and Clone go through operator=, and the comparisons through SameAttributes, so
 * a new member has to be added to both. Load reads the fields in the order Store writes them, and
 * the two must change together. Alignment is held as codes, which GetAlignment and SetAlignment
 * translate to and from bits. DrawObject works on a copy of the font and leaves the style
 * unchanged.
 */
#include "diagcore/model/KelTextStyle.h"

#include "diagcore/model/Kel2Draw.h"
#include "uibase/KeArchive.h"
#include "uibase/KeDrawHelpers.h"
#include "uibase/KeFont.h"

#include "txe/txe.h"

KE_IMPLEMENT_CLASS(KelTextStyle, "KelTextStyle")

namespace {
constexpr BYTE kReservedBit = 0x80;
}

KelTextStyle::KelTextStyle()
{
    m_font.Empty();
}

KelTextStyle::KelTextStyle(const KelTextStyle& other) : KelGraphicStyle()
{
    m_font.Empty();
    *this = other;
}

KelTextStyle::KelTextStyle(const KeString& name, const KeLogFont& font, WORD alignmentBits) : KelTextStyle()
{
    m_font = font;
    SetName(name);
    SetAlignment(alignmentBits);
}

KelTextStyle& KelTextStyle::operator=(const KelTextStyle& other)
{
    if (&other == this)
        return *this;
    KelGraphicStyle::operator=(other);
    m_hAlign = other.m_hAlign;
    m_vAlign = other.m_vAlign;
    m_font = other.m_font;
    m_color = other.m_color;
    m_flags = other.m_flags;
    return *this;
}

BOOL KelTextStyle::SameAttributes(const KelTextStyle& other) const
{
    return m_hAlign == other.m_hAlign && m_vAlign == other.m_vAlign && m_color == other.m_color &&
           (m_flags & flagsStored) == (other.m_flags & flagsStored) && m_font == other.m_font;
}

BOOL KelTextStyle::operator==(const KelTextStyle& other) const
{
    return GetName() == other.GetName() && SameAttributes(other);
}

BOOL KelTextStyle::IsEqualAttrib(const KelGraphicStyle* other, DWORD) const
{
    // The cast gives null for a null pointer or another kind of style, and both compare unequal.
    const auto* text = dynamic_cast<const KelTextStyle*>(other);
    return text && SameAttributes(*text);
}

KelGraphicStyle* KelTextStyle::Clone() const
{
    return new KelTextStyle(*this);
}

void KelTextStyle::Load(KeArchive& ar)
{
    KelGraphicStyle::Load(ar);   // the name
    BYTE flags = 0;
    ar.ReadByte(flags);
    m_flags = BYTE(flags & flagsStored);
    ar.SetReservedFlag((flags & kReservedBit) != 0);
    m_font.Load(ar);             // a face longer than the member is refused
    ar.ReadByte(m_hAlign);
    ar.ReadByte(m_vAlign);
    ar.ReadDWord(m_color);
}

void KelTextStyle::Store(KeArchive& ar) const
{
    KelGraphicStyle::Store(ar);
    ar.SetReservedFlag(FALSE);
    ar.WriteByte(BYTE(m_flags & flagsStored));
    m_font.Store(ar);
    ar.WriteByte(m_hAlign);
    ar.WriteByte(m_vAlign);
    ar.WriteDWord(m_color);
}

// A code outside the enumerations adds no bit, and SetAlignment leaves a group without bits alone,
// so handing the result back to the same style changes nothing.
WORD KelTextStyle::GetAlignment() const
{
    WORD bits = 0;
    switch (m_hAlign) {
    case alignLeft: bits |= bitLeft; break;
    case alignHCentre: bits |= bitHCentre; break;
    case alignRight: bits |= bitRight; break;
    }
    switch (m_vAlign) {
    case alignTop: bits |= bitTop; break;
    case alignVCentre: bits |= bitVCentre; break;
    case alignBottom: bits |= bitBottom; break;
    case alignBaseline: bits |= bitBaseline; break;
    }
    return bits;
}

void KelTextStyle::SetAlignment(WORD bits)
{
    // The first bit found wins, top before centre before bottom; bitBaseline is not looked at and
    // leaves the vertical code as it was.
    if (bits & bitTop)
        m_vAlign = alignTop;
    else if (bits & bitVCentre)
        m_vAlign = alignVCentre;
    else if (bits & bitBottom)
        m_vAlign = alignBottom;
    if (bits & bitLeft)
        m_hAlign = alignLeft;
    else if (bits & bitHCentre)
        m_hAlign = alignHCentre;
    else if (bits & bitRight)
        m_hAlign = alignRight;
}

void KelTextStyle::SetAlignment(WORD horizontal, WORD vertical)
{
    if (horizontal)
        m_hAlign = BYTE(horizontal);
    if (vertical)
        m_vAlign = BYTE(vertical);
}

void KelTextStyle::DrawObject(Kel2Draw* draw, const KePoint& anchor, SHORT degrees, const KeString& text,
                              BOOL erase) const
{
    CDC* dc = draw->GetDC();
    const COLORREF color = draw->m_bUseOwnColor ? m_color : draw->m_color;
    // The copy is turned, so the style keeps its own orientation, which plays no part here; 90
    // degrees go in as 900.
    KeLogFont turned(m_font);
    turned.lfEscapement = LONG(degrees) * 10;
    KeFont font(turned);
    CFont* old = dc->SelectObject(&font);
    if (erase) {
        char* buffer = const_cast<char*>(text.GetString());
        PartStringOut_DrawErase(dc->GetSafeHdc(), buffer, anchor, m_hAlign, m_vAlign, degrees, color, 0,
                                WORD(text.GetLength()), 1);
    } else {
        KelDrawText(dc, text, anchor, m_hAlign, m_vAlign, degrees, color);
    }
    // The old font goes back before the local one is destroyed at the end of the scope: a GDI font
    // must not be deleted while it is selected.
    dc->SelectObject(old);
}
