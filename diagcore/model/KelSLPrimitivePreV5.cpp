// The primitives' readers of the old library format: records laid out by a
// 16-bit compiler, each word aligned from the start of the primitive area,
// y growing upwards (every y read is negated).
#include "diagcore/model/KelSLPrimitive.h"
#include "uibase/KeArchive.h"

#include <algorithm>

// The seek steps over the padding the 16-bit compiler left before a word, so it has to come before
// the read. The width of the word is the archive's current int size.
int KelSLPrimitive::PreV5_Word(KeArchive& ar, DWORD start)
{
    ar.SeekToNextStructMem(ar.GetSizeOfInt(), start);
    int v = 0;
    ar.ReadSizedInt(v);
    return v;
}

KePoint KelSLPrimitive::PreV5_Point(KeArchive& ar, DWORD start)
{
    POINT p{};
    ar.Read_tagPOINT(p, start);
    return KePoint(p.x, -p.y);
}

// The corners may be stored in either order, and negating y swaps top and bottom, so they are
// sorted after the conversion. File points (10, 50) and (40, 20) become (10, -50) and (40, -20),
// which gives top left (10, -50) and bottom right (40, -20).
void KelSLPrimitive::PreV5_Box(KeArchive& ar, DWORD start, KePoint& topLeft, KePoint& bottomRight)
{
    const KePoint a = PreV5_Point(ar, start);
    const KePoint b = PreV5_Point(ar, start);
    topLeft = KePoint(std::min(a.x, b.x), std::min(a.y, b.y));
    bottomRight = KePoint(std::max(a.x, b.x), std::max(a.y, b.y));
}

// A primitive without a reader of its own consumes nothing and leaves the word count as it was.
void KelSLPrimitive::PreV5_Load(KeArchive&, DWORD, WORD, WORD&) {}

void KelSLPLine::PreV5_Load(KeArchive& ar, DWORD start, WORD, WORD& words)
{
    AddVertx(PreV5_Point(ar, start));
    AddVertx(PreV5_Point(ar, start));
    // Each reader adds the 16-bit words its record took; a point is two.
    words = WORD(words + 4);
}

// Two stored corners become a closed outline of five vertices, the first repeated at the end.
void KelSLPRect::PreV5_Load(KeArchive& ar, DWORD start, WORD, WORD& words)
{
    KePoint tl(0, 0), br(0, 0);
    PreV5_Box(ar, start, tl, br);
    AddVertx(tl);
    AddVertx(KePoint(tl.x, br.y));
    AddVertx(br);
    AddVertx(KePoint(br.x, tl.y));
    AddVertx(tl);
    words = WORD(words + 4);
}

void KelSLPTriangle::PreV5_Load(KeArchive& ar, DWORD start, WORD, WORD& words)
{
    const KePoint a = PreV5_Point(ar, start);
    AddVertx(a);
    AddVertx(PreV5_Point(ar, start));
    AddVertx(PreV5_Point(ar, start));
    AddVertx(a);
    // Three points are read; the closing vertex is a repeat and adds no words.
    words = WORD(words + 6);
}

void KelSLPEllipse::PreV5_Load(KeArchive& ar, DWORD start, WORD type, WORD& words)
{
    // Type 0 is stored as centre and radius. cy is read as a plain word, so it is negated here:
    // centre (10, 20) with radius 5 gives the box (5, -25) to (15, -15).
    if (type == 0) {
        const LONG cx = PreV5_Word(ar, start);
        const LONG cy = PreV5_Word(ar, start);
        const LONG r = PreV5_Word(ar, start);
        AddVertx(KePoint(cx - r, -cy - r));
        AddVertx(KePoint(cx + r, -cy + r));
        words = WORD(words + 3);
        return;
    }
    KePoint tl(0, 0), br(0, 0);
    PreV5_Box(ar, start, tl, br);
    AddVertx(tl);
    AddVertx(br);
    words = WORD(words + 4);
}

void KelSLPArc::PreV5_Load(KeArchive& ar, DWORD start, WORD, WORD& words)
{
    KePoint tl(0, 0), br(0, 0);
    PreV5_Box(ar, start, tl, br);
    AddVertx(tl);
    AddVertx(br);
    // These two points keep their file order; only the box is sorted.
    AddVertx(PreV5_Point(ar, start));
    AddVertx(PreV5_Point(ar, start));
    words = WORD(words + 8);
}

void KelSLPText::PreV5_Load(KeArchive& ar, DWORD start, WORD, WORD& words)
{
    // Taken before the first alignment, so that any padding is counted in the words too.
    const DWORD first = ar.GetPosition();
    m_position = PreV5_Point(ar, start);
    ar.SeekToNextStructMem(2, start);
    ar.ReadShort(m_preV5Font.fontIndex);
    m_preV5Font.height = PreV5_Word(ar, start);
    m_preV5Font.escapement = PreV5_Word(ar, start);
    ar.SeekToNextStructMem(2, start);
    ar.ReadShort(m_preV5Font.flags);
    // To the 0 byte, however far, but never past the file's end: a read
    // beyond it is the archive's end-of-file exception.
    m_text.Empty();
    for (;;) {
        char c = 0;
        // A stopped archive ends the text here instead of being read again.
        if (ar.IsStopped())
            break;
        ar.ReadChar(c);
        if (c == 0)
            break;
        m_text += c;
    }
    // Bytes are rounded up to whole words: 12 bytes of fields and "AB" with its 0 byte make 15,
    // which counts as 8 words.
    words = WORD(words + (ar.GetPosition() - first + 1) / 2);
}

void KelSLPSnapPt::PreV5_Load(KeArchive& ar, DWORD start, WORD, WORD& words)
{
    m_position = PreV5_Point(ar, start);
    words = WORD(words + 2);
}

// The record holds just a point; the colour is set later, in KelSymDef::TakeYourPrimitives.
void KelSLPFillCentre::PreV5_Load(KeArchive& ar, DWORD start, WORD, WORD& words)
{
    m_point = PreV5_Point(ar, start);
    words = WORD(words + 2);
}
