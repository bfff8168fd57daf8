// What the symbol, arrow, reference-point, build and break tests share: a
// LineDrawing whose draw layer has a box definition active, and the
// libraries a test adds to the program's manager, which go when it ends,
// after the drawing whose symbols use them.
#pragma once

#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelSymDef.h"
#include "tests/diagcore/LineFixtures.h"

#include <memory>
#include <vector>

class KelGraphicArrow;
class KelSymLibMgr;
class KelSymbolLibrary;

// Base first, so that it goes last.
struct AddedLibraries {
    AddedLibraries();
    ~AddedLibraries();
    KelSymLibMgr* libs;
    int before;
};

struct SymbolDrawing : AddedLibraries, LineDrawing {
    SymbolDrawing();

    // A box definition of side 2 * half, snap points mid-side, in the
    // test's library "Boxes", as a drawing's definitions come from one.
    KelSymDef* BoxDef(int half = 40);
    KelSymbolLibrary* boxes = nullptr;
    KelSymDef* active = nullptr;   ///< the draw layer's active definition

    // The graphics of the drawing of a type, placeholders left out.
    std::vector<KelGraphic*> OfType(DWORD type);
    std::vector<KelGraphicSymbol*> Symbols();
    std::vector<KelGraphicArrow*> Arrows();
    // A library of the program's manager, gone with the test.
    KelSymbolLibrary* Library(const char* name);
};
