// Builds a routing scene from the bytes and routes every stream in turn,
// each routed one an obstacle of the next: every route must end (within
// the fuzzer's timeout), keep its path to the buffer's points and every
// vertex inside the drawing, and have no run of no length; a route
// answered as a success is orthogonal and enters no symbol past its end
// stubs.
//
// The bytes, little-endian:
//   flags        bit 0 the grid on, bit 1 inch units
//   spacing      8 bytes, a double as the drawing holds it
//   symbols      a count (modulo 41), then per box x, y (int16) and a
//                half side of 5 plus a byte
//   streams      a count (modulo 41), then per stream its two ends: a byte
//                below 4 x symbols names symbol / 4 and its snap point
//                % 4, any other is followed by a free point x, y (int16)
// Points are clamped into the drawing, boxes with their whole enclosure:
// nothing stands outside it, and a path to a point outside could not stay
// inside.
// A cut ends the scene where it falls; an input shorter than flags and
// spacing is refused.
#include "fuzz/RoundTripFuzz.h"

#include "diagcore/interaction/KelAutoRouting.h"
#include "diagcore/model/KelGrLineVertx.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelOptions.h"
#include "tests/support/RouteScene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Byte(uint8_t& v)
    {
        if (m_at >= m_size)
            return false;
        v = m_data[m_at++];
        return true;
    }
    bool Int16(LONG& v)
    {
        if (m_size - m_at < 2)
            return false;
        v = LONG(int16_t(uint16_t(m_data[m_at] | (m_data[m_at + 1] << 8))));
        m_at += 2;
        return true;
    }
    bool Double(double& v)
    {
        if (m_size - m_at < sizeof v)
            return false;
        std::memcpy(&v, m_data + m_at, sizeof v);
        m_at += sizeof v;
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

KePoint Inside(const KePoint& p, KeRect r, LONG margin)
{
    r.DeflateRect(margin, margin);
    return KePoint(std::clamp(p.x, r.left, r.right - 1), std::clamp(p.y, r.top, r.bottom - 1));
}

bool ReadEnd(Bytes& in, const std::vector<KelGraphicSymbol*>& boxes, const KeRect& m, KePoint& p)
{
    uint8_t pick = 0;
    if (!in.Byte(pick))
        return false;
    if (pick < boxes.size() * 4) {
        p = RouteHost::Snap(boxes[pick / 4], WORD(pick % 4));
        return true;
    }
    if (!in.Int16(p.x) || !in.Int16(p.y))
        return false;
    p = Inside(p, m, 0);
    return true;
}

[[noreturn]] void Finding(const char* what, const KelGraphicLine& line)
{
    std::fprintf(stderr, "route fault: %s (%d vertices):", what, line.GetLineVertxCount());
    for (int i = 0; i < line.GetLineVertxCount(); ++i)
        std::fprintf(stderr, " %d,%d", int(line.GetVertx(i)->GetPoint().x), int(line.GetVertx(i)->GetPoint().y));
    std::fprintf(stderr, "\n");
    std::abort();
}

// A route answered as a success is orthogonal and, past the stubs that
// leave its end symbols, enters no symbol.
void CheckSuccess(const KelGraphicLine& line, BOOL headOnSymbol, BOOL tailOnSymbol,
                  const std::vector<KelGraphicSymbol*>& boxes)
{
    const int n = line.GetLineVertxCount();
    for (int v = 1; v < n; ++v) {
        const KePoint a = line.GetVertx(v - 1)->GetPoint(), b = line.GetVertx(v)->GetPoint();
        if (a.x != b.x && a.y != b.y)
            Finding("a slanted run in a success", line);
        if ((v == 1 && headOnSymbol) || (v == n - 1 && tailOnSymbol))
            continue;
        for (const KelGraphicSymbol* box : boxes)
            if (KelAutoRouting::SegmentEntersRect(a, b, box->GetDisplayEnclosure()))
                Finding("a success that enters a symbol", line);
    }
}

void Check(const KelGraphicLine& line, const KeRect& m)
{
    const int n = line.GetLineVertxCount();
    // The path's buffer, and the two end vertices it runs between.
    if (n > KelAutoRouting::kMaxPoints + 2)
        Finding("more points than the buffer holds", line);
    if (n < 2)
        Finding("a route of fewer than two vertices", line);
    for (int i = 0; i < n; ++i) {
        const KePoint& p = line.GetVertx(i)->GetPoint();
        if (p.x < m.left || p.x > m.right || p.y < m.top || p.y > m.bottom)
            Finding("a vertex outside the drawing", line);
        // A stream from a point to itself keeps its two vertices.
        if (i > 0 && p == line.GetVertx(i - 1)->GetPoint() && n > 2)
            Finding("a run of no length", line);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes in(data, size);
    uint8_t flags = 0;
    double spacing = 0;
    if (!in.Byte(flags) || !in.Double(spacing))
        return 0;
    ++FuzzReads();
    RouteHost host;
    if (!host.View())
        return 0;
    host.Doc().SetMetric((flags & 2) == 0);
    host.View()->GetOptions()->SetGridSpacing(spacing);
    host.View()->GetOptions()->GetGrid().SetGrid((flags & 1) != 0);

    const KeRect m = host.Doc().GetMaxRectLP();
    std::vector<KelGraphicSymbol*> boxes;
    uint8_t count = 0;
    if (in.Byte(count))
        for (int i = 0; i < count % 41; ++i) {
            KePoint at(0, 0);
            uint8_t half = 0;
            if (!in.Int16(at.x) || !in.Int16(at.y) || !in.Byte(half))
                break;
            boxes.push_back(host.Box(Inside(at, m, 5 + half + 1), 5 + half));
        }
    std::vector<KelGraphicLine*> streams;
    if (in.Byte(count))
        for (int i = 0; i < count % 41; ++i) {
            KePoint a(0, 0), b(0, 0);
            if (!ReadEnd(in, boxes, m, a) || !ReadEnd(in, boxes, m, b))
                break;
            streams.push_back(host.Stream({a, b}));
        }

    KelAutoRouting router(host.View(), host.Doc().GetGraphicList());
    for (KelGraphicLine* line : streams) {
        const KePoint head = line->GetFirstVertx()->GetPoint(), tail = line->GetLastVertx()->GetPoint();
        KelGraphicSymbol* symbol = nullptr;
        WORD index = 0;
        const BOOL headOn = router.FindSymbolAt(head, symbol, index);
        const BOOL tailOn = router.FindSymbolAt(tail, symbol, index);
        const BOOL routed = router.AutoRouteLine(line);
        Check(*line, m);
        if (routed)
            CheckSuccess(*line, headOn, tailOn, boxes);
        if (line->GetFirstVertx()->GetPoint() != head || line->GetLastVertx()->GetPoint() != tail)
            Finding("a route that left its ends", *line);
        line->CalcAndUpdateDisplayEnclosure(nullptr);
    }
    return 0;
}
