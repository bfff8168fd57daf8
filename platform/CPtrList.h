// The platform's doubly linked list of untyped pointers. Nodes come from
// blocks of a fixed number of nodes; a removed node goes back to a free
// list and all blocks are released when the list becomes empty, so a
// POSITION is valid only while its node is in the list.
//
// Where the platform leaves a misuse undefined (the head of an empty list,
// a null position), this list gives null or does nothing.
#pragma once

#include "platform/windef.h"


// A place in a collection; null past either end.
struct tagPOSITION;
typedef tagPOSITION* POSITION;

class CPtrList {
public:
    explicit CPtrList(INT_PTR nBlockSize = 10);
    virtual ~CPtrList();
    CPtrList(const CPtrList&) = delete;
    CPtrList& operator=(const CPtrList&) = delete;

    // Inspect
    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }
    void* GetHead() const { return m_pNodeHead ? m_pNodeHead->data : nullptr; }   // null when empty
    void* GetTail() const { return m_pNodeTail ? m_pNodeTail->data : nullptr; }

    // Add: each returns the new node's position.
    POSITION AddHead(void* newElement);
    POSITION AddTail(void* newElement);
    void AddHead(const CPtrList* newList);   // keeps the other's order
    void AddTail(const CPtrList* newList);
    // A null position adds at the head (before) or the tail (after).
    POSITION InsertBefore(POSITION position, void* newElement);
    POSITION InsertAfter(POSITION position, void* newElement);

    // Remove: the elements themselves are never deleted.
    void* RemoveHead();   // null when empty
    void* RemoveTail();
    void RemoveAt(POSITION position);
    void RemoveAll();

    // Walk
    // Inline: every walk over a document's lists goes through these.
    POSITION GetHeadPosition() const { return Pos(m_pNodeHead); }
    POSITION GetTailPosition() const { return Pos(m_pNodeTail); }
    // The element at position; position moves to the next (previous) node.
    void* GetNext(POSITION& position) const
    {
        CNode* node = Node(position);
        if (!node)
            return nullptr;
        position = Pos(node->pNext);
        return node->data;
    }
    void* GetPrev(POSITION& position) const
    {
        CNode* node = Node(position);
        if (!node)
            return nullptr;
        position = Pos(node->pPrev);
        return node->data;
    }
    void* GetAt(POSITION position) const
    {
        CNode* node = Node(position);
        return node ? node->data : nullptr;
    }
    void SetAt(POSITION position, void* newElement)
    {
        if (CNode* node = Node(position))
            node->data = newElement;
    }

    // Search
    // The first node holding value after startAfter (from the head when null).
    POSITION Find(const void* value, POSITION startAfter = nullptr) const;
    // The node at a zero-based index; null outside the list.
    POSITION FindIndex(INT_PTR index) const;

protected:
    // Called after every operation that took nodes out of the list, so a
    // derived list can note that positions held elsewhere may be stale.
    virtual void OnNodesRemoved() {}
    // RemoveAt without the call above, for a derived list's bulk removal
    // that makes the call once when it is done.
    void UnlinkAt(POSITION position);

private:
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        void* data;
    };

    CNode* NewNode(CNode* prev, CNode* next);
    void FreeNode(CNode* node);
    void FreeAllNodes();
    static CNode* Node(POSITION p) { return reinterpret_cast<CNode*>(p); }
    static POSITION Pos(CNode* n) { return reinterpret_cast<POSITION>(n); }

    CNode* m_pNodeHead = nullptr;   ///< first node, null when empty
    CNode* m_pNodeTail = nullptr;   ///< last node
    CNode* m_pNodeFree = nullptr;   ///< nodes of the blocks not in use
    INT_PTR m_nCount = 0;           ///< nodes in the list
    INT_PTR m_nBlockSize;           ///< nodes allocated at a time
    CNode* m_pBlocks = nullptr;     ///< the newest block; each block's first node links the one before
};
