// Ties a leader graphic to its associates (the graphics that must follow a
// stream when it changes): the first member is the leader. Members are not
// owned. An association takes part in undo chains like any graphic, and
// is owned by the document's association manager.
//
// Stored record (the base graphic record is not written): a DWORD count,
// then each member as a reference to a graphic, leader first. Placeholders
// are not written, so a member deleted in memory does not come back as a
// graphic nothing owns.
#pragma once

#include "diagcore/model/KelGraphicList.h"

class KelGraphicAssociation : public KelGraphic {
    KE_DECLARE_CLASS(KelGraphicAssociation)
public:
    KelGraphicAssociation() = default;
    // The base graphic's assignment, then the other's member pointers.
    KelGraphicAssociation(const KelGraphicAssociation& other);
    KelGraphicAssociation& operator=(const KelGraphicAssociation& other);

    KeRuntimeClass* GetKeRuntimeClass() const override;
    ~KelGraphicAssociation() override;
    // Empties the members, then reads them; each must be a graphic.
    void Load(KeArchive& ar) override;
    void Store(KeArchive& ar) const override;
    KelGraphic* Clone() const override;

    KelGraphicList& GetMembers() { return m_members; }
    const KelGraphicList& GetMembers() const { return m_members; }
    // The first member; null when there is none.
    KelGraphic* GetLeader() const { return static_cast<KelGraphic*>(m_members.GetHead()); }
    // The members after the leader that are not placeholders.
    void AppendLiveAssociates(KelGraphicList& out) const;
    BOOL HasLiveAssociate() const;
    BOOL IsMember(const KelGraphic* g) const { return g && m_members.Find(g) != nullptr; }
    // Every member replaced by its version for action n, where it has one.
    void UpdateMembers(DWORD n);

private:
    KelGraphicList m_members;   ///< leader first; not owned
};
