// A drawing view's repaint: each slice draws the document's graphics on
// from where the last one stopped, for a limited time, into the repaint's
// off-screen image. It owns the clash gaps of its view's passes.
#pragma once

#include "diagcore/model/KeListIterator.h"
#include "diagcore/model/KelClashMgr.h"
#include "diagcore/model/KelGraphicList.h"
#include "uibase/KelViewUpdateMgr.h"

#include <memory>

class Kel2Draw;
class KelGraphic;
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
    BOOL IsEverythingDrawn() override;
    void AdoptMemDC(CDC* dc) override;

private:
    using Iterator = KeListIterator<KelGraphicList, KelGraphic>;

    // What this pass must draw of g: it is shown and its layer is in the
    // layer view drawn.
    BOOL IsToDraw(const KelGraphic* g) const;

    KelView* m_pDocView;                 ///< not owned
    KelGraphicList* m_pList = nullptr;   ///< not owned
    std::unique_ptr<Iterator> m_pIterator;
    KelClashMgr m_clashMgr;
    std::unique_ptr<Kel2Draw> m_pDraw;   ///< on the slice's DC, with the view's options
};
