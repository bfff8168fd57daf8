#include "diagcore/model/KelGraphicSymbol.h"

#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KeArchiveOperators.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelPlaneGeometry.h"
#include "diagcore/model/KelPtrUpdate.h"
#include "diagcore/model/KelSymDef.h"
#include "uibase/KeArchive.h"
#include "uibase/KeDrawHelpers.h"

KE_IMPLEMENT_CLASS(KelGraphicSymbol, "KelGraphicSymbol")

namespace {

// Device coordinates may be extreme after a wild zoom: they wrap as
// 32-bit values instead of overflowing.
LONG Offset(LONG v, LONG d) { return LONG(DWORD(v) + DWORD(d)); }

KeRect SquareAbout(const POINT& p, LONG half)
{
    return KeRect(Offset(p.x, -half), Offset(p.y, -half), Offset(p.x, half + 1), Offset(p.y, half + 1));
}

} // namespace

KelGraphicSymbol::KelGraphicSymbol(const KelGraphicSymbol& other) : KelGraphic()
{
    *this = other;
}

KelGraphicSymbol& KelGraphicSymbol::operator=(const KelGraphicSymbol& other)
{
    KelGraphic::operator=(other);
    return *this;
}

KelGraphicSymbol::~KelGraphicSymbol()
{
    m_userList.DeleteAll();
}

// ---- Storing

void KelGraphicSymbol::Load(KeArchive& ar)
{
    KelGraphic::Load(ar);
    RequireStylesOfKind<KelSymDef>(ar);
}

void KelGraphicSymbol::Store(KeArchive& ar) const
{
    KelGraphic::Store(ar);
}

// ---- Drawing

COLORREF KelGraphicSymbol::GetPenColor(Kel2Draw* draw, BOOL erase)
{
    KelOptions& options = KelOptionsOf(draw);
    ChooseStyleOrOptionColor(draw, erase, TRUE, options.GetSelectedSymbolColor(), options.GetSymbolColor_InactiveLayer());
    return 0;
}

COLORREF KelGraphicSymbol::GetSnapPenColor(Kel2Draw* draw, BOOL erase) const
{
    KelOptions& options = KelOptionsOf(draw);
    if (erase)
        return GetWindowEraseColor();
    if (!options.IsColorOn())
        return 0;
    if (IsTempColor())
        return GetTempColor();
    if (IsSelected())
        return options.GetSelectedSnapColor();
    if (GetLayer() == options.GetDrawLayer())
        return options.GetSnapColor_ActiveLayer();
    return options.GetSnapColor_InactiveLayer();
}

void KelGraphicSymbol::DrawObject(Kel2Draw* draw, BOOL erase)
{
    KelSymDef* def = GetUsedSymDef();
    if (!def)
        return;
    GetPenColor(draw, erase);
    def->DrawObject(draw, GetPosition(), GetHorizontalScale(), GetVerticalScale(), GetOrientation(), IsFlipped());
    if (draw->GetOptions() && draw->GetOptions()->IsShowSnapPoints())
        DrawSnapPoints(draw, erase);
}

void KelGraphicSymbol::DrawSnapPoints(Kel2Draw* draw, BOOL erase)
{
    KelSymDef* def = GetUsedSymDef();
    if (!def)
        return;
    CDC* dc = draw->GetDC();
    CPen pen(PS_SOLID, 0, GetSnapPenColor(draw, erase));
    CPen* old = dc->SelectObject(&pen);
    def->DrawSnapPoints(draw, GetPosition(), GetHorizontalScale(), GetVerticalScale(), GetOrientation(),
                        IsFlipped());
    dc->SelectObject(old);
}

void KelGraphicSymbol::FastErase(Kel2Draw* draw)
{
    DrawSnapPoints(draw, TRUE);
    KelGraphic::FastErase(draw);
}

// ---- Measuring

// A definition's texts are measured on a device context: without one (or
// a definition) the enclosure stays as it is.

void KelGraphicSymbol::CalculateBasicEnclosure(Kel2Draw* draw, KeRect& rect)
{
    KelSymDef* def = GetUsedSymDef();
    if (!def || !draw || !draw->GetDC()) {
        rect = GetDisplayEnclosure();
        return;
    }
    def->CalculateDisplayEnclosure(draw, rect, GetPosition(), GetHorizontalScale(), GetVerticalScale(),
                                   GetOrientation(), IsFlipped(), FALSE);
}

void KelGraphicSymbol::CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& rect)
{
    KelSymDef* def = GetUsedSymDef();
    if (def && draw && draw->GetDC())
        def->CalculateDisplayEnclosure(draw, rect, GetPosition(), GetHorizontalScale(), GetVerticalScale(),
                                       GetOrientation(), IsFlipped(), TRUE);
}

// ---- Styles and pointers

void KelGraphicSymbol::ReplacePtrs(KelPtrUpdate& update)
{
    // Without a used definition (a file may give only a base) nothing is
    // drawn whatever the base becomes, and the base class does it alone.
    if (!GetUsedStyle()) {
        KelGraphic::ReplacePtrs(update);
        return;
    }
    KelGraphicStyle* def = GetBaseStyle();
    CObject* other = nullptr;
    if (def && update.GetOther(def, other)) {
        // Anything but a definition would be drawn as one: it counts as
        // gone.
        def = KeDynamicCast<KelSymDef>(other);
    }
    // The base class replaces the layer. It must not see the definition:
    // the map answers both ways, so it would turn the new one back into
    // the old, and it would keep a gone one as a private copy.
    ReplaceBaseStyle(nullptr);
    KelGraphic::ReplacePtrs(update);
    ReplaceBaseStyle(def);
}

void KelGraphicSymbol::CreatePrivateStyleFromBase()
{
    if (KelSymDef* copy = KelClonePrivateStyle<KelSymDef>(GetBaseStyle()))
        AdoptUsedStyle(copy);
}

KelSymDef* KelGraphicSymbol::GetUsedSymDef() const
{
    return dynamic_cast<KelSymDef*>(GetUsedStyle());
}

KelSymDef* KelGraphicSymbol::GetBaseSymDef() const
{
    return dynamic_cast<KelSymDef*>(GetBaseStyle());
}

// ---- Snap points

WORD KelGraphicSymbol::GetSnapPointCount() const
{
    const KelSymDef* def = GetUsedSymDef();
    return def ? def->GetSnapPointCount() : 0;
}

KeString KelGraphicSymbol::GetSymDefName() const
{
    const KelSymDef* def = GetUsedSymDef();
    return def ? def->GetName() : KeString();
}

BOOL KelGraphicSymbol::GetSnapPointPos(WORD index, KePoint& out) const
{
    const KelSymDef* def = GetUsedSymDef();
    KePoint local(0, 0);
    if (!def || !def->GetSnapPointPos(index, local))
        return FALSE;
    KePoint placed(0, 0);
    ScaleRotateFlipPoint(&placed, &local, GetHorizontalScale(), GetVerticalScale(), GetOrientation(),
                         IsFlipped());
    out = KePoint(Offset(placed.x, GetPosition().x), Offset(placed.y, GetPosition().y));
    return TRUE;
}

BOOL KelGraphicSymbol::Constrain(Kel2Draw* draw, const KePoint& point, KePoint& out, WORD range, WORD unused,
                                 int& distance, WORD& index)
{
    KelSymDef* def = GetUsedSymDef();
    if (!def)
        return FALSE;
    return def->SnapPtCheck(draw, GetPosition(), GetHorizontalScale(), GetVerticalScale(), GetOrientation(),
                            IsFlipped(), point, out, range, unused, distance, index);
}

void KelGraphicSymbol::CalcEnclosureAroundSnapPt(Kel2Draw* draw, const KePoint& point, KeRect& rect) const
{
    CDC* dc = draw->GetDC();
    POINT p = point;
    dc->LPtoDP(&p);
    rect = SquareAbout(p, KelOptionsOf(draw).GetSnapRange());
    KelDPRecttoLP(dc, &rect);
}

void KelGraphicSymbol::CalcDPEnclosureAroundSnapPtLP(Kel2Draw* draw, const KePoint& point, KeRect& rect) const
{
    POINT p = point;
    ::LPtoDP(draw->GetDC()->GetSafeHdc(), &p, 1);
    rect = SquareAbout(p, KelOptionsOf(draw).GetSnapRange());
}
