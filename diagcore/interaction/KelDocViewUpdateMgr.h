// A drawing view's repaint: each slice draws the document's graphics on
// from where the last one stopped, for a limited time, into the repaint's
// off-screen image. It owns the clash gaps of its view's passes.
//
// A repaint walks the whole list once, at its start, for the graphics
// that can show in the area drawn and the streams that can cut gaps in
// it; the slices draw only those.
#pragma once

#include "diagcore/model/KelClashMgr.h"
#include "diagcore/model/KelGraphicList.h"
#include "uibase/KeRect.h"
#include "uibase/KelViewUpdateMgr.h"

#include <memory>
#include <vector>

class Kel2Draw;
class KelGraphic;
class KelGraphicLine;
class KelView;

class KelDocViewUpdateMgr : public KelViewUpdateMgr {
public:
    // A slice stops drawing once this much of the tick count has passed.
    static constexpr DWORD kSliceMilliseconds = 300;

    explicit KelDocViewUpdateMgr(KelView* view);
    ~KelDocViewUpdateMgr() override;

    // The graphics drawn; the caller keeps them.
    void SetGraphicList(KelGraphicList* list);
    KelGraphicList* GetGraphicList() const { return m_pList; }
    KelClashMgr& GetClashMgr() { return m_clashMgr; }
    Kel2Draw* GetDraw() const { return m_pDraw.get(); }

    void OnStartOfUpdate() override;
    void PreDraw() override;
    void PostDraw() override;
    void DoALittleMoreUpdate() override;
    // The active task's feedback over the copied image.
    void PostBitBlt() override;
    BOOL IsEverythingDrawn() override;
    void AdoptMemDC(CDC* dc) override;

private:
    // What this pass must draw of g: it is shown, its layer is in the
    // layer view drawn, and its enclosure meets the area drawn (or is not
    // known yet).
    BOOL IsToDraw(const KelGraphic* g) const;
    // The area the slices draw, from the current DC's clip box.
    void FindAreaDrawn();
    // The list's graphics to draw, in its order, and with streams the
    // visible streams of the pass; the slices start over at the first.
    void Gather(std::vector<KelGraphicLine*>* streams);

    KelView* m_pDocView;                 ///< not owned
    KelGraphicList* m_pList = nullptr;   ///< not owned
    std::vector<KelGraphic*> m_toDraw;   ///< of the repaint, in list order
    size_t m_next = 0;                   ///< the first of them not drawn yet
    // The list as it was gathered: a removal renews its stamp, an addition
    // grows its count, and either sends the slices back to the start.
    DWORD m_listStamp = 0;
    INT_PTR m_listCount = -1;
    KelClashMgr m_clashMgr;
    std::unique_ptr<Kel2Draw> m_pDraw;   ///< on the slice's DC, with the view's options
    KeRect m_area;                       ///< drawn area grown by the margin, logical units
    BOOL m_bArea = FALSE;                ///< m_area is known: graphics outside it are left out
};
