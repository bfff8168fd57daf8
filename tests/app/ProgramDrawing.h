// What the program's tests share: a small drawing of the program's four
// graphic kinds, the class names objects were made under, and a file's
// bytes.
#pragma once

#include "app/KeDoc.h"

#include "diagcore/model/KelGraphicList.h"
#include "tests/support/RouteScene.h"

#include <memory>
#include <string>
#include <vector>

class CObject;

// The name of the class an object of the model was made as; empty for
// other objects.
const char* ClassName(const CObject* object);
// The classes of a list's graphics, in order.
std::vector<std::string> ClassesOf(KelGraphicList& list);

std::string Slurp(const std::string& path);

// A class record as stored: a WORD length, then the name with every byte
// masked by 0xA5.
std::string StoredClassName(const char* name);


// A drawing of the four graphic kinds the program specialises, each made
// by the factory, the symbol from the drawing's private library: a stream
// from (0, 0) to (500, 0), a text at (100, 100), an arrow at (250, 0) and
// a symbol at (-300, 0), identifiers 1 to 4 in that order.
struct ProgramDrawing {
    std::unique_ptr<KeDoc> doc{static_cast<KeDoc*>(RUNTIME_CLASS(KeDoc)->CreateObject())};

    ProgramDrawing();
    KelGraphic* At(int index) const;
};
