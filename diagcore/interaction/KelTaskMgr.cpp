#include "diagcore/interaction/KelTaskMgr.h"

#include "diagcore/interaction/KelHitTest.h"
#include "diagcore/interaction/KelTask.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/WinUser.h"

KelTaskMgr::~KelTaskMgr()
{
    // A task's destructor gives its action number back here: the tasks go
    // while the manager is whole.
    delete m_pActiveTask;
    m_pActiveTask = nullptr;
    while (m_pausedCount) {
        --m_pausedCount;
        delete m_pPaused[m_pausedCount];
        m_pPaused[m_pausedCount] = nullptr;
    }
    delete m_pHitTest;
}

BOOL KelTaskMgr::OnCommandMsg(UINT)
{
    return FALSE;
}

BOOL KelTaskMgr::OnCommandUpdate(UINT, CCmdUI*)
{
    return FALSE;
}

void KelTaskMgr::GetMessageString(UINT, CString&)
{
}

void KelTaskMgr::SetView(KelView* view)
{
    m_pView = view;
    m_pDoc = view ? view->GetDocument() : nullptr;
    delete m_pHitTest;
    m_pHitTest = m_pDoc ? new KelHitTest(m_pDoc) : nullptr;
}

KelUndoManager* KelTaskMgr::GetUndoMgr() const
{
    return m_pDoc ? &m_pDoc->GetUndoMgr() : nullptr;
}

DWORD KelTaskMgr::AllocActionNum()
{
    if (m_actionNo == 0) {
        KelUndoManager* undo = GetUndoMgr();
        if (!undo)
            return 0;
        m_actionNo = undo->GetActionNo();
    }
    ++m_actionUsers;
    return m_actionNo;
}

void KelTaskMgr::ReleaseActionNum()
{
    if (m_actionUsers == 0)
        return;
    if (--m_actionUsers == 0)
        m_actionNo = 0;
}

void KelTaskMgr::UpdateTimeStamp()
{
    m_timeStamp = ::GetTickCount();
}
