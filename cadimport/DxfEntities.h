// The BLOCKS and ENTITIES sections: block definitions become the block
// library, the drawing's entities arrows, symbols, streams and texts. Only
// what the flow-sheet model can carry is taken; everything else is warned
// about and passed over.
#pragma once

#include "cadimport/Cadimport.h"
#include "cadimport/DxfReader.h"

// Keyword identifiers of the two sections' tables, beside the master ones.
enum : WORD {
    kKwLine = 410,
    kKwCircle = 420,
    kKwArc = 430,
    kKwTrace = 440,
    kKwText = 450,
    kKwPolyline = 460,
    kKwInsert = 500,
    kKwSolid = 510,
    kKwAttdef = 530,
};

extern const DxfKeywordTable kDxfBlockKeywords;
extern const DxfKeywordTable kDxfEntityKeywords;

// From the section's name group to its ENDSEC (left current). FALSE when
// the import must stop: Cancel, a table that cannot grow, too many blocks
// or symbols.
BOOL ReadBlocks(DxfContext& ctx, DxfGroup& group);
BOOL ReadEntities(DxfContext& ctx, DxfGroup& group);

// The identifier of the next symbol of this import, 1 to 65,535. One more
// shows box 1332 and gives FALSE.
BOOL NextSymbolId(WORD* id);
// Each import numbers its symbols from 1.
void ResetSymbolIds();

// A SOLID is an arrow when it is a triangle with its tip midway over a
// horizontal or vertical base; its angle is 0, 90, 180 or 270.
BOOL SolidIsArrow(const FPOINT corners[4], FPOINT* tip, double* angle);

// The arrow test's comparison: within half a percent of the first value
// (of the second when the first is 0).
BOOL NearlyEqual(double a, double b);
