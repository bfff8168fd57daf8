#include "tests/diagcore/SymbolFixtures.h"

#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelGraphicArrow.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "tests/diagcore/DocFixtures.h"
#include "tests/support/RouteScene.h"

AddedLibraries::AddedLibraries() : libs(GetLibGlobalOptions()->GetSymLibMgr()), before(libs->GetCount())
{
}

AddedLibraries::~AddedLibraries()
{
    while (libs->GetCount() > before) {
        auto* lib = static_cast<KelSymbolLibrary*>(libs->GetSymLibList().GetTail());
        libs->RemoveLibrary(lib);
        delete lib;
    }
}

SymbolDrawing::SymbolDrawing()
{
    boxes = Library("Boxes");
    active = BoxDef();
    layer->AddSymDef(active);
    layer->SetActiveSymDef(active);
}

KelSymDef* SymbolDrawing::BoxDef(int half)
{
    KelSymDef* def = RouteHost::BoxDef(half, LiveLines().GetDefaultLineStyle()).release();
    KeString name("Box");
    boxes->MakeUniqueSymDefName(name);
    def->SetName(name.GetString());
    boxes->AddSymDef(def);
    return def;
}

std::vector<KelGraphic*> SymbolDrawing::OfType(DWORD type)
{
    std::vector<KelGraphic*> out;
    KelGraphicList& graphics = doc.GetGraphicList();
    for (POSITION p = graphics.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(graphics.GetNext(p));
        if (g && !g->IsDeleted() && g->IsType(type))
            out.push_back(g);
    }
    return out;
}

std::vector<KelGraphicSymbol*> SymbolDrawing::Symbols()
{
    std::vector<KelGraphicSymbol*> out;
    for (KelGraphic* g : OfType(KelGraphic::typeSymbol))
        out.push_back(static_cast<KelGraphicSymbol*>(g));
    return out;
}

std::vector<KelGraphicArrow*> SymbolDrawing::Arrows()
{
    std::vector<KelGraphicArrow*> out;
    for (KelGraphic* g : OfType(KelGraphic::typeArrow))
        out.push_back(static_cast<KelGraphicArrow*>(g));
    return out;
}

KelSymbolLibrary* SymbolDrawing::Library(const char* name)
{
    return libs->CreateNewLib(KeString(name));
}
