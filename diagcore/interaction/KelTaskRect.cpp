#include "diagcore/interaction/KelTaskRect.h"

#include "diagcore/model/KelGraphicLineShape.h"
#include "diagcore/model/KelGrLineVertx.h"

KelGraphic* KelTaskRect::CreateGraphic()
{
    return WithVertices(new KelGraphicRect, 5);
}

void KelTaskRect::UpdateNew(const KePoint& p)
{
    KelGraphic* g = GetGraphic();
    if (!g)
        return;
    RemoveBand();
    const KePoint& a = GetAnchor();
    g->ChangeVertx(0, a);
    g->ChangeVertx(1, KePoint(a.x, p.y));
    g->ChangeVertx(2, p);
    g->ChangeVertx(3, KePoint(p.x, a.y));
    g->ChangeVertx(4, a);
    ShowBand();
}
