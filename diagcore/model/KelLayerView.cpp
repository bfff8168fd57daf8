/*
 * Copies, stores and re-targets a view that only points at layers, so nothing here deletes one.
 * Load and Store must keep the same field order: name, list, draw layer. The draw layer is held
 * apart from the list, and the two are updated separately.
 */
#include "diagcore/model/KelLayerView.h"

#include "diagcore/model/KelLayer.h"

KE_IMPLEMENT_CLASS(KelLayerView, "KelLayerView")

KelLayerView& KelLayerView::operator=(const KelLayerView& other)
{
    if (&other == this)
        return *this;
    m_name = other.m_name;
    m_layers = other.m_layers;
    m_pDrawLayer = other.m_pDrawLayer;
    return *this;
}

void KelLayerView::Load(KeArchive& ar)
{
    m_name.Load(ar);
    // Both are cleared before reading, so a read that throws midway leaves no pointers from the
    // earlier contents.
    m_layers.RemoveAll();
    m_pDrawLayer = nullptr;
    DWORD count = 0;
    ar.ReadDWord(count);
    // One at a time: a count beyond the file ends at its end.
    for (DWORD i = 0; i < count; ++i)
        if (KelLayer* layer = KelReadBackReference<KelLayer>(ar))
            m_layers.AddTail(layer);
    m_pDrawLayer = KelReadBackReference<KelLayer>(ar);
}

void KelLayerView::Store(KeArchive& ar) const
{
    m_name.Store(ar);
    m_layers.Store(ar);
    ar << static_cast<const KelLayer*>(m_pDrawLayer);
}

void KelLayerView::RemoveLayers(KelLayerList& layers)
{
    for (POSITION p = layers.GetHeadPosition(); p;)
        m_layers.Remove(static_cast<KelLayer*>(layers.GetNext(p)));
}

BOOL KelLayerView::AutoSetDrawLayer()
{
    m_pDrawLayer = m_layers.IsEmpty() ? nullptr : static_cast<KelLayer*>(m_layers.GetHead());
    return m_pDrawLayer != nullptr;
}

void KelLayerView::ReplacePtrs(KelPtrUpdate& update)
{
    CObject* other = nullptr;
    // A draw layer mapped to null becomes null; no replacement is picked from the list.
    if (m_pDrawLayer && update.GetOther(m_pDrawLayer, other))
        m_pDrawLayer = dynamic_cast<KelLayer*>(other);
    for (POSITION p = m_layers.GetHeadPosition(); p;) {
        // GetNext moves p on first, so removing at leaves the walk intact: A, B, C with A to D and
        // B to null gives D, C.
        const POSITION at = p;
        auto* layer = static_cast<KelLayer*>(m_layers.GetNext(p));
        if (!update.GetOther(layer, other))
            continue;
        // A layer that goes away leaves the view rather than stay as null.
        if (auto* counterpart = dynamic_cast<KelLayer*>(other))
            m_layers.SetAt(at, counterpart);
        else
            m_layers.RemoveAt(at);
    }
}
