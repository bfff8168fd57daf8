// Writes the drawing fuzz targets' seeds: into the first folder bodies,
// into the second whole files. Each gets an empty drawing, one of a
// stream, a text leading an association with it and a symbol of a private
// library on a layer of its own, that one cut short, and bodies damaged as
// the document's tests damage them; the files also that drawing as an
// inch template, and, given the tests' fixtures folder, the files of the
// detection tests. The bodies get the damaged bodies committed there.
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

// A body as the file saving writes: the drawing header, its flag, the
// body and an empty views record.
struct File {
    const std::vector<BYTE>& body;
    void Store(KeArchive& ar) const
    {
        static_cast<KelaArchive&>(ar).CreateAndWriteDrawingHeader();
        ar.Write(body.data(), UINT(body.size()));
        ar.WriteWord(0);
    }
};

bool WriteBody(const std::string& bodies, const std::string& files, const std::string& name,
               const std::vector<BYTE>& body)
{
    const bool ok = Write(bodies + "/" + name + ".bin", body);
    return Write(files + "/" + name + ".twd", FuzzStore<File, KelaArchive>(File{body})) && ok;
}

// Bodies a damaged file could hold, each of which the read must refuse:
// an association among the graphics, a graphic among the associations,
// an association without a leader, a graphic on a layer the drawing does
// not hold, and a layer's definition that no library holds.
bool WriteDamaged(const std::string& bodies, const std::string& files, KelDoc& doc)
{
    KelGraphicList all, none;
    for (POSITION p = doc.GetGraphicList().GetHeadPosition(); p;)
        all.AddTail(doc.GetGraphicList().GetNext(p));
    auto* stream = static_cast<KelGraphic*>(all.GetHead());
    bool ok = true;

    KelGraphicList withAssociation = all;
    withAssociation.AddTail(doc.GetAssociationMgr().GetHead());
    ok = WriteBody(bodies, files, "association-among-graphics", StoreBody(doc, withAssociation, none)) && ok;
    KelGraphicList graphicAsAssociation;
    graphicAsAssociation.AddTail(stream);
    ok = WriteBody(bodies, files, "graphic-among-associations", StoreBody(doc, all, graphicAsAssociation)) && ok;
    KelGraphicAssociation leaderless;
    KelGraphicList leaderlessList;
    leaderlessList.AddTail(&leaderless);
    ok = WriteBody(bodies, files, "association-without-leader", StoreBody(doc, all, leaderlessList)) && ok;
    leaderlessList.RemoveAll();

    KelLayer stray(KeString("Stray"));
    KelGraphic* strayed = stream->Clone();
    strayed->SetLayer(&stray);
    KelGraphicList strayList;
    strayList.AddTail(strayed);
    ok = WriteBody(bodies, files, "graphic-on-unheld-layer", StoreBody(doc, strayList, none)) && ok;
    delete strayed;

    KelSymDef loose;
    loose.SetName(KeString("Loose"));
    KelLayer* pipes = doc.GetLayerMgr()->FindLayerByName(KeString("Pipes"));
    pipes->SetActiveSymDef(&loose);
    ok = WriteBody(bodies, files, "layer-definition-no-library-holds",
                   StoreBody(doc, doc.GetGraphicList(), doc.GetAssociationMgr())) &&
         ok;
    pipes->SetActiveSymDef(nullptr);
    return ok;
}

// The committed fixtures whose names begin with prefix.
bool CopyFixtures(const std::string& fixtures, const std::string& folder, const std::string& prefix)
{
    namespace fs = std::filesystem;
    std::error_code error;
    bool ok = true;
    for (const fs::directory_entry& entry : fs::directory_iterator(fixtures, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || entry.path().extension() != ".bin")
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
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s BODIES FILES [FIXTURES]\n", argv[0]);
        return 2;
    }
    const std::string bodies = argv[1], files = argv[2];
    bool ok = argc != 4 || (CopyFixtures(argv[3], bodies, "body-") && CopyFixtures(argv[3], files, "current-") &&
                            CopyFixtures(argv[3], files, "older-"));
    {
        FuzzDrawing empty;
        ok = WriteBody(bodies, files, "empty", FuzzStore<FuzzDrawing, KelaArchive>(empty)) && ok;
        empty.Free();
    }
    FuzzDrawingFile drawing;
    MakeDrawing(drawing.doc);
    const std::vector<BYTE> whole = FuzzStore<FuzzDrawing, KelaArchive>(drawing);   // the body alone
    ok = WriteBody(bodies, files, "drawing", whole) && ok;
    ok = WriteBody(bodies, files, "cut", std::vector<BYTE>(whole.begin(), whole.begin() + whole.size() / 2)) && ok;
    {
        // A template is a drawing file by another name: inch, A3 across.
        drawing.doc.SetMetric(FALSE);
        drawing.doc.SetPaperSize(16.5, 11.7);
        ok = Write(files + "/inch-a3.twt", FuzzStore<FuzzDrawingFile, KelaArchive>(drawing)) && ok;
        drawing.doc.SetMetric(TRUE);
        drawing.doc.SetPaperSize(21.0, 29.7);
    }
    ok = WriteDamaged(bodies, files, drawing.doc) && ok;
    drawing.Free();
    FuzzForgetLiveStyles();
    return ok ? 0 : 1;
}
