/*
 * Keeps a named list of references to symbol definitions and the one that is active. Copies share
 * the definitions, and changes to the list end by choosing an active definition again if there is
 * none. Only a failed load deletes definitions, and then just those the archive reports as read
 * but unclaimed.
 */
#include "diagcore/model/KelLayer.h"

KE_IMPLEMENT_CLASS(KelLayer, "KelLayer")

KelLayer& KelLayer::operator=(const KelLayer& other)
{
    if (&other == this)
        return *this;
    m_name = other.m_name;
    m_symDefs = other.m_symDefs;
    m_pActiveSymDef = other.m_pActiveSymDef;
    return *this;
}

KelLayer::~KelLayer() = default;

void KelLayer::Load(KeArchive& ar)
{
    m_name.Load(ar);
    m_symDefs.RemoveAll();
    try {
        m_symDefs.Load(ar);
        // A null in the list would reach the symbol tool as a definition.
        while (m_symDefs.Remove(nullptr)) {}
        ar >> m_pActiveSymDef;
    } catch (...) {
        DeleteUnclaimedSymDefs(ar);
        throw;
    }
}

void KelLayer::DeleteUnclaimedSymDefs(KeArchive& ar)
{
    // Run for every definition the list or the active pointer mentions; one that is claimed is
    // left to its owner.
    auto drop = [&](KelSymDef* def) {
        if (ar.IsReadUnclaimed(def)) {
            ar.ForgetObject(def);   // also makes a second mention harmless
            delete def;
        }
    };
    for (POSITION p = m_symDefs.GetHeadPosition(); p;)
        drop(static_cast<KelSymDef*>(m_symDefs.GetNext(p)));
    // The list still holds the old addresses here, which tells whether the active one was dealt
    // with above; so it is emptied only afterwards.
    if (!m_symDefs.Find(m_pActiveSymDef))
        drop(m_pActiveSymDef);
    m_symDefs.RemoveAll();
    m_pActiveSymDef = nullptr;
}

void KelLayer::Store(KeArchive& ar) const
{
    m_name.Store(ar);
    m_symDefs.Store(ar);
    ar << static_cast<const KelSymDef*>(m_pActiveSymDef);
}

void KelLayer::SetSymDefList(const KelSymDefList* defs)
{
    m_symDefs.RemoveAll();
    if (defs)
        m_symDefs.AddTail(defs);
    MaintainActiveSymDef();
}

void KelLayer::AddSymbols(KelSymDefList& defs)
{
    m_symDefs.AddTail(&defs);
    MaintainActiveSymDef();
}

void KelLayer::AddSymDef(KelSymDef* def)
{
    m_symDefs.AddTail(def);
    MaintainActiveSymDef();
}

// A non-null active definition is left alone without a look in the list, so code that takes one
// out must null the pointer before calling this, as RemoveSymbols does.
void KelLayer::MaintainActiveSymDef()
{
    if (m_symDefs.IsEmpty())
        m_pActiveSymDef = nullptr;
    else if (!m_pActiveSymDef)
        m_pActiveSymDef = static_cast<KelSymDef*>(m_symDefs.GetHead());
}

void KelLayer::RemoveSymbols(KelSymDefList& defs)
{
    const int held = m_symDefs.GetCount();
    int removed = 0;
    // Once as many are removed as were held, nothing is left to find. The position moves on before
    // the removal, so defs may be this layer's own list.
    for (POSITION p = defs.GetHeadPosition(); p && removed < held;) {
        auto* def = static_cast<KelSymDef*>(defs.GetNext(p));
        if (!m_symDefs.Remove(def))
            continue;
        ++removed;
        if (def == m_pActiveSymDef)
            m_pActiveSymDef = nullptr;
    }
    MaintainActiveSymDef();
}

void KelLayer::ReplacePtrs(KelPtrUpdate& update)
{
    CObject* other = nullptr;
    if (m_pActiveSymDef && update.GetOther(m_pActiveSymDef, other))
        m_pActiveSymDef = dynamic_cast<KelSymDef*>(other);
    for (POSITION p = m_symDefs.GetHeadPosition(); p;) {
        // GetNext moves p on, so the node to replace or remove is remembered first.
        const POSITION at = p;
        auto* def = static_cast<KelSymDef*>(m_symDefs.GetNext(p));
        if (!update.GetOther(def, other))
            continue;
        // A counterpart of another type is treated like null, and the entry goes.
        if (auto* counterpart = dynamic_cast<KelSymDef*>(other))
            m_symDefs.SetAt(at, counterpart);
        else
            m_symDefs.RemoveAt(at);
    }
    MaintainActiveSymDef();
}

BOOL KelLayer::IsPtrInUse(void* p) const
{
    return p == m_pActiveSymDef || m_symDefs.Find(p) != nullptr;
}

void KelLayer::SetMarked_UsedStyles()
{
    if (m_pActiveSymDef)
        m_pActiveSymDef->SetMarked(TRUE);
    for (POSITION p = m_symDefs.GetHeadPosition(); p;) {
        if (auto* def = static_cast<KelSymDef*>(m_symDefs.GetNext(p))) {
            def->SetMarked(TRUE);
            def->SetMarked_UsedStyles();
        }
    }
}

void KelLayer::ForgetMarkedStyles()
{
    for (POSITION p = m_symDefs.GetHeadPosition(); p;) {
        const POSITION at = p;
        if (auto* def = static_cast<KelSymDef*>(m_symDefs.GetNext(p)); def && def->IsMarked())
            m_symDefs.RemoveAt(at);
    }
    if (m_pActiveSymDef && m_pActiveSymDef->IsMarked())
        m_pActiveSymDef = nullptr;
    // Comes after both removals, so that the first unmarked definition becomes active if the old
    // one was marked.
    MaintainActiveSymDef();
}
