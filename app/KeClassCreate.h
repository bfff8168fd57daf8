// The program's class factory: every object the framework asks it for is
// of the program's class. The one instance is made before the program
// starts; the program-wide global options that the base constructor made
// stay of the framework's class.
#pragma once

#include "diagcore/model/KelClassCreate.h"

class KeClassCreate : public KelClassCreate {
public:
    KeClassCreate() = default;
    ~KeClassCreate() override;

    // Each null when memory is exhausted.
    KelGlobalOptions* CreateGlobalOptions() override;
    KelDocOptions* CreateDocOptions() override;
    KelOptions* CreateViewOptions() override;
    KelTaskMgr* CreateTaskMgr() override;
    KelGraphicSymbol* CreateSymbol() override;
    KelGraphicLine* CreateLine() override;
    KelGraphicText* CreateText() override;
    KelGraphicArrow* CreateArrow() override;
};
