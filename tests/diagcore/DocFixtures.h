// What the drawing document's tests share: a drawing of every graphic
// kind, storing a body and reading it back as the program does.
#pragma once

#include "diagcore/shell/KelDoc.h"

#include "../uibase/ArchiveFixtures.h"
#include "tests/support/RouteScene.h"

class KelDocOptions;
class KelLineStyleMgr;
class KelTextStyleMgr;

// The body's fields 2 to 6 and the units and paper, as read.
struct BodyValues {
    DWORD nextId = 0, saveTime = 0, old = 0, value3 = 0, r4 = 0, r5 = 0;
    BYTE units = 0;
    double wd = 0, ht = 0;
};

// The body of doc with the given lists, at version 4.44.
ByteVec StoreBody(KelDoc& doc, KelGraphicList& graphics, KelGraphicList& associations);
ByteVec StoreDoc(KelDoc& doc);

// Reads bytes into doc as the program does: the body into a temporary
// global options, merged afterwards, the archive's document doc. The
// archive cause, none when it read.
int ReadDoc(KelDoc& doc, const ByteVec& bytes, BodyValues& v, BYTE minor = 44);

// Stored bodies alike but for their first field, the save time.
void ExpectSameButTheSaveTime(const ByteVec& first, const ByteVec& second);

KelTextStyleMgr& LiveTexts();
KelLineStyleMgr& LiveLines();

// A drawing of a stream, a text, an arrow, a rectangle, an ellipse, an arc
// and a symbol of the drawing's private library on a layer of its own, the
// text leading an association with the stream, other options, inch units.
struct Drawing {
    KelDoc doc;
    KelGraphic* stream = nullptr;
    KelGraphic* text = nullptr;
    KelGraphic* arrow = nullptr;
    KelGraphic* symbol = nullptr;
    KelLayer* pipes = nullptr;

    Drawing();
    // g joins the drawing on the layer "Pipes" under the next identifier.
    void Add(KelGraphic* g);
};
