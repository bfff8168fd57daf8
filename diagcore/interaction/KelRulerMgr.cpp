#include "diagcore/interaction/KelRulerMgr.h"

#include "diagcore/interaction/KelRulerWnd.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/interaction/KelViewport.h"
#include "diagcore/model/KelColors.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/CDC.h"
#include "platform/CGdiObject.h"
#include "platform/WinUser.h"

#include <algorithm>

int KelRulerMgr::s_screenWd = 0;
int KelRulerMgr::s_screenHt = 0;
int KelRulerMgr::s_screenWdMM = 0;
int KelRulerMgr::s_screenHtMM = 0;

namespace {

enum : UINT { kTopRulerId = 59397, kLeftRulerId = 59398, kCornerId = 59399 };

} // namespace

POINT KelRulerMmToPixels(int x, int y)
{
    // A screen of no size has no millimetres: no pixels either.
    return POINT{x * KelRulerMgr::s_screenWd / std::max(1, KelRulerMgr::s_screenWdMM),
                 y * KelRulerMgr::s_screenHt / std::max(1, KelRulerMgr::s_screenHtMM)};
}

POINT KelRulerPixelsToLP(KelView* view, int x, int y)
{
    const KelViewport* viewport = view->GetViewport();
    const KelDoc* doc = view->GetDocument();
    const double areaLP = doc ? doc->GetWdLP() : 0;
    const int wd = viewport ? std::max(1, int(viewport->GetDeviceWd())) : 1;
    const int ht = viewport ? std::max(1, int(viewport->GetDeviceHt())) : 1;
    return POINT{LONG(x * areaLP / wd + 0.5), LONG(y * areaLP / ht + 0.5)};
}

KelRulerMgr::KelRulerMgr(KelView* view) : m_pView(view)
{
    KelViewport::ReadScreen(view->GetSafeHwnd(), s_screenWd, s_screenHt, s_screenWdMM, s_screenHtMM);
    m_thickness = ::GetSystemMetrics(SM_CYMENU) * 4 / 4;
    // The corner covers the view's sunken edge too, so the rulers start
    // where the view's client area does.
    const int cornerWd = ::GetSystemMetrics(SM_CXEDGE) + m_thickness;
    const int cornerHt = ::GetSystemMetrics(SM_CYEDGE) + m_thickness;
    CWnd* frame = view->GetParent();
    const DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    m_pCorner = new KelRulerCorner(this, view);
    m_pCorner->Create(nullptr, nullptr, style, RECT{0, 0, cornerWd, cornerHt}, frame, kCornerId);
    m_pTop = new KelHorzRuler(this, view);
    m_pTop->Create(nullptr, nullptr, style, RECT{cornerWd, 0, s_screenWd, m_thickness}, frame, kTopRulerId);
    m_pLeft = new KelVertRuler(this, view);
    m_pLeft->Create(nullptr, nullptr, style, RECT{0, cornerHt, m_thickness, s_screenHt - m_thickness + 1}, frame,
                    kLeftRulerId);
}

KelRulerMgr::~KelRulerMgr()
{
    delete m_pTop;
    delete m_pLeft;
    delete m_pCorner;
}

void KelRulerMgr::Show(BOOL show)
{
    m_shown = show;
    for (CWnd* w : {static_cast<CWnd*>(m_pCorner), static_cast<CWnd*>(m_pTop), static_cast<CWnd*>(m_pLeft)})
        w->ShowWindow(show ? SW_SHOW : SW_HIDE);
    // The view's client area moves by the thickness; the offsets with it.
    if (KelViewport* viewport = m_pView->GetViewport()) {
        const int d = show ? m_thickness : -m_thickness;
        viewport->OffsetScrollOffsets(d, d);
    }
}

void KelRulerMgr::CalcWindowRect(RECT* rect) const
{
    if (!m_shown)
        return;
    rect->left += m_thickness;
    rect->top += m_thickness;
}

void KelRulerMgr::InvalidateRulers(BOOL update)
{
    for (CWnd* w : {static_cast<CWnd*>(m_pCorner), static_cast<CWnd*>(m_pTop), static_cast<CWnd*>(m_pLeft)}) {
        w->InvalidateRect(nullptr, TRUE);
        if (update)
            w->UpdateWindow();
    }
}

void KelRulerMgr::OnMouseMove(int x, int y)
{
    if (!m_shown) {
        m_cursor = KePoint(x - m_thickness, y - m_thickness);
        return;
    }
    // Each marker drawn again at the old place is erased.
    if (CDC* dc = m_pTop->GetDC()) {
        m_pTop->DrawMarker(dc, m_cursor.x);
        m_cursor.x = x;
        m_pTop->DrawMarker(dc, x);
        m_pTop->ReleaseDC(dc);
    }
    if (CDC* dc = m_pLeft->GetDC()) {
        m_pLeft->DrawMarker(dc, m_cursor.y);
        m_cursor.y = y;
        m_pLeft->DrawMarker(dc, y);
        m_pLeft->ReleaseDC(dc);
    }
}
