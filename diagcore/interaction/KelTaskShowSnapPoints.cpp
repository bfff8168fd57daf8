#include "diagcore/interaction/KelTaskShowSnapPoints.h"

#include "diagcore/interaction/KelSelectMgr.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelPlaneGeometry.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/CDC.h"
#include "platform/CWinApp.h"

namespace {

// The symbols of list with a snap point inside the view (device units,
// grown by a marker's radius, as logical ones): only their markers can
// show. Drawing the others would only rasterise circles no one sees, and
// the repaint that follows draws what the view shows anyway.
void CollectOnScreen(KelView* view, Kel2Draw* draw, KelOptions* options, KelGraphicList& list, KelGraphicList& out)
{
    RECT client{};
    view->GetClientRect(&client);
    KeRect seen(client);
    const int grow = int(options->GetSnapRange()) + 2;
    seen.InflateRect(grow, grow);
    draw->GetDC()->DPtoLP(&seen);
    seen.OrderRect();
    for (POSITION p = list.GetHeadPosition(); p;) {
        auto* symbol = static_cast<KelGraphicSymbol*>(list.GetNext(p));
        const KelSymDef* def = symbol->GetUsedSymDef();
        if (!def)
            continue;
        const KelSLPList* snaps = def->GetListOfSnapPts();
        const KePoint& origin = symbol->GetPosition();
        for (POSITION q = snaps->GetHeadPosition(); q;) {
            const auto* snap = static_cast<const KelSLPSnapPt*>(snaps->GetNext(q));
            KePoint at(0, 0);
            ScaleRotateFlipPoint(&at, &snap->GetPosition(), symbol->GetHorizontalScale(), symbol->GetVerticalScale(),
                                 symbol->GetOrientation(), symbol->IsFlipped());
            if (seen.PtInRect(KePoint(at.x + origin.x, at.y + origin.y))) {
                out.AddTail(symbol);
                break;
            }
        }
    }
}

} // namespace

void KelTaskShowSnapPoints::DoTask()
{
    KelDoc* doc = GetDocument();
    KelOptions* options = GetOptions();
    if (m_bDone || !doc || !options) {
        Completion();
        return;
    }
    m_bDone = TRUE;
    Kel2Draw* draw = GetDraw();
    KelLayerView* shown = options->GetActiveView();
    KelGraphicList symbols;
    KelGraphicList& graphics = doc->GetGraphicList();
    for (POSITION p = graphics.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(graphics.GetNext(p));
        if (g && g->IsType(KelGraphic::typeSymbol) && g->IsVisibleForDraw() &&
            options->IsLayerInView(g->GetLayer(), shown))
            symbols.AddTail(g);
    }
    KelGraphicList onScreen;
    if (draw)
        CollectOnScreen(GetView(), draw, options, symbols, onScreen);
    if (m_bToggle) {
        if (options->IsShowSnapPoints())
            onScreen.DrawSnapPoints(draw, TRUE);
        options->ToggleShowSnapPoints();
        if (options->IsShowSnapPoints())
            onScreen.DrawSnapPoints(draw, FALSE);
    } else {
        options->SetShowSnapPoints(m_bValue);
        onScreen.DrawSnapPoints(draw, !m_bValue);
    }
    {
        CWaitCursor wait;
        symbols.CalcAndUpdateDisplayEnclosure(draw);
    }
    GetView()->ScheduleFullBkgndRefresh();
    doc->GetSelectionMgr().Update();
    // A display switch, which the tools also throw: not an edit.
    SetModifiesDocument(FALSE);
    Completion();
}
