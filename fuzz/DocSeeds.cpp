// Writes the drawing fuzz target's seeds into the folder given: an empty
// drawing, one of a stream, a text leading an association with it and a
// symbol of a private library on a layer of its own, that one cut short,
// bodies damaged as the document's tests damage them, and, given the
// tests' fixtures folder, the damaged bodies committed there.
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
#include <filesystem>
#include <fstream>
#include <iterator>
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

// The body of a drawing with lists no drawing has.
struct Body {
    KelDoc& doc;
    KelGraphicList& graphics;
    KelGraphicList& associations;
    void Store(KeArchive& ar) const
    {
        DWORD saveTime = 0;
        doc.Store(ar, graphics, associations, saveTime);
    }
};

std::vector<BYTE> StoreBody(KelDoc& doc, KelGraphicList& graphics, KelGraphicList& associations)
{
    return FuzzStore<Body, KelaArchive>(Body{doc, graphics, associations});
}

// Bodies a damaged file could hold, each of which the read must refuse:
// an association among the graphics, a graphic among the associations,
// an association without a leader, a graphic on a layer the drawing does
// not hold, and a layer's definition that no library holds.
bool WriteDamaged(const std::string& folder, KelDoc& doc)
{
    KelGraphicList all, none;
    for (POSITION p = doc.GetGraphicList().GetHeadPosition(); p;)
        all.AddTail(doc.GetGraphicList().GetNext(p));
    auto* stream = static_cast<KelGraphic*>(all.GetHead());
    bool ok = true;

    KelGraphicList withAssociation = all;
    withAssociation.AddTail(doc.GetAssociationMgr().GetHead());
    ok = Write(folder + "/association-among-graphics.bin", StoreBody(doc, withAssociation, none)) && ok;
    KelGraphicList graphicAsAssociation;
    graphicAsAssociation.AddTail(stream);
    ok = Write(folder + "/graphic-among-associations.bin", StoreBody(doc, all, graphicAsAssociation)) && ok;
    KelGraphicAssociation leaderless;
    KelGraphicList leaderlessList;
    leaderlessList.AddTail(&leaderless);
    ok = Write(folder + "/association-without-leader.bin", StoreBody(doc, all, leaderlessList)) && ok;
    leaderlessList.RemoveAll();

    KelLayer stray(KeString("Stray"));
    KelGraphic* strayed = stream->Clone();
    strayed->SetLayer(&stray);
    KelGraphicList strayList;
    strayList.AddTail(strayed);
    ok = Write(folder + "/graphic-on-unheld-layer.bin", StoreBody(doc, strayList, none)) && ok;
    delete strayed;

    KelSymDef loose;
    loose.SetName(KeString("Loose"));
    KelLayer* pipes = doc.GetLayerMgr()->FindLayerByName(KeString("Pipes"));
    pipes->SetActiveSymDef(&loose);
    ok = Write(folder + "/layer-definition-no-library-holds.bin", StoreBody(doc, doc.GetGraphicList(), doc.GetAssociationMgr())) && ok;
    pipes->SetActiveSymDef(nullptr);
    return ok;
}

// The committed fixtures whose names begin "body-".
bool CopyFixtures(const std::string& fixtures, const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    bool ok = true;
    for (const fs::directory_entry& entry : fs::directory_iterator(fixtures, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("body-", 0) != 0 || entry.path().extension() != ".bin")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ok = !in.bad() && Write(folder + "/" + name, bytes) && ok;
    }
    return ok && !error;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER [FIXTURES]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = argc != 3 || CopyFixtures(argv[2], folder);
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
    ok = WriteDamaged(folder, drawing.doc) && ok;
    drawing.Free();
    FuzzForgetLiveStyles();
    return ok ? 0 : 1;
}
