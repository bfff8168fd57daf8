#include "uibase/KelViewUpdateMgr.h"

#include "platform/Caret.h"
#include "platform/CView.h"
#include "platform/WinUser.h"
#include "uibase/KeClientDC.h"
#include "uibase/KeDrawHelpers.h"

KelViewUpdateMgr::KelViewUpdateMgr(CView* view) : m_pView(view), m_updateRect(0, 0, 0, 0)
{
    m_pendingRgn.Clear();
}

KelViewUpdateMgr::~KelViewUpdateMgr()
{
    if (IsUpdateInProgress())
        Finish();
    delete m_pSliceDC;
}

// ---- Collecting invalid areas

void KelViewUpdateMgr::MergeRgn(KeRgn& r)
{
    if (!r.GetSafeHandle())
        return;
    if (!m_pendingRgn.GetSafeHandle())
        m_pendingRgn.Attach(r.Detach());
    else
        m_pendingRgn.CombineRgn(&m_pendingRgn, &r, RGN_OR);
}

void KelViewUpdateMgr::MergePaintRgn(KeRgn& r)
{
    MergeRgn(r);
    m_bPaint = TRUE;
}

void KelViewUpdateMgr::InvalidateRectList(CArray<KeRect, KeRect&>& rects)
{
    if (m_bWholeWindow)
        return;
    if (m_rectList.GetSize() + rects.GetSize() >= kMaxRects) {
        InvalidateWnd();
        return;
    }
    m_rectList.Append(rects);
}

void KelViewUpdateMgr::InvalidateWnd()
{
    m_bWholeWindow = TRUE;
    m_rectList.RemoveAll();
}

void KelViewUpdateMgr::CancelPendingRefresh()
{
    m_pendingRgn.Clear();
    m_rectList.RemoveAll();
    m_bWholeWindow = FALSE;
    if (IsUpdateInProgress())
        Finish();
}

BOOL KelViewUpdateMgr::IsUpdatePending() const
{
    return !m_pendingRgn.IsEmpty() || m_bWholeWindow || !m_rectList.IsEmpty();
}

BOOL KelViewUpdateMgr::IsRefreshWaiting() const
{
    return IsUpdateInProgress() || IsUpdatePending();
}

// ---- Repainting

BOOL KelViewUpdateMgr::DoUpdate()
{
    if (!IsUpdateInProgress()) {
        if (!IsUpdatePending())
            return FALSE;
        SchedulePendingUpdate();
        return TRUE;
    }

    if (m_bWholeWindow || !m_rectList.IsEmpty()) {
        if (m_bWholeWindow) {
            KeRect client;
            m_pView->GetClientRect(&client);
            m_rectList.Add(client);
            m_bWholeWindow = FALSE;
        }
        if (!m_drawingRgn.GetSafeHandle())
            m_drawingRgn.CreateRectRgn(0, 0, 0, 0);
        KeRgn piece;
        piece.CreateRectRgn(0, 0, 0, 0);
        for (INT_PTR i = 0; i < m_rectList.GetSize(); ++i) {
            piece.SetRectRgn(&m_rectList[i]);
            m_drawingRgn.CombineRgn(&m_drawingRgn, &piece, RGN_OR);
        }
        m_rectList.RemoveAll();
        if (!IsStartOfUpdate())
            Restart();
        return TRUE;
    }

    BOOL over = FALSE;
    BOOL visible = TRUE;
    if (IsStartOfUpdate()) {
        m_lastCopyTime = 0;
        visible = Start();
        if (!visible) {
            Finish();
            over = TRUE;
        }
    }
    if (visible) {
        const BOOL atStart = IsStartOfUpdate();
        SubStart();
        if (atStart)
            PreDraw();
        DoALittleMoreUpdate();
        if (IsEverythingDrawn()) {
            PostDraw();
            CopyImageToDisplay(TRUE);
            PostBitBlt();
            over = TRUE;
        } else if (m_bPartialCopies) {
            // Unsigned difference: right across the count's wrap.
            const DWORD now = GetTickCount();
            if (DWORD(now - m_lastCopyTime) > kPartialCopyInterval) {
                m_lastCopyTime = now;
                CopyImageToDisplay(FALSE);
            }
        }
    }
    SubEnd();
    if (over && IsUpdateInProgress())
        Finish();
    if (IsUpdateInProgress())
        return TRUE;
    const BOOL pending = IsUpdatePending();
    if (pending)
        SchedulePendingUpdate();
    return pending;
}

void KelViewUpdateMgr::SchedulePendingUpdate()
{
    if (!m_pendingRgn.IsEmpty()) {
        m_drawingRgn.DeleteObject();
        m_drawingRgn.Attach(m_pendingRgn.Detach());
        m_pendingRgn.Clear();
    }
    m_bPartialCopies = m_bPaint;
    m_bPaint = FALSE;
    SetUpdateInProgress(TRUE);
    SetStartOfUpdate(TRUE);
}

BOOL KelViewUpdateMgr::Start()
{
    SetMemBitmapInUse(FALSE);
    KeRect client;
    m_pView->GetClientRect(&client);
    KeRect box(0, 0, 0, 0);
    if (m_drawingRgn.GetSafeHandle())
        m_drawingRgn.GetRgnBox(&box);
    if (!m_updateRect.IntersectRect(&box, &client))
        return FALSE;

    KeClientDC dc(m_pView, TRUE);
    const int width = m_updateRect.Width(), height = m_updateRect.Height();
    if (m_memDC.CreateCompatibleDC(&dc) && m_memBitmap.CreateCompatibleBitmap(&dc, width, height)) {
        SetMemBitmapInUse(TRUE);
        m_hOldBitmap = ::SelectObject(m_memDC.GetSafeHdc(), m_memBitmap.GetSafeHandle());
        m_memDC.FillSolidRect(0, 0, width, height, m_eraseColour);
        m_pView->OnPrepareDC(&m_memDC, nullptr);
        m_memDC.OffsetViewportOrg(-m_updateRect.left, -m_updateRect.top);
    } else if (m_memDC.GetSafeHdc()) {
        m_memDC.DeleteDC();
    }
    return TRUE;
}

void KelViewUpdateMgr::SubStart()
{
    if (IsMemBitmapInUse()) {
        m_pCurrentDC = &m_memDC;
    } else {
        delete m_pSliceDC;   // a slice that threw before its SubEnd
        m_pSliceDC = new KeClientDC(m_pView, TRUE);
        m_pSliceDC->SelectClipRgn(&m_drawingRgn);
        m_pCurrentDC = m_pSliceDC;
    }
    AdoptMemDC(m_pCurrentDC);
    if (IsStartOfUpdate()) {
        SetStartOfUpdate(FALSE);
        if (!IsMemBitmapInUse()) {
            KeRect r(m_updateRect);
            KelDPRecttoLP(m_pCurrentDC, &r);
            KelFillSolidRect(m_pCurrentDC, &r, m_eraseColour);
        }
        OnStartOfUpdate();
    }
}

void KelViewUpdateMgr::SubEnd()
{
    if (!IsMemBitmapInUse()) {
        delete m_pSliceDC;
        m_pSliceDC = nullptr;
    }
    m_pCurrentDC = nullptr;
}

void KelViewUpdateMgr::CopyImageToDisplay(BOOL final)
{
    if (!IsMemBitmapInUse())
        return;
    KeClientDC dc(m_pView, FALSE);
    dc.SelectClipRgn(&m_drawingRgn);
    const int saved = final ? 0 : m_memDC.SaveDC();
    m_memDC.SetViewportOrg(0, 0);
    m_memDC.SetWindowOrg(0, 0);
    m_memDC.SetViewportExt(1, 1);
    m_memDC.SetWindowExt(1, 1);
    m_memDC.SetMapMode(MM_TEXT);
    const HWND hwnd = m_pView->GetSafeHwnd();
    const BOOL hidden = ::HideCaret(hwnd);
    dc.BitBlt(m_updateRect.left, m_updateRect.top, m_updateRect.Width(), m_updateRect.Height(), &m_memDC, 0, 0,
              SRCCOPY);
    if (hidden)
        ::ShowCaret(hwnd);
    if (!final)
        m_memDC.RestoreDC(saved);
}

void KelViewUpdateMgr::Finish()
{
    m_drawingRgn.DeleteObject();
    ReleaseMemBitmap();
    SetUpdateInProgress(FALSE);
}

void KelViewUpdateMgr::Restart()
{
    ReleaseMemBitmap();
    SetStartOfUpdate(TRUE);
}

void KelViewUpdateMgr::ReleaseMemBitmap()
{
    if (IsMemBitmapInUse()) {
        ::SelectObject(m_memDC.GetSafeHdc(), m_hOldBitmap);
        m_hOldBitmap = nullptr;
        m_memDC.DeleteDC();
        // The bit would otherwise claim a DC that is gone until the next Start.
        SetMemBitmapInUse(FALSE);
    }
    m_memBitmap.DeleteObject();
}
