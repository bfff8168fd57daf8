#include "BenchDrawing.h"

#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelDocOptions.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelSLPrimitive.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelSymbolLibrary.h"
#include "diagcore/model/KelTextStyleMgr.h"

#include <cstdio>
#include <set>
#include <vector>

namespace {

constexpr int kLayers = 4;
constexpr int kDefinitions = 8;
constexpr int kVertices = 4;

void LiveStyles()
{
    KelGlobalOptions* global = GetLibGlobalOptions();
    if (global->GetLineStyleMgr()->GetCount() == 0)
        global->GetLineStyleMgr()->CreateDefWinLineStyles();
    if (global->GetTextStyleMgr()->GetCount() == 0)
        global->GetTextStyleMgr()->CreateDefTextStyles();
}

} // namespace

std::unique_ptr<KelDoc> MakeBenchDrawing(int count, int spread)
{
    LiveStyles();
    auto doc = std::make_unique<KelDoc>();
    KelLayerMgr* layers = doc->GetLayerMgr();
    layers->CreateDefaultLayer();
    std::vector<KelLayer*> onLayers;
    for (int i = 0; i < kLayers; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Layer %d", i);
        auto* layer = new KelLayer(KeString(name));
        layers->AddNewLayer(layer);
        onLayers.push_back(layer);
    }
    auto* library = new KelSymbolLibrary;
    library->SetName(KeString("Bench"));
    std::vector<KelSymDef*> defs;
    for (int i = 0; i < kDefinitions; ++i) {
        auto* def = new KelSymDef;
        char name[16];
        std::snprintf(name, sizeof name, "Unit%02d", i);
        def->SetName(KeString(name));
        def->AddSnapPoint(KePoint(0, 10));
        def->AddSnapPoint(KePoint(30, 10));
        library->AddSymDef(def);
        defs.push_back(def);
    }
    doc->GetOptions()->GetDocSymLibMgr()->AddLibrary(library);
    KelLineStyleMgr* lines = GetLibGlobalOptions()->GetLineStyleMgr();
    const int lineStyles = lines->GetCount();

    unsigned seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(n));
    };
    for (int i = 0; i < count; ++i) {
        KelGraphicSymbol* symbol = GetLibClassCreate()->CreateSymbol();
        KelSymDef* def = defs[size_t(i % kDefinitions)];
        symbol->SetStyles(def, def);
        symbol->Move(KePoint(next(spread) - spread / 2, next(spread) - spread / 2));
        symbol->SetLayer(onLayers[size_t(i % kLayers)]);
        symbol->SetID(doc->AllocUniqueGraphicID());
        doc->GetGraphicList().AddTail(symbol);

        KelGraphicLine* stream = GetLibClassCreate()->CreateLine();
        KelLineStyle* style = lines->GetLineStyleList().GetAt(i % lineStyles);
        stream->SetStyles(style, style);
        KePoint p(next(spread) - spread / 2, next(spread) - spread / 2);
        for (int v = 0; v < kVertices; ++v) {
            stream->AddVertx(p, TRUE);
            if (v % 2)
                p.y += 100 + next(900);
            else
                p.x += 100 + next(900);
        }
        stream->SetLayer(onLayers[size_t((i + 1) % kLayers)]);
        stream->SetID(doc->AllocUniqueGraphicID());
        doc->GetGraphicList().AddTail(stream);
    }
    return doc;
}

KeRect EncloseBenchDrawing(KelDoc& doc)
{
    std::set<KelSymDef*> defs;
    KelLineStyle* line = GetLibGlobalOptions()->GetLineStyleMgr()->GetDefaultLineStyle();
    for (POSITION p = doc.GetGraphicList().GetHeadPosition(); p;) {
        auto* symbol = dynamic_cast<KelGraphicSymbol*>(static_cast<KelGraphic*>(doc.GetGraphicList().GetNext(p)));
        if (symbol && symbol->GetUsedSymDef() && defs.insert(symbol->GetUsedSymDef()).second) {
            auto* body = new KelSLPRect(KeRect(0, 0, 31, 21));
            body->SetBaseStyle(line);
            symbol->GetUsedSymDef()->AddPrimitive(body);
        }
    }
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    KelOptions options;
    options.SetDocOptions(doc.GetOptions());
    Kel2Draw draw(&dc, &options);
    KeRect all(0, 0, 0, 0);
    for (POSITION p = doc.GetGraphicList().GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(doc.GetGraphicList().GetNext(p));
        g->CalcAndUpdateDisplayEnclosure(&draw);
        const KeRect r = g->GetDisplayEnclosure();
        if (!r.IsRectEmpty())
            all |= r;
    }
    return all;
}
