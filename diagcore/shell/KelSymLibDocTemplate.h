// The template of symbol libraries: the drawing template's behaviour, but
// not of its kind, so what asks for drawing templates passes it by.
#pragma once

#include "diagcore/shell/KelDocTemplate.h"

class KelSymLibDocTemplate : public KelDocTemplate {
    DECLARE_DYNAMIC(KelSymLibDocTemplate)
public:
    KelSymLibDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass,
                         const CRuntimeClass* viewClass);
};
