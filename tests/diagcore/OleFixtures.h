// What the reference-point and embedded-object tests share: a memory DC
// of the 96-dot-an-inch screen with its drawing context, and writers of
// embedded-item records and of the graphic records that hold them.
#pragma once

#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelContainer.h"
#include "diagcore/model/KelOptions.h"
#include "platform/COleDocument.h"

#include "GraphicFixtures.h"
#include "tests/support/ItemRecordWriter.h"

#include <string>
#include <vector>

namespace ole_test {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A memory DC over a white bitmap, with a drawing context on the options.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Logical units twice the size of pixels.
    void Zoom2();
    // A device pixel's colour, whatever the mapping.
    COLORREF At(int x, int y);
    int Count(COLORREF c);
    // The box of the pixels that are not white (half-open); all zero when
    // there are none.
    RECT InkBox();

    const int width, height;
    CDC dc;
    CBitmap bitmap;
    KelOptions options;
    Kel2Draw draw;

private:
    CBitmap* m_old = nullptr;
};

// An item record as the item stores it.
Bytes& ItemRecord(Bytes& b, const ItemFields& f);

// A new KelGraphicOle at (x, y) with an empty relative enclosure, no
// styles and no vertices; its item reference follows.
Bytes& NewOleGraphicHead(Bytes& b, LONG x, LONG y);

// An item read from the record's bytes into the document.
KelContainer* ItemFromRecord(COleDocument& document, const ItemFields& f);

} // namespace ole_test
