// The block library of an import: one DXFLIB_HDRSTRUCT per kept block, in
// the order of the BLOCKS section, and the primitive data holding every
// kept block's typed primitives one after another. Blocks are found by
// exact name through an index that gives the first header of a name.
//
// After reading, the main routine mirrors the primitive data (lines,
// polylines and circles only: the program reads arcs, insertions and texts
// as the file gave them), computes each block's extents once, and scales
// headers and primitives.
#pragma once

#include "cadimport/CadExtents.h"
#include "cadimport/Cadimport.h"

constexpr DWORD kCadMaxBlocks = 0xFFFF;       ///< a WORD index, less the unset value
constexpr DWORD kCadMaxPrimitives = 0xFFFF;   ///< the header's WORD count
constexpr DWORD kCadMaxVertices = 0xFFFF;     ///< a polyline's WORD count
extern const char kArrowBlockName[];          ///< how the program writes its arrows

// Collects the primitives of the block being read, relative to its base
// point, and keeps the block at its end.
class CadBlockBuilder {
public:
    CadBlockBuilder() = default;
    ~CadBlockBuilder();
    CadBlockBuilder(const CadBlockBuilder&) = delete;
    CadBlockBuilder& operator=(const CadBlockBuilder&) = delete;

    // Forgets what was collected and starts the block at the primitive
    // data's present end.
    void Begin(const char* name, double baseX, double baseY);
    void Clear();
    const char* Name() const { return m_name; }

    // Each FALSE only when the buffer could not grow. The polyline is
    // dropped with warning 1324 when it has more vertices than its WORD
    // count can tell.
    BOOL AddLine(double x1, double y1, double x2, double y2, WORD lineType);
    BOOL AddPolyline(const FPOINT* points, DWORD count, WORD lineType);
    BOOL AddCircle(double x, double y, double radius, WORD lineType);
    BOOL AddArc(double x, double y, double radius, double start, double end, WORD lineType);
    BOOL AddInsert(const char* name, double x, double y, double scale);
    BOOL AddText(WORD style, WORD layer, double x, double y, INT rotation, double height,
                 WORD italic, const char* text);

    // ENDBLK: keeps a block of 1 to 65,535 primitives (none: warning 1319,
    // more: 1323). FALSE when the tables cannot take it; a 65,536th block
    // stops the import.
    BOOL End();

private:
    BOOL Add(WORD type, const void* payload, DWORD size, const void* tail = nullptr,
             DWORD tailSize = 0);

    char m_name[33] = {};
    double m_baseX = 0;
    double m_baseY = 0;
    DWORD m_offset = 0;         ///< of the block's first primitive in the primitive data
    void* m_buffer = nullptr;   ///< the block's primitives; counted in primitives
};

// The first header of that exact name, or kCadUnset.
WORD FindBlockIndex(const char* name);
// As FindBlockIndex; an unknown name logs 1308.
WORD FindBlock(const char* name);
// Forgets the index; the tables' clean-up calls it.
void ClearBlockIndex();

// The box of the anticlockwise sweep from start to end degrees, angles
// brought into 0 to 360: the end points and every axis point passed.
CadExtents ArcBox(double x, double y, double radius, double start, double end);

// Negates y of lines, polylines and circles.
void MirrorBlockLibrary();
// Multiplies extents and primitive geometry by f.
void ScaleBlockLibrary(double f);

// Forgets which blocks were measured; the extents pass starts with it.
void ResetBlockExtents();
// Measures the block, and every block it inserts that was not yet
// measured, each once: the result is stored in the header in the frame
// whose y grows downwards. A block met again while it is being measured
// counts as having no box. FALSE when memory ran out.
BOOL BlockExtents(WORD index);
// Every block not measured yet; stops at the first failure.
BOOL ComputeBlockExtents();
