// The archive every drawing the program writes or reads goes through: the
// framework's drawing archive, which also knows the names the program's
// first releases gave the framework's classes. Made on the platform
// archive a document receives, for one Serialize.
#pragma once

#include "diagcore/model/KelaArchive.h"

class KeLegacyArchive : public KelaArchive {
public:
    explicit KeLegacyArchive(CArchive* ar) : KelaArchive(ar) {}
    ~KeLegacyArchive() override;

protected:
    // The program's own table first, exact and case-sensitive; what it
    // lacks the framework's table decides. The program's storable classes
    // keep the names they are stored under.
    BOOL MapOldToNewClassName(char* name) override;
};
