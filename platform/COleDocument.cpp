#include "platform/COleDocument.h"
#include "platform/TaskPump.h"

#include "platform/COleClientItem.h"

COleDocument::~COleDocument()
{
    while (!m_docItemList.IsEmpty()) {
        auto* item = static_cast<COleClientItem*>(m_docItemList.GetHead());
        item->Close(OLECLOSE_SAVEIFDIRTY);
        RemoveItem(item);
        delete item;
    }
}

void COleDocument::AddItem(COleClientItem* item)
{
    if (!item || item->m_pDocument == this)
        return;
    if (item->m_pDocument)
        item->m_pDocument->RemoveItem(item);
    m_docItemList.AddTail(item);
    item->m_pDocument = this;
}

void COleDocument::RemoveItem(COleClientItem* item)
{
    if (!item || item->m_pDocument != this)
        return;
    if (POSITION p = m_docItemList.Find(item))
        m_docItemList.RemoveAt(p);
    item->m_pDocument = nullptr;
}

COleClientItem* COleDocument::GetNextClientItem(POSITION& position) const
{
    return static_cast<COleClientItem*>(m_docItemList.GetNext(position));
}

void COleDocument::OnCloseDocument()
{
    if (HoldDocumentCloseWhilePumping(this))
        return;
    for (POSITION p = GetStartPosition(); p;)
        GetNextClientItem(p)->Close(OLECLOSE_SAVEIFDIRTY);
}
