#include "platform/CStringList.h"

void CStringList::RemoveAt(POSITION position)
{
    delete static_cast<CString*>(m_list.GetAt(position));
    m_list.RemoveAt(position);
}

void CStringList::RemoveAll()
{
    for (POSITION p = m_list.GetHeadPosition(); p;)
        delete static_cast<CString*>(m_list.GetNext(p));
    m_list.RemoveAll();
}

POSITION CStringList::Find(const char* text, POSITION startAfter) const
{
    POSITION p = startAfter;
    if (p)
        m_list.GetNext(p);
    else
        p = m_list.GetHeadPosition();
    while (p) {
        const POSITION at = p;
        if (*static_cast<CString*>(m_list.GetNext(p)) == text)
            return at;
    }
    return nullptr;
}
