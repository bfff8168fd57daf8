#include "diagcore/interaction/KelActionLog.h"

KelActionLog::KelActionLog(const KelActionLog& other)
{
    CopyFrom(other);
}

KelActionLog& KelActionLog::operator=(const KelActionLog& other)
{
    if (&other != this) {
        Reset();
        CopyFrom(other);
    }
    return *this;
}

KelActionLog::~KelActionLog()
{
    Reset();
}

void KelActionLog::CopyFrom(const KelActionLog& other)
{
    for (POSITION p = other.m_actions.GetHeadPosition(); p;)
        if (const auto* action = static_cast<const KelAction*>(other.m_actions.GetNext(p)))
            m_actions.AddTail(action->Clone());
}

KelAction* KelActionLog::GetLastAction() const
{
    return m_actions.IsEmpty() ? nullptr : static_cast<KelAction*>(m_actions.GetTail());
}

KelAction* KelActionLog::GetSingleAction() const
{
    return m_actions.IsEmpty() ? nullptr : static_cast<KelAction*>(m_actions.GetHead());
}

void KelActionLog::AddAction(KelAction* action)
{
    if (action)
        m_actions.AddTail(action);
}

KelActionSnap* KelActionLog::GetSnapAction_MinDistance() const
{
    KelActionSnap* best = nullptr;
    for (POSITION p = m_actions.GetHeadPosition(); p;) {
        auto* snap = dynamic_cast<KelActionSnap*>(static_cast<KelAction*>(m_actions.GetNext(p)));
        if (snap && (!best || snap->GetDistance() < best->GetDistance()))
            best = snap;
    }
    return best;
}
