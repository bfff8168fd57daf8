#include "diagcore/interaction/KelRulerScale.h"

#include "uibase/KeHelpers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

// printf in the C locale for this thread only, whatever the process's
// locale says.
CString FormatInC(const char* format, double value)
{
    static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    const locale_t was = c ? uselocale(c) : locale_t(nullptr);
    char text[400];
    std::snprintf(text, sizeof text, format, value);
    if (c)
        uselocale(was);
    return CString(text);
}

} // namespace

CString KelRulerScale::LabelText(double value)
{
    return FormatInC("%lG", value);
}

int KelRulerScale::CountLabelChars(double value)
{
    const CString text = FormatInC("%.10lf", value);
    const char* s = text;
    const char* point = std::strchr(s, '.');
    if (!point)
        return int(std::strlen(s));
    int count = int(point - s);
    int lastNonZero = 0;
    for (int i = 1; point[i] >= '0' && point[i] <= '9'; ++i)
        if (point[i] != '0')
            lastNonZero = i;
    if (lastNonZero > 0)
        count += 1 + lastNonZero;
    return count;
}

WORD KelRulerScale::TickSkip(double step, BOOL horizontal) const
{
    if (m_setup.factorLP * step <= 2)
        return 0xFFFF;
    const int mm = horizontal ? m_setup.mmX : m_setup.mmY;
    // Kept to 16 bits as the skip always was; a millimetre is a few
    // pixels, so the value is small.
    const WORD skip = WORD(int64_t(std::ceil(mm / m_setup.factorLP / step)));
    return skip < 1 ? 1 : skip;
}

int KelRulerScale::LabelWidth(double value, int limit, int pad) const
{
    if (!m_setup.hasMetrics)
        return 0;
    const int count = CountLabelChars(value);
    return count < limit ? (pad + count) * m_setup.aveCharWidth : 0;
}

int KelRulerScale::LabelSpan(double value, int limit, double spacing, int pad) const
{
    return int(std::ceil(LabelWidth(value, limit, pad) / (m_setup.factorLP * spacing)));
}

int KelRulerScale::LabelLineSkip(double spacing) const
{
    if (!m_setup.hasMetrics)
        return 1;
    return int(std::ceil(m_setup.lineHeight * 2.0 / (m_setup.factorLP * spacing)));
}

std::vector<double> KelRulerScale::LevelValues(double from, double to, double step, WORD skip, int level) const
{
    std::vector<double> values;
    const int64_t base = m_setup.base;
    for (int64_t n = int64_t(from / step); step * double(n) <= to; ++n) {
        const int64_t a = n < 0 ? -n : n;
        // Deeper levels leave out what a coarser one drew.
        if (level == 0 ? a % skip == 0 : a % base != 0)
            values.push_back(step * double(n));
    }
    return values;
}

bool KelRulerScale::Level(int level, BOOL horizontal, double from, double to, int& length, double& step,
                          WORD& skip, std::vector<double>& values)
{
    // Each level's ticks are shorter than the last one's.
    if (level > 0)
        length = int(std::ceil(length * (m_setup.base == 2 ? 0.75 : 0.5)));
    step = 1.0 / std::pow(double(m_setup.base), level);
    if (step == 0)
        return false;
    skip = TickSkip(step, horizontal);
    if (skip != 1 && level != 0)
        return false;
    values = LevelValues(from, to, step, skip, level);
    for (double v : values)
        m_ticks.push_back({v, DoubleToInt(m_setup.factorLP * v), length, level});
    return true;
}

void KelRulerScale::Horz(double from, double to, int length)
{
    double step = 0;
    WORD s = 0;
    std::vector<double> values;
    for (int level = 0; Level(level, TRUE, from, to, length, step, s, values); ++level) {
        const double last = values.empty() ? 0 : values.back();
        const int u = LabelSpan(last, 10, step * s, 2);
        if (u == 1 || (level == 0 && u != 0)) {
            for (size_t i = 0; i < values.size(); i += size_t(u)) {
                const double v = values[i];
                if (const int w = LabelWidth(v, 10, 0))
                    m_labels.push_back({v, int(m_setup.factorLP * v) - w / 2, 0, LabelText(v)});
            }
        }
    }
}

void KelRulerScale::Vert(double from, double to, int length)
{
    double step = 0;
    WORD s = 0;
    std::vector<double> values;
    for (int level = 0; Level(level, FALSE, from, to, length, step, s, values); ++level) {
        const double last = values.empty() ? 0 : values.back();
        const int w = LabelLineSkip(s * step);
        if (w == 1 || level == 0) {
            const int a = LabelSpan(last, 10, m_setup.thicknessX / m_setup.factorLP, 0);
            // A font without height would give every 0th tick: none.
            if ((a == 1 || (level == 0 && w != 0)) && w > 0) {
                const int shift = m_setup.hasMetrics ? m_setup.lineHeight / 2 : 0;
                for (size_t i = 0; i < values.size(); i += size_t(w))
                    m_labels.push_back({values[i], 0, int(m_setup.factorLP * values[i]) - shift,
                                        LabelText(values[i])});
            }
        }
    }
}
