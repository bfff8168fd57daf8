// Bulk operations over a document-sized list of graphics (100,000, each
// with a few versions in its undo chain), each timed against one plain
// pass over a std::vector of the same pointers in the same run. Every
// operation should stay linear: a ratio that grows with the list size
// means a search inside the walk.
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

// The median of kRuns timings of f, in microseconds; prepare runs before
// each timing, outside it.
double Median(const std::function<void()>& prepare, const std::function<void()>& f)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        f();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::nth_element(times.begin(), times.begin() + kRuns / 2, times.end());
    return times[kRuns / 2];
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

    const double pass = Median([] {}, [&] {
        DWORD sum = 0;
        for (KelGraphic* g : plain)
            sum += g->GetActionNo();
        g_sink = sum;
    });

    auto undoRedo = [&](DWORD n) {
        for (POSITION p = doc.GetHeadPosition(); p;) {
            const POSITION at = p;
            auto* g = static_cast<KelGraphic*>(doc.GetNext(p));
            if (KelGraphic* v = g->GetUndoRedoGraphic(n))
                doc.SetAt(at, v);
        }
    };
    const double undo = Median([] {}, [&] {
        undoRedo(kVersions - 1);
        undoRedo(kVersions);   // back, so every run starts alike
    }) / 2;

    KelGraphicList work;
    const double removeSelected = Median([&] { work = doc; }, [&] { work.RemoveSelected(TRUE); });
    KelGraphicList out;
    const double byType = Median([] {}, [&] { doc.GetListOfSelectedByType(out, KelGraphic::typeText); });
    const double minus = Median([&] { work = doc; }, [&] { work -= others; });

    std::printf("plain pass over %d pointers: %.0f us\n", kGraphics, pass);
    const struct {
        const char* name;
        double us;
    } rows[] = {
        {"one undo (or one redo)", undo},
        {"RemoveSelected", removeSelected},
        {"GetListOfSelectedByType", byType},
        {"operator-= with 50,000", minus},
    };
    for (const auto& row : rows)
        std::printf("%-26s %8.0f us  %5.1fx the plain pass\n", row.name, row.us, row.us / pass);

    for (KelGraphic* g : plain)
        g->DeleteAllLinkedGraphics();
    doc.DeleteAll();
    return 0;
}
