#include "app/KeLegacyArchive.h"

#include <cstring>

namespace {

constexpr size_t kNameLength = 64;

struct Renamed {
    char oldName[kNameLength + 1];
    char newName[kNameLength + 1];
};

// Ends at the first row without an old name.
const Renamed kRenamed[] = {
    {"KeTextStyleMgr", "KelTextStyleMgr"},
    {"KeTextStyle", "KelTextStyle"},
    {"KeLineStyleMgr", "KelLineStyleMgr"},
    {"KeLineStyle", "KelLineStyle"},
    {"KeLineStylePrimitive", "KelLineStylePrimitive"},
    {"KeSymLibMgr", "KelSymLibMgr"},
    {"KeLayerMgr", "KelLayerMgr"},
    {"KeLayer", "KelLayer"},
    {"KeSnapMgr", "KelSnapMgr"},
    {"KeLineSnapOption", "KelLineSnapOption"},
    {"KeGridSnapOption", "KelGridSnapOption"},
    {"KeSymbolSnapOption", "KelSymbolSnapOption"},
    {"KeGraphicAssociation", "KelGraphicAssociation"},
    {"", ""},
};

} // namespace

KeLegacyArchive::~KeLegacyArchive() = default;

BOOL KeLegacyArchive::MapOldToNewClassName(char* name)
{
    for (const Renamed& row : kRenamed) {
        if (!row.oldName[0])
            break;
        if (std::strcmp(name, row.oldName) == 0) {
            // The archive's buffer holds the longest name it reads.
            std::strncpy(name, row.newName, kMaxClassNameLength);
            name[kMaxClassNameLength] = '\0';
            return TRUE;
        }
    }
    return KelaArchive::MapOldToNewClassName(name);
}
