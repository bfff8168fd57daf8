// A build tool of the program's tests: writes the drawing the end-to-end
// tests draw a stream in, as the program's own document stores it, and a
// JSON note of where its symbols and snap points lie, for a test that
// aims at them on a real display.
//
// The drawing: two symbols of one definition of the drawing's private
// library, a square of 200 units with a snap point in the middle of its
// left side (index 0) and of its right side (index 1); the second symbol
// stands right of the first, a little lower, so that a stream between the
// facing snap points needs a bend. Nothing else.
//
// Usage: make-fixture-drawing <drawing.twd> <points.json>

#include "tests/app/FixtureDrawing.h"

#include "app/KeDoc.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelSLPrimitive.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelSymbolLibrary.h"
#include "platform/CDC.h"
#include "platform/CWinApp.h"

#include <cstdio>
#include <fstream>
#include <memory>

namespace {

KelSymDef* TankDef(KelLineStyle* style)
{
    auto* def = new KelSymDef;
    def->SetName(KeString(kFixtureDefName));
    const int h = kFixtureHalf;
    auto* square = new KelSLPRect(KeRect(-h, -h, h + 1, h + 1));
    square->SetBaseStyle(style);
    def->AddPrimitive(square);
    def->AddSnapPoint(KePoint(-h, 0));
    def->AddSnapPoint(KePoint(h, 0));
    return def;
}

void WritePoint(std::ostream& out, const KePoint& p)
{
    out << '[' << p.x << ", " << p.y << ']';
}

// Logical units of the drawing: what the test maps to the screen through
// the view's mapping when the drawing is open.
void WriteNote(std::ostream& out, KelGraphicSymbol* symbols[2])
{
    out << "{\n  \"units\": \"logical\",\n  \"symbols\": [\n";
    for (int i = 0; i < 2; ++i) {
        const KeRect r = symbols[i]->GetDisplayEnclosure();
        KePoint left, right;
        symbols[i]->GetSnapPointPos(kFixtureSnapLeft, left);
        symbols[i]->GetSnapPointPos(kFixtureSnapRight, right);
        out << "    {\"position\": ";
        WritePoint(out, symbols[i]->GetPosition());
        out << ", \"enclosure\": [" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom
            << "], \"snap_left\": ";
        WritePoint(out, left);
        out << ", \"snap_right\": ";
        WritePoint(out, right);
        out << '}' << (i == 0 ? "," : "") << '\n';
    }
    KePoint from, to;
    symbols[0]->GetSnapPointPos(kFixtureSnapRight, from);
    symbols[1]->GetSnapPointPos(kFixtureSnapLeft, to);
    out << "  ],\n  \"stream_from\": ";
    WritePoint(out, from);
    out << ",\n  \"stream_to\": ";
    WritePoint(out, to);
    out << "\n}\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <drawing.twd> <points.json>\n", argv[0]);
        return 2;
    }
    CWinApp app("Tarnwick");
    std::unique_ptr<KeDoc> doc(static_cast<KeDoc*>(RUNTIME_CLASS(KeDoc)->CreateObject()));
    if (!doc->OnNewDocument()) {
        std::fprintf(stderr, "%s: no new drawing could be made\n", argv[0]);
        return 1;
    }
    doc->EnableAutoBackup(FALSE);

    auto* library = new KelSymbolLibrary;
    library->SetName(KeString("Private"));
    library->SetPrivateLib();
    KelSymDef* def = TankDef(doc->GetLineStyleMgr()->GetDefaultLineStyle());
    library->AddSymDef(def);
    doc->GetOptions()->GetDocSymLibMgr()->AddLibrary(library);

    // A symbol measures its body through a device context; lines need
    // none of the screen's, so a memory one serves.
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr)) {
        std::fprintf(stderr, "%s: no device context\n", argv[0]);
        return 1;
    }
    Kel2Draw draw(&dc, nullptr);
    KelGraphicSymbol* symbols[2] = {};
    const KePoint at[2] = {kFixtureFirstAt, kFixtureSecondAt};
    for (int i = 0; i < 2; ++i) {
        KelGraphicSymbol* s = GetLibClassCreate()->CreateSymbol();
        s->SetStyles(def, def);
        s->SetPosition(at[i]);
        s->SetLayer(doc->GetLayerMgr()->GetDrawLayer());
        s->SetID(doc->AllocUniqueGraphicID());
        s->CalcAndUpdateDisplayEnclosure(&draw);
        doc->GetGraphicList().AddTail(s);
        symbols[i] = s;
    }

    if (!doc->OnSaveDocument(argv[1])) {
        std::fprintf(stderr, "%s: %s could not be written\n", argv[0], argv[1]);
        return 1;
    }
    std::ofstream note(argv[2], std::ios::trunc);
    WriteNote(note, symbols);
    note.close();
    if (!note) {
        std::fprintf(stderr, "%s: %s could not be written\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
