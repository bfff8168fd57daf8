/*
 * Hands the tables of an import to the program: the table getters give out the pointers held in
 * CadState() with their record counts, so the records themselves are not copied. The two walks,
 * over layer names and over text styles, share one count-and-index record, so starting either one
 * ends the other. A walk starts with Cadimport_GetLayers or Cadimport_GetTextStyles and then
 * repeats the availability test, the read and Cadimport_Next.
 */
#include "cadimport/Cadimport.h"

#include "cadimport/CadBlock.h"
#include "cadimport/CadTables.h"
#include "cadimport/DxfImport.h"

#include <cstring>

namespace {

CADIMPORT_TFER g_tfer;

// The table's count and data, or 0 and null for an empty one.
template <class T>
int Hand(void* table, T** out)
{
    *out = static_cast<T*>(table);
    return int(BlockCount(table));
}

} // namespace

CADIMPORT_TFER* GetCadimportTfer() { return &g_tfer; }

void Cadimport_GetLayers(CADIMPORT_TFER* tfer)
{
    // The count is the number of slots, not of layers, so free slots come up in the walk and read
    // as empty names.
    tfer->count = kCadSlotCount;
    tfer->index = 0;
}

BOOL Cadimport_IsItemAvailable(CADIMPORT_TFER* tfer) { return tfer->index < tfer->count; }

CString Cadimport_GetLayerName(CADIMPORT_TFER* tfer)
{
    // The bound is that of the slot array, not tfer->count, which may stem from a text-style walk
    // longer than the slots.
    if (tfer->index < 0 || tfer->index >= kCadSlotCount)
        return CString();
    return CString(CadState().slots[tfer->index]);
}

void Cadimport_Next(CADIMPORT_TFER* tfer) { ++tfer->index; }

void Cadimport_GetTextStyles(CADIMPORT_TFER* tfer)
{
    tfer->count = INT(BlockCount(CadState().textStyles));
    tfer->index = 0;
}

CString Cadimport_GetTextStyle(CADIMPORT_TFER* tfer, LOGFONT* out)
{
    void* styles = CadState().textStyles;
    if (tfer->index < 0 || DWORD(tfer->index) >= BlockCount(styles)) {
        if (out)
            std::memset(out, 0, sizeof(*out));
        return CString();
    }
    const DXFSTYLE* style = BlockAt<DXFSTYLE>(styles, DWORD(tfer->index));
    if (out)
        *out = style->font;
    return CString(style->name);
}

int Cadimport_GetDXFLib(CADIMPORT_TFER*, DXFLIB_HDRSTRUCT** headers, void** data)
{
    *data = CadState().blockData;
    return Hand(CadState().blockHeaders, headers);
}

int Cadimport_GetSymbols(CADIMPORT_TFER*, FSYMBOL** symbols)
{
    return Hand(CadState().symbols, symbols);
}

int Cadimport_GetText(CADIMPORT_TFER*, FTEXTHDR** headers, char** characters)
{
    *characters = static_cast<char*>(CadState().textChars);
    return Hand(CadState().textHeaders, headers);
}

int Cadimport_GetStreams(CADIMPORT_TFER*, FSTREAM** headers, void** vertices)
{
    *vertices = CadState().vertices;
    return Hand(CadState().streams, headers);
}

int Cadimport_GetArrows(CADIMPORT_TFER*, FARROW** arrows) { return Hand(CadState().arrows, arrows); }

void MyCleanMem()
{
    if (!ImportRunning())
        CadFreeTables();
}
