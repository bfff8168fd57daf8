#include "tests/diagcore/LibraryFixtures.h"

#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelSymbolLibrary.h"
#include "diagcore/model/KelTextStyleMgr.h"

bool WriteCompiledLibrary(const std::string& path)
{
    KelSymLibMgr scratch;
    KelSymbolLibrary* lib = scratch.CreateNewLib("x");
    auto* def = new KelSymDef;
    def->SetName("Pump");
    lib->AddSymDef(def);
    KelTextStyleMgr text;
    KelLineStyleMgr line;
    return lib->SaveCompiledLibraryTo(path.c_str(), &text, &line);
}
