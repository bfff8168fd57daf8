#include "diagcore/interaction/KelTaskArrow.h"

#include "diagcore/interaction/KelAction.h"
#include "diagcore/interaction/KelSelectMgr.h"
#include "diagcore/interaction/KelSnap.h"
#include "diagcore/interaction/KelSnapMgr.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelLineSegment.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelGraphicArrow.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/MessageBox.h"

KelTaskArrow::~KelTaskArrow()
{
    if (!m_bAppended)
        delete m_pArrow;
}

void KelTaskArrow::OnLButtonDown(UINT, KePoint& point)
{
    KelDoc* doc = GetDocument();
    KelOptions* options = GetOptions();
    Kel2Draw* draw = GetDraw();
    if (m_pArrow || !doc || !options)
        return;
    DeselectDocument();
    m_pArrow = GetLibClassCreate()->CreateArrow();
    m_pArrow->SetPosition(point);
    m_pArrow->SetID(doc->AllocUniqueGraphicID());
    m_pArrow->SetLayer(GetDrawLayer());
    m_pArrow->SetSelected(TRUE);
    options->InitArrowAttr(m_pArrow);

    KePoint p = point;
    KelGraphicLine* stream = nullptr;
    if (draw && options->GetSnapMgr()) {
        KelSnap snap(draw, doc->GetGraphicList(), &options->GetSnapMgr()->GetSnapArrowOptionList());
        snap.Snap(p, kFreeAxisX | kFreeAxisY);
        KeObjList<KelAction>& actions = snap.GetActionList();
        for (POSITION pos = actions.GetHeadPosition(); pos;)
            if (auto* line = dynamic_cast<KelActionSnapLine*>(static_cast<KelAction*>(actions.GetNext(pos)))) {
                m_pArrow->SetOrientation(line->GetOrientation());
                stream = line->GetObjectA();
            }
    }
    m_pArrow->SetPosition(p);
    m_pArrow->CalcAndUpdateDisplayEnclosure(draw);
    AllocActionNum();
    if (stream)
        CreateGrAssociation(stream, m_pArrow);
    else if (options->IsArrowSnapWarning())
        AfxMessageBox(kIdsSnapWarning, MB_OK);

    AppendNewGraphic(m_pArrow);
    m_bAppended = TRUE;
}

void KelTaskArrow::Terminate(BOOL)
{
    if (!m_bAppended) {
        delete m_pArrow;
        m_pArrow = nullptr;
        SetModifiesDocument(FALSE);
    }
    Completion();
}
