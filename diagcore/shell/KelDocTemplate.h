// The template of drawings. It also claims drawing templates (".twt"),
// opened as untitled drawings while the application asks for it, and
// every other file at the lowest sure confidence, so DXF files come to it.
// A closing document or frame sets its idle-stop flag, so that an idle
// pass whose work closed something stops walking lists that may have
// changed under it.
#pragma once

#include "platform/CDocTemplate.h"
#include "platform/CString.h"

class KelDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(KelDocTemplate)
public:
    KelDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass,
                   const CRuntimeClass* viewClass);

    // Sets (or clears) the idle-stop flag.
    void GetYourIdleAssOut(BOOL stop) { m_bIdleStop = stop ? TRUE : FALSE; }
    BOOL IsIdleStop() const { return m_bIdleStop; }
    BOOL IsDefaultTemplate() const { return m_bDefaultTemplate; }
    void SetDefaultTemplate(BOOL on) { m_bDefaultTemplate = on; }
    void IncUntitledCount() { ++m_nUntitledCount; }

    // 5 for an open document of the same file; 4 for the filter extension,
    // and ".twt" where that is ".twd" (ASCII case ignored); else 3.
    Confidence MatchDocType(LPCSTR path, CDocument*& doc) override;
    // The platform's open; a ".twt" joins the recent templates, and with
    // the application's open-as-template flag the drawing is untitled.
    CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE) override;
    // Each open document's idle work, in order, until one sets the flag;
    // the flag is clear again afterwards.
    void OnIdle() override;

    BOOL IsFileOpen(const CString& path);
    // The open document of the same file: TRUE and doc; else FALSE with
    // doc null.
    BOOL FindDoc(CString path, CDocument*& doc);

private:
    BOOL m_bIdleStop = FALSE;
    BOOL m_bDefaultTemplate = FALSE;
};

// Whether t is the drawing template's kind (its class record says so: the
// library template, built alike, is not).
BOOL IsKelDocTemplate(const CDocTemplate* t);

// The drawing or library template of document's, or null.
KelDocTemplate* KelDocTemplateOf(const CDocument* document);
