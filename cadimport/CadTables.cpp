/*
 * Keeps the one set of tables an import fills and hands out positions in its layer, line-type and
 * text-style lists. A name is looked up in a hash index, and only when it is absent does
 * AppendNamed add a record and its index entry, so list and index stay in step. AddLayer draws on
 * the other parts: it needs a line type and tries for a slot before the layer itself is appended.
 * Positions hold until CadFreeTables empties lists, indexes and slots together.
 */
#include "cadimport/CadTables.h"

#include "cadimport/CadBlock.h"
#include "cadimport/CadHelpers.h"
#include "cadimport/CadLibrary.h"
#include "cadimport/CadMessages.h"
#include "cadimport/CadStringIds.h"

#include <cstring>
#include <string>
#include <unordered_map>

namespace {

CadTables g_tables;

// Name to first position, one per list; emptied with the tables.
std::unordered_map<std::string, WORD> g_layerIndex;
std::unordered_map<std::string, WORD> g_lineTypeIndex;
std::unordered_map<std::string, WORD> g_styleIndex;

// A record stores the name cut to its field, so the lookup cuts it too.
std::string Key(const char* name)
{
    // Names that agree in their first 32 characters share one key, and so one record; case counts.
    return std::string(name, ::strnlen(name, kCadNameLength));
}

WORD Find(const std::unordered_map<std::string, WORD>& index, const char* name)
{
    const auto it = index.find(Key(name));
    return it == index.end() ? kCadUnset : it->second;
}

// Appends a record to a list and indexes its name; FALSE, with the list's
// own message, when a WORD position could not reach it.
template <class T>
BOOL AppendNamed(void*& list, std::unordered_map<std::string, WORD>& index, const T& record,
                 UINT tooMany, WORD* position)
{
    const DWORD count = BlockCount(list);
    // The last position given is 0xFFFE: at a count of 0xFFFF the next one would equal kCadUnset.
    if (count >= kCadMaxNames) {
        LogMessage(tooMany);
        return FALSE;
    }
    if (!BlockAppend(list, &record, 1, sizeof(T)))
        return FALSE;
    // Comes after the append, so no index entry points at a record that was not stored; emplace
    // keeps an earlier entry of the same name.
    index.emplace(record.name, WORD(count));
    *position = WORD(count);
    return TRUE;
}

WORD LineNameNumber(const char* name)
{
    static const char* const names[] = {"Solid", "Dash", "Dot", "DashDot", "DashDD", "Thick"};
    // Numbers start at 1: "dash" in any case gives 2, while "CONTINUOUS" falls through to 0.
    for (WORD i = 0; i < 6; ++i)
        if (EqualNoCase(name, names[i]))
            return WORD(i + 1);
    return 0;
}

} // namespace

CadTables& CadState() { return g_tables; }

void CadFreeTables()
{
    for (void** table : {&g_tables.arrows, &g_tables.symbols, &g_tables.textHeaders,
                         &g_tables.textChars, &g_tables.streams, &g_tables.vertices,
                         &g_tables.blockHeaders, &g_tables.blockData, &g_tables.layers,
                         &g_tables.lineTypes, &g_tables.textStyles})
        BlockFree(*table);
    std::memset(g_tables.slots, 0, sizeof(g_tables.slots));
    // A position left here would outlive its record and make a later lookup find names in lists
    // that were freed.
    g_layerIndex.clear();
    g_lineTypeIndex.clear();
    g_styleIndex.clear();
    ClearBlockIndex();
}

WORD FindLayer(const char* name) { return Find(g_layerIndex, name); }
WORD FindLineType(const char* name) { return Find(g_lineTypeIndex, name); }
WORD FindTextStyle(const char* name) { return Find(g_styleIndex, name); }

BOOL AddLayerSlot(const char* name, WORD* slot)
{
    for (WORD i = 0; i < kCadSlotCount; ++i) {
        // An empty first character marks a free slot, which is how CadFreeTables and a failed
        // AddLayer give slots back.
        if (g_tables.slots[i][0] == '\0') {
            CopyBounded(g_tables.slots[i], name, kCadSlotNameLength);
            *slot = i;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL FindOrAddLineType(const char* name, BOOL add, WORD* index)
{
    *index = FindLineType(name);
    if (*index != kCadUnset || !add)
        return TRUE;
    DXFLTYPE record{};
    CopyBounded(record.name, name, kCadNameLength);
    record.lineName = LineNameNumber(record.name);
    return AppendNamed(g_tables.lineTypes, g_lineTypeIndex, record, IDS_CAD_TOO_MANY_LINE_TYPES,
                       index);
}

BOOL LineTypeReference(const char* name, WORD* reference)
{
    if (EqualNoCase(name, "BYLAYER")) {
        *reference = kCadUnset;
        return TRUE;
    }
    return FindOrAddLineType(name, TRUE, reference);
}

BOOL FindOrAddTextStyle(const char* name, WORD* index, double* fixedHeight)
{
    *index = FindTextStyle(name);
    if (*index == kCadUnset) {
        // A style first met by name gets height 0 and an all-zero font; a later AddTextStyle of
        // that name leaves this record as it is.
        DXFSTYLE record{};
        CopyBounded(record.name, name, kCadNameLength);
        if (!AppendNamed(g_tables.textStyles, g_styleIndex, record, IDS_CAD_TOO_MANY_TEXT_STYLES,
                         index))
            return FALSE;
    }
    *fixedHeight = BlockAt<DXFSTYLE>(g_tables.textStyles, *index)->fixedHeight;
    return TRUE;
}

BOOL AddTextStyle(const DXFSTYLE& style)
{
    if (FindTextStyle(style.name) != kCadUnset)
        return TRUE;
    WORD index = 0;
    return AppendNamed(g_tables.textStyles, g_styleIndex, style, IDS_CAD_TOO_MANY_TEXT_STYLES,
                       &index);
}

BOOL AddLayer(const char* name, WORD* index, WORD* lineTypeReference)
{
    const WORD found = FindLayer(name);
    if (found != kCadUnset) {
        *index = found;
        if (lineTypeReference)
            *lineTypeReference = BlockAt<DXFLAYER>(g_tables.layers, found)->lineType;
        return TRUE;
    }
    DXFLAYER record{};
    CopyBounded(record.name, name, kCadNameLength);
    // A full list stops the reading before the layer changes anything else.
    if (BlockCount(g_tables.layers) >= kCadMaxNames) {
        LogMessage(IDS_CAD_TOO_MANY_LAYERS);
        return FALSE;
    }
    // A null reference and an unset one both end up with the position of CONTINUOUS, added on
    // first use.
    record.lineType = lineTypeReference ? *lineTypeReference : kCadUnset;
    if (record.lineType == kCadUnset && !FindOrAddLineType("CONTINUOUS", TRUE, &record.lineType))
        return FALSE;
    if (!AddLayerSlot(record.name, &record.slot)) {
        record.slot = kCadUnset;
        record.noSlot = 1;
    }
    if (!AppendNamed(g_tables.layers, g_layerIndex, record, IDS_CAD_TOO_MANY_LAYERS, index)) {
        // The slot goes back when the layer was not stored; a CONTINUOUS line type added above
        // stays in its list.
        if (record.slot != kCadUnset)
            g_tables.slots[record.slot][0] = '\0';
        return FALSE;
    }
    // Gives the caller the line type actually stored, so an unset reference comes back as a real
    // position.
    if (lineTypeReference)
        *lineTypeReference = record.lineType;
    return TRUE;
}
