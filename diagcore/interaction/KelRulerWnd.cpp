#include "diagcore/interaction/KelRulerWnd.h"

#include "diagcore/interaction/KelRulerMgr.h"
#include "diagcore/interaction/KelRulerScale.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/interaction/KelViewport.h"
#include "diagcore/model/KelColors.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/CDC.h"
#include "platform/CGdiObject.h"
#include "platform/WinUser.h"

#include <algorithm>
#include <cmath>

namespace {

KelColors& ColorsOf(KelView* view)
{
    return view->GetOptions()->GetColors();
}

// Font of the rulers: the user's sans-serif family, no face named.
void MakeRulerFont(CFont& font, int height)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = 400;
    lf.lfPitchAndFamily = 16;
    font.CreateFontIndirect(&lf);
}

// What both rulers paint: the face, the paper band, then the scale in
// the divisions colour; horizontal tells the axis along the ruler.
void PaintRuler(KelRulerWnd& ruler, KelRulerMgr* mgr, KelView* view, CDC* dc, BOOL horizontal)
{
    KelDoc* doc = view->GetDocument();
    const KelViewport* viewport = view->GetViewport();
    if (!doc || !viewport)
        return;
    RECT client{};
    ruler.GetClientRect(&client);
    ::FillRect(dc->GetSafeHdc(), &client, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    ruler.PrepareRulerDC(dc);

    const double factor = doc->GetFactorLP();
    POINT across{client.right, client.bottom};
    dc->DPtoLP(&across);
    RECT band{};
    if (horizontal) {
        const int half = doc->GetDwgWdLP() / 2;
        band = RECT{-half, 0, half, across.y + 1};
    } else {
        const int half = doc->GetDwgHtLP() / 2;
        band = RECT{0, -half, across.x + 1, half};
    }
    ::FillRect(dc->GetSafeHdc(), &band, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));

    CPen pen(PS_SOLID, 0, ColorsOf(view).GetRulerDivisionsColor());
    CPen* oldPen = dc->SelectObject(&pen);
    const POINT thick = KelRulerPixelsToLP(view, mgr->GetThickness(), mgr->GetThickness());
    const LONG along = horizontal ? thick.y : thick.x;
    const int length = int(std::ceil(along * 0.6666666666666666));
    CFont font;
    MakeRulerFont(font, thick.y / 2 + 1);
    CFont* oldFont = dc->SelectObject(&font);
    dc->SetTextColor(ColorsOf(view).GetRulerTextColor());

    POINT first{0, 0}, last{viewport->GetClientWd(), viewport->GetClientHt()};
    dc->DPtoLP(&first);
    dc->DPtoLP(&last);
    const double half = doc->GetMaxDim() / 2;
    const double from = std::max((horizontal ? first.x : first.y) / factor, -half);
    const double to = std::min((horizontal ? last.x : last.y) / factor, half);

    KelRulerScale::Setup setup;
    setup.factorLP = factor;
    setup.base = doc->IsMetric() ? 10 : 2;
    setup.thicknessX = thick.x;
    setup.thicknessY = thick.y;
    const POINT mm = KelRulerMmToPixels(1, 1);
    const POINT mmLP = KelRulerPixelsToLP(view, mm.x, mm.y);
    setup.mmX = mmLP.x;
    setup.mmY = mmLP.y;
    TEXTMETRIC tm{};
    setup.hasMetrics = dc->GetTextMetrics(&tm);
    setup.aveCharWidth = tm.tmAveCharWidth;
    setup.lineHeight = tm.tmHeight + tm.tmExternalLeading;
    KelRulerScale scale(setup);
    if (horizontal)
        scale.Horz(from, to, length);
    else
        scale.Vert(from, to, length);
    for (const KelRulerScale::Tick& t : scale.Ticks()) {
        if (horizontal) {
            dc->MoveTo(t.pos, thick.y);
            dc->LineTo(t.pos, thick.y - t.length);
        } else {
            dc->MoveTo(thick.x, t.pos);
            dc->LineTo(thick.x - t.length, t.pos);
        }
    }
    for (const KelRulerScale::Label& l : scale.Labels())
        dc->TextOut(l.x, l.y, l.text);
    dc->SelectObject(oldFont);
    dc->SelectObject(oldPen);
}

// Both rulers' mapping: the view's logical units along the ruler.
void PrepareAlong(CDC* dc, KelView* view, BOOL horizontal)
{
    const KelViewport* viewport = view->GetViewport();
    const KelDoc* doc = view->GetDocument();
    const int area = doc ? doc->GetWdLP() : 0;
    dc->SetBkMode(TRANSPARENT);
    dc->SetROP2(R2_NOTXORPEN);
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowOrg(0, 0);
    dc->SetWindowExt(area, area);
    dc->SetViewportOrg(horizontal ? -viewport->GetHorzOffset() : 0, horizontal ? 0 : -viewport->GetVertOffset());
    dc->SetViewportExt(int(viewport->GetDeviceWd()), int(viewport->GetDeviceHt()));
}

// The cursor marker across a ruler at `at`, inverting.
void DrawMarkerAcross(CDC* dc, KelView* view, int thickness, int at, BOOL horizontal)
{
    CPen pen(PS_SOLID, 0, ColorsOf(view).GetRulerSlidersColor());
    CPen* old = dc->SelectObject(&pen);
    const int rop = dc->SetROP2(R2_NOTXORPEN);
    const int bk = dc->SetBkMode(TRANSPARENT);
    if (horizontal) {
        dc->MoveTo(at, thickness);
        dc->LineTo(at, 0);
    } else {
        dc->MoveTo(thickness, at);
        dc->LineTo(0, at);
    }
    dc->SetBkMode(bk);
    dc->SetROP2(rop);
    dc->SelectObject(old);
}

// A paint of either ruler: its face and scale, then the marker.
void PaintWithMarker(KelRulerWnd& ruler, KelRulerMgr* mgr, KelView* view, BOOL horizontal)
{
    PAINTSTRUCT ps;
    CDC* dc = ruler.BeginPaint(&ps);
    if (!dc)
        return;
    const int saved = dc->SaveDC();
    PaintRuler(ruler, mgr, view, dc, horizontal);
    dc->RestoreDC(saved);
    const KePoint& cursor = mgr->GetCursorPoint();
    DrawMarkerAcross(dc, view, mgr->GetThickness(), horizontal ? cursor.x : cursor.y, horizontal);
    ruler.EndPaint(&ps);
}

} // namespace

BEGIN_MESSAGE_MAP(KelRulerWnd, CWnd)
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(KelHorzRuler, KelRulerWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(KelVertRuler, KelRulerWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(KelRulerCorner, KelRulerWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

KelRulerWnd::~KelRulerWnd()
{
    if (m_hWnd)
        DestroyWindow();
}

void KelRulerWnd::PrepareRulerDC(CDC*)
{
}

void KelRulerWnd::OnMouseMove(UINT flags, CPoint point)
{
    POINT p = point;
    ::MapWindowPoints(m_hWnd, m_pView->GetSafeHwnd(), &p, 1);
    m_pView->SendMessage(WM_MOUSEMOVE, flags, MAKELPARAM(WORD(p.x), WORD(p.y)));
}

BOOL KelRulerWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    return TRUE;
}

// ---- The top ruler

void KelHorzRuler::PrepareRulerDC(CDC* dc)
{
    PrepareAlong(dc, m_pView, TRUE);
}

void KelHorzRuler::OnPaint()
{
    PaintWithMarker(*this, m_pMgr, m_pView, TRUE);
}

void KelHorzRuler::DrawMarker(CDC* dc, int x)
{
    DrawMarkerAcross(dc, m_pView, m_pMgr->GetThickness(), x, TRUE);
}

// ---- The left ruler

void KelVertRuler::PrepareRulerDC(CDC* dc)
{
    PrepareAlong(dc, m_pView, FALSE);
}

void KelVertRuler::OnPaint()
{
    PaintWithMarker(*this, m_pMgr, m_pView, FALSE);
}

void KelVertRuler::DrawMarker(CDC* dc, int y)
{
    DrawMarkerAcross(dc, m_pView, m_pMgr->GetThickness(), y, FALSE);
}

// ---- The corner

void KelRulerCorner::OnPaint()
{
    PAINTSTRUCT ps;
    CDC* dc = BeginPaint(&ps);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(&client);
    dc->FillSolidRect(&client, 0x02FFFFFF);
    CFont font;
    MakeRulerFont(font, m_pMgr->GetThickness() * 3 / 4);
    CFont* old = dc->SelectObject(&font);
    dc->SetTextColor(ColorsOf(m_pView).GetRulerTextColor());
    const KelDoc* doc = m_pView->GetDocument();
    CString unit;
    unit.LoadString(doc && !doc->IsMetric() ? 254 : 255);
    // Without DT_SINGLELINE the text stays at the top, as it always did.
    dc->DrawText(unit, std::min(2, unit.GetLength()), &client, DT_CENTER | DT_VCENTER);
    dc->SelectObject(old);
    EndPaint(&ps);
}
