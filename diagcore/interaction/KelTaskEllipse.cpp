#include "diagcore/interaction/KelTaskEllipse.h"

#include "diagcore/model/KelGraphicEllipse.h"
#include "diagcore/model/KelGrLineVertx.h"

#include <algorithm>

KelGraphic* KelTaskEllipse::CreateGraphic()
{
    return WithVertices(new KelGraphicEllipse, 2);
}

void KelTaskEllipse::UpdateNew(const KePoint& p)
{
    KelGraphic* g = GetGraphic();
    if (!g)
        return;
    RemoveBand();
    const KePoint& a = GetAnchor();
    g->ChangeVertx(0, KePoint(std::min(a.x, p.x), std::min(a.y, p.y)));
    g->ChangeVertx(1, KePoint(std::max(a.x, p.x), std::max(a.y, p.y)));
    ShowBand();
}
