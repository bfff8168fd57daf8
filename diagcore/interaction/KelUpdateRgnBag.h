// The screen areas one task changed, gathered while it works and handed
// to the view's repaint manager when it completes. Rectangles go to a list
// (the repaint manager merges them) rather than into a region; the bag
// also keeps the logical box of everything added.
//
// Converting between logical and device units needs the task's drawing
// context; a bag without one keeps the logical box only.
#pragma once

#include "platform/CArray.h"
#include "uibase/KeRect.h"
#include "uibase/KeRgn.h"

class Kel2Draw;
class KelView;

class KelUpdateRgnBag {
public:
    // Empty, in list mode.
    KelUpdateRgnBag();
    KelUpdateRgnBag(const KelUpdateRgnBag&) = delete;
    KelUpdateRgnBag& operator=(const KelUpdateRgnBag&) = delete;

    void SetDraw(Kel2Draw* draw) { m_pDraw = draw; }
    Kel2Draw* GetDraw() const { return m_pDraw; }

    void AddRegionLP(KeRect rect);
    void AddRegionDP(KeRect rect);
    // A device rectangle to the list (list mode) or the region.
    void UpdateRgn(KeRect& rect);
    void AddUpdateRgns(KeRect* rects, int count);
    void InvalidateRgnArray(KelView* view);

    BOOL IsEmpty() const { return (m_flags & kEmpty) != 0; }
    void SetEmpty(BOOL empty);
    // Logical units.
    KeRect GetUpdateRect() const { return m_updateRect; }
    // Device units, in the order added.
    CArray<KeRect, KeRect&>& GetRectList() { return m_rects; }
    KeRgn& GetRgn() { return m_region; }

private:
    static constexpr BYTE kListMode = 0x01;
    static constexpr BYTE kEmpty = 0x02;

    Kel2Draw* m_pDraw = nullptr;          ///< the task's; not owned; may be null
    KeRgn m_region;
    KeRect m_updateRect{0, 0, 0, 0};
    CArray<KeRect, KeRect&> m_rects;
    BYTE m_flags = kListMode | kEmpty;
};
