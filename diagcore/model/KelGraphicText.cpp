/*
 * Draws, measures and transforms one string whose font, colour and alignment come from a
 * KelTextStyle, while position and orientation come from the graphic. Getters read the used style,
 * or a blank one when there is none. Setters run in three steps: PreModifyStyleMaintenance secures
 * a private style, the change is made on it, and PostModifyStyleMaintenance returns to the base
 * style if the two have become equal. Rotate and Flip move the position, turn the orientation and
 * then have the enclosure recalculated.
 */
#include "diagcore/model/KelGraphicText.h"

#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelPlaneGeometry.h"
#include "diagcore/model/KelTextStyle.h"
#include "uibase/KeArchive.h"
#include "uibase/KeFont.h"

#include "txe/txe.h"

#include <cmath>
#include <limits>

KE_IMPLEMENT_CLASS(KelGraphicText, "KelGraphicText")

namespace {

// What a text without a style answers.
const KelTextStyle& BlankStyle()
{
    // Static because GetLogFont hands out a reference into it, which would dangle with a
    // temporary.
    static const KelTextStyle blank;
    return blank;
}

// Positions from files can be extreme: sums wrap as 32-bit values.
LONG Add(LONG a, LONG b) { return LONG(DWORD(a) + DWORD(b)); }
// Subtracting as unsigned avoids signed overflow: -2147483648 minus 1 gives 2147483647.
LONG Sub(LONG a, LONG b) { return LONG(DWORD(a) - DWORD(b)); }

} // namespace

KelGraphicText::KelGraphicText(const KelGraphicText& other) : KelGraphic()
{
    *this = other;
}

KelGraphicText& KelGraphicText::operator=(const KelGraphicText& other)
{
    if (&other == this)
        return *this;
    KelGraphic::operator=(other);
    m_text = other.m_text;
    m_stringType = other.m_stringType;
    return *this;
}

KelGraphicText& KelGraphicText::operator=(const char* text)
{
    // The string alone changes; the display enclosure still fits the old text until it is
    // calculated again.
    m_text = text;
    return *this;
}

KelGraphicText::~KelGraphicText() = default;

// ---- Storing

void KelGraphicText::Load(KeArchive& ar)
{
    // The reading order has to match Store: the graphic's record, the string, then the type. The
    // style check in between has no counterpart there.
    KelGraphic::Load(ar);
    RequireStylesOfKind<KelTextStyle>(ar);
    m_text.Load(ar);
    ar.ReadDWord(m_stringType);
}

void KelGraphicText::Store(KeArchive& ar) const
{
    KelGraphic::Store(ar);
    m_text.Store(ar);
    ar.WriteDWord(m_stringType);
}

// ---- Drawing and measuring

COLORREF KelGraphicText::GetPenColor(Kel2Draw* draw, BOOL erase)
{
    KelOptions& options = KelOptionsOf(draw);
    ChooseStyleOrOptionColor(draw, erase, FALSE, options.GetSelectedTextColor(), options.GetTextColor_InactiveLayer());
    return 0;
}

void KelGraphicText::DrawObject(Kel2Draw* draw, BOOL erase)
{
    const KelTextStyle* style = GetUsedTextStyle();
    if (!style)
        return;
    // Called for its effect on the drawing context, since its result is always 0; the colour has
    // to be chosen before the style draws.
    GetPenColor(draw, erase);
    style->DrawObject(draw, GetPosition(), GetOrientation(), m_text, erase);
}

void KelGraphicText::CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& rect)
{
    // Measuring takes a device context; without one (or a style) the
    // enclosure stays as it is.
    const KelTextStyle* style = GetUsedTextStyle();
    if (!style || !draw || !draw->GetDC())
        return;
    KeLogFont turned(style->GetLogFont());
    // GDI counts escapement in tenths of a degree, so an orientation of 90 becomes 900.
    turned.lfEscapement = LONG(GetOrientation()) * 10;
    CDC* dc = draw->GetDC();
    KeFont font(turned);
    CFont* old = dc->SelectObject(&font);
    // CDC::SelectObject puts the font into the attribute DC as well, so measuring there works even
    // when output goes to another handle.
    KeRect extent(TXE_GetTextStringEnc(dc->m_hAttribDC, const_cast<char*>(m_text.GetString()), POINT{0, 0}, 0));
    // The old font goes back before the local one is destroyed, as a GDI font must not be deleted
    // while selected.
    dc->SelectObject(old);

    OffsetRectByAlignment(extent);
    // Right and bottom are exclusive, hence the minus 1: an extent of 0, 0, 100, 20 has its far
    // corner at (99, 19).
    KePoint corners[4] = {
        KePoint(extent.left, extent.bottom - 1),
        KePoint(extent.right - 1, extent.bottom - 1),
        KePoint(extent.right - 1, extent.top),
        KePoint(extent.left, extent.top),
    };
    const KePoint origin(0, 0);
    const KePoint& position = GetPosition();
    rect.SetRectEmpty();
    for (KePoint& corner : corners) {
        // The alignment shift has already put the anchor at the origin, so turning about the
        // origin and then adding the position turns the text about its own position. Shifting
        // after the turn would move it along the wrong axes.
        RotatePointAboutCentre(&corner, &origin, GetOrientation());
        rect |= KePoint(Add(corner.x, position.x), Add(corner.y, position.y));
    }
}

void KelGraphicText::OffsetRectByAlignment(KeRect& r) const
{
    // Shifts the extent so that the aligned edge or the middle lies on the anchor; any value other
    // than the two named ones centres. An extent of 0, 0, 101, 20 centred both ways gets dx -50
    // and dy -10 and becomes -50, -10, 51, 10.
    LONG dx = 0, dy = 0;
    switch (GetHorizontalAlign()) {
    case KelTextStyle::alignLeft: break;
    case KelTextStyle::alignRight: dx = r.left - r.right; break;
    default: dx = -(r.right - r.left) / 2; break;
    }
    switch (GetVerticalAlign()) {
    case KelTextStyle::alignTop: break;
    case KelTextStyle::alignBottom: dy = r.top - r.bottom; break;
    default: dy = -(r.bottom - r.top) / 2; break;
    }
    r.OffsetRect(dx, dy);
}

// ---- Transforms

void KelGraphicText::Size(Kel2Draw* draw, const KePoint& anchor, float fx, float fy)
{
    const short o = GetOrientation();
    // The letters' height lies along y at 0 and 180 degrees and along x at 90 and -90, which
    // decides the factor used. At other angles the font keeps its height.
    const BOOL upright = o == 0 || o == 180;
    if (GetUsedTextStyle() && (upright || o == 90 || o == -90)) {
        // A copy, because GetLogFont refers into the used style, which SetLogFont may replace.
        KeLogFont font(GetLogFont());
        const double height = std::trunc(double(font.lfHeight) * double(upright ? fy : fx));
        // A height no font can have keeps the one there is.
        if (std::isfinite(height) && height >= double(std::numeric_limits<LONG>::min()) &&
            height <= double(std::numeric_limits<LONG>::max())) {
            // A height of 0 would make GDI pick its default size, so a text shrunk to nothing gets
            // -1. For example, -13 scaled by 0.5 truncates to -6, while -1 scaled by 0.5 truncates
            // to 0 and stays -1.
            font.lfHeight = height == 0 ? -1 : LONG(height);
            SetLogFont(font);
        }
    }
    KelGraphic::Size(draw, anchor, fx, fy);
}

void KelGraphicText::Rotate(Kel2Draw* draw, const KePoint& centre, short degrees)
{
    KePoint position = GetPosition();
    RotatePointAboutCentre(&position, &centre, degrees);
    SetPosition(position);
    SetOrientation(NormalizeOrientation(GetOrientation() + degrees));
    CalcAndUpdateDisplayEnclosure(draw);
}

// Mirrors the place of the text but not its letters: the enclosure's centre is reflected, and the
// text is turned about it to match the axis.
void KelGraphicText::Flip(Kel2Draw* draw, KePoint& a, KePoint& b)
{
    // The enclosure's centre, summed wide: a file's enclosure may be
    // extreme, and one kept without a style is never recomputed.
    const KeRect r = GetDisplayEnclosure();
    const KePoint centre(LONG((LONGLONG(r.left) + r.right - 1) / 2), LONG((LONGLONG(r.top) + r.bottom - 1) / 2));
    KePoint mirrored = centre;
    FlipPoints(&mirrored, 1, &a, &b);
    const int o = GetOrientation();
    // A vertical axis takes orientation o to 180 - o, a horizontal one to -o: 30 becomes 150 or
    // -30. A slanting axis leaves the orientation alone and only moves the text.
    const int turn = a.x == b.x ? 180 - 2 * o : a.y == b.y ? -2 * o : 0;
    SetOrientation(NormalizeOrientation(o + turn));
    const KePoint& p = GetPosition();
    // Keeps the position's offset from the centre, then turns it with the text. With centre (50,
    // 10), position (0, 0), orientation 0 and the axis x = 100, the centre goes to (150, 10), the
    // position first to (100, 0) and after the half turn to (200, 20).
    KePoint moved(Add(mirrored.x, Sub(p.x, centre.x)), Add(mirrored.y, Sub(p.y, centre.y)));
    // The same turn brought into range: quarter turns stay exact.
    RotatePointAboutCentre(&moved, &mirrored, NormalizeOrientation(turn));
    SetPosition(moved);
    CalcAndUpdateDisplayEnclosure(draw);
}

// ---- Styles

KelTextStyle* KelGraphicText::GetUsedTextStyle() const
{
    return dynamic_cast<KelTextStyle*>(GetUsedStyle());
}

KelTextStyle* KelGraphicText::GetBaseTextStyle() const
{
    return dynamic_cast<KelTextStyle*>(GetBaseStyle());
}

void KelGraphicText::CreatePrivateStyleFromBase()
{
    // When no copy can be made, the used style stays as it was; PreModifyStyleMaintenance relies
    // on this to detect the failure.
    if (KelTextStyle* copy = KelClonePrivateStyle<KelTextStyle>(GetBaseStyle()))
        AdoptUsedStyle(copy);
}

BOOL KelGraphicText::PreModifyStyleMaintenance()
{
    // Copies only while the text still uses its base; an existing private style is changed in
    // place.
    if (GetUsedStyle() && GetUsedStyle() == GetBaseStyle())
        CreatePrivateStyleFromBase();
    // Without a copy of our own the shared style would change.
    return GetUsedTextStyle() && IsUsingPrivateStyle();
}

void KelGraphicText::PostModifyStyleMaintenance()
{
    const KelTextStyle* base = GetBaseTextStyle();
    const KelTextStyle* used = GetUsedTextStyle();
    // A text set to another colour and back again thus follows its base once more instead of
    // keeping an identical private style.
    if (base && used && used != base && *used == *base)
        AdoptUsedStyle(GetBaseStyle());
}

WORD KelGraphicText::GetAlignment() const
{
    const KelTextStyle* style = GetUsedTextStyle();
    return (style ? *style : BlankStyle()).GetAlignment();
}

WORD KelGraphicText::GetHorizontalAlign() const
{
    const KelTextStyle* style = GetUsedTextStyle();
    return (style ? *style : BlankStyle()).GetHorizontalAlign();
}

WORD KelGraphicText::GetVerticalAlign() const
{
    const KelTextStyle* style = GetUsedTextStyle();
    return (style ? *style : BlankStyle()).GetVerticalAlign();
}

const KeLogFont& KelGraphicText::GetLogFont() const
{
    // The reference points into the style, so it should not be kept across a setter, which may
    // switch the text to another style.
    const KelTextStyle* style = GetUsedTextStyle();
    return (style ? *style : BlankStyle()).GetLogFont();
}

COLORREF KelGraphicText::GetTextColor() const
{
    const KelTextStyle* style = GetUsedTextStyle();
    return (style ? *style : BlankStyle()).GetColor();
}

void KelGraphicText::GetTextStyles(KelTextStyle*& base, KelTextStyle*& used) const
{
    // Either may come back null, also when the style is of another kind.
    base = GetBaseTextStyle();
    used = GetUsedTextStyle();
}

void KelGraphicText::SetLogFont(const KeLogFont& font)
{
    if (!PreModifyStyleMaintenance())
        return;
    // The style is fetched after the preparation, which may just have replaced it; an earlier
    // pointer could be the shared base.
    GetUsedTextStyle()->SetLogFont(font);
    PostModifyStyleMaintenance();
}

void KelGraphicText::SetTextColor(COLORREF color)
{
    if (!PreModifyStyleMaintenance())
        return;
    GetUsedTextStyle()->SetColor(color);
    PostModifyStyleMaintenance();
}

void KelGraphicText::SetAlignment(WORD bits)
{
    if (!PreModifyStyleMaintenance())
        return;
    GetUsedTextStyle()->SetAlignment(bits);
    PostModifyStyleMaintenance();
}

void KelGraphicText::SetAlignment(WORD horizontal, WORD vertical)
{
    if (!PreModifyStyleMaintenance())
        return;
    GetUsedTextStyle()->SetAlignment(horizontal, vertical);
    PostModifyStyleMaintenance();
}
