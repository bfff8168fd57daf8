/*
 * Builds and measures the library of blocks held in the tables of CadState: one stream of packed
 * primitives, and one header per block naming its range. CadBlockBuilder gathers a block in its
 * own buffer, relative to the base point, and End appends it to both tables and to the name index.
 * MirrorBlockLibrary turns lines, polylines and circles to y downwards, which measuring takes as
 * done. BlockExtents walks a block's primitives, going into inserted blocks as it meets them, and
 * stores the box in the header. ScaleBlockLibrary changes primitives and stored boxes alike, so
 * the two stay in step.
 */
#include "cadimport/CadLibrary.h"

#include "cadimport/CadBlock.h"
#include "cadimport/CadHelpers.h"
#include "cadimport/CadMessages.h"
#include "cadimport/CadStringIds.h"
#include "cadimport/CadTables.h"
#include "cadimport/CadText.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

const char kArrowBlockName[] = "__TWKARROW__";

namespace {

// Beyond this, extents count as empty: scaled by ten they stay finite.
constexpr double kMaxExtent = 1e306;

// Name to header index. The entries hold only for the current blockHeaders, so the two have to be
// emptied together.
std::unordered_map<std::string, WORD> g_blockIndex;

enum Mark : BYTE { kNotMeasured, kMeasuring, kMeasured };
// One mark per header; kMeasuring means the block is still on MeasureBlock's stack. A size other
// than the number of headers makes BlockExtents start over.
std::vector<BYTE> g_marks;

// A name field may hold 32 characters without a terminator, so no more are read; names that differ
// only after the 32nd share a key.
std::string NameKey(const char* name) { return std::string(name, ::strnlen(name, 32)); }

// Primitives are packed without padding, and a text of odd length shifts the next one to an odd
// offset, so records are copied out and back instead of being read through a cast pointer.
template <class T>
T Get(const BYTE* p)
{
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

template <class T>
void Put(BYTE* p, const T& v)
{
    std::memcpy(p, &v, sizeof(T));
}

// One primitive of the primitive data: its type and payload.
struct Primitive {
    WORD type = 0;
    BYTE* payload = nullptr;
    DWORD size = 0;
};

// The primitive at cursor, which then moves past it. FALSE at the end of
// the data, or on a primitive that does not fit in it.
BOOL NextPrimitive(BYTE* data, DWORD dataSize, DWORD& cursor, Primitive& p)
{
    // The size is tested first because dataSize - 2 would wrap for less than two bytes.
    if (dataSize < 2 || cursor > dataSize - 2)
        return FALSE;
    p.type = Get<WORD>(data + cursor);
    p.payload = data + cursor + 2;
    const DWORD left = dataSize - cursor - 2;
    switch (p.type) {
    case DXFLIB_LINE: p.size = sizeof(DXFLIB_LINE_DATA); break;
    case DXFLIB_CIRCLE: p.size = sizeof(DXFLIB_CIRCLE_DATA); break;
    case DXFLIB_ARC: p.size = sizeof(DXFLIB_ARC_DATA); break;
    case DXFLIB_INSERT: p.size = sizeof(DXFLIB_INSERT_DATA); break;
    case DXFLIB_POLYLINE:
        if (left < sizeof(DXFLIB_POLYLINE_DATA))
            return FALSE;
        // The fixed part had to fit before its count could be read; with 3 vertices the payload is
        // that part plus 3 * sizeof(FPOINT).
        p.size = DWORD(sizeof(DXFLIB_POLYLINE_DATA) +
                       Get<DXFLIB_POLYLINE_DATA>(p.payload).vertexCount * sizeof(FPOINT));
        break;
    case DXFLIB_TEXT:
        if (left < sizeof(DXFLIB_TEXT_DATA))
            return FALSE;
        p.size = DWORD(sizeof(DXFLIB_TEXT_DATA) + Get<DXFLIB_TEXT_DATA>(p.payload).charCount);
        break;
    // An unknown type has no known length, so the walk can't step over it and ends here.
    default:
        return FALSE;
    }
    if (p.size > left)
        return FALSE;
    cursor += 2 + p.size;
    return TRUE;
}

// Walks the whole data table without looking at the headers. f may rewrite a payload in place but
// must not append to the table, since its address and size are fetched once.
template <class F>
void ForEachPrimitive(F f)
{
    CadTables& t = CadState();
    BYTE* data = static_cast<BYTE*>(t.blockData);
    const DWORD size = BlockDataSize(t.blockData);
    DWORD cursor = 0;
    Primitive p;
    while (NextPrimitive(data, size, cursor, p))
        f(p);
}

DXFLIB_HDRSTRUCT* Header(WORD index)
{
    return BlockAt<DXFLIB_HDRSTRUCT>(CadState().blockHeaders, index);
}

CadExtents HeaderExtents(WORD index)
{
    const double* e = Header(index)->extents;
    return {e[0], e[1], e[2], e[3]};
}

// The box of a measured block inserted at (x, y) with scale s, in the
// file's frame: the stored extents have y downwards.
CadExtents InsertBox(const CadExtents& e, double x, double y, double s)
{
    // A stored box 0, -2, 4, 0 inserted at (10, 5) with scale 2 gives 10, 5, 18, 9. Box sorts the
    // corners, so a negative scale works as well.
    return CadExtents::Box(x + s * e.minX, y - s * e.minY, x + s * e.maxX, y - s * e.maxY);
}

CadExtents TextBox(const DXFLIB_TEXT_DATA& t, const char* chars)
{
    LOGFONT font{};
    // A style index outside the table leaves the font zeroed.
    if (t.style < BlockCount(CadState().textStyles))
        font = BlockAt<DXFSTYLE>(CadState().textStyles, t.style)->font;
    // 255 keeps the style's own italic setting; any other value overrides it.
    if (t.italic != 255)
        font.lfItalic = BYTE(t.italic != 0);
    // The characters are stored without a terminator; the string supplies the one c_str needs.
    const std::string text(chars, t.charCount);
    CadExtents box;
    CadTextBox(font, t.height, text.c_str(), &box);
    // The box has y downwards from the base line; the primitive stands in
    // the file's frame, so its cell reaches up from the base line.
    return CadExtents::Box(t.x + box.minX, t.y - box.maxY, t.x + box.maxX, t.y - box.minY);
}

// A block being measured: where its walk stands, and the insertion that
// waits for the extents of the block it inserts.
struct Frame {
    WORD block;
    // A position in the whole data table, not in the block. It and left stand still while a nested
    // block is measured, so the walk resumes right after the insertion.
    DWORD cursor;
    DWORD left;
    CadExtentsWalk walk;
    BOOL waiting = FALSE;
    double x = 0, y = 0, scale = 1;
};

Frame StartFrame(WORD block)
{
    const DXFLIB_HDRSTRUCT* h = Header(block);
    // Marked on entry, so that an insertion leading back to this block is recognised.
    g_marks[block] = kMeasuring;
    return Frame{block, h->primOffset, h->primCount, {}, FALSE, 0, 0, 1};
}

void StoreExtents(const Frame& f)
{
    CadExtents e;
    // Negating y swaps top and bottom, which Box sorts again: a walk of 0, 0, 4, 2 is stored as 0,
    // -2, 4, 0. A block with nothing to measure keeps zeros.
    if (f.walk.any)
        e = CadExtents::Box(f.walk.extents.minX, -f.walk.extents.minY, f.walk.extents.maxX,
                            -f.walk.extents.maxY);
    // Infinite and NaN values end as zeros too, so they don't spread to the blocks that insert
    // this one.
    if (!e.IsWithin(kMaxExtent))
        e = CadExtents();
    double* out = Header(f.block)->extents;
    out[0] = e.minX;
    out[1] = e.minY;
    out[2] = e.maxX;
    out[3] = e.maxY;
    g_marks[f.block] = kMeasured;
}

// Nested insertions are followed on a stack of our own: a file may chain
// blocks deeper than the thread's stack would go.
BOOL MeasureBlock(WORD index)
{
    CadTables& t = CadState();
    BYTE* data = static_cast<BYTE*>(t.blockData);
    const DWORD size = BlockDataSize(t.blockData);
    std::vector<Frame> stack;
    stack.push_back(StartFrame(index));
    // The top frame is read one primitive at a time. Inserting an unmeasured block pushes that
    // block, and its box goes to the waiting parent once it is finished, so a block inserted many
    // times is walked once. Running out of memory leaves as bad_alloc, which BlockExtents catches.
    while (!stack.empty()) {
        Frame& f = stack.back();
        Primitive p;
        // left ends the walk at the block's own last primitive; what follows in the data belongs
        // to another block.
        if (f.left == 0 || !NextPrimitive(data, size, f.cursor, p)) {
            StoreExtents(f);
            // Copied because pop_back destroys the frame f refers to.
            const WORD done = f.block;
            stack.pop_back();
            // The insertion that waited for this block takes its box now.
            if (!stack.empty() && stack.back().waiting) {
                Frame& parent = stack.back();
                parent.waiting = FALSE;
                parent.walk.Add(InsertBox(HeaderExtents(done), parent.x, parent.y, parent.scale));
            }
            continue;
        }
        --f.left;
        switch (p.type) {
        case DXFLIB_LINE: {
            const auto l = Get<DXFLIB_LINE_DATA>(p.payload);
            // The mirrored y is negated back so that the walk runs in the file's frame: a file y
            // of 7 is stored as -7 and enters as 7.
            f.walk.Add(CadExtents::Box(l.x1, -l.y1, l.x2, -l.y2));
            break;
        }
        case DXFLIB_POLYLINE: {
            const auto h = Get<DXFLIB_POLYLINE_DATA>(p.payload);
            const BYTE* v = p.payload + sizeof(h);
            for (WORD i = 0; i < h.vertexCount; ++i, v += sizeof(FPOINT)) {
                const auto pt = Get<FPOINT>(v);
                f.walk.Add(pt.x, -pt.y);
            }
            break;
        }
        case DXFLIB_CIRCLE: {
            const auto c = Get<DXFLIB_CIRCLE_DATA>(p.payload);
            f.walk.Add(CadExtents::Box(c.x - c.radius, -c.y - c.radius, c.x + c.radius,
                                       -c.y + c.radius));
            break;
        }
        case DXFLIB_ARC: {
            const auto a = Get<DXFLIB_ARC_DATA>(p.payload);
            // No negation here: MirrorBlockLibrary leaves the y of arcs, insertions and texts
            // alone.
            f.walk.Add(ArcBox(a.x, a.y, a.radius, a.startAngle, a.endAngle));
            break;
        }
        case DXFLIB_INSERT: {
            const auto ins = Get<DXFLIB_INSERT_DATA>(p.payload);
            const WORD j = FindBlock(ins.name);
            // An unknown name adds nothing, and neither does a block still being measured, which
            // breaks cycles: if A and B insert each other, measuring from A stores B's box without
            // A.
            if (j == kCadUnset || g_marks[j] == kMeasuring)
                break;
            if (g_marks[j] == kMeasured) {
                f.walk.Add(InsertBox(HeaderExtents(j), ins.x, ins.y, ins.scale));
                break;
            }
            // The placement waits in the frame, since the inserted block's box is known only after
            // its own walk.
            f.waiting = TRUE;
            f.x = ins.x;
            f.y = ins.y;
            f.scale = ins.scale;
            stack.push_back(StartFrame(j));   // f is not used past this
            break;
        }
        case DXFLIB_TEXT: {
            const auto tx = Get<DXFLIB_TEXT_DATA>(p.payload);
            f.walk.Add(TextBox(tx, reinterpret_cast<const char*>(p.payload + sizeof(tx))));
            break;
        }
        default:
            break;
        }
    }
    return TRUE;
}

} // namespace

CadBlockBuilder::~CadBlockBuilder() { BlockFree(m_buffer); }

void CadBlockBuilder::Begin(const char* name, double baseX, double baseY)
{
    Clear();
    CopyBounded(m_name, name, 32);
    m_baseX = baseX;
    m_baseY = baseY;
    // End appends at the table's end, so this offset is right only if no other block is added
    // between Begin and End.
    m_offset = BlockDataSize(CadState().blockData);
}

void CadBlockBuilder::Clear()
{
    BlockFree(m_buffer);
    m_name[0] = '\0';
    m_baseX = m_baseY = 0;
    m_offset = 0;
}

BOOL CadBlockBuilder::Add(WORD type, const void* payload, DWORD size, const void* tail,
                          DWORD tailSize)
{
    // Two bytes of type, the fixed record, then vertices or characters: the layout NextPrimitive
    // reads.
    std::vector<BYTE> bytes(2 + size + tailSize);
    Put(bytes.data(), type);
    std::memcpy(bytes.data() + 2, payload, size);
    if (tailSize)
        std::memcpy(bytes.data() + 2 + size, tail, tailSize);
    // Counted as one record whatever its length, so the buffer's counter is the number of
    // primitives End puts in the header.
    return BlockAppend(m_buffer, bytes.data(), 1, DWORD(bytes.size()));
}

BOOL CadBlockBuilder::AddLine(double x1, double y1, double x2, double y2, WORD lineType)
{
    DXFLIB_LINE_DATA l{};
    // Kept relative to the base point, so an insertion only has to scale and add its own position.
    l.x1 = x1 - m_baseX;
    l.y1 = y1 - m_baseY;
    l.x2 = x2 - m_baseX;
    l.y2 = y2 - m_baseY;
    l.lineType = lineType;
    return Add(DXFLIB_LINE, &l, sizeof(l));
}

BOOL CadBlockBuilder::AddPolyline(const FPOINT* points, DWORD count, WORD lineType)
{
    // A polyline out of range is logged and left out; TRUE lets the rest of the block go on.
    if (count < 2 || count > kCadMaxVertices) {
        LogMessage(IDS_CAD_BAD_POLYLINE);
        return TRUE;
    }
    std::vector<FPOINT> moved(points, points + count);
    for (FPOINT& p : moved) {
        p.x -= m_baseX;
        p.y -= m_baseY;
    }
    DXFLIB_POLYLINE_DATA h{WORD(count), lineType};
    return Add(DXFLIB_POLYLINE, &h, sizeof(h), moved.data(), DWORD(count * sizeof(FPOINT)));
}

BOOL CadBlockBuilder::AddCircle(double x, double y, double radius, WORD lineType)
{
    DXFLIB_CIRCLE_DATA c{};
    c.x = x - m_baseX;
    c.y = y - m_baseY;
    c.radius = radius;
    c.lineType = lineType;
    return Add(DXFLIB_CIRCLE, &c, sizeof(c));
}

BOOL CadBlockBuilder::AddArc(double x, double y, double radius, double start, double end,
                             WORD lineType)
{
    DXFLIB_ARC_DATA a{};
    a.x = x - m_baseX;
    a.y = y - m_baseY;
    a.radius = radius;
    // Angles stay in degrees, as ArcBox takes them, and don't depend on the base point.
    a.startAngle = start;
    a.endAngle = end;
    a.lineType = lineType;
    return Add(DXFLIB_ARC, &a, sizeof(a));
}

BOOL CadBlockBuilder::AddInsert(const char* name, double x, double y, double scale)
{
    DXFLIB_INSERT_DATA i{};
    // The field holds 32 characters, a terminator only when the name is shorter.
    std::memcpy(i.name, name, strnlen(name, sizeof(i.name)));
    i.x = x - m_baseX;
    i.y = y - m_baseY;
    i.scale = scale;
    return Add(DXFLIB_INSERT, &i, sizeof(i));
}

BOOL CadBlockBuilder::AddText(WORD style, WORD layer, double x, double y, INT rotation,
                              double height, WORD italic, const char* text)
{
    DXFLIB_TEXT_DATA t{};
    t.style = style;
    t.layer = layer;
    t.x = x - m_baseX;
    t.y = y - m_baseY;
    t.rotation = rotation;
    t.height = height;
    t.italic = italic;
    // The count is a WORD, so a longer text is cut to 65535 characters.
    t.charCount = WORD(::strnlen(text, 0xFFFF));
    return Add(DXFLIB_TEXT, &t, sizeof(t), text, t.charCount);
}

BOOL CadBlockBuilder::End()
{
    CadTables& t = CadState();
    const DWORD count = BlockCount(m_buffer);
    // An empty or oversized block is logged and dropped but still returns TRUE, so the caller can
    // go on; a full header table or lack of memory returns FALSE.
    BOOL ok = TRUE;
    if (count == 0) {
        LogMessage(IDS_CAD_EMPTY_BLOCK, m_name);
    } else if (count > kCadMaxPrimitives) {
        LogMessage(IDS_CAD_BAD_BLOCK);
    } else if (BlockCount(t.blockHeaders) >= kCadMaxBlocks) {
        LogMessage(IDS_CAD_TOO_MANY_BLOCKS);
        ok = FALSE;
    } else {
        DXFLIB_HDRSTRUCT h{};
        std::memcpy(h.name, m_name, sizeof(h.name));
        h.primOffset = m_offset;
        h.primCount = WORD(count);
        const WORD index = WORD(BlockCount(t.blockHeaders));
        // The primitives go in first, so a header is never stored without its data.
        ok = BlockAppendBlock(t.blockData, m_buffer) && BlockAppend(t.blockHeaders, &h, 1, sizeof(h));
        // emplace keeps an existing entry, so of several blocks with one name the first is found.
        if (ok)
            g_blockIndex.emplace(NameKey(h.name), index);
    }
    Clear();
    return ok;
}

WORD FindBlockIndex(const char* name)
{
    const auto it = g_blockIndex.find(NameKey(name));
    return it == g_blockIndex.end() ? kCadUnset : it->second;
}

WORD FindBlock(const char* name)
{
    // The lookup itself is silent; the message for a missing block is added here.
    const WORD index = FindBlockIndex(name);
    if (index == kCadUnset)
        LogMessage(IDS_CAD_UNKNOWN_BLOCK, NameKey(name).c_str());
    return index;
}

void ClearBlockIndex()
{
    g_blockIndex.clear();
    g_marks.clear();
}

CadExtents ArcBox(double x, double y, double radius, double start, double end)
{
    const double pi = std::acos(-1.0);
    auto norm = [](double a) {
        a = std::fmod(a, 360.0);
        if (a < 0)
            a += 360.0;
        // A tiny negative angle plus 360 can round to 360 itself, which has to become 0.
        return a >= 360.0 ? 0.0 : a;
    };
    const double s = norm(start);
    double e = norm(end);
    // Equal angles make a full circle, and an arc across 0 gets an end above 360: 350 to 10
    // becomes 350 to 370.
    if (e <= s)
        e += 360.0;
    CadExtents box = CadExtents::Box(x + radius * std::cos(s * pi / 180), y + radius * std::sin(s * pi / 180),
                                     x + radius * std::cos(e * pi / 180), y + radius * std::sin(e * pi / 180));
    // Right, top, left, bottom: the axis points at 0, 90, 180 and 270.
    const double ax[4] = {x + radius, x, x - radius, x};
    const double ay[4] = {y, y + radius, y, y - radius};
    // Adds the axis points strictly between the ends. For 350 to 370, k starts at 4, whose 360
    // degrees give the right-hand point at index 0; k = 5 means 450 and ends the loop.
    for (int k = int(std::floor(s / 90)) + 1; k * 90.0 < e; ++k)
        box.Extend(ax[k % 4], ay[k % 4]);
    return box;
}

void MirrorBlockLibrary()
{
    // The data changes in place, so a second call would undo the first. Extents are to be measured
    // after this, not before.
    ForEachPrimitive([](const Primitive& p) {
        switch (p.type) {
        case DXFLIB_LINE: {
            auto l = Get<DXFLIB_LINE_DATA>(p.payload);
            l.y1 = -l.y1;
            l.y2 = -l.y2;
            Put(p.payload, l);
            break;
        }
        case DXFLIB_POLYLINE: {
            const auto h = Get<DXFLIB_POLYLINE_DATA>(p.payload);
            BYTE* v = p.payload + sizeof(h);
            for (WORD i = 0; i < h.vertexCount; ++i, v += sizeof(FPOINT)) {
                auto pt = Get<FPOINT>(v);
                pt.y = -pt.y;
                Put(v, pt);
            }
            break;
        }
        case DXFLIB_CIRCLE: {
            auto c = Get<DXFLIB_CIRCLE_DATA>(p.payload);
            c.y = -c.y;
            Put(p.payload, c);
            break;
        }
        default:
            break;   // arcs, insertions and texts stay as the file gave them
        }
    });
}

void ScaleBlockLibrary(double f)
{
    CadTables& t = CadState();
    // The stored boxes scale with their primitives, so the marks stay valid and nothing has to be
    // measured again.
    for (DWORD i = 0; i < BlockCount(t.blockHeaders); ++i)
        for (double& e : BlockAt<DXFLIB_HDRSTRUCT>(t.blockHeaders, i)->extents)
            e *= f;
    ForEachPrimitive([f](const Primitive& p) {
        switch (p.type) {
        case DXFLIB_LINE: {
            auto l = Get<DXFLIB_LINE_DATA>(p.payload);
            l.x1 *= f;
            l.y1 *= f;
            l.x2 *= f;
            l.y2 *= f;
            Put(p.payload, l);
            break;
        }
        case DXFLIB_POLYLINE: {
            const auto h = Get<DXFLIB_POLYLINE_DATA>(p.payload);
            BYTE* v = p.payload + sizeof(h);
            for (WORD i = 0; i < h.vertexCount; ++i, v += sizeof(FPOINT)) {
                auto pt = Get<FPOINT>(v);
                pt.x *= f;
                pt.y *= f;
                Put(v, pt);
            }
            break;
        }
        case DXFLIB_CIRCLE: {
            auto c = Get<DXFLIB_CIRCLE_DATA>(p.payload);
            c.x *= f;
            c.y *= f;
            c.radius *= f;
            Put(p.payload, c);
            break;
        }
        case DXFLIB_ARC: {
            auto a = Get<DXFLIB_ARC_DATA>(p.payload);
            a.x *= f;
            a.y *= f;
            a.radius *= f;
            Put(p.payload, a);
            break;
        }
        case DXFLIB_INSERT: {
            auto i = Get<DXFLIB_INSERT_DATA>(p.payload);
            // The insertion's own scale is a ratio and stays as it is; the inserted block's
            // primitives get the factor themselves.
            i.x *= f;
            i.y *= f;
            Put(p.payload, i);
            break;
        }
        case DXFLIB_TEXT: {
            auto tx = Get<DXFLIB_TEXT_DATA>(p.payload);
            tx.x *= f;
            tx.y *= f;
            tx.height *= f;
            Put(p.payload, tx);
            break;
        }
        default:
            break;
        }
    });
}

// Needed when primitives change while the number of blocks stays the same, which the size test in
// BlockExtents can't notice.
void ResetBlockExtents() { g_marks.clear(); }

BOOL BlockExtents(WORD index)
{
    const DWORD count = BlockCount(CadState().blockHeaders);
    if (index >= count)
        return TRUE;
    try {
        // Blocks added since the last measuring change the count, and then every mark starts over.
        if (g_marks.size() != count)
            g_marks.assign(count, kNotMeasured);
        if (g_marks[index] == kMeasured)
            return TRUE;
        return MeasureBlock(index);
    } catch (const std::bad_alloc&) {
        LogMessage(IDS_CAD_NO_MEMORY);
        return FALSE;
    }
}

BOOL ComputeBlockExtents()
{
    ResetBlockExtents();
    const DWORD count = BlockCount(CadState().blockHeaders);
    // Blocks already measured through an earlier insertion return at once; the first failure ends
    // the run.
    for (DWORD i = 0; i < count; ++i)
        if (!BlockExtents(WORD(i)))
            return FALSE;
    return TRUE;
}
