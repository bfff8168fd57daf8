#include "diagcore/shell/KelDocTemplate.h"

#include "diagcore/shell/KelApp.h"
#include "diagcore/shell/KelDoc.h"

#include "platform/CDocument.h"
#include "platform/FileApi.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(KelDocTemplate, CMultiDocTemplate)

namespace {

// The name's part from its last "." on, or empty.
CString ExtensionOf(const CString& name)
{
    const int dot = name.ReverseFind('.');
    const int slash = name.ReverseFind('/');
    return dot > slash ? name.Mid(dot) : CString();
}

KelApp* TheKelApp()
{
    return dynamic_cast<KelApp*>(AfxGetApp());
}

} // namespace

KelDocTemplate::KelDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass,
                               const CRuntimeClass* viewClass)
    : CMultiDocTemplate(resourceId, documentClass, frameClass, viewClass)
{
}

BOOL IsKelDocTemplate(const CDocTemplate* t)
{
    return t && t->IsKindOf(RUNTIME_CLASS(KelDocTemplate));
}

CDocTemplate::Confidence KelDocTemplate::MatchDocType(LPCSTR path, CDocument*& doc)
{
    if (FindDoc(path, doc))
        return yesAlreadyOpen;
    CString filter;
    GetDocString(filter, filterExt);
    if (filter.IsEmpty())
        return yesAttemptForeign;
    const CString ext = ExtensionOf(path);
    if (AfxCompareNoCaseAscii(ext, filter) ||
        (AfxCompareNoCaseAscii(ext, ".twt") && AfxCompareNoCaseAscii(filter, ".twd")))
        return yesAttemptNative;
    return yesAttemptForeign;
}

CDocument* KelDocTemplate::OpenDocumentFile(LPCSTR path, BOOL makeVisible)
{
    KelApp* app = TheKelApp();
    const BOOL asTemplate = app && app->IsOpenAsTemplate();
    CDocument* doc = CMultiDocTemplate::OpenDocumentFile(path, makeVisible);
    if (app)
        app->SetOpenAsTemplate(FALSE);
    if (!doc)
        return nullptr;
    if (app && AfxCompareNoCaseAscii(ExtensionOf(doc->GetPathName()), ".twt"))
        app->AddToRecentTemplateList(doc->GetPathName());
    if (asTemplate && path) {
        const CString opened = doc->GetPathName().IsEmpty() ? AfxCanonicalPath(path) : doc->GetPathName();
        // The platform's title counts the untitled documents itself.
        SetDefaultTitle(doc);
        if (auto* drawing = dynamic_cast<KelDoc*>(doc))
            drawing->ResetPathName();
        if (app)
            app->AddToRecentTemplateList(opened);
    }
    return doc;
}

void KelDocTemplate::OnIdle()
{
    m_bIdleStop = FALSE;
    // A document's idle work may close documents; the flag then says the
    // list is no longer the one being walked.
    for (CDocument* d : Snapshot()) {
        if (!StillOpen(d))
            continue;
        d->OnIdle();
        if (m_bIdleStop) {
            m_bIdleStop = FALSE;
            return;
        }
    }
}

BOOL KelDocTemplate::IsFileOpen(const CString& path)
{
    CDocument* doc = nullptr;
    return FindDoc(path, doc);
}

BOOL KelDocTemplate::FindDoc(CString path, CDocument*& doc)
{
    doc = nullptr;
    for (CDocument* d : m_docList)
        if (AfxComparePath(d->GetPathName(), path)) {
            doc = d;
            return TRUE;
        }
    return FALSE;
}

KelDocTemplate* KelDocTemplateOf(const CDocument* document)
{
    return document ? dynamic_cast<KelDocTemplate*>(document->GetDocTemplate()) : nullptr;
}
