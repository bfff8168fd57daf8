#include "diagcore/interaction/KelTaskSnapPoint.h"

#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGraphicSnap.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/CDC.h"

KelGraphic* KelTaskSnapPoint::CreateGraphic()
{
    return new KelGraphicSnap;
}

void KelTaskSnapPoint::StartNew()
{
    DeselectDocument();
    Kel2Draw* draw = GetDraw();
    KelGraphic* g = CreateGraphic();
    SetGraphic(g);
    g->SetID(AllocUniqueGraphicID());
    g->SetLayer(GetDrawLayer());
    g->SetSelected(TRUE);
    KePoint at = GetAnchor();
    SnapPoint(at);
    SetCurrent(at);
    g->SetPosition(at);
    if (draw) {
        draw->GetDC()->SetROP2(R2_COPYPEN);
        g->Draw(draw, FALSE);
        SetTaskOnDisplay(TRUE);
    }
}

void KelTaskSnapPoint::Finish()
{
    if (IsComplete())
        return;
    KelDoc* doc = GetDocument();
    KelGraphic* g = GetGraphic();
    if (!g || !doc) {
        SetModifiesDocument(FALSE);
        Completion();
        return;
    }
    g->CalcAndUpdateDisplayEnclosure(GetDraw());
    g->CreateUndoDeletedObject(AllocActionNum());
    doc->GetGraphicList().AddTail(ReleaseGraphic());
    g->AddUpdateRgn(GetBag(), GetUpdateRgnFlags());
    SetTaskOnDisplay(FALSE);
    UpdateSelectionAndComplete();
}

void KelTaskSnapPoint::Terminate(BOOL redraw)
{
    KelGraphic* g = GetGraphic();
    Kel2Draw* draw = GetDraw();
    if (g && draw && IsTaskOnDisplay()) {
        // Drawn plainly, not inverted: drawing it again would not take it
        // off.
        g->Draw(draw, TRUE);
        g->CalcAndUpdateDisplayEnclosure(draw);
        g->AddUpdateRgn(GetBag(), GetUpdateRgnFlags());
        SetTaskOnDisplay(FALSE);
    }
    KelTaskShape::Terminate(redraw);
}
