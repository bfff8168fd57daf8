#include "diagcore/interaction/KelTaskArc.h"

#include "diagcore/interaction/KelHitTest.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGraphicArc.h"
#include "diagcore/model/KelGrLineVertx.h"
#include "platform/CDC.h"

#include <algorithm>
#include <cstdlib>

namespace {

// How far the new arc's ends stand off its centre on each axis.
constexpr LONG kEndOffset = 50;

} // namespace

KelTaskArc::KelTaskArc(KelView* view, WORD tool) : KelTaskShape(view), m_tool(tool)
{
}

KelTaskArc::KelTaskArc(KelView* view) : KelTaskShape(view), m_tool(KelTaskMgr::toolArc)
{
}

KelGraphic* KelTaskArc::CreateGraphic()
{
    return WithVertices(new KelGraphicArc, 4);
}

void KelTaskArc::ArcVertices(WORD tool, const KePoint& a, const KePoint& p, KePoint v[4])
{
    const KePoint lo(std::min(a.x, p.x), std::min(a.y, p.y));
    const KePoint hi(std::max(a.x, p.x), std::max(a.y, p.y));
    switch (tool) {
    case KelTaskMgr::toolVArc:
        if (a.y < p.y) {
            v[2] = lo;
            v[3] = KePoint(hi.x, lo.y);
            v[0] = KePoint(lo.x, 2 * lo.y - hi.y);
            v[1] = hi;
        } else {
            v[2] = hi;
            v[3] = KePoint(lo.x, hi.y);
            v[0] = lo;
            v[1] = KePoint(hi.x, 2 * hi.y - lo.y);
        }
        break;
    case KelTaskMgr::toolHArc:
        if (a.x < p.x) {
            v[3] = lo;
            v[2] = KePoint(lo.x, hi.y);
            v[0] = KePoint(2 * lo.x - hi.x, lo.y);
            v[1] = hi;
        } else {
            v[3] = hi;
            v[2] = KePoint(hi.x, lo.y);
            v[0] = lo;
            v[1] = KePoint(2 * hi.x - lo.x, hi.y);
        }
        break;
    default: {
        v[0] = lo;
        v[1] = hi;
        const KePoint c((lo.x + hi.x) / 2, (lo.y + hi.y) / 2);
        const LONG d = kEndOffset;
        const BOOL right = a.x < p.x;
        const BOOL down = a.y < p.y;
        if (right && down) {
            v[2] = KePoint(c.x - d, c.y - d);
            v[3] = KePoint(c.x + d, c.y + d);
        } else if (right) {
            v[2] = KePoint(c.x + d, c.y - d);
            v[3] = KePoint(c.x - d, c.y + d);
        } else if (down) {
            v[2] = KePoint(c.x - d, c.y + d);
            v[3] = KePoint(c.x + d, c.y - d);
        } else {
            v[2] = KePoint(c.x + d, c.y + d);
            v[3] = KePoint(c.x - d, c.y - d);
        }
        break;
    }
    }
}

void KelTaskArc::UpdateNew(const KePoint& p)
{
    KelGraphic* g = GetGraphic();
    if (!g)
        return;
    RemoveBand();
    KePoint v[4];
    ArcVertices(m_tool, GetAnchor(), p, v);
    for (int i = 0; i < 4; ++i)
        g->ChangeVertx(i, v[i]);
    ShowBand();
}

void KelTaskArc::StartEdit()
{
    KelTaskMgr* mgr = GetTaskMgr();
    KelHitTest* hit = mgr ? mgr->GetHitTest() : nullptr;
    auto* arc = dynamic_cast<KelGraphicArc*>(hit ? hit->GetHit() : nullptr);
    Kel2Draw* draw = GetDraw();
    if (!arc || !draw || arc->GetLineVertxCount() < 4)
        return;
    m_pEdited = arc;
    SetGraphic(new KelGraphicArc(*arc));
    KelGraphicList one;
    one.AddTail(arc);
    EraseGraphics(nullptr, &one);
    draw->GetDC()->SetROP2(R2_NOTXORPEN);
    arc->AddUpdateRgn(GetBag(), GetUpdateRgnFlags());
    const KePoint& a = GetAnchor();
    auto distance = [&a](const KePoint& q) { return std::abs(q.x - a.x) + std::abs(q.y - a.y); };
    m_editVertex = distance(arc->GetEnd()) < distance(arc->GetStart()) ? vertexEnd : vertexStart;
    SetCurrent(a);
    ShowBand();
}

void KelTaskArc::UpdateEdit(const KePoint& p)
{
    KelGraphic* g = GetGraphic();
    if (!g)
        return;
    RemoveBand();
    g->ChangeVertx(m_editVertex, p);
    ShowBand();
}

BOOL KelTaskArc::IsGraphicValid()
{
    auto* arc = static_cast<KelGraphicArc*>(GetGraphic());
    return arc && arc->GetStart() != arc->GetEnd();
}
