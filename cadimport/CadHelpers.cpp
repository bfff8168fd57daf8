#include "cadimport/CadHelpers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The C locale's white space, whatever the process locale says.
bool IsCBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Whether anything but blanks follows p.
BOOL LeavesCharacters(const char* p)
{
    while (IsCBlank(*p))
        ++p;
    return *p != '\0';
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (AsciiLower(c) >= 'a' && AsciiLower(c) <= 'f');
}

} // namespace

INT CadRound(double x)
{
    if (std::isnan(x))
        return 0;
    const double r = x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5);
    if (r >= double(std::numeric_limits<INT>::max()))
        return std::numeric_limits<INT>::max();
    if (r <= double(std::numeric_limits<INT>::min()))
        return std::numeric_limits<INT>::min();
    return INT(r);
}

void CopyBounded(char* destination, const char* source, int n)
{
    int i = 0;
    for (; i < n && source[i]; ++i)
        destination[i] = source[i];
    destination[i] = '\0';
}

void AppendBounded(char* destination, const char* source, int n)
{
    const int used = int(::strnlen(destination, size_t(n)));
    CopyBounded(destination + used, source, n - used);
}

BOOL EqualNoCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (AsciiLower(*a) != AsciiLower(*b))
            return FALSE;
    return *a == *b;
}

double ParseReal(const char* text, BOOL* cut)
{
    const char* p = text;
    while (IsCBlank(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    const char* end = p + std::strlen(p);
    double value = 0;
    std::from_chars_result r{};
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && (IsHexDigit(p[2]) || (p[2] == '.' && IsHexDigit(p[3]))))
        r = std::from_chars(p + 2, end, value, std::chars_format::hex);
    else
        r = std::from_chars(p, end, value, std::chars_format::general);
    if (cut)
        *cut = LeavesCharacters(r.ec == std::errc::invalid_argument ? p : r.ptr);
    if (r.ec != std::errc() || !std::isfinite(value) || std::fabs(value) > 1e300)
        return 0;
    return negative ? -value : value;
}

INT ParseInt(const char* text, BOOL* cut)
{
    const char* p = text;
    while (IsCBlank(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    LONGLONG value = 0;
    bool saturated = false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (!saturated) {
            value = value * 10 + (*p - '0');
            saturated = value > LONGLONG(std::numeric_limits<INT>::max()) + 1;
        }
    }
    if (cut)
        *cut = LeavesCharacters(p);
    if (negative)
        value = -value;
    if (value > std::numeric_limits<INT>::max())
        return std::numeric_limits<INT>::max();
    if (value < std::numeric_limits<INT>::min())
        return std::numeric_limits<INT>::min();
    return INT(value);
}
