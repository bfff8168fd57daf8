#include "platform/COleServerDoc.h"

void COleServerDoc::OnCloseDocument()
{
    COleDocument::OnCloseDocument();
    CDocument::OnCloseDocument();
}

void COleServerDoc::NotifyAllItems(OLE_NOTIFICATION, DWORD_PTR)
{
}
