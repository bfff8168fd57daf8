// The drawing's transfer tables (everything outside block definitions):
// arrows, symbols, streams with their vertices, texts with their
// characters. The readers append to them; the main routine then mirrors,
// measures and scales them in place, in that order, and the program reads
// them as they stand until MyCleanMem. Each append that cannot grow its
// table logs message 501 and gives FALSE, which ends the import.
#pragma once

#include "cadimport/CadExtents.h"
#include "cadimport/Cadimport.h"

constexpr double kArrowMeasure = 10.0;   ///< arrows and texts are measured at ten times
constexpr double kArrowHalfSize = 20.0;

BOOL AppendArrow(double x, double y, WORD layer, double scale, double angle);
BOOL AppendSymbol(WORD id, double x, double y, WORD block, WORD layer, double scale, double angle);
// The text and its NUL go to the character table first, then the header
// with the offset the character table had before.
BOOL AppendText(double x, double y, WORD layer, WORD style, double height, INT rotation,
                WORD italic, WORD owner, const char* text);

// Collects one stream's vertices, then keeps the stream when it has at
// least two and at most 65,535 of them (its count is a WORD); otherwise
// warning 1324 and nothing is kept.
class CadStreamBuilder {
public:
    CadStreamBuilder() = default;
    ~CadStreamBuilder();
    CadStreamBuilder(const CadStreamBuilder&) = delete;
    CadStreamBuilder& operator=(const CadStreamBuilder&) = delete;

    void Start(WORD layer, WORD lineType);
    BOOL AddVertex(double x, double y);
    // FALSE only when a table could not grow.
    BOOL Finish();

    DWORD Count() const;
    FPOINT Vertex(DWORD index) const;

private:
    void* m_buffer = nullptr;   ///< FPOINT, a growable block
    WORD m_layer = 0;
    WORD m_lineType = 0;
};

// The arrow offset of the measuring constants, set at initialisation.
void SetArrowMeasure(double offsetX, double offsetY);

// The box of an arrow at (x, y): only the four right angles have a size.
CadExtents ArrowBox(double x, double y, double scale, double angle, double measure);

// Negates every y of arrows, symbols, vertices and texts.
void MirrorDrawing();
// Multiplies positions (and text heights) by f; with scaleArrows the
// arrows' scale field too.
void ScaleDrawing(double f, BOOL scaleArrows);

BOOL DrawingIsEmpty();

// Each table's rectangle, FALSE when it has no records. Symbols take the
// extents of their blocks; texts are measured on the import's measuring
// context. An entity whose box is not finite or reaches beyond
// kCadFarLimit from the origin is left out, and counted in *leftOut when
// given: one such entity would shrink the rest of the drawing to nothing.
constexpr double kCadFarLimit = 1e12;
BOOL ArrowExtents(CadExtents* extents, DWORD* leftOut = nullptr);
BOOL StreamExtents(CadExtents* extents, DWORD* leftOut = nullptr);
BOOL SymbolExtents(CadExtents* extents, DWORD* leftOut = nullptr);
BOOL TextExtents(CadExtents* extents, DWORD* leftOut = nullptr);
