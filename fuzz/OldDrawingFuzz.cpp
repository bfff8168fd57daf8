// Reads any bytes as a drawing of the format before version 5, the way
// opening one does: the header detected as an older drawing's, then the
// old-format reader into the program's document, with libraries that hold
// the seeds' symbols; a missing one is refused at its question. Every
// input must end in an archive exception, a refusal or a clean read, never
// a fault, a hang, a leak or a double free. A clean read must give every
// graphic a layer of the drawing and its own identifier, and must save in
// the current format and read back with the same graphics.
#include "app/KeDoc.h"
#include "app/KeOldDwgLoader.h"
#include "fuzz/DocFuzz.h"
#include "fuzz/RoundTripFuzz.h"

#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelSLPrimitive.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelSymbolLibrary.h"
#include "platform/UiScript.h"

#include <cstdlib>
#include <set>
#include <vector>

namespace {

void LiveLibrary()
{
    auto* lib = new KelSymbolLibrary;
    lib->SetName(KeString("Plant"));
    for (const char* name : {"Pump", "Tank", "Valve", "Unit00"}) {
        auto* def = new KelSymDef;
        def->SetName(KeString(name));
        def->AddPrimitive(new KelSLPLine(KePoint(0, 0), KePoint(50, 50)));
        lib->AddSymDef(def);
    }
    GetLibGlobalOptions()->GetSymLibMgr()->AddLibrary(lib);
}

std::vector<DWORD> IdsOf(KelDoc& doc)
{
    std::vector<DWORD> ids;
    for (POSITION p = doc.GetGraphicList().GetHeadPosition(); p;)
        ids.push_back(static_cast<KelGraphic*>(doc.GetGraphicList().GetNext(p))->GetID());
    return ids;
}

void Check(KeDoc& doc)
{
    KelLayerMgr* layers = doc.GetLayerMgr();
    std::set<DWORD> seen;
    const DWORD next = doc.AllocUniqueGraphicID();
    for (POSITION p = doc.GetGraphicList().GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(doc.GetGraphicList().GetNext(p));
        if (!g->GetLayer() || !layers->GetLayerList().Find(g->GetLayer()))
            std::abort();
        if (!seen.insert(g->GetID()).second || g->GetID() >= next)
            std::abort();
    }
    FuzzQueryDrawing(doc);

    // Saved as the program saves it and opened again.
    CMemFile out;
    {
        CArchive car(&out, CArchive::store);
        {
            KelaArchive ar(&car);
            doc.StoreDrawingFile(ar);
        }
        car.Close();
    }
    const std::vector<BYTE> saved = out.Data();
    FuzzDrawingFile back;
    try {
        FuzzLoad<FuzzDrawingFile, KelaArchive>(saved.data(), saved.size(), 4, 44, back);
    } catch (const CException&) {
        std::abort();
    }
    if (IdsOf(back.doc) != IdsOf(doc))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzVerticesGivenBack vertices;
    UiScript::Begin([](const CString&) {});   // a question unanswered is refused
    LiveLibrary();
    {
        KeDoc doc;
        BOOL read = FALSE;
        try {
            CMemFile file(data, UINT(size));
            CArchive car(&file, CArchive::load);
            car.m_strFileName = "fuzz";
            KelaArchive ar(&car);
            if (ar.DetectFile(kKelKindDrawing, TRUE) && ar.IsPreV5Header())
                read = KeLoadOldDrawing(doc, ar);
        } catch (const CException&) {
        }
        if (read) {
            ++FuzzReads();
            Check(doc);
        }
    }
    UiScript::End();
    FuzzForgetLiveStyles();
    return 0;
}
