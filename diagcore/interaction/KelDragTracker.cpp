#include "diagcore/interaction/KelDragTracker.h"

#include "platform/CWnd.h"
#include "platform/WinUser.h"

#include <cstdlib>

namespace {

// The view's context in device pixels for the blits of one step, its
// mapping back as it was afterwards.
class DeviceUnits {
public:
    explicit DeviceUnits(CDC* dc) : m_dc(dc), m_saved(dc->SaveDC())
    {
        m_dc->SetMapMode(MM_TEXT);
        m_dc->SetWindowOrg(0, 0);
        m_dc->SetViewportOrg(0, 0);
    }
    ~DeviceUnits() { m_dc->RestoreDC(m_saved); }
    DeviceUnits(const DeviceUnits&) = delete;
    DeviceUnits& operator=(const DeviceUnits&) = delete;

private:
    CDC* m_dc;
    int m_saved;
};

KePoint ToDevice(CDC* dc, const KePoint& p)
{
    POINT q{p.x, p.y};
    dc->LPtoDP(&q, 1);
    return KePoint(q.x, q.y);
}

} // namespace

LONGLONG KelDragTracker::GetMaxImagePixels()
{
    return LONGLONG(kMaxImageScreens) * ::GetSystemMetrics(SM_CXSCREEN) * ::GetSystemMetrics(SM_CYSCREEN);
}

BOOL KelDragTracker::Start(CWnd* wnd, CDC* dc, const KeRect& rect, BOOL bitmap)
{
    Release();
    m_pWnd = wnd;
    m_pDC = dc;
    if (!dc)
        return FALSE;
    m_rect = rect;
    m_rect.OrderRect();
    m_offset = KePoint(0, 0);
    m_threshold = KePoint(0, 0);
    m_bMoving = FALSE;
    m_bShown = FALSE;
    m_bInverted = FALSE;
    m_shownAt = KePoint(0, 0);
    m_bBitmapMode = bitmap && StartImage();
    if (!m_bBitmapMode)
        m_pen.CreatePen(PS_SOLID, 0, ::GetSysColor(COLOR_WINDOWTEXT));
    return TRUE;
}

BOOL KelDragTracker::StartImage()
{
    KeRect dr = m_rect;
    m_pDC->LPtoDP(&dr);
    dr.OrderRect();
    const LONGLONG w = LONGLONG(dr.right) - dr.left + 2 * kImageMargin;
    const LONGLONG h = LONGLONG(dr.bottom) - dr.top + 2 * kImageMargin;
    // Asked before the bitmap is: the layer would grant far more.
    if (w <= 0 || h <= 0 || w > GetMaxImagePixels() / h)
        return FALSE;
    if (!m_memDC.CreateCompatibleDC(m_pDC))
        return FALSE;
    if (!m_bitmap.CreateCompatibleBitmap(m_pDC, int(w), int(h))) {
        m_memDC.DeleteDC();
        return FALSE;
    }
    m_width = int(w);
    m_height = int(h);
    m_pOldBitmap = m_memDC.SelectObject(&m_bitmap);
    m_memDC.PatBlt(0, 0, m_width, m_height, WHITENESS);
    m_memDC.SetBkMode(TRANSPARENT);
    m_memDC.SetROP2(R2_COPYPEN);
    m_memDC.SetMapMode(m_pDC->GetMapMode());
    m_memDC.SetWindowOrg(m_pDC->GetWindowOrg());
    m_memDC.SetWindowExt(m_pDC->GetWindowExt());
    m_memDC.SetViewportExt(m_pDC->GetViewportExt());
    const CPoint org = m_pDC->GetViewportOrg();
    m_memDC.SetViewportOrg(org.x + kImageMargin - dr.left, org.y + kImageMargin - dr.top);
    m_imageOriginLP = m_rect.TopLeftCorner();
    m_imageDP = KePoint(dr.left - kImageMargin, dr.top - kImageMargin);
    return TRUE;
}

void KelDragTracker::Toggle(const KePoint& offset)
{
    if (m_bBitmapMode) {
        // Where the rectangle's corner shows once dragged, so the image
        // lands as the graphics will.
        const KePoint at = ToDevice(m_pDC, KePoint(m_imageOriginLP.x + offset.x, m_imageOriginLP.y + offset.y));
        const KePoint from = ToDevice(m_pDC, m_imageOriginLP);
        DeviceUnits device(m_pDC);
        m_pDC->BitBlt(m_imageDP.x + at.x - from.x, m_imageDP.y + at.y - from.y, m_width, m_height, &m_memDC,
                      0, 0, SRCINVERT);
        return;
    }
    CPen* oldPen = m_pDC->SelectObject(&m_pen);
    CGdiObject* oldBrush = m_pDC->SelectStockObject(NULL_BRUSH);
    const int oldRop = m_pDC->SetROP2(R2_NOTXORPEN);
    m_pDC->Rectangle(m_rect.left + offset.x, m_rect.top + offset.y, m_rect.right + offset.x,
                     m_rect.bottom + offset.y);
    m_pDC->SetROP2(oldRop);
    m_pDC->SelectObject(oldBrush);
    m_pDC->SelectObject(oldPen);
}

void KelDragTracker::Show()
{
    if (!m_pDC || m_bShown)
        return;
    if (m_bBitmapMode && !m_bInverted) {
        // The white ground turns black, which inverts nothing.
        m_memDC.SetMapMode(MM_TEXT);
        m_memDC.SetWindowOrg(0, 0);
        m_memDC.SetViewportOrg(0, 0);
        m_memDC.PatBlt(0, 0, m_width, m_height, DSTINVERT);
        m_bInverted = TRUE;
    }
    m_shownAt = m_bMoving ? m_offset : KePoint(0, 0);
    Toggle(m_shownAt);
    m_bShown = TRUE;
}

void KelDragTracker::Hide()
{
    if (!m_pDC || !m_bShown)
        return;
    Toggle(m_shownAt);
    m_bShown = FALSE;
}

void KelDragTracker::Redraw()
{
    if (m_pDC && m_bShown)
        Toggle(m_shownAt);
}

void KelDragTracker::Step()
{
    if (m_current == m_last)
        return;
    m_offset = KePoint(m_offset.x + m_current.x - m_last.x, m_offset.y + m_current.y - m_last.y);
    m_last = m_current;
    if (!m_bMoving &&
        (std::abs(m_offset.x) > m_threshold.x || std::abs(m_offset.y) > m_threshold.y))
        m_bMoving = TRUE;
    if (m_bMoving && m_bShown && !(m_shownAt == m_offset)) {
        // Off where it was, on where it goes: the whole offset so far at
        // the first step.
        Toggle(m_shownAt);
        m_shownAt = m_offset;
        Toggle(m_shownAt);
    }
}

KePoint KelDragTracker::End()
{
    Hide();
    Release();
    return m_bMoving ? m_offset : KePoint(0, 0);
}

void KelDragTracker::Release()
{
    if (m_memDC.GetSafeHdc()) {
        if (m_pOldBitmap)
            m_memDC.SelectObject(m_pOldBitmap);
        m_pOldBitmap = nullptr;
        m_memDC.DeleteDC();
    }
    m_bitmap.DeleteObject();
    m_pen.DeleteObject();
    m_bShown = FALSE;
}
