// Bulk operations over a document-sized list of graphics (100,000, each
// with a few versions in its undo chain), each timed against a plain pass
// over a std::vector of the same pointers, timed beside it in every run.
// Every operation should stay linear: a ratio that grows with the list
// size means a search inside the walk.
#include "diagcore/model/KelGraphicList.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kGraphics = 100000;
constexpr int kOthers = 50000;
constexpr DWORD kVersions = 3;   // actions 1 to 3 changed every graphic
constexpr int kRuns = 21;

class BenchGraphic : public KelGraphic {
public:
    explicit BenchGraphic(DWORD type) : m_type(type) {}
    DWORD GetGraphicType() const override { return m_type; }
    KelGraphic* Clone() const override
    {
        auto* g = new BenchGraphic(m_type);
        *g = *this;
        return g;
    }

private:
    DWORD m_type;
};

struct Timing {
    double us;         ///< the operation's median
    double passUs;     ///< the plain pass's median, timed beside it
    double ratio, lo, hi;   ///< the median and range of the runs' ratios
};

double Micros(const std::function<void()>& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(end - start).count();
}

double MedianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// kRuns timings of f, each beside a timing of the plain pass, so that a
// moment of load on a shared machine falls on both; prepare runs before
// each timing of f, outside it.
Timing Time(const std::function<void()>& pass, const std::function<void()>& prepare, const std::function<void()>& f)
{
    std::vector<double> ops, passes, ratios;
    for (int i = 0; i < kRuns; ++i) {
        passes.push_back(Micros(pass));
        prepare();
        ops.push_back(Micros(f));
        ratios.push_back(ops.back() / passes.back());
    }
    std::sort(ratios.begin(), ratios.end());
    return {MedianOf(ops), MedianOf(passes), MedianOf(ratios), ratios.front(), ratios.back()};
}

volatile DWORD g_sink;

} // namespace

int main()
{
    std::vector<KelGraphic*> plain;
    KelGraphicList doc;
    for (int i = 0; i < kGraphics; ++i) {
        auto* g = new BenchGraphic(i % 3 == 0 ? KelGraphic::typeText : KelGraphic::typeStream);
        g->SetID(DWORD(i));
        for (DWORD n = 1; n <= kVersions; ++n) {
            g->CreateUndoObject(n);
            g->Move(KePoint(1, 0));
        }
        g->SetSelected(i % 2 == 0);
        doc.AddTail(g);
        plain.push_back(g);
    }
    KelGraphicList others;
    for (int i = 0; i < kGraphics; i += kGraphics / kOthers)
        others.AddTail(plain[size_t(kGraphics - 1 - i)]);

    const auto pass = [&] {
        DWORD sum = 0;
        for (KelGraphic* g : plain)
            sum += g->GetActionNo();
        g_sink = sum;
    };

    auto undoRedo = [&](DWORD n) {
        for (POSITION p = doc.GetHeadPosition(); p;) {
            const POSITION at = p;
            auto* g = static_cast<KelGraphic*>(doc.GetNext(p));
            if (KelGraphic* v = g->GetUndoRedoGraphic(n))
                doc.SetAt(at, v);
        }
    };
    Timing undo = Time(pass, [] {}, [&] {
        undoRedo(kVersions - 1);
        undoRedo(kVersions);   // back, so every run starts alike
    });
    undo.us /= 2;
    undo.ratio /= 2;
    undo.lo /= 2;
    undo.hi /= 2;

    KelGraphicList work;
    const Timing removeSelected = Time(pass, [&] { work = doc; }, [&] { work.RemoveSelected(TRUE); });
    KelGraphicList out;
    const Timing byType = Time(pass, [] {}, [&] { doc.GetListOfSelectedByType(out, KelGraphic::typeText); });
    const Timing minus = Time(pass, [&] { work = doc; }, [&] { work -= others; });

    std::printf("%d runs, each beside a plain pass over %d pointers: medians, and the median [range] of the runs'"
                " ratios\n",
                kRuns, kGraphics);
    const struct {
        const char* name;
        const Timing& t;
    } rows[] = {
        {"one undo (or one redo)", undo},
        {"RemoveSelected", removeSelected},
        {"GetListOfSelectedByType", byType},
        {"operator-= with 50,000", minus},
    };
    for (const auto& row : rows)
        std::printf("%-26s %8.0f us (pass %6.0f us)  %5.1fx [%5.1f-%5.1f] the plain pass\n", row.name, row.t.us,
                    row.t.passUs, row.t.ratio, row.t.lo, row.t.hi);

    for (KelGraphic* g : plain)
        g->DeleteAllLinkedGraphics();
    doc.DeleteAll();
    return 0;
}
