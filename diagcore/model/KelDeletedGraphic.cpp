/*
 * Answers for a graphic that is not there: it draws nothing, no point hits it, its enclosure is
 * empty and it ignores selection. The killed kind adds that undo and redo find no graphic beyond
 * it.
 */
#include "diagcore/model/KelDeletedGraphic.h"

KelDeletedGraphic::KelDeletedGraphic() = default;

KelDeletedGraphic::~KelDeletedGraphic() = default;

void KelDeletedGraphic::Draw(Kel2Draw*, BOOL) {}

BOOL KelDeletedGraphic::HitTestGraphic(Kel2Draw*, const KelOptions*, const KePoint&)
{
    return FALSE;
}

BOOL KelDeletedGraphic::IsDeleted() const
{
    return TRUE;
}

KeRect KelDeletedGraphic::GetDisplayEnclosure() const
{
    return KeRect(0, 0, 0, 0);
}

void KelDeletedGraphic::CalculateDisplayEnclosure(Kel2Draw*, KeRect& rect)
{
    rect = KeRect(0, 0, 0, 0);
}

void KelDeletedGraphic::SetSelected(BOOL) {}

KelGraphic* KelKilledGraphic::GetUndoGraphic(DWORD)
{
    return nullptr;
}

KelGraphic* KelKilledGraphic::GetRedoGraphic(DWORD)
{
    return nullptr;
}
