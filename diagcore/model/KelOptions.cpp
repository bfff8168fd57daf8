#include "diagcore/model/KelOptions.h"

#include "diagcore/model/KelLayerMgr.h"

COLORREF GetWindowEraseColor()
{
    return KelPaletteRGB(255, 255, 255);
}

KelOptions::~KelOptions() = default;

KelLayer* KelOptions::GetDrawLayer() const
{
    return m_pLayerMgr ? m_pLayerMgr->GetDrawLayer() : nullptr;
}

KelLayerView* KelOptions::GetActiveView() const
{
    return m_pLayerMgr ? m_pLayerMgr->GetActiveView() : nullptr;
}

BOOL KelOptions::IsLayerInView(KelLayer* layer, KelLayerView* view) const
{
    return m_pLayerMgr && m_pLayerMgr->IsLayerInView(layer, view);
}

BOOL KelOptions::SetDrawLayer(KelLayer* layer)
{
    return m_pLayerMgr && m_pLayerMgr->SetDrawLayer(layer);
}
