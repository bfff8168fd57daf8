#include "diagcore/shell/KelDocTemplate.h"

#include "platform/CDocument.h"

#include <algorithm>

KelDocTemplate::KelDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass,
                               const CRuntimeClass* viewClass)
    : CMultiDocTemplate(resourceId, documentClass, frameClass, viewClass)
{
}

void KelDocTemplate::OnIdle()
{
    m_bIdleStop = FALSE;
    // A document's idle work may close documents; the flag then says the
    // list is no longer the one being walked.
    std::vector<CDocument*> docs = m_docList;
    for (CDocument* d : docs) {
        if (std::find(m_docList.begin(), m_docList.end(), d) == m_docList.end())
            continue;
        d->OnIdle();
        if (m_bIdleStop) {
            m_bIdleStop = FALSE;
            return;
        }
    }
}

KelDocTemplate* KelDocTemplateOf(const CDocument* document)
{
    return document ? dynamic_cast<KelDocTemplate*>(document->GetDocTemplate()) : nullptr;
}
