// Drawing through CDC against the same drawing done straight with QPainter,
// in one run: a 10,000-segment polyline under an anisotropic mapping, solid
// and with R2_NOTXORPEN, and 1,000 TextOut calls. Prints each pair's ratio.
#include "platform/CDC.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 1000;            // device pixels
// At 100,000 units over 1,000 pixels, one device pixel is 100 logical units, so the logical
// literals below are a hundred times their pixel values: the text column step of 9000 is 90
// pixels.
constexpr int kLogical = 100000;       // logical units across
constexpr int kSegments = 10000;
constexpr int kTexts = 1000;

// A random walk over the surface in logical units, steps of up to 40
// device pixels.
std::vector<POINT> Walk()
{
    std::vector<POINT> pts;
    uint32_t seed = 12345;
    // The unsigned arithmetic wraps modulo 2^32, which is well defined, and the fixed seed gives
    // the same walk on each run. The shift drops the low bits, which repeat quickly in such a
    // generator; the remainder less 4000 lies in -4000..4000.
    auto next = [&] { seed = seed * 1103515245u + 12345u; return int((seed >> 8) % 8001) - 4000; };
    POINT p{kLogical / 2, kLogical / 2};
    pts.push_back(p);
    for (int i = 0; i < kSegments; ++i) {
        // A step past an edge stops on it, so coordinates stay in 0..99,999.
        p.x = std::clamp(p.x + next(), 0, kLogical - 1);
        p.y = std::clamp(p.y + next(), 0, kLogical - 1);
        pts.push_back(p);
    }
    return pts;
}

const std::vector<POINT>& Points()
{
    // Built on the first call and then kept, so both sides of a pair draw the same points.
    static const std::vector<POINT> pts = Walk();
    return pts;
}

// The same points in device pixels, as the mapping rounds them.
const QPolygon& DevicePoints()
{
    static const QPolygon poly = [] {
        QPolygon q;
        // Halves round away from zero: 149 units become pixel 1, 150 become 2, and the largest
        // coordinate, 99,999, becomes 1000, just past the last column.
        for (const POINT& p : Points())
            q << QPoint(int(std::lround(double(p.x) * kSize / kLogical)), int(std::lround(double(p.y) * kSize / kLogical)));
        return q;
    }();
    return poly;
}

// A memory DC over a white bitmap, mapped anisotropically.
struct Surface {
    Surface()
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, kSize, kSize);
        old = dc.SelectObject(&bitmap);
        // The fill comes before the mapping is set, so its rectangle is in pixels; after it, the
        // same numbers would cover only 10 by 10 pixels.
        dc.FillSolidRect(0, 0, kSize, kSize, RGB(255, 255, 255));
        dc.SetMapMode(MM_ANISOTROPIC);
        // GDI ignores extents set in a fixed mapping mode, so both calls must follow SetMapMode.
        dc.SetWindowExt(kLogical, kLogical);
        dc.SetViewportExt(kSize, kSize);
    }
    // Members are destroyed in reverse order, the bitmap before the DC, so the bitmap has to be
    // selected out first.
    ~Surface() { dc.SelectObject(old); }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

void BM_PolylineCdc(benchmark::State& state, int rop)
{
    Surface s;
    // Width 0 means a line one pixel wide whatever the mapping, matching the zero-width QPen on
    // the other side.
    CPen pen(PS_SOLID, 0, RGB(20, 40, 200));
    CPen* oldPen = s.dc.SelectObject(&pen);
    s.dc.SetROP2(rop);
    for (auto _ : state)
        s.dc.Polyline(Points().data(), int(Points().size()));
    // The pen is declared after the surface and so dies first; it must not still be selected then.
    s.dc.SelectObject(oldPen);
}

void BM_PolylineQPainter(benchmark::State& state, QPainter::CompositionMode mode)
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (auto _ : state) {
        // The painter is set up inside the timed loop, so its cost counts. The image is filled
        // only once, and later iterations draw over earlier ones.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setCompositionMode(mode);
        p.setPen(QPen(QColor(200, 40, 20), 0));
        p.drawPolyline(DevicePoints());
    }
}

const char kText[] = "Stream 101 to Pump P-12";

void BM_TextOutCdc(benchmark::State& state)
{
    Surface s;
    LOGFONT lf{};
    // A negative height asks for character height rather than cell height, the counterpart of
    // setPixelSize(14).
    lf.lfHeight = -1400;   // 14 pixels
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "Arial");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = s.dc.SelectObject(&font);
    s.dc.SetBkMode(TRANSPARENT);
    const int n = int(std::strlen(kText));
    // The strings fall in 10 columns and 100 rows: i = 57 goes to column 7, row 5, at (63000,
    // 5000), which is pixel (630, 50).
    for (auto _ : state)
        for (int i = 0; i < kTexts; ++i)
            s.dc.TextOut((i % 10) * 9000, (i / 10) * 1000, kText, n);
    s.dc.SelectObject(oldFont);
}

void BM_TextOutQPainter(benchmark::State& state)
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(14);
    font.setStyleStrategy(QFont::NoAntialias);
    const QString text = QString::fromLatin1(kText);
    for (auto _ : state) {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        // drawText takes the baseline while TextOut by default takes the top, hence the 13 added:
        // i = 57 is drawn at (630, 63).
        for (int i = 0; i < kTexts; ++i)
            p.drawText(QPoint((i % 10) * 90, (i / 10) * 10 + 13), text);
    }
}

// Keeps each case's time per iteration, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Aggregates such as means are skipped; when a case is repeated, its last run replaces the
        // earlier ones.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform when the application object is built, so this must come first. A value
    // already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("polyline/CDC", BM_PolylineCdc, R2_COPYPEN)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("polyline/QPainter", BM_PolylineQPainter, QPainter::CompositionMode_SourceOver)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("polyline-notxor/CDC", BM_PolylineCdc, R2_NOTXORPEN)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("polyline-notxor/QPainter", BM_PolylineQPainter,
                                 QPainter::RasterOp_NotSourceXorDestination)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("textout/CDC", BM_TextOutCdc)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("textout/QPainter", BM_TextOutQPainter)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* pair : {"polyline", "polyline-notxor", "textout"}) {
        const auto a = reporter.times.find(std::string(pair) + "/CDC");
        const auto b = reporter.times.find(std::string(pair) + "/QPainter");
        // A benchmark filter can leave out either half of a pair, which then prints nothing. Both
        // halves use milliseconds, so the units cancel: 6 against 4 prints 1.50.
        if (a != reporter.times.end() && b != reporter.times.end() && b->second > 0)
            std::printf("%-16s CDC / QPainter = %.2f\n", pair, a->second / b->second);
    }
    benchmark::Shutdown();
    return 0;
}
