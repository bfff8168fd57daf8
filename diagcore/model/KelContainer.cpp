#include "diagcore/model/KelContainer.h"

#include "platform/COleDocument.h"
#include "uibase/KeArchive.h"

IMPLEMENT_SERIAL(KelContainer, COleClientItem, 1)
KE_IMPLEMENT_CLASS(KelContainer, "KelContainer")

KelContainer::KelContainer(COleDocument* document, KelTaskEditObjectIP* task)
    : COleClientItem(document), m_pTask(task)
{
}

KelContainer::~KelContainer() = default;

void KelContainer::Load(KeArchive& ar)
{
    if (!GetDocument() && !dynamic_cast<COleDocument*>(ar.GetArchive()->m_pDocument))
        AfxThrowArchiveException(CArchiveException::generic, ar.GetFilePath());
    Serialize(*ar.GetArchive());
}

void KelContainer::Store(KeArchive& ar) const
{
    // Storing reads back a copy open in its program, which changes the
    // item's bytes but not what it is.
    const_cast<KelContainer*>(this)->Serialize(*ar.GetArchive());
}

void KelContainer::OnChange(OLE_NOTIFICATION code, DWORD param)
{
    COleClientItem::OnChange(code, param);
}

void KelContainer::Serialize(CArchive& ar)
{
    COleClientItem::Serialize(ar);
}
