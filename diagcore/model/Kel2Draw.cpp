#include "diagcore/model/Kel2Draw.h"

#include "diagcore/model/KelOptions.h"

KelOptions& KelOptionsOf(const Kel2Draw* draw)
{
    static KelOptions defaults;
    KelOptions* options = draw ? draw->GetOptions() : nullptr;
    return options ? *options : defaults;
}
