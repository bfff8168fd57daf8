/*
 * Walks the file section by section and fills the line type, layer and style tables, leaving
 * blocks and entities to their own readers. The current group is handed from reader to reader:
 * each stops on the code 0 group that ended its part, and the next ScanFor looks at that group
 * before reading on. FALSE travels up through every level and stops the import, while an early end
 * of file gives TRUE and keeps what was read. The header's choice of coding affects only the
 * groups read after it.
 */
#include "cadimport/DxfSections.h"

#include "cadimport/CadHelpers.h"
#include "cadimport/CadMessages.h"
#include "cadimport/CadStringIds.h"
#include "cadimport/CadTables.h"
#include "cadimport/DxfEntities.h"

namespace {

// Reads an entry's groups up to the next group with code 0; read is called
// for each. FALSE when cancelled.
template <class Read>
BOOL ReadEntry(DxfContext& ctx, DxfGroup& group, Read read)
{
    for (;;) {
        // Reading comes first, since the current group is still the keyword that opened the entry.
        if (!ReadGroup(ctx, group))
            return FALSE;
        if (group.code == 0 || ctx.AtEof())
            return TRUE;
        // The callback can stop the import too, as in ReadLayers when LineTypeReference fails.
        if (!read(group))
            return FALSE;
    }
}

// An entry ends well when a group with code 0 follows it before the end.
BOOL EntryComplete(const DxfContext& ctx, const DxfGroup& group)
{
    // ReadGroup also gives code 0 at end of file, but without text; such an entry was cut short. A
    // last keyword without a line end meets AtEof as well, yet has text and counts.
    return group.code == 0 && !(ctx.AtEof() && group.text[0] == '\0');
}

BOOL ReadLineTypes(DxfContext& ctx, DxfGroup& group)
{
    for (;;) {
        BOOL entry = FALSE, end = FALSE;
        if (!ScanFor(ctx, group, kKwLtype, kKwEndTab, &entry, &end))
            return FALSE;
        // Reached at ENDTAB and at end of file alike. ENDTAB stays current and ReadTables scans on
        // from it.
        if (!entry)
            return TRUE;
        char name[kCadNameLength + 1] = {};
        if (!ReadEntry(ctx, group, [&](const DxfGroup& g) {
                if (g.code == 2)
                    CopyBounded(name, g.text, kCadNameLength);
                return TRUE;
            }))
            return FALSE;
        WORD index = 0;
        // An entry that was cut short or has no name is passed over without stopping the import; a
        // failure to add one stops it.
        if (EntryComplete(ctx, group) && name[0] && !FindOrAddLineType(name, TRUE, &index))
            return FALSE;
    }
}

BOOL ReadLayers(DxfContext& ctx, DxfGroup& group)
{
    for (;;) {
        BOOL entry = FALSE, end = FALSE;
        if (!ScanFor(ctx, group, kKwLayer, kKwEndTab, &entry, &end))
            return FALSE;
        if (!entry)
            return TRUE;
        char name[kCadNameLength + 1] = {};
        // Stays unset when the layer has no group 6.
        WORD lineType = kCadUnset;
        if (!ReadEntry(ctx, group, [&](const DxfGroup& g) {
                if (g.code == 2)
                    CopyBounded(name, g.text, kCadNameLength);
                else if (g.code == 6)
                    return LineTypeReference(g.text, &lineType);
                return TRUE;
            }))
            return FALSE;
        WORD index = 0;
        if (EntryComplete(ctx, group) && name[0] && !AddLayer(name, &index, &lineType))
            return FALSE;
    }
}

BOOL ReadStyles(DxfContext& ctx, DxfGroup& group)
{
    for (;;) {
        BOOL entry = FALSE, end = FALSE;
        if (!ScanFor(ctx, group, kKwStyle, kKwEndTab, &entry, &end))
            return FALSE;
        if (!entry)
            return TRUE;
        // Zeroed for each entry, so a style without group 40 has fixed height 0 and one without
        // group 50 is upright. The slant angle itself is not kept: 15 degrees and 30 degrees both
        // just set italic.
        DXFSTYLE style{};
        style.font.lfWeight = FW_NORMAL;
        if (!ReadEntry(ctx, group, [&](const DxfGroup& g) {
                if (g.code == 2)
                    CopyBounded(style.name, g.text, kCadNameLength);
                else if (g.code == 40)
                    style.fixedHeight = g.real;
                else if (g.code == 50 && g.real != 0)
                    style.font.lfItalic = 1;
                return TRUE;
            }))
            return FALSE;
        if (EntryComplete(ctx, group) && style.name[0] && !AddTextStyle(style))
            return FALSE;
    }
}

BOOL SkipTable(DxfContext& ctx, DxfGroup& group)
{
    // On entry the current group is the table's name, code 2, so at least one step is taken. The
    // test for code 0 keeps a value that happens to read ENDTAB from ending the table.
    while (!ctx.AtEof() &&
           !(group.code == 0 && LookupKeyword(group.text, kDxfMasterKeywords) == kKwEndTab))
        if (!NextEntity(ctx, group))
            return FALSE;
    return TRUE;
}

// Only what chooses the coding of the file's text is taken from the
// header; its code 0 group (ENDSEC) stays current for the section loop.
BOOL ReadHeader(DxfContext& ctx, DxfGroup& group)
{
    // A header variable is a code 9 group with its name, followed by its value under another code.
    // The name is therefore remembered: after 9 with $DWGCODEPAGE, the next code 3 group is the
    // code page, while a code 3 under another name is ignored.
    char variable[kDxfLineLength + 1] = {};
    char version[kDxfLineLength + 1] = {};
    char codePage[kDxfLineLength + 1] = {};
    for (;;) {
        if (!ReadGroup(ctx, group, FALSE))
            return FALSE;
        if (group.code == 0 || ctx.AtEof())
            break;
        if (group.code == 9)
            CopyBounded(variable, group.text, kDxfLineLength);
        else if (group.code == 1 && EqualNoCase(variable, "$ACADVER"))
            CopyBounded(version, group.text, kDxfLineLength);
        else if (group.code == 3 && EqualNoCase(variable, "$DWGCODEPAGE"))
            CopyBounded(codePage, group.text, kDxfLineLength);
    }
    // Also reached when a variable is absent or the file ends early; its string is then empty.
    ctx.coding.Choose(version, codePage);
    return TRUE;
}

} // namespace

BOOL ReadTables(DxfContext& ctx, DxfGroup& group)
{
    for (;;) {
        BOOL table = FALSE, end = FALSE;
        if (!ScanFor(ctx, group, kKwTable, kKwEndSec, &table, &end))
            return FALSE;
        if (!table)
            return TRUE;
        // The name follows the TABLE keyword as a code 2 group, and groups before it are dropped.
        if (!SkipToCode(ctx, group, 2))
            return FALSE;
        if (ctx.AtEof())
            return TRUE;
        BOOL ok = TRUE;
        switch (LookupKeyword(group.text, kDxfTableKeywords)) {
        case kKwLtype:
            ok = ReadLineTypes(ctx, group);
            break;
        case kKwLayer:
            ok = ReadLayers(ctx, group);
            break;
        case kKwStyle:
            ok = ReadStyles(ctx, group);
            break;
        default:
            ok = SkipTable(ctx, group);
            break;
        }
        if (!ok)
            return FALSE;
    }
}

BOOL ReadSections(DxfContext& ctx)
{
    // Starts as code 0 with no text, which matches no keyword, so the first scan goes straight on
    // to the file.
    DxfGroup group;
    for (;;) {
        BOOL section = FALSE, eof = FALSE;
        if (!ScanFor(ctx, group, kKwSection, kKwEof, &section, &eof))
            return FALSE;
        if (eof)
            return TRUE;
        // Neither keyword was found, so the file ended without its EOF group.
        if (!section)
            break;
        if (!SkipToCode(ctx, group, 2))
            return FALSE;
        if (ctx.AtEof())
            break;
        BOOL ok = TRUE;
        switch (LookupKeyword(group.text, kDxfSectionKeywords)) {
        case kKwHeader:
            ok = ReadHeader(ctx, group);
            break;
        case kKwTables:
            ok = ReadTables(ctx, group);
            break;
        case kKwBlocks:
            ok = ReadBlocks(ctx, group);
            break;
        case kKwEntities:
            ok = ReadEntities(ctx, group);
            break;
        default:
            break;   // the others: the next scan passes over them
        }
        if (!ok)
            return FALSE;
    }
    // Warned about but not a failure: a file cut off at its end still gives the drawing read up to
    // there.
    LogMessage(IDS_CAD_UNEXPECTED_EOF);
    return TRUE;
}
