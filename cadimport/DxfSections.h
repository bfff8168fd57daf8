// The section loop of a DXF file and its TABLES section, which fills the
// library's line-type, layer and text-style lists. BLOCKS and ENTITIES have
// their own readers (DxfEntities.h); HEADER and any other section are
// passed over.
#pragma once

#include "cadimport/DxfReader.h"

// Until end of file: each section is read or passed over. A file without
// its EOF keyword is warned about and still read. FALSE when reading must
// stop (Cancel, a table that cannot grow, too many names, blocks or symbols).
BOOL ReadSections(DxfContext& ctx);

// The TABLES section, from its SECTION group up to its ENDSEC.
BOOL ReadTables(DxfContext& ctx, DxfGroup& group);
