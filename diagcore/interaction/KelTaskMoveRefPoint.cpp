#include "diagcore/interaction/KelTaskMoveRefPoint.h"

#include "diagcore/interaction/KelSnap.h"
#include "diagcore/interaction/KelSnapMgr.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelLineSegment.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/CDC.h"

KelTaskMoveRefPoint::KelTaskMoveRefPoint(KelView* view) : KelTask(view)
{
    KelDoc* doc = GetDocument();
    if (!doc)
        return;
    m_work = doc->GetRefPoint();
    KelOptions* options = GetOptions();
    if (Kel2Draw* draw = GetDraw(); draw && options && options->GetSnapMgr())
        m_pSnapper = new KelSnap(draw, doc->GetGraphicList(), &options->GetSnapMgr()->GetSnapRefPointOptionList());
}

KelTaskMoveRefPoint::~KelTaskMoveRefPoint()
{
    delete m_pSnapper;
}

void KelTaskMoveRefPoint::DrawWorkingCopy()
{
    if (Kel2Draw* draw = GetDraw())
        m_work.Draw(draw, FALSE);
}

void KelTaskMoveRefPoint::DrawDocumentPoint()
{
    Kel2Draw* draw = GetDraw();
    KelDoc* doc = GetDocument();
    if (!draw || !doc)
        return;
    draw->GetDC()->SetROP2(R2_COPYPEN);
    doc->GetRefPoint().Draw(draw, FALSE);
}

void KelTaskMoveRefPoint::OnLButtonDown(UINT, KePoint& point)
{
    Kel2Draw* draw = GetDraw();
    KelDoc* doc = GetDocument();
    if (!draw || !doc || m_bPressed)
        return;
    m_bPressed = TRUE;
    m_press = point;
    m_start = m_work.GetPosition();
    doc->GetRefPoint().Draw(draw, TRUE);
    draw->GetDC()->SetROP2(R2_NOTXORPEN);
    DrawWorkingCopy();
}

void KelTaskMoveRefPoint::OnMouseMove(UINT, KePoint& point)
{
    if (!m_bPressed || IsComplete())
        return;
    KePoint to(m_start.x + (point.x - m_press.x), m_start.y + (point.y - m_press.y));
    if (m_pSnapper)
        m_pSnapper->Snap(to, kFreeAxisX | kFreeAxisY);
    if (to == m_work.GetPosition())
        return;
    DrawWorkingCopy();
    m_work.SetPosition(to);
    DrawWorkingCopy();
}

void KelTaskMoveRefPoint::Finish()
{
    if (IsComplete())
        return;
    KelDoc* doc = GetDocument();
    if (m_bPressed && doc) {
        // Off the screen before it becomes the document's, as Esc takes it.
        DrawWorkingCopy();
        doc->GetRefPoint().SetPosition(m_work.GetPosition());
        DrawDocumentPoint();
    }
    SetModifiesDocument(FALSE);
    Completion();
}

void KelTaskMoveRefPoint::Terminate(BOOL redraw)
{
    if (redraw && m_bPressed) {
        DrawWorkingCopy();
        DrawDocumentPoint();
    }
    SetModifiesDocument(FALSE);
    Completion();
}
