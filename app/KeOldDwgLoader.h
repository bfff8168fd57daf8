#pragma once

#include "platform/windef.h"

class KeDoc; class KelaArchive;
// The archive stands after an old drawing's header. Reads the rest into the document's
// own lists and options. FALSE with the archive's abort flag set when it gives up; a
// short read throws the end-of-file exception; on failure it has freed what it made.
// It does not re-snap arrows nor post 32916: Serialize does.
BOOL KeLoadOldDrawing(KeDoc& doc, KelaArchive& ar);
