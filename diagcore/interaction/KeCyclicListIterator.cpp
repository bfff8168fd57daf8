#include "diagcore/interaction/KeCyclicListIterator.h"

KeCyclicListIterator::KeCyclicListIterator(const KelGraphicList& list)
    : m_pList(&list), m_timeStamp(list.GetTimeStamp())
{
}

void KeCyclicListIterator::Start()
{
    if (m_timeStamp != m_pList->GetTimeStamp() || !m_pos) {
        m_pos = m_pList->GetHeadPosition();
        m_index = 0;
        m_timeStamp = m_pList->GetTimeStamp();
    }
    m_start = m_pos;
    m_bDone = m_start == nullptr;
}

void KeCyclicListIterator::StepOn()
{
    if (!m_pos)
        return;
    m_pList->GetNext(m_pos);
    ++m_index;
    if (!m_pos) {
        m_pos = m_pList->GetHeadPosition();
        m_index = 0;
    }
}

void KeCyclicListIterator::Advance()
{
    if (m_bDone)
        return;
    StepOn();
    m_bDone = m_pos == m_start;
}

KelGraphic* KeCyclicListIterator::GetCurrent() const
{
    return m_pos ? static_cast<KelGraphic*>(m_pList->GetAt(m_pos)) : nullptr;
}
