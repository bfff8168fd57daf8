/*
 * Reads the block definitions and the drawing's entities from the groups of a DXF file. ReadBlocks
 * sends primitives to one reused CadBlockBuilder; ReadEntities appends arrows, symbols, streams
 * and texts to the transfer tables and looks up blocks by name, so the blocks must be read first
 * or their insertions are dropped. Both loops act on the current group's keyword. An entity reader
 * consumes groups up to the next code 0 and leaves that one current, so a branch without a reader
 * has to step on itself. FALSE stops the import; an unusable entity is passed over with TRUE.
 */
#include "cadimport/DxfEntities.h"

#include "cadimport/CadBlock.h"
#include "cadimport/CadHelpers.h"
#include "cadimport/CadLibrary.h"
#include "cadimport/CadMessages.h"
#include "cadimport/CadStringIds.h"
#include "cadimport/CadTables.h"
#include "cadimport/CadTransfer.h"

#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// SEQEND has no row here, unlike in the entity table, so ReadBlockPolyline steps over it itself;
// otherwise it would be logged as an unknown primitive.
const DxfKeyword kBlockRows[] = {
    {"BLOCK", kKwBlock},   {"LINE", kKwLine},     {"POLYLINE", kKwPolyline}, {"CIRCLE", kKwCircle},
    {"ARC", kKwArc},       {"INSERT", kKwInsert}, {"TRACE", kKwTrace},       {"TEXT", kKwText},
    {"ATTDEF", kKwAttdef}, {"ENDBLK", kKwEndBlk}, {"ENDSEC", kKwEndSec},
};
const DxfKeyword kEntityRows[] = {
    {"INSERT", kKwInsert}, {"LINE", kKwLine},     {"POLYLINE", kKwPolyline}, {"SOLID", kKwSolid},
    {"TEXT", kKwText},     {"ENDSEC", kKwEndSec}, {"ATTRIB", kKwAttrib},     {"SEQEND", kKwSeqEnd},
};

// The last id given. 0 is never given, as it marks a text without an owning symbol.
WORD g_symbolCounter = 0;

// What a group does to the entity being read.
enum class Take { next, stop, fail };

// The group reader at end of file gives a code 0 without text.
BOOL AtEnd(const DxfContext& ctx, const DxfGroup& group)
{
    // Being at the end of the file is not enough: a last keyword that has text must still be
    // handled.
    return ctx.AtEof() && group.code == 0 && group.text[0] == '\0';
}

BOOL IsKeyword(const DxfGroup& group, WORD id)
{
    // The master table is used because VERTEX stands in neither section's table.
    return group.code == 0 && LookupKeyword(group.text, kDxfMasterKeywords) == id;
}

// Reads an entity's groups from its keyword up to the next group with code
// 0, which stays current. A group that stops the reading leaves the rest of
// the entity skipped; FALSE when the import must stop.
template <class F>
BOOL ReadEntityGroups(DxfContext& ctx, DxfGroup& group, F take)
{
    // The keyword is already consumed, so reading starts with the group after it. At end of file
    // the empty code 0 ends the loop as well.
    for (;;) {
        if (!ReadGroup(ctx, group))
            return FALSE;
        if (group.code == 0)
            return TRUE;
        switch (take(group)) {
        case Take::next:
            break;
        case Take::stop:
            return SkipToCode(ctx, group, 0);
        case Take::fail:
            return FALSE;
        }
    }
}

// Shared by the entity readers: without a group 8 the layer is "0", and kCadUnset marks a line
// type that no group 6 has given.
struct EntityBase {
    char layer[kCadNameLength + 1] = "0";
    WORD layerIndex = 0;
    WORD lineType = kCadUnset;
};

// Group 8 for every reader, group 6 for those that keep a line type. An
// empty name is layer "0": as a layer of its own it would take a slot that
// still reads as free, and the layers after it would shift.
Take TakeCommon(EntityBase& e, const DxfGroup& g, BOOL lineTypes)
{
    if (g.code == 8)
        CopyBounded(e.layer, g.text[0] ? g.text : "0", kCadNameLength);
    else if (g.code == 6 && lineTypes)
        return LineTypeReference(g.text, &e.lineType) ? Take::next : Take::fail;
    return Take::next;
}

// A reference still unset takes the layer's line type.
BOOL EnterLayer(EntityBase& e)
{
    if (!AddLayer(e.layer, &e.layerIndex, &e.lineType))
        return FALSE;
    if (e.lineType == kCadUnset)
        e.lineType = BlockAt<DXFLAYER>(CadState().layers, e.layerIndex)->lineType;
    return TRUE;
}

struct LineEntity : EntityBase {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    BOOL valid = FALSE;
};

struct PolylineHeader : EntityBase {
    INT verticesFollow = 1;
    INT flags = 0;
};

// Serves INSERT and the BLOCK header alike. For a header x and y are the base point handed to
// Begin, and the default scale of 1 lets it pass the validity test.
struct InsertEntity : EntityBase {
    char name[kCadNameLength + 1] = {};
    double x = 0, y = 0;
    double scale = 1.0;
    double angle = 0;
    BOOL attributes = FALSE;
    BOOL valid = FALSE;
};

struct TextEntity : EntityBase {
    char text[kDxfLineLength + 1] = {};
    char style[kCadNameLength + 1] = "STANDARD";
    double x = 0, y = 0;
    double height = 0;
    INT rotation = 0;
    WORD italic = 0;
    INT flags = 0;
    BOOL valid = FALSE;
};

struct CircleEntity : EntityBase {
    double x = 0, y = 0, radius = 0;
    double start = 0, end = 0;
    BOOL valid = FALSE;
};

struct SolidEntity : EntityBase {
    FPOINT corners[4] = {};
};

// A reading that must stop the import passes FALSE up.
#define READ_OR_STOP(call)  \
    do {                    \
        if (!(call))        \
            return FALSE;   \
    } while (0)

BOOL ReadLineEntity(DxfContext& ctx, DxfGroup& group, LineEntity& e)
{
    READ_OR_STOP(ReadEntityGroups(ctx, group, [&](const DxfGroup& g) {
        switch (g.code) {
        case 10: e.x1 = g.real; break;
        case 20: e.y1 = g.real; break;
        case 11: e.x2 = g.real; break;
        case 21: e.y2 = g.real; break;
        default: return TakeCommon(e, g, TRUE);
        }
        return Take::next;
    }));
    // The ends are compared exactly. A line of no length is logged and left out before EnterLayer,
    // so it adds no layer.
    e.valid = !(e.x1 == e.x2 && e.y1 == e.y2);
    if (!e.valid) {
        LogMessage(IDS_CAD_BAD_LINE);
        return TRUE;
    }
    return EnterLayer(e);
}

BOOL ReadPolylineHeader(DxfContext& ctx, DxfGroup& group, PolylineHeader& e)
{
    READ_OR_STOP(ReadEntityGroups(ctx, group, [&](const DxfGroup& g) {
        switch (g.code) {
        case 66: e.verticesFollow = g.integer; break;
        case 70: e.flags = g.integer; break;
        default: return TakeCommon(e, g, TRUE);
        }
        return Take::next;
    }));
    return EnterLayer(e);
}

// A VERTEX starts from the previous vertex's values.
BOOL ReadVertex(DxfContext& ctx, DxfGroup& group, FPOINT& p)
{
    return ReadEntityGroups(ctx, group, [&](const DxfGroup& g) {
        if (g.code == 10)
            p.x = g.real;
        else if (g.code == 20)
            p.y = g.real;
        return Take::next;
    });
}

// The BLOCK header and the insertions inside blocks do not enter their
// layer.
BOOL ReadInsertEntity(DxfContext& ctx, DxfGroup& group, InsertEntity& e, BOOL enterLayer)
{
    READ_OR_STOP(ReadEntityGroups(ctx, group, [&](const DxfGroup& g) {
        switch (g.code) {
        case 2: CopyBounded(e.name, g.text, kCadNameLength); break;
        case 10: e.x = g.real; break;
        case 20: e.y = g.real; break;
        case 41: e.scale = std::fabs(g.real); break;
        case 50: e.angle = g.real; break;
        case 66: e.attributes = g.integer != 0; break;
        default: return TakeCommon(e, g, FALSE);
        }
        return Take::next;
    }));
    e.valid = e.name[0] != '\0' && e.scale != 0;
    if (!e.valid) {
        LogMessage(IDS_CAD_BAD_BLOCK);
        return TRUE;
    }
    return !enterLayer || EnterLayer(e);
}

BOOL ReadTextEntity(DxfContext& ctx, DxfGroup& group, TextEntity& e)
{
    READ_OR_STOP(ReadEntityGroups(ctx, group, [&](const DxfGroup& g) {
        switch (g.code) {
        case 1: CopyBounded(e.text, g.text, kDxfLineLength); break;
        case 7: CopyBounded(e.style, g.text, kCadNameLength); break;
        case 10: e.x = g.real; break;
        case 20: e.y = g.real; break;
        case 40:
            e.height = std::fabs(g.real);
            if (e.height == 0)
                return Take::stop;
            break;
        // Rounded to whole degrees and reduced with its sign kept: 450 gives 90 and -450 gives
        // -90.
        case 50: e.rotation = CadRound(g.real) % 360; break;
        case 51: e.italic = g.real != 0 ? 1 : 0; break;
        case 70: e.flags = g.integer; break;
        default: return TakeCommon(e, g, FALSE);
        }
        return Take::next;
    }));
    if (e.height == 0)
        LogMessage(IDS_CAD_ZERO_TEXT_HEIGHT);
    // An empty text is dropped without a message. The layer is entered even for a refused text,
    // unlike in the line, insertion and circle readers.
    e.valid = e.height != 0 && e.text[0] != '\0';
    return EnterLayer(e);
}

// CIRCLE and ARC alike; an arc also reads its angles.
BOOL ReadCircleEntity(DxfContext& ctx, DxfGroup& group, CircleEntity& e, BOOL arc)
{
    READ_OR_STOP(ReadEntityGroups(ctx, group, [&](const DxfGroup& g) {
        switch (g.code) {
        case 10: e.x = g.real; break;
        case 20: e.y = g.real; break;
        case 40: e.radius = std::fabs(g.real); break;
        case 50: if (arc) e.start = g.real; break;
        case 51: if (arc) e.end = g.real; break;
        default: return TakeCommon(e, g, FALSE);
        }
        return Take::next;
    }));
    // Equal angles make an arc of no length. A circle has both at 0, hence the test on arc. The
    // values are compared as read, so an arc from 0 to 360 passes.
    e.valid = e.radius != 0 && !(arc && e.start == e.end);
    if (!e.valid) {
        LogMessage(arc ? IDS_CAD_BAD_ARC : IDS_CAD_BAD_CIRCLE);
        return TRUE;
    }
    return EnterLayer(e);
}

BOOL ReadSolidEntity(DxfContext& ctx, DxfGroup& group, SolidEntity& e)
{
    READ_OR_STOP(ReadEntityGroups(ctx, group, [&](const DxfGroup& g) {
        // The last digit of the code is the corner number: 22 sets corners[2].y.
        if (g.code >= 10 && g.code <= 13)
            e.corners[g.code - 10].x = g.real;
        else if (g.code >= 20 && g.code <= 23)
            e.corners[g.code - 20].y = g.real;
        else
            return TakeCommon(e, g, FALSE);
        return Take::next;
    }));
    return EnterLayer(e);
}

// The vertices of a POLYLINE up to its SEQEND, a vertex equal to the last
// kept one dropped. *sawEnd tells whether SEQEND came, which stays current.
template <class Keep>
BOOL ReadVertices(DxfContext& ctx, DxfGroup& group, BOOL* sawEnd, Keep keep)
{
    // p lives outside the loop, so a VERTEX that has only group 10 keeps the y of the one before.
    FPOINT p{0, 0};
    FPOINT last{0, 0};
    // Lets a first vertex at (0, 0) through although it equals the initial value of last. Only
    // neighbours are compared: (0,0), (0,0), (5,0), (0,0) passes on three points.
    BOOL any = FALSE;
    while (IsKeyword(group, kKwVertex)) {
        READ_OR_STOP(ReadVertex(ctx, group, p));
        if (!any || p.x != last.x || p.y != last.y) {
            READ_OR_STOP(keep(p));
            last = p;
            any = TRUE;
        }
    }
    *sawEnd = IsKeyword(group, kKwSeqEnd);
    return TRUE;
}

// A growable block of points, freed with its owner.
class PointBuffer {
public:
    ~PointBuffer() { BlockFree(m_data); }
    BOOL Add(const FPOINT& p) { return BlockAppend(m_data, &p, 1, sizeof(p)); }
    const FPOINT* Data() const { return static_cast<const FPOINT*>(m_data); }
    DWORD Count() const { return BlockCount(m_data); }

private:
    void* m_data = nullptr;
};

BOOL ScanToBlock(DxfContext& ctx, DxfGroup& group)
{
    // The two results are not needed, since the loop in ReadBlocks looks at the group reached and
    // ends at ENDSEC or end of file by itself.
    BOOL block = FALSE, end = FALSE;
    return ScanFor(ctx, group, kKwBlock, kKwEndSec, &block, &end);
}

BOOL ReadBlockPolyline(DxfContext& ctx, DxfGroup& group, CadBlockBuilder& block)
{
    PolylineHeader header;
    READ_OR_STOP(ReadPolylineHeader(ctx, group, header));
    PointBuffer points;
    BOOL sawEnd = FALSE;
    READ_OR_STOP(ReadVertices(ctx, group, &sawEnd, [&](const FPOINT& p) { return points.Add(p); }));
    if (sawEnd)
        READ_OR_STOP(NextEntity(ctx, group));
    return block.AddPolyline(points.Data(), points.Count(), header.lineType);
}

BOOL ReadBlockText(DxfContext& ctx, DxfGroup& group, CadBlockBuilder& block)
{
    TextEntity t;
    READ_OR_STOP(ReadTextEntity(ctx, group, t));
    if (!t.valid)
        return TRUE;
    WORD style = 0;
    double fixedHeight = 0;
    READ_OR_STOP(FindOrAddTextStyle(t.style, &style, &fixedHeight));
    return block.AddText(style, t.layerIndex, t.x, t.y, t.rotation, t.height, t.italic, t.text);
}

// A TEXT, or an ATTRIB of the insertion owner (0 for a free one).
BOOL ReadDrawingText(DxfContext& ctx, DxfGroup& group, WORD owner)
{
    TextEntity t;
    READ_OR_STOP(ReadTextEntity(ctx, group, t));
    if (!t.valid)
        return TRUE;
    // Bit 1 marks a hidden attribute. The test comes before the style lookup, so a hidden text
    // adds no text style.
    if (t.flags & 1) {
        LogMessage(IDS_CAD_HIDDEN_ATTRIB);
        return TRUE;
    }
    WORD style = 0;
    double fixedHeight = 0;
    READ_OR_STOP(FindOrAddTextStyle(t.style, &style, &fixedHeight));
    return AppendText(t.x, t.y, t.layerIndex, style, t.height, t.rotation, t.italic, owner, t.text);
}

BOOL ReadDrawingPolyline(DxfContext& ctx, DxfGroup& group)
{
    PolylineHeader header;
    READ_OR_STOP(ReadPolylineHeader(ctx, group, header));
    // Its vertices then meet the section's default case.
    if (header.verticesFollow != 1)
        return TRUE;
    if (header.flags > 1)
        LogMessage(IDS_CAD_POLYLINE_FLAGS);
    CadStreamBuilder stream;
    stream.Start(header.layerIndex, header.lineType);
    BOOL sawEnd = FALSE;
    READ_OR_STOP(ReadVertices(ctx, group, &sawEnd,
                              [&](const FPOINT& p) { return stream.AddVertex(p.x, p.y); }));
    // A closed polyline gets its first vertex again at the end: A, B, C becomes A, B, C, A. With
    // two points that would only retrace the same line. SEQEND is left current here, as
    // ReadEntities has a case for it.
    if (sawEnd && (header.flags & 1) && stream.Count() >= 3) {
        const FPOINT first = stream.Vertex(0);
        READ_OR_STOP(stream.AddVertex(first.x, first.y));
    }
    return stream.Finish();
}

BOOL ReadDrawingInsert(DxfContext& ctx, DxfGroup& group)
{
    InsertEntity e;
    READ_OR_STOP(ReadInsertEntity(ctx, group, e, TRUE));
    if (!e.valid)
        return TRUE;
    // Arrows and unknown blocks return before an id is spent. ATTRIBs that follow them are then
    // met by ReadEntities and kept as free texts with owner 0.
    if (std::strcmp(e.name, kArrowBlockName) == 0)
        return AppendArrow(e.x, e.y, e.layerIndex, e.scale, e.angle);
    const WORD block = FindBlock(e.name);
    if (block == kCadUnset)
        return TRUE;
    WORD id = 0;
    // The id must be known before the attributes are read, as each of their texts records it as
    // its owner.
    READ_OR_STOP(NextSymbolId(&id));
    READ_OR_STOP(AppendSymbol(id, e.x, e.y, block, e.layerIndex, e.scale, e.angle));
    if (e.attributes)
        while (IsKeyword(group, kKwAttrib))
            READ_OR_STOP(ReadDrawingText(ctx, group, id));
    return TRUE;
}

BOOL ReadDrawingSolid(DxfContext& ctx, DxfGroup& group)
{
    SolidEntity e;
    READ_OR_STOP(ReadSolidEntity(ctx, group, e));
    FPOINT tip{};
    double angle = 0;
    // A solid that is no arrow head is logged and dropped, though its layer has been entered by
    // then.
    if (!SolidIsArrow(e.corners, &tip, &angle)) {
        LogMessage(IDS_CAD_SOLID_NOT_ARROW);
        return TRUE;
    }
    return AppendArrow(tip.x, tip.y, e.layerIndex, 1.0, angle);
}

} // namespace

const DxfKeywordTable kDxfBlockKeywords = {WORD(std::size(kBlockRows)), kBlockRows};
const DxfKeywordTable kDxfEntityKeywords = {WORD(std::size(kEntityRows)), kEntityRows};

BOOL ReadBlocks(DxfContext& ctx, DxfGroup& group)
{
    CadBlockBuilder block;
    READ_OR_STOP(ScanToBlock(ctx, group));
    while (!AtEnd(ctx, group)) {
        const WORD keyword = LookupKeyword(group.text, kDxfBlockKeywords);
        switch (keyword) {
        case kKwBlock: {
            // One builder serves all blocks in turn, so the previous block's content goes first,
            // even when the new header is then refused.
            block.Clear();
            InsertEntity header;
            READ_OR_STOP(ReadInsertEntity(ctx, group, header, FALSE));
            // The program's own arrow block is its arrows, not a symbol.
            if (!header.valid || std::strcmp(header.name, kArrowBlockName) == 0)
                READ_OR_STOP(ScanToBlock(ctx, group));
            else
                block.Begin(header.name, header.x, header.y);
            break;
        }
        case kKwLine: {
            LineEntity e;
            READ_OR_STOP(ReadLineEntity(ctx, group, e));
            if (e.valid)
                READ_OR_STOP(block.AddLine(e.x1, e.y1, e.x2, e.y2, e.lineType));
            break;
        }
        case kKwPolyline:
            READ_OR_STOP(ReadBlockPolyline(ctx, group, block));
            break;
        case kKwCircle:
        case kKwArc: {
            const BOOL arc = keyword == kKwArc;
            CircleEntity e;
            READ_OR_STOP(ReadCircleEntity(ctx, group, e, arc));
            if (e.valid && arc)
                READ_OR_STOP(block.AddArc(e.x, e.y, e.radius, e.start, e.end, e.lineType));
            else if (e.valid)
                READ_OR_STOP(block.AddCircle(e.x, e.y, e.radius, e.lineType));
            break;
        }
        case kKwInsert: {
            InsertEntity e;
            READ_OR_STOP(ReadInsertEntity(ctx, group, e, FALSE));
            if (e.valid)
                READ_OR_STOP(block.AddInsert(e.name, e.x, e.y, e.scale));
            break;
        }
        case kKwText:
            READ_OR_STOP(ReadBlockText(ctx, group, block));
            break;
        case kKwAttdef:
            READ_OR_STOP(NextEntity(ctx, group));
            break;
        case kKwEndBlk:
            READ_OR_STOP(block.End());
            // Passes over ENDBLK's own groups and whatever else stands before the next BLOCK.
            READ_OR_STOP(ScanToBlock(ctx, group));
            break;
        case kKwEndSec:
            return TRUE;
        // NextEntity is what moves the loop on; without it the same group would be met again
        // without end.
        default:
            LogMessage(IDS_CAD_BLOCK_PRIMITIVE, group.text, block.Name());
            READ_OR_STOP(NextEntity(ctx, group));
            break;
        }
    }
    return TRUE;
}

namespace {

// A file full of one entity the library does not take warns as often:
// the warning is formatted once per run of the same name.
void WarnNotHandled(const char* name)
{
    // Kept between calls, so a run of 1,000 entities of one name formats the message once and logs
    // it 1,000 times. A failed format logs nothing and leaves known FALSE, so the next call tries
    // again.
    static char last[kDxfLineLength + 1] = {};
    static CString message;
    static BOOL known = FALSE;
    if (!known || std::strcmp(last, name) != 0) {
        known = FormatById(message, IDS_CAD_ENTITY_NOT_HANDLED, name);
        if (!known)
            return;
        CopyBounded(last, name, kDxfLineLength);
    }
    WriteLogMessage(message);
}

} // namespace

BOOL ReadEntities(DxfContext& ctx, DxfGroup& group)
{
    READ_OR_STOP(SkipToCode(ctx, group, 0));
    while (!AtEnd(ctx, group)) {
        switch (LookupKeyword(group.text, kDxfEntityKeywords)) {
        case kKwLine: {
            LineEntity e;
            READ_OR_STOP(ReadLineEntity(ctx, group, e));
            if (e.valid) {
                CadStreamBuilder stream;
                stream.Start(e.layerIndex, e.lineType);
                READ_OR_STOP(stream.AddVertex(e.x1, e.y1) && stream.AddVertex(e.x2, e.y2) &&
                             stream.Finish());
            }
            break;
        }
        case kKwPolyline:
            READ_OR_STOP(ReadDrawingPolyline(ctx, group));
            break;
        case kKwText:
        case kKwAttrib:
            READ_OR_STOP(ReadDrawingText(ctx, group, 0));
            break;
        case kKwInsert:
            READ_OR_STOP(ReadDrawingInsert(ctx, group));
            break;
        case kKwSolid:
            READ_OR_STOP(ReadDrawingSolid(ctx, group));
            break;
        // Reached after a polyline or an insertion's attributes, whose readers leave SEQEND
        // current.
        case kKwSeqEnd:
            READ_OR_STOP(NextEntity(ctx, group));
            break;
        case kKwEndSec:
            return TRUE;
        default:
            WarnNotHandled(group.text);
            READ_OR_STOP(NextEntity(ctx, group));
            break;
        }
    }
    return TRUE;
}

BOOL NextSymbolId(WORD* id)
{
    // The WORD wraps from 65,535 to 0, which shows that the ids are used up; the import then stops
    // instead of repeating one.
    ++g_symbolCounter;
    if (g_symbolCounter == 0) {
        MessageBoxById(IDS_CAD_TOO_MANY_SYMBOLS);
        return FALSE;
    }
    *id = g_symbolCounter;
    return TRUE;
}

// Numbering starts again at 1, so an id given before this call can come up again after it.
void ResetSymbolIds() { g_symbolCounter = 0; }

// Equal within half a percent of a, or of b when a is 0: 100 and 100.4 pass, 100 and 101 do not.
// If exactly one of them is 0 the difference counts as 100 percent, so even a tiny value is not
// equal to 0.
BOOL NearlyEqual(double a, double b)
{
    if (a == 0 && b == 0)
        return TRUE;
    // The divisor's size only: a negative one would pass any difference.
    return std::fabs(a - b) / std::fabs(a != 0 ? a : b) * 100 < 0.5;
}

// A triangle drawn as a SOLID repeats its third corner as the fourth. Each pair of corners is
// tried as the base, which must be level or upright, with the tip halfway along it. With y still
// growing upwards, the angle runs anticlockwise from a tip pointing up: 0 up, 90 left, 180 down,
// 270 right. Both outputs are written only on success.
BOOL SolidIsArrow(const FPOINT p[4], FPOINT* tip, double* angle)
{
    if (p[2].x != p[3].x || p[2].y != p[3].y)
        return FALSE;
    struct Pair { int first, second, tip; };
    // For (0,0), (10,0), (5,8), (5,8) the two pairs with corner 2 differ in x and in y. Corners 0
    // and 1 share y 0, and 5 - 0 equals 10 - 5, so the tip is (5,8); 8 is not below 0, which gives
    // angle 0.
    const Pair pairs[] = {{1, 2, 0}, {0, 2, 1}, {0, 1, 2}};
    for (const Pair& pair : pairs) {
        const FPOINT& a = p[pair.first];
        const FPOINT& b = p[pair.second];
        const FPOINT& t = p[pair.tip];
        if (NearlyEqual(a.y, b.y)) {
            // The first level or upright pair decides: a tip off its centre ends the search
            // without trying the pairs left.
            if (!NearlyEqual(t.x - a.x, b.x - t.x))
                return FALSE;
            *angle = t.y < a.y ? 180 : 0;
        } else if (NearlyEqual(a.x, b.x)) {
            if (!NearlyEqual(t.y - a.y, b.y - t.y))
                return FALSE;
            *angle = t.x < a.x ? 90 : 270;
        } else {
            continue;
        }
        *tip = t;
        return TRUE;
    }
    return FALSE;
}
