#include "diagcore/model/KelGrAssociationMgr.h"

#include "diagcore/model/KeArchiveOperators.h"

#include <unordered_set>

KelGrAssociationMgr::~KelGrAssociationMgr()
{
    DeleteAll();
}

void KelGrAssociationMgr::Load(KeArchive& ar)
{
    DWORD count = 0;
    ar.ReadDWord(count);
    for (DWORD i = 0; i < count; ++i) {
        KelGraphicAssociation* a = nullptr;
        KeReadOwnedObject(ar, a);
        AddTail(a);
    }
}

void KelGrAssociationMgr::AddAssociations(const KelGraphicList& list)
{
    AddTail(&list);
}

void KelGrAssociationMgr::GetList_ExcludingDeleted(KelGraphicList& out) const
{
    ForEachAssociation([&](KelGraphicAssociation& a) {
        const KelGraphic* leader = a.GetLeader();
        if (leader && !leader->IsDeleted() && a.HasLiveAssociate())
            out.AddTail(&a);
    });
}

void KelGrAssociationMgr::GetAssociationsForLeaders(const KelGraphicList& leaders, KelGraphicList& out) const
{
    std::unordered_set<const void*> wanted;
    for (POSITION p = leaders.GetHeadPosition(); p;)
        if (const void* g = leaders.GetNext(p))
            wanted.insert(g);
    ForEachAssociation([&](KelGraphicAssociation& a) {
        if (wanted.count(a.GetLeader()))
            out.AddTail(&a);
    });
}

KelGraphicAssociation* KelGrAssociationMgr::FindAssociationByLeader(const KelGraphic* leader) const
{
    if (!leader)
        return nullptr;
    for (POSITION p = GetHeadPosition(); p;) {
        auto* a = dynamic_cast<KelGraphicAssociation*>(static_cast<KelGraphic*>(GetNext(p)));
        if (a && a->GetLeader() == leader)
            return a;
    }
    return nullptr;
}

KelGraphicAssociation* KelGrAssociationMgr::FindOrCreateAssociationByLeader(KelGraphic* leader)
{
    if (KelGraphicAssociation* a = FindAssociationByLeader(leader))
        return a;
    auto* a = new KelGraphicAssociation;
    a->GetMembers().AddTail(leader);
    AddTail(a);
    return a;
}

void KelGrAssociationMgr::GetListOfLeaderAssociates(const KelGraphicList& list, KelGraphicList& out) const
{
    for (POSITION p = list.GetHeadPosition(); p;)
        if (auto* a = dynamic_cast<KelGraphicAssociation*>(static_cast<KelGraphic*>(list.GetNext(p))))
            a->AppendLiveAssociates(out);
}

void KelGrAssociationMgr::GetAssociatsOfMarkedLeaders(KelGraphicList& out) const
{
    ForEachAssociation([&](KelGraphicAssociation& a) {
        const KelGraphic* leader = a.GetLeader();
        if (leader && leader->IsMarked())
            a.AppendLiveAssociates(out);
    });
}

void KelGrAssociationMgr::GetAssociationsOfMarkedLeaders(KelGraphicList& out) const
{
    ForEachAssociation([&](KelGraphicAssociation& a) {
        const KelGraphic* leader = a.GetLeader();
        if (leader && leader->IsMarked())
            out.AddTail(&a);
    });
}

void KelGrAssociationMgr::GetAssociationsOfMarked(KelGraphicList& out) const
{
    ForEachAssociation([&](KelGraphicAssociation& a) {
        const KelGraphicList& members = a.GetMembers();
        for (POSITION p = members.GetHeadPosition(); p;) {
            auto* m = static_cast<const KelGraphic*>(members.GetNext(p));
            if (m && m->IsMarked()) {
                out.AddTail(&a);
                return;
            }
        }
    });
}

KelGraphicAssociation* KelGrAssociationMgr::GetAssociateAssociation(const KelGraphic* g) const
{
    if (!g)
        return nullptr;
    for (POSITION p = GetHeadPosition(); p;) {
        auto* a = dynamic_cast<KelGraphicAssociation*>(static_cast<KelGraphic*>(GetNext(p)));
        if (a && a->IsMember(g))
            return a;
    }
    return nullptr;
}

void UndoRedoGraphics(KelGraphicList& list, DWORD n, KelGraphicList* replaced, KelGraphicList* replacements)
{
    for (POSITION p = list.GetHeadPosition(); p;) {
        const POSITION at = p;
        auto* g = static_cast<KelGraphic*>(list.GetNext(p));
        if (!g)
            continue;
        if (KelGraphic* v = g->GetUndoRedoGraphic(n)) {
            list.SetAt(at, v);
            if (replaced)
                replaced->AddTail(g);
            if (replacements)
                replacements->AddTail(v);
        }
    }
}

void KelGrAssociationMgr::UndoRedo(DWORD n)
{
    UndoRedoGraphics(*this, n);
    // Members follow their associations' versions: an entry's members are
    // those of the version now in place.
    for (POSITION p = GetHeadPosition(); p;)
        if (auto* association = dynamic_cast<KelGraphicAssociation*>(static_cast<KelGraphic*>(GetNext(p))))
            association->UpdateMembers(n);
}

void KelGrAssociationMgr::UpdateAfterAction(const KelGraphicList& list, DWORD n)
{
    for (POSITION p = list.GetHeadPosition(); p;)
        if (auto* a = dynamic_cast<KelGraphicAssociation*>(static_cast<KelGraphic*>(list.GetNext(p))))
            a->UpdateMembers(n);
}

void KelGrAssociationMgr::UpdateAfterSingleGraphicAction(const KelGraphic* g, DWORD n)
{
    if (KelGraphicAssociation* a = GetAssociateAssociation(g))
        a->UpdateMembers(n);
}
