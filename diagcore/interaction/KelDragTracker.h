// What follows the pointer while the selection is dragged: an off-screen
// image of the dragged graphics inverted onto the view (bitmap mode), or
// the outline of their rectangle (outline mode) when no image can be had.
// Both are drawn so that drawing them twice leaves the view's pixels as
// they were. The tracker keeps the offset dragged so far, in logical units.
//
// A plain record owned by the move task; it names the view's window and
// device context without owning them, and owns the image's memory context,
// bitmap and pen until End.
#pragma once

#include "platform/CDC.h"
#include "platform/CGdiObject.h"
#include "uibase/KePoint.h"
#include "uibase/KeRect.h"

class CWnd;

class KelDragTracker {
public:
    // The image lies this many device pixels inside its bitmap's border.
    static constexpr int kImageMargin = 4;
    // A bitmap of more than this many screens' pixels is never asked for:
    // the rectangle grows with the zoom, and the layer would grant up to
    // 64 million pixels. A resource limit of ours; the outline serves.
    static constexpr int kMaxImageScreens = 4;

    KelDragTracker() = default;
    KelDragTracker(const KelDragTracker&) = delete;
    KelDragTracker& operator=(const KelDragTracker&) = delete;
    ~KelDragTracker() { Release(); }

    // On the view's window and context, for the logical rectangle rect.
    // FALSE without a context. bitmap asks for the image; without memory
    // for it (or past the limit) the tracker takes outline mode.
    BOOL Start(CWnd* wnd, CDC* dc, const KeRect& rect, BOOL bitmap);
    // The image's context, to draw the dragged graphics into (white, the
    // view's mapping, the rectangle at kImageMargin); null in outline mode.
    CDC* GetImageDC() { return m_bBitmapMode ? &m_memDC : nullptr; }
    // Shows the image at the offset dragged so far. The first showing of
    // a bitmap inverts it once, so that its white ground inverts nothing.
    void Show();
    // Takes the image off the view, when shown.
    void Hide();
    // A repaint copied over the view: the image again where it is shown
    // (the context's clip says where the copy went).
    void Redraw();

    void SetLastPoint(const KePoint& p) { m_last = p; m_current = p; }
    const KePoint& GetLastPoint() const { return m_last; }
    void SetCurrentPoint(const KePoint& p) { m_current = p; }
    const KePoint& GetCurrentPoint() const { return m_current; }
    // The current point, when it differs from the last, adds its step to
    // the offset; once moving has started the image follows.
    void Step();

    // Takes the image off and releases it; the offset dragged, (0, 0) when
    // moving never started.
    KePoint End();

    const KePoint& GetOffset() const { return m_offset; }
    BOOL IsBitmapMode() const { return m_bBitmapMode; }
    BOOL IsShown() const { return m_bShown; }
    BOOL IsMoving() const { return m_bMoving; }
    // The limit's pixels: kMaxImageScreens times the screen's.
    static LONGLONG GetMaxImagePixels();

private:
    BOOL StartImage();
    // Inverts the image (or the outline) onto the view at offset.
    void Toggle(const KePoint& offset);
    void Release();

    CWnd* m_pWnd = nullptr;              ///< not owned
    CDC* m_pDC = nullptr;                ///< the view's; not owned
    KePoint m_last{0, 0};                ///< logical
    KePoint m_current{0, 0};             ///< logical
    KePoint m_offset{0, 0};              ///< logical, since the start
    KePoint m_threshold{0, 0};           ///< moving starts past it
    BOOL m_bMoving = FALSE;
    KeRect m_rect{0, 0, 0, 0};           ///< logical, ordered
    BOOL m_bBitmapMode = FALSE;
    BOOL m_bShown = FALSE;
    BOOL m_bInverted = FALSE;            ///< the bitmap was inverted once
    KePoint m_shownAt{0, 0};             ///< the offset it is shown at
    CDC m_memDC;                         ///< the image's; owned
    KePoint m_imageOriginLP{0, 0};       ///< logical point at the image's kImageMargin corner
    KePoint m_imageDP{0, 0};             ///< device top-left of the bitmap on the view at offset 0
    int m_width = 0, m_height = 0;       ///< of the bitmap, device pixels
    CBitmap m_bitmap;                    ///< owned
    CBitmap* m_pOldBitmap = nullptr;     ///< what the memory context held
    CPen m_pen;                          ///< solid, width 0, window text
};
