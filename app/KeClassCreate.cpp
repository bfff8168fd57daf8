#include "app/KeClassCreate.h"

#include "app/KeGraphics.h"
#include "app/KeOptionClasses.h"
#include "app/KeTaskMgr.h"

#include <new>

namespace {
// Made with the library's statics, before anything asks the factory.
KeClassCreate s_classCreate;
}

KeClassCreate::~KeClassCreate() = default;

KelGlobalOptions* KeClassCreate::CreateGlobalOptions() { return new (std::nothrow) KeGlobalOptions; }
KelDocOptions* KeClassCreate::CreateDocOptions() { return new (std::nothrow) KeDocOptions; }
KelOptions* KeClassCreate::CreateViewOptions() { return new (std::nothrow) KeOptions; }
KelTaskMgr* KeClassCreate::CreateTaskMgr() { return new (std::nothrow) KeTaskMgr; }
KelGraphicSymbol* KeClassCreate::CreateSymbol() { return new (std::nothrow) KeGraphicSymbol; }
KelGraphicLine* KeClassCreate::CreateLine() { return new (std::nothrow) KeGraphicLine; }
KelGraphicText* KeClassCreate::CreateText() { return new (std::nothrow) KeGraphicText; }
KelGraphicArrow* KeClassCreate::CreateArrow() { return new (std::nothrow) KeGraphicArrow; }
