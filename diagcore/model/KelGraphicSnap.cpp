#include "diagcore/model/KelGraphicSnap.h"

#include "diagcore/interaction/KelTextTip.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelOptions.h"
#include "uibase/KeDrawHelpers.h"

#include <cstdlib>

KE_IMPLEMENT_CLASS(KelGraphicSnap, "KelGraphicSnap")

KelGraphicSnap::KelGraphicSnap(const KelGraphicSnap& other) : KelGraphic()
{
    *this = other;
}

KelGraphicSnap& KelGraphicSnap::operator=(const KelGraphicSnap& other)
{
    if (&other == this)
        return *this;
    KelGraphic::operator=(other);
    // A tip is drawn for one marker; sharing it would delete it twice.
    delete m_pTip;
    m_pTip = nullptr;
    return *this;
}

KelGraphicSnap::~KelGraphicSnap()
{
    delete m_pTip;
}

void KelGraphicSnap::Load(KeArchive& ar)
{
    KelGraphic::Load(ar);
}

void KelGraphicSnap::Store(KeArchive& ar) const
{
    KelGraphic::Store(ar);
}

// ---- Drawing and measuring

COLORREF KelGraphicSnap::GetPenColor(Kel2Draw* draw, BOOL erase) const
{
    KelOptions& options = KelOptionsOf(draw);
    if (erase)
        return GetWindowEraseColor();
    if (m_bUseOwnColor)
        return m_color;
    if (!options.IsColorOn())
        return 0;
    if (!draw->m_bColorMode)
        return options.GetSnapColor_ActiveLayer();
    if (IsSelected())
        return options.GetSelectedSnapColor();
    if (GetLayer() == options.GetDrawLayer())
        return options.GetSnapColor_ActiveLayer();
    return options.GetSnapColor_InactiveLayer();
}

void KelGraphicSnap::DrawObject(Kel2Draw* draw, BOOL erase)
{
    CDC* dc = draw->GetDC();
    if (dc->m_hAttribDC && dc->m_hAttribDC != dc->m_hDC)
        return;
    CPen pen(PS_SOLID, 0, GetPenColor(draw, erase));
    CPen* oldPen = dc->SelectObject(&pen);
    POINT centre = GetPosition();
    dc->LPtoDP(&centre);
    POINT oldOrg;
    SIZE oldExt;
    SetVPortOrgAndExtEqualToWnd(dc->GetSafeHdc(), &oldOrg, &oldExt);
    const int r = KelOptionsOf(draw).GetSnapRange();
    dc->Ellipse(centre.x - r, centre.y - r, centre.x + r, centre.y + r);
    SetVPortOrgAndExt(dc->GetSafeHdc(), oldOrg, oldExt);
    dc->SelectObject(oldPen);
}

void KelGraphicSnap::CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& rect)
{
    const CDC* dc = draw->GetDC();
    const LONG r = KelOptionsOf(draw).GetSnapRange();
    POINT ends[2] = {{0, 0}, {r, r}};
    dc->DPtoLP(ends, 2);
    const LONG c = std::abs(ends[1].x - ends[0].x) + 1;
    // Positions from files can be extreme: the edges wrap as ordinates do.
    auto at = [](LONG v, LONG d) { return LONG(DWORD(v) + DWORD(d)); };
    const KePoint& p = GetPosition();
    rect = KeRect(at(p.x, -c), at(p.y, -c), at(p.x, c + 1), at(p.y, c + 1));
}

// ---- Colour

void KelGraphicSnap::SetColor(COLORREF color, BOOL use)
{
    m_color = color;
    m_bUseOwnColor = use;
}

// ---- The tip

BOOL KelGraphicSnap::CreateSnapPtTips(CWnd* window)
{
    if (m_pTip)
        return FALSE;
    m_pTip = new KelTextTip;
    m_pTip->Create(window);
    return TRUE;
}

void KelGraphicSnap::UpdateToolTips(CWnd* window, Kel2Draw*)
{
    CreateSnapPtTips(window);
    KeString text;
    text.Format("Snap-point %u", unsigned(m_tipNum) + 1);
    m_pTip->SetText(text);
}

void KelGraphicSnap::UpdateToolTip(CWnd*, KelTextTip* tip, const KePoint&, BOOL)
{
    if (tip)
        tip->SetText("Snap");
}

KelTextTip* KelGraphicSnap::GetTip()
{
    if (!m_pTip)
        m_pTip = new KelTextTip;
    return m_pTip;
}

void KelGraphicSnap::DrawTips(Kel2Draw* draw)
{
    if (m_pTip)
        m_pTip->Draw(draw, GetPosition());
}

void KelGraphicSnap::EraseTips(Kel2Draw* draw)
{
    if (m_pTip)
        m_pTip->Erase(draw);
}

void KelGraphicSnap::ShowSnapPtTips(BOOL show, CWnd* window, Kel2Draw* draw)
{
    if (!show) {
        delete m_pTip;
        m_pTip = nullptr;
        return;
    }
    if (CreateSnapPtTips(window))
        UpdateToolTips(window, draw);
    DrawTips(draw);
}
