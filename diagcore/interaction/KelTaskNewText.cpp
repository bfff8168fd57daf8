#include "diagcore/interaction/KelTaskNewText.h"

#include "diagcore/interaction/KelSelectMgr.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelTaskMove.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/interaction/KelViewIds.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelGraphicRef.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/model/KelGrid.h"
#include "diagcore/model/KelLineSegment.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelTextStyle.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/CWinApp.h"
#include "platform/MessageBox.h"
#include "platform/TaskPump.h"
#include "platform/WinUser.h"

KelTaskNewText::KelTaskNewText(KelView* view) : KelTaskText(view)
{
    Init(nullptr);
}

KelTaskNewText::KelTaskNewText(KelView* view, const KePoint& at, const KeString& styleName, const KeString& text,
                               KelGraphic*& graphic, int isStatic, int keepLeader, int fixed, int placeByUser)
    : KelTaskText(view)
{
    KelGraphic* leader = graphic;
    Init(text.GetString());
    KelGraphicText* t = GetText();
    if (leader) {
        t->SetLayer(leader->GetLayer());
        if (keepLeader) {
            SetAutoCentre(FALSE);
            SetLeader(leader);
        }
    }
    graphic = t;
    m_ppOut = &graphic;
    KelGraphicList list;
    list.AddTail(t);
    SetGraphicList(list);
    t->SetStatic(isStatic != 0);
    t->SetFixedAttr(fixed != 0);
    KelTextStyleMgr* styles = GetTextStyleMgr();
    if (KelTextStyle* named = styles ? styles->FindStyleByName(styleName) : nullptr) {
        t->SetStyles(named, named);
        t->SetOrientation(SHORT(named->GetLogFont().lfEscapement / 10));
        MakeFont();
    }
    t->SetPosition(at);
    t->SetText(text);
    t->CalcAndUpdateDisplayEnclosure(GetDraw());
    m_subclassWord = DWORD(placeByUser != 0);
    SetFirstContactMade(TRUE);
}

void KelTaskNewText::Init(const char* text)
{
    InitBuffer(text);
    KelGraphicText* t = GetLibClassCreate()->CreateText();
    SetTextGraphic(t);
    t->SetID(AllocUniqueGraphicID());
    t->SetLayer(GetDrawLayer());
    t->SetSelected(TRUE);
    if (KelOptions* options = GetOptions()) {
        KelTextStyle *base = nullptr, *used = nullptr;
        options->GetDefaultTextStyle(base, used);
        t->SetStyles(base, used);
    }
    t->SetOrientation(SHORT(t->GetLogFont().lfEscapement / 10));
    MakeFont();
}

void KelTaskNewText::LoseText()
{
    if (m_ppOut)
        *m_ppOut = nullptr;
    m_ppOut = nullptr;
}

// ---- Typing

void KelTaskNewText::OnLButtonUp(UINT, KePoint& point)
{
    if (!IsFirstContactMade()) {
        StartTyping(&point);
        return;
    }
    if (!ClickOnText(point))
        Finish();
}

void KelTaskNewText::OnChar(UINT ch, UINT repeat, UINT flags)
{
    // The first character only starts the text.
    if (!IsFirstContactMade()) {
        StartTyping(nullptr);
        return;
    }
    KelTaskText::OnChar(ch, repeat, flags);
}

// ---- Made without typing

void KelTaskNewText::DoTask()
{
    if (!IsFirstContactMade())
        return;
    KelOptions* options = GetOptions();
    if (m_subclassWord && options && options->IsAllowUserToPlace())
        PlaceByUser();
    if (IsComplete())
        return;
    SetTaskOnDisplay(TRUE);
    DrawText(FALSE);
    Finish();
}

void KelTaskNewText::Signal()
{
    m_bSignalled = TRUE;
}

void KelTaskNewText::PlaceByUser()
{
    KelView* view = GetView();
    KelTaskMgr* mgr = GetTaskMgr();
    Kel2Draw* draw = GetDraw();
    if (!view || !mgr || !draw)
        return;
    KelGraphicList& list = GetGraphicList();
    KeRect enclosure = list.GetDisplayEnclosure();
    const KeRect visible = ClientRectLP();
    KeRect inside;
    if (!inside.IntersectRect(&enclosure, &visible) || inside != enclosure)
        mgr->OnCommandMsg(ID_KEL_ZOOM_FIT);
    if (KelGraphicRef* ref = GetRefPoint()) {
        ref->Draw(draw, TRUE);
        ref->SetHidden(FALSE);
        if (list.GetCount() == 1) {
            ref->SetPosition(static_cast<KelGraphic*>(list.GetHead())->GetPosition());
        } else {
            KePoint centre = enclosure.Centre();
            int distance = 0;
            if (KelOptions* options = GetOptions(); options && options->GetGrid().IsGrid())
                options->GetGrid().Constrain(&centre, 0, 0, kFreeAxisX | kFreeAxisY, distance);
            ref->SetPosition(centre);
        }
    }
    m_bSignalled = FALSE;
    if (!KelTaskMove::StartMoveOnly(view, list, this))
        return;
    view->SetStatusBarText("Position new object, click to fix");
    ::MessageBeep(MB_ICONEXCLAMATION);
    // Closes that arrive meanwhile wait until the pump is done: they would
    // free the document under this task.
    TaskPumpScope pumping;
    while (!m_bSignalled) {
        MSG msg;
        if (!::GetMessage(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(int(msg.wParam));
            break;
        }
        CWinApp* app = AfxGetApp();
        if (!app || !app->PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
}

// ---- Ending

void KelTaskNewText::Finish()
{
    if (IsComplete())
        return;
    DestroyCaret();
    RemoveUIFeedback();
    SetTaskOnDisplay(FALSE);
    KelGraphicText* t = GetText();
    KelDoc* doc = GetDocument();
    if (t)
        t->SetText(GetBuffer() ? GetBuffer() : "");
    if (!t || !doc || t->GetText().IsEmpty()) {
        // What was typed and taken back may have cut through the drawing.
        GetBag().AddRegionLP(GetChangedRect());
        LoseText();
        SetModifiesDocument(FALSE);
        Completion();
        return;
    }
    RefreshText();
    if (KelGraphic* leader = GetLeader())
        CreateGrAssociation(leader, t);
    if (m_bOwnUndoNumber)
        t->CreateUndoDeletedObject(AllocActionNum());
    doc->GetGraphicList().AddTail(ReleaseText());
    ShowSelection();
    GetBag().AddRegionLP(GetChangedRect());
    m_ppOut = nullptr;
    Completion();
}

void KelTaskNewText::Terminate(BOOL redraw)
{
    RemoveUIFeedback();
    TakeTextOff(redraw);
    LoseText();
    SetModifiesDocument(FALSE);
    KelTaskText::Terminate(redraw);
}
