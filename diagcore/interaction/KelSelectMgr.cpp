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
    if (m_pDoc)
        SetRect(m_pDoc->GetSelectedDisplayEnclosure());
    else
        SetEmpty();
}
