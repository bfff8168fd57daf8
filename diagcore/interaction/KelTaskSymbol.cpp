#include "diagcore/interaction/KelTaskSymbol.h"

#include "diagcore/interaction/KelSelectMgr.h"
#include "diagcore/interaction/KelSnap.h"
#include "diagcore/interaction/KelSnapMgr.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelLineSegment.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/MessageBox.h"
#include "platform/WinUser.h"

void KelTaskSymbol::OnLButtonUp(UINT, KePoint& point)
{
    if (IsComplete() || m_bPrepared)
        return;
    KelLayer* layer = GetDrawLayer();
    KelSymDef* active = layer ? layer->GetActiveSymDef() : nullptr;
    KelOptions* options = GetOptions();
    if (!active || !options) {
        ::MessageBeep(MB_ICONASTERISK);
        SetModifiesDocument(FALSE);
        Completion();
        return;
    }
    DeselectDocument();
    m_template.SetPosition(point);
    m_template.SetSelected(TRUE);
    options->InitSymbolAttr(&m_template);
    if (!m_template.GetBaseSymDef())
        m_template.SetBaseStyle(active);
    m_bPrepared = TRUE;
    AllocActionNum();
    GetTaskMgr()->PostMsgTaskFinish();
}

void KelTaskSymbol::PlaceSymbol(const KePoint& position, KelSymDef* def)
{
    AllocActionNum();
    m_template.SetPosition(position);
    m_template.SetBaseStyle(def);
    m_template.SetSelected(TRUE);
    m_bPrepared = TRUE;
    Finish();
}

void KelTaskSymbol::Finish()
{
    if (IsComplete())
        return;
    KelDoc* doc = GetDocument();
    Kel2Draw* draw = GetDraw();
    if (!m_bPrepared || !doc) {
        // Ended before the release: nothing to place.
        SetModifiesDocument(FALSE);
        Completion();
        return;
    }
    m_template.SetID(doc->AllocUniqueGraphicID());
    if (!m_template.GetLayer())
        m_template.SetLayer(GetDrawLayer());
    m_template.CalcAndUpdateDisplayEnclosure(draw);
    KelOptions* options = GetOptions();
    if (IsSnappingEnabled() && draw && options && options->GetSnapMgr()) {
        KelSnap snap(draw, doc->GetGraphicList(), &options->GetSnapMgr()->GetSnapSymbolOptionList());
        KePoint p = m_template.GetPosition();
        if (snap.Snap(p, kFreeAxisX | kFreeAxisY))
            m_template.SetPosition(p);
    }
    KelGraphicSymbol* symbol = GetLibClassCreate()->CreateSymbol();
    *symbol = m_template;
    AppendNewGraphic(symbol);
    Completion();
}

void KelTaskSymbol::Terminate(BOOL)
{
    SetModifiesDocument(FALSE);
    Completion();
}
