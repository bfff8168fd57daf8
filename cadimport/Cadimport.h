// The import library's interface to the program: the transfer records, read
// in place, and the plain functions that walk and hand out the tables of the
// last import. Call order: LoadMyDXFFile; when it gives TRUE, the walks and
// getters in any order; then MyCleanMem, after every LoadMyDXFFile. The
// pointers handed out stay valid until MyCleanMem; the caller never frees
// them. Counts are the tables' whole counts.
#pragma once

#include "platform/CString.h"
#include "platform/WinHandles.h"
#include "platform/windef.h"
#include "platform/wingdi.h"

#include <cstddef>

// The one iterator record of the library, reused by every walk.
struct CADIMPORT_TFER {
    INT count;
    INT index;
};

struct FPOINT {
    double x;
    double y;
};

struct FARROW {
    double x;
    double y;
    WORD layer;         ///< position in the layer list
    BYTE pad1[6];
    double angle;       ///< degrees
    double scale;
};

struct FSYMBOL {
    double x;
    double y;
    WORD layer;
    BYTE pad1[6];
    double angle;       ///< degrees
    WORD block;         ///< position in the block header table
    BYTE pad2[6];
    double scale;
    WORD id;            ///< 1 to 65,535, unique while the library stays loaded
    BYTE pad3[6];
};

struct FSTREAM {
    WORD vertexCount;   ///< at least 2
    WORD firstVertex;
    WORD layer;
    WORD lineType;
};

struct FTEXTHDR {
    double x;           ///< insertion point: base line, left
    double y;
    WORD layer;
    BYTE pad1[2];
    INT rotation;       ///< whole degrees, -359 to 359
    WORD italic;        ///< 1 for an oblique text
    BYTE pad2[6];
    double height;      ///< as in the file, never 0
    DWORD textOffset;   ///< in the character table
    WORD style;         ///< position in the text-style list
    WORD owner;         ///< symbol id of the insertion it was an attribute of, or 0
};

struct DXFLIB_HDRSTRUCT {
    char name[32];      ///< NUL-terminated when shorter than 32
    WORD nameEnd;       ///< 0: ends a 32-character name
    WORD layer;         ///< always 0
    DWORD primOffset;   ///< of the first primitive in the primitive data
    WORD primCount;
    BYTE pad1[6];
    double extents[4];  ///< min x, min y, max x, max y
};

// The block library's primitives: in the primitive data each is a WORD type
// followed by its payload, so payloads stand unaligned and are copied in
// and out with memcpy. Coordinates are relative to the block's base point.
enum DXFLIB_PRIMTYPE : WORD {
    DXFLIB_LINE = 0,
    DXFLIB_POLYLINE = 1,    ///< 2 is never written
    DXFLIB_CIRCLE = 3,
    DXFLIB_ARC = 4,
    DXFLIB_INSERT = 5,
    DXFLIB_TEXT = 6,
};

struct DXFLIB_LINE_DATA {
    double x1, y1, x2, y2;
    WORD lineType;
    BYTE pad[6];
};

// Followed by vertexCount FPOINTs.
struct DXFLIB_POLYLINE_DATA {
    WORD vertexCount;
    WORD lineType;
};

struct DXFLIB_CIRCLE_DATA {
    double x, y, radius;
    WORD lineType;
    BYTE pad[6];
};

struct DXFLIB_ARC_DATA {
    double x, y, radius;
    double startAngle;  ///< degrees, anticlockwise to the end
    double endAngle;
    WORD lineType;
    BYTE pad[6];
};

struct DXFLIB_INSERT_DATA {
    char name[32];      ///< NUL-terminated when shorter than 32
    WORD nameEnd;       ///< 0: ends a 32-character name
    BYTE pad[6];
    double x, y;
    double scale;
};

// Followed by charCount characters, without a terminator.
struct DXFLIB_TEXT_DATA {
    WORD style;         ///< position in the text-style list
    WORD layer;
    BYTE pad1[4];
    double x, y;
    double rotation;    ///< whole degrees, -359 to 359
    double height;
    double italic;      ///< 0 or 1; 255 leaves the style's own
    WORD charCount;
    BYTE pad2[6];
};

static_assert(sizeof(DXFLIB_LINE_DATA) == 40, "record layout");
static_assert(sizeof(DXFLIB_POLYLINE_DATA) == 4, "record layout");
static_assert(sizeof(DXFLIB_CIRCLE_DATA) == 32 && offsetof(DXFLIB_CIRCLE_DATA, lineType) == 24,
              "record layout");
static_assert(sizeof(DXFLIB_ARC_DATA) == 48 && offsetof(DXFLIB_ARC_DATA, lineType) == 40,
              "record layout");
static_assert(sizeof(DXFLIB_INSERT_DATA) == 64 && offsetof(DXFLIB_INSERT_DATA, x) == 40 &&
              offsetof(DXFLIB_INSERT_DATA, y) == 48 && offsetof(DXFLIB_INSERT_DATA, scale) == 56,
              "record layout");
static_assert(sizeof(DXFLIB_TEXT_DATA) == 56 && offsetof(DXFLIB_TEXT_DATA, x) == 8 &&
              offsetof(DXFLIB_TEXT_DATA, rotation) == 24 && offsetof(DXFLIB_TEXT_DATA, height) == 32 &&
              offsetof(DXFLIB_TEXT_DATA, italic) == 40 && offsetof(DXFLIB_TEXT_DATA, charCount) == 48,
              "record layout");

static_assert(sizeof(FPOINT) == 16, "record layout");
static_assert(sizeof(FARROW) == 40 && offsetof(FARROW, angle) == 24, "record layout");
static_assert(sizeof(FSYMBOL) == 56 && offsetof(FSYMBOL, block) == 32 &&
              offsetof(FSYMBOL, scale) == 40 && offsetof(FSYMBOL, id) == 48, "record layout");
static_assert(sizeof(FSTREAM) == 8, "record layout");
static_assert(sizeof(FTEXTHDR) == 48 && offsetof(FTEXTHDR, rotation) == 20 &&
              offsetof(FTEXTHDR, italic) == 24 && offsetof(FTEXTHDR, height) == 32 &&
              offsetof(FTEXTHDR, textOffset) == 40 && offsetof(FTEXTHDR, style) == 44 &&
              offsetof(FTEXTHDR, owner) == 46, "record layout");
static_assert(sizeof(DXFLIB_HDRSTRUCT) == 80 && offsetof(DXFLIB_HDRSTRUCT, primOffset) == 36 &&
              offsetof(DXFLIB_HDRSTRUCT, primCount) == 40 &&
              offsetof(DXFLIB_HDRSTRUCT, extents) == 48, "record layout");

// Reads the DXF file open on fd from its position to the end and turns it
// into the tables: y downwards, fitted to A0, in tenths of a millimetre.
// The owner parents every box and window of the import; without one the
// import shows no window of its own (boxes still come), and measures text
// on a 96 dpi memory context. TRUE when the drawing was read and
// converted; the tables hold what was read either way, until MyCleanMem.
// An import started while one runs fails at once.
BOOL LoadMyDXFFile(int fd, HWND owner, HINSTANCE instance, char* path);

// Text conversions shared by the import's measuring and the program. Font
// heights are whole numbers, so both first bring the height to 10 or more.
//
// The drawing height of a text of DXF height `height` in the font of lf:
// lf's height becomes the cell for 1.5 times the height (the change stays
// in lf) and the result is the negative character height that keeps the
// font's proportions. 0 for a height of 0 or one that is not finite.
double DxfTextHtToWin(HDC dc, LOGFONT* lf, double height);
// Moves a base-line point to the top of the character cell (y grows
// downwards) for the font of lf as it stands.
void DxfTextPosToWin(HDC dc, LOGFONT* lf, double height, FPOINT* point);

CADIMPORT_TFER* GetCadimportTfer();

// The walk over the ten layer-name slots, used or not.
void Cadimport_GetLayers(CADIMPORT_TFER* tfer);
BOOL Cadimport_IsItemAvailable(CADIMPORT_TFER* tfer);
// Empty for a free slot, and for an index outside the walk.
CString Cadimport_GetLayerName(CADIMPORT_TFER* tfer);
void Cadimport_Next(CADIMPORT_TFER* tfer);

void Cadimport_GetTextStyles(CADIMPORT_TFER* tfer);
// The name of text style [index], its font copied to out; an index outside
// the list gives an empty name and a zero font.
CString Cadimport_GetTextStyle(CADIMPORT_TFER* tfer, LOGFONT* out);

// Each gives the table's count and sets the pointers (null when empty).
int Cadimport_GetDXFLib(CADIMPORT_TFER* tfer, DXFLIB_HDRSTRUCT** headers, void** data);
int Cadimport_GetSymbols(CADIMPORT_TFER* tfer, FSYMBOL** symbols);
int Cadimport_GetText(CADIMPORT_TFER* tfer, FTEXTHDR** headers, char** characters);
int Cadimport_GetStreams(CADIMPORT_TFER* tfer, FSTREAM** headers, void** vertices);
int Cadimport_GetArrows(CADIMPORT_TFER* tfer, FARROW** arrows);

// Frees every table of the last import and empties the ten slots; nothing
// while an import runs, whose tables are still being filled.
void MyCleanMem();
