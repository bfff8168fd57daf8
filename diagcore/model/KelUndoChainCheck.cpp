#include "diagcore/model/KelUndoChainCheck.h"

#include "diagcore/model/KelGraphic.h"

#include <unordered_set>

std::string KelUndoChainFault(const KelGraphic& g)
{
    // To the oldest version first; a loop would never end there.
    std::unordered_set<const KelGraphic*> seen{&g};
    const KelGraphic* oldest = &g;
    while (const KelGraphic* older = oldest->GetGraphicLink_Prev()) {
        if (!seen.insert(older).second)
            return "a version comes twice going back";
        oldest = older;
    }
    seen.clear();
    bool passed = false;
    for (const KelGraphic* v = oldest; v; v = v->GetGraphicLink_Next()) {
        if (!seen.insert(v).second)
            return "a version comes twice going forward";
        passed = passed || v == &g;
        const KelGraphic* newer = v->GetGraphicLink_Next();
        if (!newer)
            break;
        if (newer->GetGraphicLink_Prev() != v)
            return "action " + std::to_string(newer->GetActionNo()) + " does not link back to its older version";
        if (newer->GetActionNo() < v->GetActionNo())
            return "action " + std::to_string(newer->GetActionNo()) + " is newer than action " +
                   std::to_string(v->GetActionNo());
    }
    if (!passed)
        return "the graphic is not on the chain its older versions lead forward along";
    return std::string();
}
