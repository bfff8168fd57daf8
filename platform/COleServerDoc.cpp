#include "platform/COleServerDoc.h"
#include "platform/TaskPump.h"

void COleServerDoc::OnCloseDocument()
{
    if (HoldDocumentCloseWhilePumping(this))
        return;
    COleDocument::OnCloseDocument();
    CDocument::OnCloseDocument();
}

void COleServerDoc::NotifyAllItems(OLE_NOTIFICATION, DWORD_PTR)
{
}
