/*
 * Turns text into numbers with no error result: unreadable input gives 0, integers out of range
 * clamp, and the optional cut flag reports leftover characters. Both parsers skip blanks and take
 * a sign first, then read the digits and negate last. ParseReal tries a fast path for plain
 * decimals and hands other forms to from_chars. The bounded string functions always write a
 * terminator.
 */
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

// Plain decimals ("-12", "3.25") of at most 15 significant digits and 22
// decimals: the digits as a whole number and the power of ten are both
// exact doubles, so one division is the correctly rounded value, the one
// from_chars gives. FALSE for every other form.
BOOL ParseSimpleDecimal(const char* p, double* value, const char** end)
{
    static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    ULONGLONG mantissa = 0;
    int digits = 0, decimals = 0;
    BOOL point = FALSE;
    for (;; ++p) {
        if (*p >= '0' && *p <= '9') {
            // Leading zeros count too, so 0.001 has four digits; a sixteenth sends the text to
            // from_chars.
            if (++digits > 15)
                return FALSE;
            mantissa = mantissa * 10 + ULONGLONG(*p - '0');
            decimals += point ? 1 : 0;
        } else if (*p == '.' && !point) {
            point = TRUE;
        } else {
            break;
        }
    }
    // An exponent or hex mark must not end the number here: 1e5 would read as 1 and 0x1F as 0.
    if (digits == 0 || decimals > 22 || *p == 'e' || *p == 'E' || *p == 'x' || *p == 'X')
        return FALSE;
    *value = double(mantissa) / kPowers[decimals];
    *end = p;
    return TRUE;
}

} // namespace

INT CadRound(double x)
{
    if (std::isnan(x))
        return 0;
    // 2.5 becomes 3 and -2.5 becomes -3. The limits are compared as doubles because converting an
    // out-of-range double to INT is undefined.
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
    // When n characters are already there, n - used is 0 and only the terminator at index n is
    // rewritten.
    const int used = int(::strnlen(destination, size_t(n)));
    CopyBounded(destination + used, source, n - used);
}

double ParseReal(const char* text, BOOL* cut)
{
    const char* p = text;
    while (IsCBlank(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    double value = 0;
    const char* simpleEnd = nullptr;
    if (ParseSimpleDecimal(p, &value, &simpleEnd)) {
        if (cut)
            *cut = LeavesCharacters(simpleEnd);
        return negative ? -value : value;
    }
    const char* end = p + std::strlen(p);
    std::from_chars_result r{};
    // from_chars takes no 0x prefix, so it is skipped, but only when a hex digit follows;
    // otherwise the 0 is read and the x is left over.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && (IsHexDigit(p[2]) || (p[2] == '.' && IsHexDigit(p[3]))))
        r = std::from_chars(p + 2, end, value, std::chars_format::hex);
    else
        r = std::from_chars(p, end, value, std::chars_format::general);
    // A number out of range still counts as read: 1e400 gives 0 with cut FALSE, while abc gives 0
    // with cut TRUE.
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
    // Digits are consumed even after saturation, so they don't count as cut, while value stops
    // growing and can't overflow. The bound lies one above the INT maximum so that -2147483648 is
    // reached exactly.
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
