#include "diagcore/interaction/KelTaskSelect.h"

#include "diagcore/interaction/KelHitTest.h"
#include "diagcore/interaction/KelSelectMgr.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/CDC.h"
#include "platform/WinUser.h"

KelTaskSelect::KelTaskSelect(KelView* view) : KelTask(view), m_pen(PS_DOT, 0, RGB(0, 0, 0))
{
}

KelTaskSelect::KelTaskSelect(KelView* view, KelGraphic* graphic, BOOL target, BOOL keepOthers)
    : KelTaskSelect(view)
{
    if (graphic)
        GetGraphicList().AddTail(graphic);
    m_bTarget = target;
    m_bKeepOthers = keepOthers;
    SetFirstContactMade(TRUE);
}

KelTaskSelect::KelTaskSelect(KelView* view, KelGraphicList& list, BOOL keepOthers) : KelTaskSelect(view)
{
    SetGraphicList(list);
    m_bKeepOthers = keepOthers;
    SetFirstContactMade(TRUE);
}

KelTaskSelect::~KelTaskSelect() = default;

// ---- The select mode and the toggle

void KelTaskSelect::ApplySelectMode(KelGraphicList& candidates, UINT keyFlags)
{
    if (m_bModifierKeys && (keyFlags & (MK_CONTROL | MK_SHIFT)))
        return;
    KelOptions* options = GetOptions();
    KelGraphicList* graphics = GetListOfGraphics();
    if (!options || !graphics)
        return;
    if (options->IsSelectMode_Set()) {
        // The selected graphics outside the candidates join them and the
        // selected candidates leave, so the toggle leaves exactly the
        // candidates selected.
        graphics->SetMarked(FALSE);
        candidates.SetMarked(TRUE);
        KelGraphicList others;
        for (POSITION p = graphics->GetHeadPosition(); p;)
            if (auto* g = static_cast<KelGraphic*>(graphics->GetNext(p)); g && g->IsSelected() && !g->IsMarked())
                others.AddTail(g);
        candidates.RemoveSelected(TRUE);
        candidates.AddTail(&others);
    } else if (options->IsSelectMode_Add())
        candidates.RemoveSelected(TRUE);
    else if (options->IsSelectMode_Remove())
        candidates.RemoveSelected(FALSE);
}

void KelTaskSelect::EraseBeforeChange(KelGraphicList& list)
{
    // Many graphics are repainted in their rectangle, as they are not
    // drawn one by one afterwards: erasing each would cost more than the
    // whole change (a symbol erases its snap points too).
    KelGraphicList none;
    EraseGraphics(nullptr, list.GetCount() < kManyGraphics ? &list : &none);
}

KelGraphic* KelTaskSelect::ToggleSelection(KelGraphicList& list)
{
    KelDoc* doc = GetDocument();
    if (!doc)
        return nullptr;
    KelSelectMgr& enc = doc->GetSelectionMgr();
    EraseBeforeChange(list);
    KeRect rect = enc.GetRect();
    ScheduleGraphicsRefresh(&rect, &list);
    doc->GetRefPoint().SetHidden(TRUE);
    KelGraphic* selected = nullptr;
    int count = 0;
    for (POSITION p = list.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(list.GetNext(p));
        if (!g)
            continue;
        g->SetSelected(!g->IsSelected());
        if (g->IsSelected()) {
            selected = g;
            ++count;
        }
    }
    enc.Update();
    MaintainRefPoint();
    DrawGraphics(nullptr, &list);
    rect = enc.GetRect();
    ScheduleGraphicsRefresh(&rect, &list);
    return count == 1 ? selected : nullptr;
}

// ---- The list-driven forms

void KelTaskSelect::DoTask()
{
    if (!IsFirstContactMade())
        return;
    KelGraphicList* graphics = GetListOfGraphics();
    if (!graphics) {
        Completion();
        return;
    }
    KelGraphicList& listed = GetGraphicList();
    KelGraphicList toggle;
    // A mark takes each graphic once, however often it is listed: toggled
    // twice, it would keep its state.
    if (m_bKeepOthers) {
        listed.SetMarked(FALSE);
        for (POSITION p = listed.GetHeadPosition(); p;) {
            auto* g = static_cast<KelGraphic*>(listed.GetNext(p));
            if (g && !g->IsMarked() && !g->IsSelected() != !m_bTarget) {
                g->SetMarked(TRUE);
                toggle.AddTail(g);
            }
        }
    } else {
        // Marked: selected now and to be toggled off.
        graphics->SetMarked_Selected(TRUE);
        KelGraphicList added;
        for (POSITION p = listed.GetHeadPosition(); p;) {
            auto* g = static_cast<KelGraphic*>(listed.GetNext(p));
            if (!g)
                continue;
            if (!g->IsSelected() == !m_bTarget)
                g->SetMarked(FALSE);
            else if (m_bTarget && !g->IsMarked()) {
                g->SetMarked(TRUE);
                added.AddTail(g);
            }
        }
        for (POSITION p = graphics->GetHeadPosition(); p;)
            if (auto* g = static_cast<KelGraphic*>(graphics->GetNext(p)); g && g->IsSelected() && g->IsMarked())
                toggle.AddTail(g);
        toggle.AddTail(&added);
    }
    if (!toggle.IsEmpty())
        ToggleSelection(toggle);
    Completion();
}

// ---- By the mouse

void KelTaskSelect::OnLButtonDown(UINT, KePoint& pointLP)
{
    SetFirstContactMade(TRUE);
    KelTaskMgr* mgr = GetTaskMgr();
    KelHitTest* hit = mgr ? mgr->GetHitTest() : nullptr;
    if (!hit || !hit->IsFlag(KelHitTest::hitSelected | KelHitTest::hitUnselected))
        StartBand(pointLP);
    else
        m_press = pointLP;
}

void KelTaskSelect::OnMouseMove(UINT, KePoint& pointLP)
{
    if (!IsFirstContactMade())
        return;
    if (!m_bBandMode)
        StartBand(m_press);
    DrawBand(m_lastDrawn);
    m_current = m_lastDrawn = pointLP;
    DrawBand(m_lastDrawn);
}

void KelTaskSelect::OnLButtonUp(UINT flags, KePoint& pointLP)
{
    KelOptions* options = GetOptions();
    if (!options) {
        Terminate(FALSE);
        return;
    }
    const DWORD filter = options->GetSelectTypeFlags();
    KelGraphicList candidates;
    if (m_bBandMode) {
        FinishBand(pointLP);
        GetListOfEnclosedGraphicsByType(candidates, m_bandRect, filter, !options->IsTouchMode());
    } else {
        KelTaskMgr* mgr = GetTaskMgr();
        KelHitTest* hit = mgr ? mgr->GetHitTest() : nullptr;
        if (KelGraphic* g = hit ? hit->GetHit() : nullptr; g && g->IsType(filter))
            candidates.AddTail(g);
    }
    ApplySelectMode(candidates, flags);
    KelGraphic* selected = ToggleSelection(candidates);
    if (selected && options->IsUpdateDefaultAttr())
        options->SetAttrGraphic(selected);
    Completion();
}

void KelTaskSelect::Terminate(BOOL)
{
    if (m_bBandMode)
        EndBand();
    Completion();
}

void KelTaskSelect::Draw()
{
    if (m_bBandMode)
        DrawBand(m_lastDrawn);
}

// ---- The band

void KelTaskSelect::StartBand(const KePoint& at)
{
    m_bBandMode = TRUE;
    SetTaskOnDisplay(TRUE);
    m_anchor = m_current = m_lastDrawn = at;
    DrawBand(m_lastDrawn);
}

void KelTaskSelect::DrawBand(const KePoint& corner)
{
    Kel2Draw* draw = GetDraw();
    CDC* dc = draw ? draw->GetDC() : nullptr;
    if (!dc)
        return;
    // Inverting twice restores the image, so the same call draws the band
    // and erases it.
    CPen* oldPen = dc->SelectObject(&m_pen);
    const int oldRop = dc->SetROP2(R2_NOTXORPEN);
    const int oldBk = dc->SetBkMode(TRANSPARENT);
    const POINT outline[5] = {
        {m_anchor.x, m_anchor.y}, {corner.x, m_anchor.y}, {corner.x, corner.y}, {m_anchor.x, corner.y},
        {m_anchor.x, m_anchor.y},
    };
    dc->Polyline(outline, 5);
    dc->SetBkMode(oldBk);
    dc->SetROP2(oldRop);
    dc->SelectObject(oldPen);
}

KeRect KelTaskSelect::FinishBand(const KePoint& corner)
{
    if (m_bBandMode)
        EndBand();
    m_current = corner;
    m_bandRect = KeRect(m_anchor.x, m_anchor.y, m_current.x, m_current.y);
    m_bandRect.NormalizeRect();
    return m_bandRect;
}

void KelTaskSelect::EndBand()
{
    DrawBand(m_lastDrawn);
    m_bBandMode = FALSE;
    SetTaskOnDisplay(FALSE);
}

// ---- Select all, deselect all

KelTaskSelectAll::KelTaskSelectAll(KelView* view) : KelTaskSelect(view)
{
    m_bModifierKeys = FALSE;
}

void KelTaskSelectAll::DoTask()
{
    KelGraphicList candidates;
    if (KelOptions* options = GetOptions()) {
        GetListOfGraphicsByType(candidates, options->GetSelectTypeFlags());
        ApplySelectMode(candidates, 0);
        ToggleSelection(candidates);
    }
    Completion();
}

void KelTaskDeselectAll::DoTask()
{
    KelSelectMgr* enc = GetSelectionMgr();
    if (enc) {
        KelGraphicList selected;
        GetListOfSelectedGraphics(selected);
        EraseBeforeChange(selected);
        selected.SetSelected(FALSE);
        // Around the old enclosure: the manager follows only after.
        ScheduleGraphicsRefresh(nullptr, &selected);
        enc->Update();
        MaintainRefPoint();
    }
    Completion();
}
