#include "diagcore/shell/KelSampleWnd.h"

#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelSymDef.h"
#include "platform/CPaintDC.h"
#include "platform/wingdi.h"

#include <algorithm>

namespace {
// The options of a drawing that has none: the defaults, owning nothing.
const KelOptions& DefaultOptions()
{
    static const KelOptions defaults;
    return defaults;
}
} // namespace

BEGIN_MESSAGE_MAP(KelSampleWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

KelSampleWnd::KelSampleWnd() : m_rect(0, 0, 0, 0), m_options(DefaultOptions(), DefaultOptions(), 3) {}

KelSampleWnd::~KelSampleWnd()
{
    delete m_pCopy;
}

void KelSampleWnd::SetSymDef(KelSymDef* definition, BOOL redraw)
{
    if (definition == m_pSymDef)
        return;
    m_pSymDef = definition;
    delete m_pCopy;
    m_pCopy = nullptr;
    if (definition) {
        m_pCopy = new KelSymDef(definition);
        m_pCopy->CreatePrivateStyleFromBase();
    }
    if (redraw && m_hWnd)
        Invalidate(TRUE);
}

int KelSampleWnd::OnCreate(LPCREATESTRUCT cs)
{
    return CWnd::OnCreate(cs) == -1 ? -1 : 0;
}

void KelSampleWnd::OnPaint()
{
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    m_rect = KeRect(client.left, client.top, client.right, client.bottom);
    if (!m_pCopy) {
        dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
        return;
    }
    dc.SetPolyFillMode(WINDING);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectStockObject(NULL_BRUSH);
    Kel2Draw draw(&dc, &m_options);
    draw.m_bUseOwnColor = TRUE;
    draw.m_bClipSaved = FALSE;
    draw.m_bColorMode = TRUE;
    DrawSample(&draw, m_pCopy);
}

void KelSampleWnd::DrawSample(Kel2Draw* draw, KelSymDef* definition)
{
    m_lastScale = 0.0f;
    CDC* dc = draw ? draw->GetDC() : nullptr;
    if (!dc)
        return;
    RECT client{};
    if (m_hWnd)
        GetClientRect(&client);
    else
        client = RECT{m_rect.left, m_rect.top, m_rect.right, m_rect.bottom};
    m_rect = KeRect(client.left, client.top, client.right, client.bottom);
    dc->FillSolidRect(&client, RGB(0xFF, 0xFF, 0xFF));
    if (!definition)
        return;
    KePoint origin = m_rect.Centre();
    KeRect enclosure(0, 0, 0, 0);
    definition->CalculateDisplayEnclosure(draw, enclosure, origin, 1.0f, 1.0f, 0, FALSE, FALSE);
    const LONG w = client.right - client.left, h = client.bottom - client.top;
    const LONG availW = w - w / 5, availH = h - h / 5;
    if (availW <= 0 || availH <= 0)
        return;
    // A flat enclosure has no ratio on its flat side: the other decides.
    const LONG encW = enclosure.right - enclosure.left, encH = enclosure.bottom - enclosure.top;
    float scale = 1.0f;
    if (encW > 0 && encH > 0)
        scale = std::min(float(availW) / float(encW), float(availH) / float(encH));
    else if (encW > 0)
        scale = float(availW) / float(encW);
    else if (encH > 0)
        scale = float(availH) / float(encH);
    definition->CalculateDisplayEnclosure(draw, enclosure, origin, scale, scale, 0, FALSE, FALSE);
    const KePoint centre = enclosure.Centre();
    origin = KePoint(2 * origin.x - centre.x, 2 * origin.y - centre.y);
    definition->DrawObject(draw, origin, scale, scale, 0, FALSE);
    m_lastScale = scale;
}
