// The document's selection enclosure: the rectangle around every selected
// graphic, with its handles. The selection itself is each graphic's
// selected flag; whoever changes it calls Update, as does the document's
// reader once a drawing is loaded.
//
// Owned by its document, which it names but does not own.
#pragma once

#include "diagcore/interaction/KelGraphicSelEnc.h"

class KelDoc;

class KelSelectMgr : public KelGraphicSelEnc {
public:
    explicit KelSelectMgr(KelDoc* doc = nullptr) : m_pDoc(doc) {}
    KelSelectMgr(const KelSelectMgr& other) : KelGraphicSelEnc(other), m_pDoc(other.m_pDoc) {}
    // The enclosure and the document.
    KelSelectMgr& operator=(const KelSelectMgr& other);

    // The union of the display enclosures of the document's selected
    // graphics; empty when none is selected (or there is no document).
    void Update();
    BOOL IsAnythingSelected() const { return !IsEmpty(); }

    KelDoc* GetDocument() const { return m_pDoc; }
    void SetDocument(KelDoc* doc) { m_pDoc = doc; }

private:
    KelDoc* m_pDoc;   ///< not owned
};
