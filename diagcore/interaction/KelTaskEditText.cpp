#include "diagcore/interaction/KelTaskEditText.h"

#include "diagcore/interaction/KelSelectMgr.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelGraphicRef.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/shell/KelDoc.h"

KelTaskEditText::KelTaskEditText(KelView* view, KelGraphicText* text) : KelTaskText(view), m_pEdited(text)
{
    if (!text)
        return;
    m_bWasSelected = text->IsSelected();
    DeselectDocument();
    KelGraphicText* copy = GetLibClassCreate()->CreateText();
    *copy = *text;
    copy->SetSelected(TRUE);
    copy->SetHiddenForEdit(FALSE);
    SetTextGraphic(copy);
    InitBuffer(text->GetText().GetString());
    MakeFont();
    // Every extent the text has had reaches the repaint at the end.
    AddToChangedRect(text->GetDisplayEnclosure());
    PositionAt(GetCursorPosLP());
    if (Kel2Draw* draw = GetDraw()) {
        text->Draw(draw, TRUE);
        text->SetHiddenForEdit(TRUE);
        DrawText(FALSE);
    } else {
        text->SetHiddenForEdit(TRUE);
    }
    SetTaskOnDisplay(TRUE);
    SetFirstContactMade(TRUE);
    CreateCaret();
}

KelTaskEditText::KelTaskEditText(KelView* view, KelGraphicText* text, KeString* string)
    : KelTaskText(view), m_pEdited(text), m_pNewString(string)
{
}

void KelTaskEditText::DoTask()
{
    if (!m_pNewString)
        return;
    Kel2Draw* draw = GetDraw();
    if (!m_pEdited || !draw) {
        SetModifiesDocument(FALSE);
        Completion();
        return;
    }
    KelGraphicList list;
    list.AddTail(m_pEdited);
    SetGraphicList(list);
    ScheduleGraphicsRefresh();
    GetGraphicList().FastErase(draw);
    m_pEdited->SetText(*m_pNewString);
    m_pEdited->CalcAndUpdateDisplayEnclosure(draw);
    m_pEdited->Draw(draw, FALSE);
    if (KelDoc* doc = GetDocument())
        doc->GetSelectionMgr().Update();
    MaintainRefPoint();
    ScheduleGraphicsRefresh();
    Completion();
}

void KelTaskEditText::OnLButtonUp(UINT, KePoint& point)
{
    if (!ClickOnText(point))
        Finish();
}

void KelTaskEditText::SetDocObjectsHiddenForEdit(BOOL hidden)
{
    if (m_pEdited)
        m_pEdited->SetHiddenForEdit(hidden);
}

void KelTaskEditText::Finish()
{
    if (IsComplete())
        return;
    KelGraphicText* copy = GetText();
    KelDoc* doc = GetDocument();
    if (!copy || !m_pEdited || !doc) {
        SetModifiesDocument(FALSE);
        Completion();
        return;
    }
    copy->SetText(GetBuffer() ? GetBuffer() : "");
    DestroyCaret();
    SetTaskOnDisplay(FALSE);
    m_pEdited->SetHiddenForEdit(FALSE);
    if (!copy->GetText().IsEmpty()) {
        RefreshText();
        GetBag().AddRegionLP(GetChangedRect());
        m_pEdited->CreateUndoObject(AllocActionNum());
        *m_pEdited = *copy;
        if (!m_bWasSelected)
            m_pEdited->SetSelected(FALSE);
        ShowSelection();
    } else {
        GetBag().AddRegionLP(GetChangedRect());
        DeleteGraphic(m_pEdited, AllocActionNum());
    }
    Completion();
}

void KelTaskEditText::Terminate(BOOL redraw)
{
    TakeTextOff(redraw);
    if (m_pEdited) {
        m_pEdited->SetHiddenForEdit(FALSE);
        if (Kel2Draw* draw = GetDraw())
            m_pEdited->Draw(draw, FALSE);
    }
    SetModifiesDocument(FALSE);
    KelTaskText::Terminate(redraw);
}
