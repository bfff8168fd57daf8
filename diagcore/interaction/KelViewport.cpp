#include "diagcore/interaction/KelViewport.h"

#include "diagcore/interaction/KelView.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/CDC.h"
#include "platform/WinUser.h"
#include "uibase/KeClientDC.h"
#include "uibase/KeDrawHelpers.h"

#include <algorithm>
#include <cmath>

int KelViewport::s_screenWd = 0;
int KelViewport::s_screenHt = 0;
int KelViewport::s_screenWdMM = 0;
int KelViewport::s_screenHtMM = 0;

namespace {

// The platform keeps scroll positions and window coordinates in 16 bits.
constexpr double kMaxDevice = 32767.0;

// A divisor that is never 0: a viewport before its first extents, or on
// a screen of no size, still answers without dividing by zero.
int AtLeastOne(int v)
{
    return std::max(1, v);
}

} // namespace

KelViewport::KelViewport(KelView* view) : m_pView(view)
{
}

// ---- Extents and the mapping

void KelViewport::ReadScreen(HWND window, int& wd, int& ht, int& wdMM, int& htMM)
{
    wd = ::GetSystemMetrics(SM_CXSCREEN);
    ht = ::GetSystemMetrics(SM_CYSCREEN);
    if (HDC dc = ::GetDC(window)) {
        wdMM = ::GetDeviceCaps(dc, HORZSIZE);
        htMM = ::GetDeviceCaps(dc, VERTSIZE);
        ::ReleaseDC(window, dc);
    }
}

void KelViewport::SetupExtents()
{
    KelDoc* doc = m_pView->GetDocument();
    m_areaWd = m_areaHt = doc ? doc->GetMaxDim() : 122.0;
    ReadScreen(m_pView->GetSafeHwnd(), s_screenWd, s_screenHt, s_screenWdMM, s_screenHtMM);
    m_busy = FALSE;
    m_ready = TRUE;
    m_factorLP = doc && !doc->IsMetric() ? 254 : 100;
    CalcExtents(m_areaWd, m_areaHt);
}

void KelViewport::CalcExtents(double width, double height)
{
    m_areaWdLP = int(width * m_factorLP);
    m_areaHtLP = int(height * m_factorLP);
    // A screen without size has no millimetres: what was shown stays.
    if (s_screenWdMM <= 0 || s_screenHtMM <= 0)
        return;
    // The area's true size in millimetres (a logical unit is 0.1 mm), so
    // an inch drawing at zoom 1 shows at its own size too.
    const double d = double(s_screenWd) / s_screenWdMM * (m_areaWdLP / 10.0);
    const double e = double(s_screenHt) / s_screenHtMM * (m_areaHtLP / 10.0);
    m_deviceWd1 = int(d);
    m_deviceHt1 = int(e);
    m_deviceWd = d * m_zoom;
    m_deviceHt = e * m_zoom;
}

void KelViewport::PrepareDC(CDC* dc)
{
    dc->SetROP2(R2_COPYPEN);
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowOrg(0, 0);
    dc->SetWindowExt(m_areaWdLP, m_areaHtLP);
    dc->SetViewportOrg(-m_horzOffset, -m_vertOffset);
    dc->SetViewportExt(int(m_deviceWd), int(m_deviceHt));
    dc->SetPolyFillMode(WINDING);
    dc->SetBkMode(TRANSPARENT);
    dc->SelectStockObject(NULL_BRUSH);
}

// ---- The view's messages

void KelViewport::OnSize(UINT, int cx, int cy)
{
    if (cx == 0 || cy == 0) {
        RECT client{};
        m_pView->GetClientRect(&client);
        cx = client.right - client.left;
        cy = client.bottom - client.top;
    }
    m_clientWd = cx - 1 < 0 ? 2 : cx - 1;
    m_clientHt = cy - 1 < 0 ? 2 : cy - 1;
    if (m_busy)
        return;
    m_horzStep = m_clientWd / 3;
    m_vertStep = m_clientHt / 3;

    const int barW = ::GetSystemMetrics(SM_CXVSCROLL) - 1, barH = ::GetSystemMetrics(SM_CYHSCROLL) - 1;
    // The client without bars, and with both.
    const int fullWd = m_vertBar ? m_clientWd + barW : m_clientWd;
    const int fullHt = m_horzBar ? m_clientHt + barH : m_clientHt;
    const int barredWd = m_vertBar ? m_clientWd : m_clientWd - barW;
    const int barredHt = m_horzBar ? m_clientHt : m_clientHt - barH;

    const int w = int(m_deviceWd), h = int(m_deviceHt);
    BOOL vertNeeded = h > fullHt;
    const BOOL horzNeeded = w > (vertNeeded ? barredWd : fullWd);
    if (horzNeeded && !vertNeeded)
        vertNeeded = h > barredHt;

    if ((!m_horzBar && !m_vertBar) || (w < fullWd && h < fullHt)) {
        if (m_ready)
            SetZoom(0, 0, 0);
        return;
    }
    if (horzNeeded && vertNeeded && m_horzBar && m_vertBar) {
        KeClientDC dc(m_pView, FALSE);
        PrepareDC(&dc);
        POINT corner{m_clientWd + 1, m_clientHt + 1};
        dc.DPtoLP(&corner);
        if (corner.x <= m_areaWdLP / 2 && corner.y <= m_areaHtLP / 2) {
            m_pView->SetScrollRange(SB_HORZ, 0, w - m_clientWd, TRUE);
            m_pView->SetScrollRange(SB_VERT, 0, h - m_clientHt, TRUE);
            return;
        }
    }
    if (m_ready)
        ZoomAroundCentre(m_zoom);
}

BOOL KelViewport::OnHScroll(UINT code, int pos, CScrollBar*)
{
    return Scroll(SB_HORZ, code, pos);
}

BOOL KelViewport::OnVScroll(UINT code, int pos, CScrollBar*)
{
    return Scroll(SB_VERT, code, pos);
}

BOOL KelViewport::Scroll(int bar, UINT code, int pos)
{
    const bool horz = bar == SB_HORZ;
    int lo = 0, hi = 0;
    m_pView->GetScrollRange(bar, &lo, &hi);
    int& offset = horz ? m_horzOffset : m_vertOffset;
    const int device = int(horz ? m_deviceWd : m_deviceHt);
    const int step = horz ? m_horzStep : m_vertStep;
    const int c = offset + device / 2 + lo;
    int n = c;
    switch (code) {
    case SB_LINEUP: n = c - step; break;
    case SB_LINEDOWN: n = c + step; break;
    case SB_PAGEUP: n = c - 3 * step; break;
    case SB_PAGEDOWN: n = c + 3 * step; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: n = pos; break;
    case SB_TOP: n = lo; break;
    case SB_BOTTOM: n = hi; break;
    default: return FALSE;
    }
    n = std::clamp(n, lo, std::max(lo, hi));
    offset = n - device / 2 - lo;
    m_pView->SetScrollPos(bar, n, TRUE);
    // A repaint pending or running draws device areas of the old offsets:
    // it starts over at the new ones, or it leaves stale pixels.
    const BOOL stale = m_pView->IsRefreshWaiting();
    if (horz)
        m_pView->ScrollWindow(c - n, 0);
    else
        m_pView->ScrollWindow(0, c - n);
    if (stale)
        m_pView->ScheduleFullBkgndRefresh();
    m_pView->UpdateWindow();
    return TRUE;
}

// ---- Zooms

void KelViewport::ClampZoom(double z)
{
    if (!(z > 0)) {
        z = 0.01;
    } else {
        const int wd1 = AtLeastOne(m_deviceWd1), ht1 = AtLeastOne(m_deviceHt1);
        BOOL limited = FALSE;
        if (wd1 * z > kMaxDevice) {
            z = std::floor(kMaxDevice / wd1);
            limited = TRUE;
        }
        if (ht1 * z > kMaxDevice) {
            z = std::floor(kMaxDevice / ht1);
            limited = TRUE;
        }
        if (!(z > 0))
            z = 0.01;
        if (limited && z == m_zoom)
            ::MessageBeep(UINT(-1));
    }
    m_zoom = z;
}

void KelViewport::SetZoom(double zoom, double cx, double cy)
{
    if (m_busy)
        return;
    m_busy = TRUE;
    cx = std::isnan(cx) ? 0 : std::clamp(cx, -1.0, 1.0);
    cy = std::isnan(cy) ? 0 : std::clamp(cy, -1.0, 1.0);
    ClampZoom(zoom);
    m_deviceWd = m_deviceWd1 * m_zoom;
    m_deviceHt = m_deviceHt1 * m_zoom;

    const int barW = ::GetSystemMetrics(SM_CXVSCROLL) - 1, barH = ::GetSystemMetrics(SM_CYHSCROLL) - 1;
    int lo = 0, hi = 0;
    int availWd = m_clientWd, availHt = m_clientHt;
    m_pView->GetScrollRange(SB_VERT, &lo, &hi);
    if (hi > lo)
        availWd += barW;
    m_pView->GetScrollRange(SB_HORZ, &lo, &hi);
    if (hi > lo)
        availHt += barH;

    BOOL horzNeeded = m_deviceWd > availWd;
    if (horzNeeded)
        availHt -= barH;
    const BOOL vertNeeded = m_deviceHt > availHt;
    if (vertNeeded)
        availWd -= barW;
    if (!horzNeeded && m_deviceWd > availWd) {
        horzNeeded = TRUE;
        availHt -= barH;
    }

    if (!horzNeeded && !vertNeeded) {
        m_zoom = std::min(double(availWd) / AtLeastOne(m_deviceWd1), double(availHt) / AtLeastOne(m_deviceHt1));
        m_deviceWd = m_deviceWd1 * m_zoom;
        m_deviceHt = m_deviceHt1 * m_zoom;
        if (!m_horzBar && !m_vertBar)
            ::MessageBeep(UINT(-1));
    }

    // The offset that puts the window's centre at c, kept inside the area;
    // without a bar the area is centred.
    auto place = [](BOOL needed, double device, int avail, double c, int& range, int& offset) {
        if (!needed) {
            range = 0;
            offset = avail / -2;
            return;
        }
        range = int(device - avail);
        offset = int(device / 2 * c - avail / 2.0);
        const int least = int(-device / 2), most = int(device / 2 - avail);
        if (offset < least)
            offset = least;
        else if (offset > most)
            offset = most;
    };
    int horzRange = 0, vertRange = 0;
    place(horzNeeded, m_deviceWd, availWd, cx, horzRange, m_horzOffset);
    place(vertNeeded, m_deviceHt, availHt, cy, vertRange, m_vertOffset);

    m_pView->SetScrollRange(SB_VERT, 0, vertRange, TRUE);
    m_pView->SetScrollRange(SB_HORZ, 0, horzRange, TRUE);
    if (horzNeeded)
        m_pView->SetScrollPos(SB_HORZ, m_horzOffset - int(-m_deviceWd / 2), TRUE);
    m_horzBar = horzNeeded;
    if (vertNeeded)
        m_pView->SetScrollPos(SB_VERT, m_vertOffset - int(-m_deviceHt / 2), TRUE);
    m_vertBar = TRUE;

    m_pView->RefreshDisplay();
    m_busy = FALSE;
}

void KelViewport::GetCentreRatio(HDC dc, double& cx, double& cy)
{
    POINT centre{m_clientWd / 2, m_clientHt / 2};
    ::DPtoLP(dc, &centre, 1);
    cx = centre.x / (AtLeastOne(m_areaWdLP) * 0.5);
    cy = centre.y / (AtLeastOne(m_areaHtLP) * 0.5);
}

void KelViewport::ZoomAroundCentre(double zoom)
{
    double cx = 0, cy = 0;
    {
        KeClientDC dc(m_pView, FALSE);
        PrepareDC(&dc);
        GetCentreRatio(dc.GetSafeHdc(), cx, cy);
    }
    SetZoom(zoom, cx, cy);
}

void KelViewport::ZoomInStep()
{
    ZoomAroundCentre(m_zoom * 1.5);
}

void KelViewport::ZoomOutStep()
{
    ZoomAroundCentre(m_zoom * 0.6666666666666666);
}

void KelViewport::ZoomActual()
{
    SetZoom(1.0, 0, 0);
}

void KelViewport::ConfineRectToArea(RECT* r) const
{
    if (r->left > r->right)
        std::swap(r->left, r->right);
    if (r->top > r->bottom)
        std::swap(r->top, r->bottom);
    auto confine = [](LONG& lo, LONG& hi, int area) {
        const LONG half = area / 2;
        if (hi - lo > area) {
            lo = -half;
            hi = half;
        } else if (lo < -half) {
            hi += -half - lo;
            lo = -half;
        } else if (hi > half) {
            lo -= hi - half;
            hi = half;
        }
    };
    confine(r->left, r->right, m_areaWdLP);
    confine(r->top, r->bottom, m_areaHtLP);
}

void KelViewport::ZoomLPArea(RECT* r)
{
    ConfineRectToArea(r);
    if (r->right == r->left)
        r->right = r->left + 1;
    if (r->bottom == r->top)
        r->bottom = r->top + 1;
    // In doubles: the client is smaller than the area at zoom 1, so whole
    // numbers would give zoom 0.
    const double zx = double(m_clientWd) / AtLeastOne(m_deviceWd1) * (double(m_areaWdLP) / (r->right - r->left));
    const double zy = double(m_clientHt) / AtLeastOne(m_deviceHt1) * (double(m_areaHtLP) / (r->bottom - r->top));
    const double cx = ((r->left + r->right) / 2) / (AtLeastOne(m_areaWdLP) / 2.0);
    const double cy = ((r->top + r->bottom) / 2) / (AtLeastOne(m_areaHtLP) / 2.0);
    SetZoom(std::min(zx, zy), cx, cy);
}

void KelViewport::ZoomArea(CDC* dc, RECT* r)
{
    if (r->right == r->left || r->bottom == r->top) {
        KelLPRecttoDP(dc, r);
        r->left = r->left + m_clientWd / -2;
        r->right = r->left + m_clientWd;
        r->top = r->top + m_clientHt / -2;
        r->bottom = r->top + m_clientHt;
        dc->DPtoLP(r);
    }
    ZoomLPArea(r);
}
