// What the reference-point and embedded-object tests share: a memory DC
// of the 96-dot-an-inch screen with its drawing context, and writers of
// embedded-item records and of the graphic records that hold them.
#pragma once

#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelContainer.h"
#include "diagcore/model/KelOptions.h"
#include "platform/COleDocument.h"

#include "GraphicFixtures.h"
#include "ShapeFixtures.h"
#include "tests/support/ItemRecordWriter.h"

#include <string>
#include <vector>

namespace ole_test {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// An item record as the item stores it.
Bytes& ItemRecord(Bytes& b, const ItemFields& f);

// A new KelGraphicOle at (x, y) with an empty relative enclosure, no
// styles and no vertices; its item reference follows.
Bytes& NewOleGraphicHead(Bytes& b, LONG x, LONG y);

// An item read from the record's bytes into the document.
KelContainer* ItemFromRecord(COleDocument& document, const ItemFields& f);

} // namespace ole_test
