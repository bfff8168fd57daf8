#include "platform/COleServerDoc.h"

void COleServerDoc::OnCloseDocument()
{
    COleDocument::OnCloseDocument();
    CDocument::OnCloseDocument();
}
