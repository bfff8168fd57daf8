#include "diagcore/interaction/KelTaskFlip.h"

#include "diagcore/model/KelGraphicRef.h"

KelTaskFlip::KelTaskFlip(KelView* view, BOOL vertical) : KelTaskReshape(view), m_bVertical(vertical)
{
}

void KelTaskFlip::DoTask()
{
    if (KelGraphicRef* ref = GetRefPoint())
        m_axis1 = ref->GetPosition();
    // Points of equal x mirror y: the vertical flip turns upside down.
    m_axis2 = m_bVertical ? KePoint(m_axis1.x, m_axis1.y + 1) : KePoint(m_axis1.x + 1, m_axis1.y);
    TakeSelectionWithAssociates();
    Finish();
}

void KelTaskFlip::Finish()
{
    if (IsComplete())
        return;
    if (GetGraphicList().IsEmpty() || !GetDraw()) {
        // Nothing selected: nothing changed.
        Completion();
        return;
    }
    ChangeWorkList(FALSE, !m_bNoRouting, TRUE, [this] { GetGraphicList().Flip(GetDraw(), m_axis1, m_axis2); });
}
