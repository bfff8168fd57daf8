// Measuring text for the extents of blocks and of the drawing. The import
// measures on one context for its whole run: the owner's client context,
// or without an owner a 96 dpi memory context. Without a context a text
// has an empty box at its point.
#pragma once

#include "cadimport/CadExtents.h"
#include "platform/WinHandles.h"

// Opens and closes the import's measuring context.
void CadMeasureOpen(HWND owner);
void CadMeasureClose();
BOOL CadCanMeasure();

// The box of text at height in a frame whose y grows downwards, relative
// to its base-line point: the top of the character cell above it, lines
// separated by carriage returns. FALSE, and an empty box, without a
// measuring context.
BOOL CadTextBox(const LOGFONT& font, double height, const char* text, CadExtents* box);
