// The reader of drawings written before the current format (versions 2.1
// to 4.2): their graphics, layers and views are memory images of records
// laid out by a 16-bit compiler, read here into the program's model.
//
// Every byte is outside input. A count is checked against what the rest of
// the file can hold before anything is made (endOfFile when it cannot); an
// index must name an element that was read: a stream's vertices inside the
// vertex array, layer and draw-layer indices inside the layers, at most 10
// layers a view, a face inside the face table, a text inside the string
// pool and ending there (badIndex otherwise). What the read makes is held
// by the reader and reaches the document only when the whole file was read.
#pragma once

#include "platform/windef.h"

class KeDoc;
class KelaArchive;

// The archive stands after an old drawing's header (DetectFile of kind 100
// read it). Reads the rest into the document's own lists and options.
// Gives FALSE with the archive's abort flag set when it gives up (the user
// refused a missing library); a short read throws the archive's
// end-of-file exception, a broken limit its badIndex, an impossible value
// (a size or scale no float holds) its generic one. On failure it has
// freed what it made and removed the text styles it added to the
// program-wide manager; libraries the user chose to load stay. It does not
// re-snap arrows nor post the re-centring command: the caller does.
BOOL KeLoadOldDrawing(KeDoc& doc, KelaArchive& ar);
