#include "tests/app/ProgramDrawing.h"

#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelColors.h"
#include "diagcore/model/KelDocOptions.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelGraphic.h"
#include "app/KeGraphics.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelSymbolLibrary.h"
#include "diagcore/model/KelTextStyle.h"
#include "diagcore/model/KelTextStyleMgr.h"

#include <fstream>
#include <iterator>

const char* ClassName(const CObject* object)
{
    if (auto* g = dynamic_cast<const KelGraphic*>(object))
        return g->GetKeRuntimeClass()->m_lpszClassName;
    if (auto* o = dynamic_cast<const KelOptions*>(object))
        return o->GetKeRuntimeClass()->m_lpszClassName;
    if (auto* o = dynamic_cast<const KelDocOptions*>(object))
        return o->GetKeRuntimeClass()->m_lpszClassName;
    if (auto* o = dynamic_cast<const KelGlobalOptions*>(object))
        return o->GetKeRuntimeClass()->m_lpszClassName;
    if (auto* o = dynamic_cast<const KelColors*>(object))
        return o->GetKeRuntimeClass()->m_lpszClassName;
    if (auto* o = dynamic_cast<const KelLayer*>(object))
        return o->GetKeRuntimeClass()->m_lpszClassName;
    return "";
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string StoredClassName(const char* name)
{
    std::string out;
    const size_t n = std::char_traits<char>::length(name);
    out += char(n & 0xFF);
    out += char(n >> 8);
    for (size_t i = 0; i < n; ++i)
        out += char(BYTE(name[i]) ^ 0xA5);
    return out;
}

ProgramDrawing::ProgramDrawing()
{
    EnsureLiveStyles();
    KelLayerMgr* layers = doc->GetLayerMgr();
    layers->CreateDefaultLayer();
    KelLineStyle* line = GetLibGlobalOptions()->GetLineStyleMgr()->GetDefaultLineStyle();
    KelTextStyleMgr& texts = *GetLibGlobalOptions()->GetTextStyleMgr();
    KelTextStyle* font = texts.FindMatch(KelTextStyle());

    auto* library = new KelSymbolLibrary;
    library->SetName(KeString("Private"));
    auto* def = new KelSymDef;
    def->SetName(KeString("Pump"));
    library->AddSymDef(def);
    doc->GetOptions()->GetDocSymLibMgr()->AddLibrary(library);

    KelClassCreate* factory = GetLibClassCreate();
    KelGraphicLine* stream = factory->CreateLine();
    stream->AddVertx(KePoint(0, 0), TRUE);
    stream->AddVertx(KePoint(500, 0), TRUE);
    stream->SetStyles(line, line);
    KelGraphic* text = factory->CreateText();
    text->SetStyles(font, font);
    text->SetPosition(KePoint(100, 100));
    KelGraphic* arrow = factory->CreateArrow();
    arrow->SetStyles(line, line);
    arrow->SetPosition(KePoint(250, 0));
    KelGraphic* symbol = factory->CreateSymbol();
    symbol->SetStyles(def, def);
    symbol->SetPosition(KePoint(-300, 0));
    for (KelGraphic* g : {static_cast<KelGraphic*>(stream), text, arrow, symbol}) {
        g->SetLayer(layers->GetDrawLayer());
        g->SetID(doc->AllocUniqueGraphicID());
        doc->GetGraphicList().AddTail(g);
    }
}

KelGraphic* ProgramDrawing::At(int index) const
{
    KelGraphicList& list = doc->GetGraphicList();
    return static_cast<KelGraphic*>(list.GetAt(list.FindIndex(index)));
}

std::vector<std::string> ClassesOf(KelGraphicList& list)
{
    std::vector<std::string> out;
    for (POSITION p = list.GetHeadPosition(); p;)
        out.push_back(ClassName(static_cast<KelGraphic*>(list.GetNext(p))));
    return out;
}
