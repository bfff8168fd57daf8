// The layer's own addition to text output, for the text-editing library:
// part of a run drawn exactly where the whole run's TextOut puts it, so a
// text can be drawn, erased or redrawn a piece at a time and still match a
// whole drawing to the pixel. TextOut alone cannot do it: a character
// starts at a fraction of a pixel along the run, a TextOut position only
// at a whole logical unit.
#pragma once

#include "platform/wingdi.h"

// Draws the characters [first, first + count) of text (clamped to its
// length) as TextOut(dc, x, y, text, length) would draw them, with the
// DC's font, colours, background mode and text alignment; in the opaque
// mode only their stretch of the background box is filled (turned by an
// escapement that is no right angle, neighbouring stretches may meet a
// pixel apart from the whole box). The current position is not moved. FALSE for a handle that is no DC or a negative
// length, first or count.
BOOL TextOutRangeA(HDC dc, int x, int y, LPCSTR text, int length, int first, int count);
#define TextOutRange TextOutRangeA
