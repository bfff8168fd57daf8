#include "diagcore/shell/KelSymLibDocTemplate.h"

IMPLEMENT_DYNAMIC(KelSymLibDocTemplate, CMultiDocTemplate)

KelSymLibDocTemplate::KelSymLibDocTemplate(UINT resourceId, const CRuntimeClass* documentClass,
                                           const CRuntimeClass* frameClass, const CRuntimeClass* viewClass)
    : KelDocTemplate(resourceId, documentClass, frameClass, viewClass)
{
}
