// Writes the drawing fuzz target's seeds into the folder given: an empty
// drawing, one of a stream, a text leading an association with it and a
// symbol of a private library on a layer of its own, and that one cut
// short.
#include "fuzz/DocFuzz.h"
#include "fuzz/RoundTripFuzz.h"

#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelGraphicAssociation.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelSymbolLibrary.h"
#include "diagcore/model/KelTextStyle.h"
#include "diagcore/model/KelaArchive.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool Write(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && whole;
}

void MakeDrawing(KelDoc& doc)
{
    KelGlobalOptions* live = GetLibGlobalOptions();
    live->GetLineStyleMgr()->CreateDefWinLineStyles();
    live->GetTextStyleMgr()->CreateDefTextStyles();
    KelLayerMgr* layers = doc.GetLayerMgr();
    layers->CreateDefaultLayer();
    auto* pipes = new KelLayer(KeString("Pipes"));
    layers->AddNewLayer(pipes);
    auto* library = new KelSymbolLibrary;
    library->SetName(KeString("Private"));
    auto* def = new KelSymDef;
    def->SetName(KeString("Pump"));
    def->AddSnapPoint(KePoint(0, 10));
    library->AddSymDef(def);
    doc.GetOptions()->GetDocSymLibMgr()->AddLibrary(library);

    KelGraphic* stream = GetLibClassCreate()->CreateLine();
    KelLineStyle* line = live->GetLineStyleMgr()->GetDefaultLineStyle();
    stream->SetStyles(line, line);
    stream->AddVertx(KePoint(0, 0), TRUE);
    stream->AddVertx(KePoint(500, 0), TRUE);
    stream->AddVertx(KePoint(500, 300), TRUE);
    KelGraphic* text = GetLibClassCreate()->CreateText();
    auto* font = static_cast<KelTextStyle*>(live->GetTextStyleMgr()->GetTextStyleList().GetHead());
    text->SetStyles(font, font);
    KelGraphic* symbol = GetLibClassCreate()->CreateSymbol();
    symbol->SetStyles(def, def);
    for (KelGraphic* g : {stream, text, symbol}) {
        g->SetLayer(pipes);
        g->SetID(doc.AllocUniqueGraphicID());
        doc.GetGraphicList().AddTail(g);
    }
    doc.GetAssociationMgr().FindOrCreateAssociationByLeader(text)->GetMembers().AddTail(stream);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = true;
    {
        FuzzDrawing empty;
        ok = Write(folder + "/empty.bin", FuzzStore<FuzzDrawing, KelaArchive>(empty)) && ok;
        empty.Free();
    }
    FuzzDrawing drawing;
    MakeDrawing(drawing.doc);
    const std::vector<BYTE> whole = FuzzStore<FuzzDrawing, KelaArchive>(drawing);
    ok = Write(folder + "/drawing.bin", whole) && ok;
    ok = Write(folder + "/cut.bin", std::vector<BYTE>(whole.begin(), whole.begin() + whole.size() / 2)) && ok;
    drawing.Free();
    FuzzForgetLiveStyles();
    return ok ? 0 : 1;
}
