#include "diagcore/model/KelGraphicAssociation.h"

#include "diagcore/model/KeArchiveOperators.h"

KE_IMPLEMENT_CLASS(KelGraphicAssociation, "KelGraphicAssociation")

KelGraphicAssociation::KelGraphicAssociation(const KelGraphicAssociation& other) : KelGraphicAssociation()
{
    *this = other;
}

KelGraphicAssociation& KelGraphicAssociation::operator=(const KelGraphicAssociation& other)
{
    if (&other == this)
        return *this;
    KelGraphic::operator=(other);
    m_members = other.m_members;
    return *this;
}

KelGraphicAssociation::~KelGraphicAssociation() = default;

void KelGraphicAssociation::Load(KeArchive& ar)
{
    m_members.RemoveAll();
    m_members.Load(ar);   // one at a time, each class-checked, none owned
}

void KelGraphicAssociation::Store(KeArchive& ar) const
{
    KelGraphicList live;
    m_members.GetList_ExcludingDeleted(live);
    live.Store(ar);
}

KelGraphic* KelGraphicAssociation::Clone() const
{
    return new KelGraphicAssociation(*this);
}

void KelGraphicAssociation::AppendLiveAssociates(KelGraphicList& out) const
{
    POSITION p = m_members.GetHeadPosition();
    if (p)
        m_members.GetNext(p);   // the leader
    while (p)
        if (auto* g = static_cast<KelGraphic*>(m_members.GetNext(p)); g && !g->IsDeleted())
            out.AddTail(g);
}

BOOL KelGraphicAssociation::HasLiveAssociate() const
{
    POSITION p = m_members.GetHeadPosition();
    if (p)
        m_members.GetNext(p);
    while (p)
        if (auto* g = static_cast<KelGraphic*>(m_members.GetNext(p)); g && !g->IsDeleted())
            return TRUE;
    return FALSE;
}

void KelGraphicAssociation::UpdateMembers(DWORD n)
{
    for (POSITION p = m_members.GetHeadPosition(); p;) {
        const POSITION at = p;
        auto* m = static_cast<KelGraphic*>(m_members.GetNext(p));
        if (!m)
            continue;
        if (KelGraphic* v = m->GetUndoRedoGraphic(n))
            m_members.SetAt(at, v);
    }
}
