#include "platform/CPtrList.h"

CPtrList::CPtrList(INT_PTR nBlockSize) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}

CPtrList::~CPtrList()
{
    FreeAllNodes();
}

CPtrList::CNode* CPtrList::NewNode(CNode* prev, CNode* next)
{
    if (!m_pNodeFree) {
        // One allocation per block: its first node only chains the blocks.
        CNode* block = new CNode[size_t(m_nBlockSize) + 1];
        block[0].pNext = m_pBlocks;
        m_pBlocks = block;
        for (INT_PTR i = m_nBlockSize; i > 0; --i) {
            block[i].pNext = m_pNodeFree;
            m_pNodeFree = &block[i];
        }
    }
    CNode* node = m_pNodeFree;
    m_pNodeFree = node->pNext;
    node->pPrev = prev;
    node->pNext = next;
    node->data = nullptr;
    ++m_nCount;
    return node;
}

void CPtrList::FreeNode(CNode* node)
{
    node->pNext = m_pNodeFree;
    m_pNodeFree = node;
    if (--m_nCount == 0)
        FreeAllNodes();
}

void CPtrList::FreeAllNodes()
{
    while (CNode* block = m_pBlocks) {
        m_pBlocks = block[0].pNext;
        delete[] block;
    }
    m_pNodeHead = m_pNodeTail = m_pNodeFree = nullptr;
    m_nCount = 0;
}

POSITION CPtrList::AddHead(void* newElement)
{
    CNode* node = NewNode(nullptr, m_pNodeHead);
    node->data = newElement;
    if (m_pNodeHead)
        m_pNodeHead->pPrev = node;
    else
        m_pNodeTail = node;
    m_pNodeHead = node;
    return Pos(node);
}

POSITION CPtrList::AddTail(void* newElement)
{
    CNode* node = NewNode(m_pNodeTail, nullptr);
    node->data = newElement;
    if (m_pNodeTail)
        m_pNodeTail->pNext = node;
    else
        m_pNodeHead = node;
    m_pNodeTail = node;
    return Pos(node);
}

void CPtrList::AddHead(const CPtrList* newList)
{
    // Counted first, so a list added to itself doubles once.
    POSITION p = newList->GetTailPosition();
    for (INT_PTR n = newList->GetCount(); n > 0; --n)
        AddHead(newList->GetPrev(p));
}

void CPtrList::AddTail(const CPtrList* newList)
{
    POSITION p = newList->GetHeadPosition();
    for (INT_PTR n = newList->GetCount(); n > 0; --n)
        AddTail(newList->GetNext(p));
}

POSITION CPtrList::InsertBefore(POSITION position, void* newElement)
{
    CNode* old = Node(position);
    if (!old)
        return AddHead(newElement);
    CNode* node = NewNode(old->pPrev, old);
    node->data = newElement;
    if (old->pPrev)
        old->pPrev->pNext = node;
    else
        m_pNodeHead = node;
    old->pPrev = node;
    return Pos(node);
}

POSITION CPtrList::InsertAfter(POSITION position, void* newElement)
{
    CNode* old = Node(position);
    if (!old)
        return AddTail(newElement);
    CNode* node = NewNode(old, old->pNext);
    node->data = newElement;
    if (old->pNext)
        old->pNext->pPrev = node;
    else
        m_pNodeTail = node;
    old->pNext = node;
    return Pos(node);
}

void* CPtrList::RemoveHead()
{
    if (!m_pNodeHead)
        return nullptr;
    void* data = m_pNodeHead->data;
    RemoveAt(Pos(m_pNodeHead));
    return data;
}

void* CPtrList::RemoveTail()
{
    if (!m_pNodeTail)
        return nullptr;
    void* data = m_pNodeTail->data;
    RemoveAt(Pos(m_pNodeTail));
    return data;
}

void CPtrList::RemoveAt(POSITION position)
{
    if (!position)
        return;
    UnlinkAt(position);
    OnNodesRemoved();
}

void CPtrList::UnlinkAt(POSITION position)
{
    CNode* node = Node(position);
    if (!node)
        return;
    if (node->pPrev)
        node->pPrev->pNext = node->pNext;
    else
        m_pNodeHead = node->pNext;
    if (node->pNext)
        node->pNext->pPrev = node->pPrev;
    else
        m_pNodeTail = node->pPrev;
    FreeNode(node);
}

void CPtrList::RemoveAll()
{
    const bool hadNodes = m_nCount > 0;
    FreeAllNodes();
    if (hadNodes)
        OnNodesRemoved();
}

POSITION CPtrList::Find(const void* value, POSITION startAfter) const
{
    CNode* node = startAfter ? Node(startAfter)->pNext : m_pNodeHead;
    for (; node; node = node->pNext)
        if (node->data == value)
            return Pos(node);
    return nullptr;
}

POSITION CPtrList::FindIndex(INT_PTR index) const
{
    if (index < 0 || index >= m_nCount)
        return nullptr;
    CNode* node = m_pNodeHead;
    while (index-- > 0)
        node = node->pNext;
    return Pos(node);
}
