// A tool of the program's tests: opens a drawing as the program's document
// does and prints what it holds, a line per graphic in the drawing's
// order: "symbol X Y" (its position), "stream N X0 Y0 X1 Y1 ..." (its N
// vertices in order) or "other TYPE" (the graphic's type bits), in
// logical units. A test that drove the program checks the saved file with
// it. Exits 1 when the drawing does not open.
// Usage: drawing-contents <drawing.twd>

#include "app/KeDoc.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicList.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "platform/CWinApp.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <drawing.twd>\n", argv[0]);
        return 2;
    }
    CWinApp app("Tarnwick");
    std::unique_ptr<KeDoc> doc(static_cast<KeDoc*>(RUNTIME_CLASS(KeDoc)->CreateObject()));
    doc->EnableAutoBackup(FALSE);
    if (!doc->OnOpenDocument(argv[1])) {
        std::fprintf(stderr, "%s: %s does not open\n", argv[0], argv[1]);
        return 1;
    }
    KelGraphicList& graphics = doc->GetGraphicList();
    for (POSITION p = graphics.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(graphics.GetNext(p));
        if (auto* s = dynamic_cast<KelGraphicSymbol*>(g)) {
            std::printf("symbol %d %d\n", int(s->GetPosition().x), int(s->GetPosition().y));
        } else if (auto* line = dynamic_cast<KelGraphicLine*>(g); line && g->IsType(KelGraphic::typeStream)) {
            const KelGrLineVertxList& vertices = line->GetListOfVertx();
            std::printf("stream %d", int(vertices.GetCount()));
            for (POSITION v = vertices.GetHeadPosition(); v;) {
                const KePoint& at = static_cast<const KelGrLineVertx*>(vertices.GetNext(v))->GetPoint();
                std::printf(" %d %d", int(at.x), int(at.y));
            }
            std::printf("\n");
        } else {
            std::printf("other %u\n", unsigned(g->GetGraphicType()));
        }
    }
    return 0;
}
