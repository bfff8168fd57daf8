// Repaints a view incrementally and interruptibly. Invalidated areas are
// collected while the user works; at idle time the view calls DoUpdate
// repeatedly and each call does one slice: the area is drawn into an
// off-screen bitmap of exactly its visible part through the virtual hooks,
// and the bitmap is copied to the window when everything is drawn (for a
// paint message's stale area also at most once a second before that).
// Invalidations arriving during a repaint restart it on the merged area.
// This class knows nothing of what is drawn: a subclass supplies the hooks.
// Rectangles and regions are in device units of the view's client area.
#pragma once

#include "platform/CArray.h"
#include "platform/CDC.h"
#include "uibase/KeBitmap.h"
#include "uibase/KeRect.h"
#include "uibase/KeRgn.h"

class CView;
class KeClientDC;

class KelViewUpdateMgr {
public:
    explicit KelViewUpdateMgr(CView* view);
    // Finishes a repaint in progress.
    virtual ~KelViewUpdateMgr();
    KelViewUpdateMgr(const KelViewUpdateMgr&) = delete;
    KelViewUpdateMgr& operator=(const KelViewUpdateMgr&) = delete;

    // ---- Hooks, in the order a subclass overrides them
    // A repaint starts over: the current DC is ready and erased.
    virtual void OnStartOfUpdate() {}
    // Before the first slice draws, and after the last one.
    virtual void PreDraw() {}
    virtual void PostDraw() {}
    // Draws a little more on the current DC; must make progress, or the
    // repaint never ends.
    virtual void DoALittleMoreUpdate() {}
    // The finished image is on the window.
    virtual void PostBitBlt() {}
    virtual BOOL IsEverythingDrawn() { return TRUE; }
    // Each slice hands over the DC it draws on: the memory DC while the
    // bitmap is in use, else the slice's own client DC of the window.
    virtual void AdoptMemDC(CDC* dc) { (void)dc; }

    // ---- Collecting invalid areas
    // Adds r to the pending area; with no pending region yet, r's region
    // is taken over and r is left without one.
    void MergeRgn(KeRgn& r);
    // As MergeRgn, for an area whose window content is stale (a paint
    // message): its repaint copies partial images once a second.
    void MergePaintRgn(KeRgn& r);
    // More than 999 rectangles in all give the whole window instead.
    void InvalidateRectList(CArray<KeRect, KeRect&>& rects);
    void InvalidateWnd();
    // Forgets everything pending and ends a repaint in progress.
    void CancelPendingRefresh();
    BOOL IsUpdatePending() const;
    BOOL IsRefreshWaiting() const;

    // ---- Repainting
    // One slice; TRUE while a repaint is in progress after it.
    BOOL DoUpdate();
    void SchedulePendingUpdate();
    // FALSE when nothing of the drawing region is in the client area.
    BOOL Start();
    void SubStart();
    void SubEnd();
    void Finish();
    void Restart();
    void CopyImageToDisplay(BOOL final);

    // ---- Accessors
    void SetWindowEraseColor(COLORREF colour) { m_eraseColour = colour; }
    COLORREF GetWindowEraseColor() const { return m_eraseColour; }
    BOOL IsUpdateInProgress() const { return (m_state & kInProgress) != 0; }
    void SetUpdateInProgress(BOOL on) { SetBit(kInProgress, on); }
    BOOL IsStartOfUpdate() const { return (m_state & kStartOfUpdate) != 0; }
    void SetStartOfUpdate(BOOL on) { SetBit(kStartOfUpdate, on); }
    BOOL IsMemBitmapInUse() const { return (m_state & kMemBitmapInUse) != 0; }
    void SetMemBitmapInUse(BOOL on) { SetBit(kMemBitmapInUse, on); }
    // The DC the hooks draw on during a slice; null between slices.
    CDC* GetCurrentDC() const { return m_pCurrentDC; }
    CView* GetView() const { return m_pView; }
    // The part of the client area being redrawn, in device units.
    const KeRect& GetUpdateRect() const { return m_updateRect; }
    INT_PTR GetRectListCount() const { return m_rectList.GetSize(); }
    BOOL IsWholeWindow() const { return m_bWholeWindow; }

protected:
    static constexpr DWORD kInProgress = 1u << 0;
    static constexpr DWORD kStartOfUpdate = 1u << 1;
    static constexpr DWORD kMemBitmapInUse = 1u << 2;
    // Partial copies of a stale area come no more often than this.
    static constexpr DWORD kPartialCopyInterval = 1000;
    // At this many rectangles the whole window is cheaper.
    static constexpr INT_PTR kMaxRects = 1000;

    void SetBit(DWORD bit, BOOL on) { m_state = on ? (m_state | bit) : (m_state & ~bit); }
    // Puts the old bitmap back and deletes the memory DC, when the bitmap
    // is in use; deletes the bitmap.
    void ReleaseMemBitmap();

    CView* m_pView;                       ///< the view repainted, not owned
    KeRect m_updateRect;                  ///< client part being redrawn (device)
    KeRgn m_pendingRgn;                   ///< invalid area not yet being drawn
    KeRgn m_drawingRgn;                   ///< area of the repaint in progress
    CArray<KeRect, KeRect&> m_rectList;   ///< rectangles not yet merged (< 1000)
    BOOL m_bWholeWindow = FALSE;          ///< the whole client area is invalid
    KeBitmap m_memBitmap;                 ///< off-screen image of the update rectangle
    // By handle: a wrapper of a bitmap no one owns lasts only until idle.
    HGDIOBJ m_hOldBitmap = nullptr;       ///< what the bitmap replaced in the memory DC
    CDC m_memDC;                          ///< DC on the memory bitmap
    CDC* m_pCurrentDC = nullptr;          ///< DC of the slice being drawn
    KeClientDC* m_pSliceDC = nullptr;     ///< owned client DC of a slice without bitmap
    DWORD m_state = 0;                    ///< the state bits above
    DWORD m_lastCopyTime = 0;             ///< tick count of the last partial copy
    BOOL m_bPartialCopies = FALSE;        ///< the repaint in progress copies partial images
    BOOL m_bPaint = FALSE;                ///< the pending area came from a paint message
    COLORREF m_eraseColour = RGB(255, 255, 255);   ///< background filled before drawing
};
