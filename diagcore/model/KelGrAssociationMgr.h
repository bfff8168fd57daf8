// The document's list of associations, which it owns: its destructor and
// DeleteAll delete them. After undo and redo an entry may be any version
// of an association, a deleted placeholder included; the queries look at
// associations only. It is never copied.
#pragma once

#include "diagcore/model/KelGraphicAssociation.h"

// Undo or redo to action n over a drawing's list: each graphic that has a
// version for n gives it its place. The graphics replaced and their
// replacements are appended, in list order, to the lists given.
void UndoRedoGraphics(KelGraphicList& list, DWORD n, KelGraphicList* replaced = nullptr,
                      KelGraphicList* replacements = nullptr);

class KelGrAssociationMgr : public KelGraphicList {
public:
    KelGrAssociationMgr() = default;
    ~KelGrAssociationMgr() override;
    KelGrAssociationMgr(const KelGrAssociationMgr&) = delete;
    KelGrAssociationMgr& operator=(const KelGrAssociationMgr&) = delete;

    // Reads associations owned: each must be an association, claimed once.
    void Load(KeArchive& ar);

    // Appends all pointers of list, which the manager then owns.
    void AddAssociations(const KelGraphicList& list);
    // Appends each association whose leader is not a placeholder and that
    // has an associate that is not one: what is saved.
    void GetList_ExcludingDeleted(KelGraphicList& out) const;
    // Appends each association whose leader is in leaders.
    void GetAssociationsForLeaders(const KelGraphicList& leaders, KelGraphicList& out) const;
    KelGraphicAssociation* FindAssociationByLeader(const KelGraphic* leader) const;
    // That association, or a new one with the leader as its only member.
    KelGraphicAssociation* FindOrCreateAssociationByLeader(KelGraphic* leader);
    // For each association of list, its associates that are not placeholders.
    void GetListOfLeaderAssociates(const KelGraphicList& list, KelGraphicList& out) const;
    // For each association whose leader is marked, its associates that are
    // not placeholders.
    void GetAssociatsOfMarkedLeaders(KelGraphicList& out) const;
    void GetAssociationsOfMarkedLeaders(KelGraphicList& out) const;
    // Each association with any marked member, leader included.
    void GetAssociationsOfMarked(KelGraphicList& out) const;
    // The first association that has g as a member, leader included.
    KelGraphicAssociation* GetAssociateAssociation(const KelGraphic* g) const;
    // After undo or redo to action n: each entry becomes its version for n,
    // then so does each member of it.
    void UndoRedo(DWORD n);
    // The members of each association of list become their versions for n.
    void UpdateAfterAction(const KelGraphicList& list, DWORD n);
    // The same for the first association that holds g.
    void UpdateAfterSingleGraphicAction(const KelGraphic* g, DWORD n);

private:
    template <class F>
    void ForEachAssociation(F f) const
    {
        ForEach([&](KelGraphic& g) {
            if (auto* a = dynamic_cast<KelGraphicAssociation*>(&g))
                f(*a);
        });
    }
};
