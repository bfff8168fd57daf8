/*
 * Stores arrows, symbols, texts and polylines in the shared tables, and mirrors, scales and
 * measures the stored drawing. A polyline collects its vertices in a CadStreamBuilder and reaches
 * the tables only in Finish, so streams and their vertices lie in the same order, which
 * StreamExtents relies on. The four extents functions each walk one table and gather the boxes in
 * a FitWalk, which leaves out those beyond kCadFarLimit. Texts are measured on the context opened
 * by CadMeasureOpen, arrows with the offsets last given to SetArrowMeasure.
 */
#include "cadimport/CadTransfer.h"

#include "cadimport/CadBlock.h"
#include "cadimport/CadHelpers.h"
#include "cadimport/CadMessages.h"
#include "cadimport/CadProgress.h"
#include "cadimport/CadStringIds.h"
#include "cadimport/CadTables.h"
#include "cadimport/CadText.h"

#include <cstring>

namespace {

constexpr DWORD kMaxStreamVertices = 0xFFFF;   ///< the header's WORD count
constexpr DWORD kProgressEvery = 10;

double g_arrowOffsetX = 0;
double g_arrowOffsetY = -40;

// Turns (x, y) about the origin by one of the right angles, given by its
// cosine and sine.
void Turn(double& x, double& y, double c, double s)
{
    // Both results are worked out before x changes, since ny still needs the old x.
    const double nx = x * c - y * s;
    const double ny = x * s + y * c;
    x = nx;
    y = ny;
}

BOOL RightAngle(INT a, double* c, double* s)
{
    // 90 comes with sine -1, so Turn takes (1, 0) to (0, -1). For any other angle, 0 included, c
    // and s are left untouched and the caller's own values stand.
    switch (a) {
    case 90: case -270: *c = 0; *s = -1; return TRUE;
    case 180: case -180: *c = -1; *s = 0; return TRUE;
    case 270: case -90: *c = 0; *s = 1; return TRUE;
    default: return FALSE;
    }
}

template <class T, class F>
void ForEach(void* table, F f)
{
    // The count is read once and f gets a reference into the block, so f must not append to this
    // table.
    const DWORD n = BlockCount(table);
    for (DWORD i = 0; i < n; ++i)
        f(*BlockAt<T>(table, i));
}

// Waiting messages are handled every ten records of a long measuring walk.
void ReportEvery(DWORD i, DWORD total)
{
    if (i % kProgressEvery == 0) {
        ProgressSetTotal(total);
        ProgressStep(i);
    }
}

// The walk of the dimension pass: far boxes stay out of it.
struct FitWalk : CadExtentsWalk {
    explicit FitWalk(DWORD* leftOut_) : leftOut(leftOut_) {}
    void AddEntity(const CadExtents& box)
    {
        // A far box never reaches Add, so it cannot widen the extents; it is counted when the
        // caller gave a counter.
        if (box.IsWithin(kCadFarLimit))
            Add(box);
        else if (leftOut)
            ++*leftOut;
    }
    BOOL Give(CadExtents* out) const
    {
        *out = extents;
        // FALSE means that no box was taken in, as with an empty table or one of far boxes only.
        return any;
    }
    DWORD* leftOut;
};

} // namespace

BOOL AppendArrow(double x, double y, WORD layer, double scale, double angle)
{
    FARROW a{};
    a.x = x;
    a.y = y;
    a.layer = layer;
    a.angle = angle;
    a.scale = scale;
    return BlockAppend(CadState().arrows, &a, 1, sizeof(a));
}

BOOL AppendSymbol(WORD id, double x, double y, WORD block, WORD layer, double scale, double angle)
{
    FSYMBOL s{};
    s.x = x;
    s.y = y;
    s.layer = layer;
    s.angle = angle;
    s.block = block;
    s.scale = scale;
    s.id = id;
    return BlockAppend(CadState().symbols, &s, 1, sizeof(s));
}

BOOL AppendText(double x, double y, WORD layer, WORD style, double height, INT rotation,
                WORD italic, WORD owner, const char* text)
{
    CadTables& t = CadState();
    // Read before the append, as the text starts where the characters end now: after "AB" at
    // offset 0 the next text gets 3.
    const DWORD offset = BlockDataSize(t.textChars);
    // Characters go in before the header, so no header refers to a text that was not stored; the
    // NUL is what lets CadTextBox find its end.
    if (!BlockAppend(t.textChars, text, DWORD(std::strlen(text) + 1), 1))
        return FALSE;
    FTEXTHDR h{};
    h.x = x;
    h.y = y;
    h.layer = layer;
    h.rotation = rotation;
    h.italic = italic;
    h.height = height;
    h.textOffset = offset;
    h.style = style;
    h.owner = owner;
    return BlockAppend(t.textHeaders, &h, 1, sizeof(h));
}

CadStreamBuilder::~CadStreamBuilder() { BlockFree(m_buffer); }

void CadStreamBuilder::Start(WORD layer, WORD lineType)
{
    BlockFree(m_buffer);
    m_layer = layer;
    m_lineType = lineType;
}

BOOL CadStreamBuilder::AddVertex(double x, double y)
{
    const FPOINT p{x, y};
    return BlockAppend(m_buffer, &p, 1, sizeof(p));
}

BOOL CadStreamBuilder::Finish()
{
    CadTables& t = CadState();
    const DWORD n = Count();
    BOOL ok = TRUE;
    // A polyline of 1 or 65536 vertices is logged and dropped with a result of TRUE; FALSE is kept
    // for a failed append.
    if (n < 2 || n > kMaxStreamVertices) {
        LogMessage(IDS_CAD_BAD_POLYLINE);
    } else {
        FSTREAM s{};
        s.vertexCount = WORD(n);
        // The program takes the vertices one after another, so an index
        // past a WORD only needs to say that it did not fit.
        const DWORD first = BlockCount(t.vertices);
        s.firstVertex = first < 0xFFFF ? WORD(first) : WORD(0xFFFF);
        s.layer = m_layer;
        s.lineType = m_lineType;
        // The stream record follows only once its vertices are stored; a record without them would
        // shift the vertices of later streams in StreamExtents.
        ok = BlockAppendBlock(t.vertices, m_buffer) && BlockAppend(t.streams, &s, 1, sizeof(s));
    }
    BlockFree(m_buffer);
    return ok;
}

DWORD CadStreamBuilder::Count() const { return BlockCount(m_buffer); }

FPOINT CadStreamBuilder::Vertex(DWORD index) const
{
    return *BlockAt<FPOINT>(m_buffer, index);
}

void SetArrowMeasure(double offsetX, double offsetY)
{
    g_arrowOffsetX = offsetX;
    g_arrowOffsetY = offsetY;
}

CadExtents ArrowBox(double x, double y, double scale, double angle, double measure)
{
    // The remainder keeps its sign: 450 becomes 90, -450 becomes -90.
    const INT a = CadRound(angle) % 360;
    // Whole numbers, kept in doubles: the negation of a rounded value that
    // saturated must not overflow.
    double ox = 0.0 - double(CadRound(g_arrowOffsetX * scale));
    double oy = 0.0 - double(CadRound(g_arrowOffsetY * scale));
    // With the offsets (0, -40), scale 1 and angle 90, the negated offset (0, 40) turns into (40,
    // 0).
    double c = 1, s = 0;
    if (RightAngle(a, &c, &s))
        Turn(ox, oy, c, s);
    const double cx = ox / measure + x;
    const double cy = oy / measure + y;
    const double half = kArrowHalfSize / measure * scale;
    // Only the four angles from 0 give a size; the negative right angles
    // turn the offset but measure as any other angle.
    double hw = 0, hh = 0;
    if (a == 0 || a == 180) {
        hw = half;
        hh = 2 * half;
    } else if (a == 90 || a == 270) {
        hw = 2 * half;
        hh = half;
    }
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

void MirrorDrawing()
{
    // Only positions change sign; angles, rotations and the block library keep theirs, and a
    // second call restores the drawing.
    CadTables& t = CadState();
    ForEach<FARROW>(t.arrows, [](FARROW& a) { a.y = -a.y; });
    ForEach<FSYMBOL>(t.symbols, [](FSYMBOL& s) { s.y = -s.y; });
    ForEach<FPOINT>(t.vertices, [](FPOINT& p) { p.y = -p.y; });
    ForEach<FTEXTHDR>(t.textHeaders, [](FTEXTHDR& h) { h.y = -h.y; });
}

void ScaleDrawing(double f, BOOL scaleArrows)
{
    CadTables& t = CadState();
    ForEach<FARROW>(t.arrows, [&](FARROW& a) {
        a.x *= f;
        a.y *= f;
        if (scaleArrows)
            a.scale *= f;
    });
    // Only a symbol's place moves; its scale, and so the size SymbolExtents gives it, is
    // untouched.
    ForEach<FSYMBOL>(t.symbols, [&](FSYMBOL& s) {
        s.x *= f;
        s.y *= f;
    });
    ForEach<FPOINT>(t.vertices, [&](FPOINT& p) {
        p.x *= f;
        p.y *= f;
    });
    ForEach<FTEXTHDR>(t.textHeaders, [&](FTEXTHDR& h) {
        h.x *= f;
        h.y *= f;
        h.height *= f;
    });
}

BOOL DrawingIsEmpty()
{
    const CadTables& t = CadState();
    return BlockCount(t.symbols) == 0 && BlockCount(t.streams) == 0 && BlockCount(t.arrows) == 0 &&
           BlockCount(t.textHeaders) == 0;
}

BOOL ArrowExtents(CadExtents* extents, DWORD* leftOut)
{
    FitWalk walk(leftOut);
    ForEach<FARROW>(CadState().arrows, [&](const FARROW& a) {
        CadExtents box = ArrowBox(0, 0, a.scale, a.angle, kArrowMeasure);
        walk.AddEntity({box.minX + a.x, box.minY + a.y, box.maxX + a.x, box.maxY + a.y});
    });
    return walk.Give(extents);
}

// A stream's box is that of its vertices, which follow one another in the
// order of the streams.
BOOL StreamExtents(CadExtents* extents, DWORD* leftOut)
{
    CadTables& t = CadState();
    FitWalk walk(leftOut);
    const DWORD total = BlockCount(t.vertices);
    DWORD next = 0;
    ForEach<FSTREAM>(t.streams, [&](const FSTREAM& s) {
        CadExtentsWalk box;
        // next runs on across the streams rather than starting at firstVertex, which sticks at
        // 0xFFFF: streams of 3 and 4 vertices take 0 to 2 and 3 to 6.
        for (DWORD i = 0; i < s.vertexCount && next < total; ++i, ++next) {
            const FPOINT& p = *BlockAt<FPOINT>(t.vertices, next);
            box.Add(p.x, p.y);
        }
        if (box.any)
            walk.AddEntity(box.extents);
    });
    return walk.Give(extents);
}

BOOL SymbolExtents(CadExtents* extents, DWORD* leftOut)
{
    CadTables& t = CadState();
    FitWalk walk(leftOut);
    const DWORD n = BlockCount(t.symbols);
    const DWORD blocks = BlockCount(t.blockHeaders);
    for (DWORD i = 0; i < n; ++i) {
        ReportEvery(i, n);
        const FSYMBOL& s = *BlockAt<FSYMBOL>(t.symbols, i);
        // A symbol whose block number is not in the library has no box; it is skipped without
        // adding to leftOut.
        if (s.block >= blocks)
            continue;
        const double* e = BlockAt<DXFLIB_HDRSTRUCT>(t.blockHeaders, s.block)->extents;
        double x1 = e[0] * s.scale, y1 = e[1] * s.scale;
        double x2 = e[2] * s.scale, y2 = e[3] * s.scale;
        // Only these three turn a symbol's box; other angles, negative
        // right angles among them, leave it as it is.
        const INT a = CadRound(s.angle);
        double c = 1, sn = 0;
        if ((a == 90 || a == 180 || a == 270) && RightAngle(a, &c, &sn)) {
            // Opposite corners may change places in the turn: at 90, (0, 0) and (2, 1) become (0,
            // 0) and (1, -2).
            Turn(x1, y1, c, sn);
            Turn(x2, y2, c, sn);
        }
        walk.AddEntity(CadExtents::Box(x1 + s.x, y1 + s.y, x2 + s.x, y2 + s.y));
    }
    return walk.Give(extents);
}

BOOL TextExtents(CadExtents* extents, DWORD* leftOut)
{
    CadTables& t = CadState();
    FitWalk walk(leftOut);
    const DWORD n = BlockCount(t.textHeaders);
    const DWORD styles = BlockCount(t.textStyles);
    for (DWORD i = 0; i < n; ++i) {
        ReportEvery(i, n);
        const FTEXTHDR& h = *BlockAt<FTEXTHDR>(t.textHeaders, i);
        LOGFONT font{};
        if (h.style < styles)
            font = BlockAt<DXFSTYLE>(t.textStyles, h.style)->font;
        font.lfEscapement = h.rotation;
        font.lfOrientation = h.rotation;
        font.lfItalic = BYTE(h.italic);
        const char* chars = static_cast<const char*>(t.textChars) + h.textOffset;
        CadExtents box;
        // CadTextBox replaces the font's height by the one given here. The box is relative to the
        // text's point and scaled by kArrowMeasure, so it is divided back before h.x and h.y are
        // added.
        CadTextBox(font, h.height * kArrowMeasure, chars, &box);
        walk.AddEntity({box.minX / kArrowMeasure + h.x, box.minY / kArrowMeasure + h.y,
                        box.maxX / kArrowMeasure + h.x, box.maxY / kArrowMeasure + h.y});
    }
    return walk.Give(extents);
}
