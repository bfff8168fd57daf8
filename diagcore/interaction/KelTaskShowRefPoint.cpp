#include "diagcore/interaction/KelTaskShowRefPoint.h"

#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/shell/KelDoc.h"

void KelTaskShowRefPoint::DoTask()
{
    KelDoc* doc = GetDocument();
    KelOptions* options = GetOptions();
    Kel2Draw* draw = GetDraw();
    if (doc && options) {
        KelGraphicRef& ref = doc->GetRefPoint();
        // Each draw does nothing while the option is off.
        if (draw)
            ref.Draw(draw, TRUE);
        options->ToggleShowRefPoint();
        if (draw) {
            ref.Draw(draw, FALSE);
            GetBag().AddRegionLP(ref.GetDisplayEnclosure(draw));
        }
    }
    // A display switch, as the snap points' is: not an edit.
    SetModifiesDocument(FALSE);
    Completion();
}
