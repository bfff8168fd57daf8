// A position in a typed list (KeObjList or a list derived from it) with its
// zero-based index. A plain value: it does not keep the list alive, and the
// list does not know it. Once the list has lost nodes (its stamp changed)
// the node it stands on may be gone: a walk kept across messages calls
// Resync before going on, which starts it over at the head.
#pragma once

#include "platform/CPtrList.h"

template <class L, class T>
class KeListIterator {
public:
    explicit KeListIterator(L* list)
        : m_pos(list->GetHeadPosition()), m_pList(list), m_index(0), m_timeStamp(list->GetTimeStamp())
    {
    }
    explicit KeListIterator(L& list) : KeListIterator(&list) {}

    // The element of the current node; null at the end.
    T* operator*() const { return m_pos ? static_cast<T*>(m_pList->GetAt(m_pos)) : nullptr; }
    BOOL IsAtEnd() const { return m_pos == nullptr; }
    int GetIndex() const { return m_index; }
    POSITION GetPosition() const { return m_pos; }
    DWORD GetTimeStamp() const { return m_timeStamp; }
    L* GetList() const { return m_pList; }

    // Moves to the next node, returning the iterator as it was; at the end
    // it stays there.
    KeListIterator operator++(int)
    {
        KeListIterator before = *this;
        Step();
        return before;
    }

    // A new iterator n nodes on, stopping at the end; its index counts the
    // nodes actually passed. This one is unchanged.
    KeListIterator operator+(int n) const
    {
        KeListIterator moved = *this;
        for (; n > 0 && moved.m_pos; --n)
            moved.Step();
        return moved;
    }

    // Starts over at the head when the list changed since this iterator
    // last looked; otherwise nothing changes.
    void Resync()
    {
        if (m_timeStamp == m_pList->GetTimeStamp())
            return;
        m_pos = m_pList->GetHeadPosition();
        m_index = 0;
        m_timeStamp = m_pList->GetTimeStamp();
    }

private:
    void Step()
    {
        if (!m_pos)
            return;
        m_pList->GetNext(m_pos);
        ++m_index;
    }

    POSITION m_pos;      ///< current node; null at the end
    L* m_pList;          ///< not owned
    int m_index;         ///< index of the current node, 0 for the head
    DWORD m_timeStamp;   ///< the list's stamp when made or last resynchronised
};
