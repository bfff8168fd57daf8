// The library's one set of tables for the import under way, and the three
// name lists that TABLES and the entity readers fill: layers, line types and
// text styles. Every table is a growable block (CadBlock.h) owned here from
// its first append to MyCleanMem. Records refer to list entries by WORD
// positions, so a list holds at most kCadMaxNames entries; 0xFFFF stays
// free to mean "unset". Lookups go through an index that gives the first
// record of a name, as a walk from the start would.
#pragma once

#include "platform/windef.h"

constexpr int kCadNameLength = 32;      ///< of layer, line-type and style names
constexpr int kCadSlotNameLength = 39;  ///< of a layer-name slot
constexpr int kCadSlotCount = 10;
constexpr WORD kCadUnset = 0xFFFF;
constexpr DWORD kCadMaxNames = 0xFFFF;  ///< a WORD position, less the unset value

struct DXFLAYER {
    char name[kCadNameLength + 1];
    WORD slot;          ///< in the layer-name slots; kCadUnset without one
    WORD lineType;      ///< position in the line-type list
    DWORD noSlot;       ///< 1 when all ten slots were taken
};

struct DXFLTYPE {
    char name[kCadNameLength + 1];
    WORD lineName;      ///< 1 to 6 for "Solid" ... "Thick", 0 for any other
};

struct DXFSTYLE {
    char name[kCadNameLength + 1];
    double fixedHeight; ///< the style's height, 0 when none
    LOGFONT font;
};

static_assert(sizeof(DXFLAYER) == 44, "record layout");
static_assert(sizeof(DXFLTYPE) == 36, "record layout");
static_assert(sizeof(DXFSTYLE) == 112, "record layout");

struct CadTables {
    void* arrows = nullptr;       ///< FARROW
    void* symbols = nullptr;      ///< FSYMBOL
    void* textHeaders = nullptr;  ///< FTEXTHDR
    void* textChars = nullptr;    ///< each text and its NUL; counted in bytes
    void* streams = nullptr;      ///< FSTREAM
    void* vertices = nullptr;     ///< FPOINT
    void* blockHeaders = nullptr; ///< DXFLIB_HDRSTRUCT
    void* blockData = nullptr;    ///< the block library's typed primitives
    void* layers = nullptr;       ///< DXFLAYER
    void* lineTypes = nullptr;    ///< DXFLTYPE
    void* textStyles = nullptr;   ///< DXFSTYLE
    char slots[kCadSlotCount][kCadSlotNameLength + 1] = {};
};

CadTables& CadState();

// Frees every table and index and empties the slots.
void CadFreeTables();

// The first record of that exact name, or kCadUnset.
WORD FindLayer(const char* name);
WORD FindLineType(const char* name);
WORD FindTextStyle(const char* name);

// The first free slot receives the name (cut to 39 characters); FALSE when
// all ten are taken.
BOOL AddLayerSlot(const char* name, WORD* slot);

// Finds the line type; when absent and add is set, appends it (name cut to
// 32 characters). *index is kCadUnset when absent and not added. FALSE only
// when the list cannot take it: the reading stops.
BOOL FindOrAddLineType(const char* name, BOOL add, WORD* index);

// "BYLAYER", in any case, leaves the reference unset; any other name is
// found or added.
BOOL LineTypeReference(const char* name, WORD* reference);

// Finds the style or appends an all-zero record of that name; gives its
// index and fixed height.
BOOL FindOrAddTextStyle(const char* name, WORD* index, double* fixedHeight);

// Appends a style read from the STYLE table unless its name is listed.
BOOL AddTextStyle(const DXFSTYLE& style);

// Enters a layer: an existing one gives its index and, when a reference is
// given, hands it its line type. A new one takes the given line type, or
// "CONTINUOUS" when none is given or it is unset, and the first free slot.
// FALSE when the reading must stop.
BOOL AddLayer(const char* name, WORD* index, WORD* lineTypeReference);
