// Drawing a laid-out text, whole or in part, and redrawing it after an
// edit. Internal to the library.
#pragma once

#include "txe/TxeLayout.h"

namespace txe {

// Draws the characters [first, end) of the text, each where a whole
// drawing puts it, with the DC's colours and background mode.
void DrawRange(HDC dc, const Layout& layout, POINT origin, size_t first, size_t end);

// After an edit: clears the lines of the old drawing that changed, in the
// DC's background colour, then draws the new text in colour and the given
// background mode, so that the DC shows what a fresh drawing shows.
void Redraw(HDC dc, const Layout& before, const Layout& after, POINT origin, COLORREF colour, int bkMode);

} // namespace txe
