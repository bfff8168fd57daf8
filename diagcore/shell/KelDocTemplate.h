// The template of drawings. A closing document or view sets its idle-stop
// flag, so that an idle pass whose work closed something stops walking
// lists that may have changed under it.
#pragma once

#include "platform/CDocTemplate.h"

class KelDocTemplate : public CMultiDocTemplate {
public:
    KelDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass,
                   const CRuntimeClass* viewClass);

    // Sets (or clears) the idle-stop flag.
    void GetYourIdleAssOut(BOOL stop) { m_bIdleStop = stop ? TRUE : FALSE; }
    BOOL IsIdleStop() const { return m_bIdleStop; }
    BOOL IsDefaultTemplate() const { return m_bDefaultTemplate; }
    void SetDefaultTemplate(BOOL on) { m_bDefaultTemplate = on; }

    // Each open document's idle work, in order, until one sets the flag;
    // the flag is clear again afterwards.
    void OnIdle() override;

private:
    BOOL m_bIdleStop = FALSE;
    BOOL m_bDefaultTemplate = FALSE;
};

// The drawing template of document's, or null.
KelDocTemplate* KelDocTemplateOf(const CDocument* document);
