// The import from start to end: read the file, turn the drawing so that y
// grows downwards, measure blocks and drawing, fit the drawing to the
// largest paper of its series (so always A0) and convert DXF units, one
// millimetre each at scale 1, to tenths of a millimetre.
#pragma once

#include "cadimport/CadExtents.h"
#include "cadimport/DxfReader.h"
#include "platform/WinHandles.h"

struct CadDrawingSetup {
    CadExtents extents;          ///< of the drawing, from the dimension pass
    double unitsFactor = 10.0;   ///< drawing units per DXF unit
    double scale = 1.0;          ///< reduced by the paper fit, never enlarged
    BOOL metric = TRUE;          ///< the paper series
};

// The largest scale at which extents, in DXF units, fit the series' first
// paper with a unit to spare; 1e36 for a drawing without extents, and for
// one whose extents overflow.
double MaxPaperScale(const CadExtents& extents, double unitsFactor, BOOL metric);

// Symbols, streams, arrows and texts, in that order: the first that has
// records starts the rectangle. All 0 when none has.
CadExtents DimensionPass();

// The main routine on a reading context: 0 when the import failed, else
// the result of the block extents pass.
INT RunImport(DxfContext& ctx);

// The last import's extents, units and scale.
const CadDrawingSetup& LastDrawingSetup();
// TRUE while LoadMyDXFFile runs.
BOOL ImportRunning();
