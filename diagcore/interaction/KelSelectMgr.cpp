#include "diagcore/interaction/KelSelectMgr.h"

#include "diagcore/shell/KelDoc.h"

KelSelectMgr& KelSelectMgr::operator=(const KelSelectMgr& other)
{
    KelGraphicSelEnc::operator=(other);
    m_pDoc = other.m_pDoc;
    return *this;
}

void KelSelectMgr::Update()
{
    // One walk, with no list of the selected made on the way: every
    // selection change ends here, a band over thousands too.
    KeRect all(0, 0, 0, 0);
    if (m_pDoc) {
        const KelGraphicList& list = m_pDoc->GetGraphicList();
        for (POSITION p = list.GetHeadPosition(); p;)
            if (auto* g = static_cast<KelGraphic*>(list.GetNext(p)); g && g->IsSelected()) {
                const KeRect r = g->GetDisplayEnclosure();
                all.UnionRect(&all, &r);
            }
    }
    SetRect(all);
}
