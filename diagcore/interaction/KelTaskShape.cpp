#include "diagcore/interaction/KelTaskShape.h"

#include "diagcore/interaction/KelSelectMgr.h"
#include "diagcore/interaction/KelSnap.h"
#include "diagcore/interaction/KelSnapOption.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGraphic.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelLineSegment.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/CDC.h"
#include "platform/VirtualKeys.h"
#include "platform/WinUser.h"

#include <cstdlib>

KelTaskShape::KelTaskShape(KelView* view) : KelTask(view)
{
}

KelTaskShape::~KelTaskShape()
{
    DeleteTaskGraphic();
}

KelGraphic* KelTaskShape::ReleaseGraphic()
{
    KelGraphic* g = m_pGraphic;
    m_pGraphic = nullptr;
    return g;
}

void KelTaskShape::DeleteTaskGraphic()
{
    delete m_pGraphic;
    m_pGraphic = nullptr;
}

KelGraphic* KelTaskShape::WithVertices(KelGraphic* g, int count)
{
    for (int i = 0; i < count; ++i)
        g->AddVertx(KePoint(0, 0), TRUE);
    return g;
}

BOOL KelTaskShape::IsKeepSquare() const
{
    KelOptions* options = GetOptions();
    const BOOL option = options && options->IsMaintainAspectRatio();
    return ::GetKeyState(VK_SHIFT) < 0 ? !option : option;
}

void KelTaskShape::SnapPoint(KePoint& point)
{
    Kel2Draw* draw = GetDraw();
    KelDoc* doc = GetDocument();
    if (!draw || !doc)
        return;
    KelSnap snap(draw, doc->GetGraphicList(), nullptr);
    snap.SnapShape(point, kFreeAxisX | kFreeAxisY);
}

void KelTaskShape::InvertGraphic()
{
    if (Kel2Draw* draw = GetDraw(); draw && m_pGraphic)
        m_pGraphic->Draw(draw, FALSE);
}

void KelTaskShape::RemoveBand()
{
    if (IsTaskOnDisplay())
        InvertGraphic();
    SetTaskOnDisplay(FALSE);
}

void KelTaskShape::ShowBand()
{
    InvertGraphic();
    SetTaskOnDisplay(TRUE);
}

// ---- The mouse and keys

void KelTaskShape::OnLButtonDown(UINT, KePoint& point)
{
    if (IsFirstContactMade())
        return;
    SetClickHoldMode(FALSE);
    m_anchor = point;
    if (IsCreatingANewOne())
        StartNew();
    else
        StartEdit();
    SetFirstContactMade(TRUE);
}

void KelTaskShape::OnLButtonUp(UINT, KePoint&)
{
    Finish();
}

void KelTaskShape::OnMouseMove(UINT, KePoint& point)
{
    if (IsFirstContactMade() && !IsComplete())
        TrackPoint(point);
}

void KelTaskShape::OnKeyDown(UINT ch, UINT, UINT)
{
    if (ch == VK_SHIFT && IsFirstContactMade() && !IsComplete())
        TrackPoint(GetCursorPosLP());
}

void KelTaskShape::OnKeyUp(UINT ch, UINT repeat, UINT flags)
{
    OnKeyDown(ch, repeat, flags);
}

void KelTaskShape::StartNew()
{
    DeselectDocument();
    if (Kel2Draw* draw = GetDraw())
        draw->GetDC()->SetROP2(R2_NOTXORPEN);
    m_pGraphic = CreateGraphic();
    if (!m_pGraphic)
        return;
    m_pGraphic->SetID(AllocUniqueGraphicID());
    m_pGraphic->SetLayer(GetDrawLayer());
    KelOptions* options = GetOptions();
    if (KelGraphicLine* def = options ? options->GetDefaultLine() : nullptr) {
        KelGraphicStyle *base = nullptr, *used = nullptr;
        def->GetStyles(base, used);
        m_pGraphic->SetStyles(base, used);
    }
    m_pGraphic->SetSelected(TRUE);
    SnapPoint(m_anchor);
    m_current = m_anchor;
}

void KelTaskShape::TrackPoint(KePoint p)
{
    SnapPoint(p);
    if (IsCreatingANewOne() && IsKeepSquare()) {
        const LONG dx = std::abs(p.x - m_anchor.x);
        const LONG dy = std::abs(p.y - m_anchor.y);
        if (dx < dy)
            p.y = p.y < m_anchor.y ? m_anchor.y - dx : m_anchor.y + dx;
        else
            p.x = p.x < m_anchor.x ? m_anchor.x - dy : m_anchor.x + dy;
    }
    if (p == m_current)
        return;
    m_current = p;
    if (IsCreatingANewOne())
        UpdateNew(p);
    else
        UpdateEdit(p);
}

// ---- Finishing

void KelTaskShape::Finish()
{
    if (IsComplete())
        return;
    if (!m_pGraphic || !GetDraw()) {
        // Ended before the press made anything.
        SetModifiesDocument(FALSE);
        Completion();
        return;
    }
    // The band comes off as it went on, before measuring moves an arc's
    // ends onto its ellipse.
    RemoveBand();
    MeasureAtCentre(GetDraw(), *m_pGraphic);
    if (IsCreatingANewOne())
        AddNewGraphic();
    else
        CommitEdit();
    UpdateSelectionAndComplete();
}

void KelTaskShape::AddNewGraphic()
{
    KelDoc* doc = GetDocument();
    if (!doc || m_pGraphic->IsFlat()) {
        DeleteTaskGraphic();
        SetModifiesDocument(FALSE);
        return;
    }
    m_pGraphic->CreateUndoDeletedObject(AllocActionNum());
    KelGraphic* g = ReleaseGraphic();
    doc->GetGraphicList().AddTail(g);
    Kel2Draw* draw = GetDraw();
    draw->GetDC()->SetROP2(R2_COPYPEN);
    g->Draw(draw, FALSE);
    g->AddUpdateRgn(GetBag(), GetUpdateRgnFlags());
}

void KelTaskShape::CommitEdit()
{
    if (!m_pEdited)
        return;
    Kel2Draw* draw = GetDraw();
    if (IsGraphicValid()) {
        m_pEdited->CreateUndoObject(AllocActionNum());
        // A shape holds nothing beyond the graphic's own fields.
        *m_pEdited = *m_pGraphic;
        draw->GetDC()->SetROP2(R2_COPYPEN);
        m_pEdited->Draw(draw, FALSE);
        m_pEdited->AddUpdateRgn(GetBag(), GetUpdateRgnFlags());
    } else {
        DeleteGraphic(m_pEdited, AllocActionNum());
    }
    DeleteTaskGraphic();
}

void KelTaskShape::UpdateSelectionAndComplete()
{
    if (KelDoc* doc = GetDocument())
        doc->GetSelectionMgr().Update();
    MaintainRefPoint();
    ScheduleSelOutlineRefresh();
    Completion();
}

void KelTaskShape::Terminate(BOOL redraw)
{
    if (redraw)
        RemoveBand();
    DeleteTaskGraphic();
    SetModifiesDocument(FALSE);
    Completion();
}
