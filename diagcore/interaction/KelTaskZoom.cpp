#include "diagcore/interaction/KelTaskZoom.h"

#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/interaction/KelViewIds.h"
#include "diagcore/shell/KelDoc.h"

namespace {

void ResumeWithNewMapping(KelTaskMgr* mgr)
{
    if (KelTask* paused = mgr ? mgr->GetTaskOnStack() : nullptr)
        paused->OnChangeDCAttrib();
}

} // namespace

KelTaskZoom::KelTaskZoom(KelView* view, int commandId) : KelTaskSelect(view), m_commandId(commandId)
{
    SetModifiesDocument(FALSE);
}

void KelTaskZoom::DoTask()
{
    KelView* view = GetView();
    switch (m_commandId) {
    case ID_KEL_ZOOM_FIT:
        view->EffectZoomFullPage();
        break;
    case ID_KEL_ZOOM_ACTUAL:
        view->EffectZoomActualSize();
        break;
    case ID_KEL_ZOOM_SELECTION: {
        KelSelectMgr* enc = GetSelectionMgr();
        KeRect r = enc ? enc->GetDisplayEnclosure() : KeRect(0, 0, 0, 0);
        view->EffectZoomLPArea(&r);
        break;
    }
    default:
        // The Zoom-area tool waits for the mouse.
        return;
    }
    Done();
}

void KelTaskZoom::OnLButtonDown(UINT flags, KePoint& pointLP)
{
    // Whatever lies under the press, the band starts there.
    SetFirstContactMade(TRUE);
    (void)flags;
    StartBandAt(pointLP);
}

void KelTaskZoom::OnLButtonUp(UINT, KePoint& pointLP)
{
    KeRect r = FinishBand(pointLP);
    GetView()->CancelPendingRefresh();
    GetView()->OnZoomarea(&r);
    Done();
}

void KelTaskZoom::Done()
{
    ResumeWithNewMapping(GetTaskMgr());
    Completion();
}

KelTaskZoomIn::KelTaskZoomIn(KelView* view) : KelTask(view)
{
    SetModifiesDocument(FALSE);
}

void KelTaskZoomIn::DoTask()
{
    GetView()->CancelPendingRefresh();
    GetView()->EffectZoomIn();
    ResumeWithNewMapping(GetTaskMgr());
    Completion();
}

KelTaskZoomOut::KelTaskZoomOut(KelView* view) : KelTask(view)
{
    SetModifiesDocument(FALSE);
}

void KelTaskZoomOut::DoTask()
{
    GetView()->CancelPendingRefresh();
    GetView()->EffectZoomOut();
    ResumeWithNewMapping(GetTaskMgr());
    Completion();
}
