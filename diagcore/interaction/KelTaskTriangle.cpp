#include "diagcore/interaction/KelTaskTriangle.h"

#include "diagcore/model/KelGraphicLineShape.h"
#include "diagcore/model/KelGrLineVertx.h"

KelGraphic* KelTaskTriangle::CreateGraphic()
{
    return WithVertices(new KelGraphicTriangle, 4);
}

void KelTaskTriangle::UpdateNew(const KePoint& p)
{
    KelGraphic* g = GetGraphic();
    if (!g)
        return;
    RemoveBand();
    const KePoint& a = GetAnchor();
    const KePoint apex((a.x + p.x) / 2, a.y);
    g->ChangeVertx(0, apex);
    g->ChangeVertx(1, KePoint(a.x, p.y));
    g->ChangeVertx(2, p);
    g->ChangeVertx(3, apex);
    ShowBand();
}
