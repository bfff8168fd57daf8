// The small string and number helpers every reader of the library uses.
// Numbers are read in the C locale whatever the process locale is, since
// DXF files write a decimal point.
#pragma once

#include "platform/windef.h"

// To the nearest whole number, halves away from zero; beyond the 32-bit
// range it saturates, and NaN gives 0.
INT CadRound(double x);

// Copies at most n characters and a terminator; the destination holds n + 1.
void CopyBounded(char* destination, const char* source, int n);

// Appends so that the destination holds at most n characters.
void AppendBounded(char* destination, const char* source, int n);

// ASCII letters compared without regard to case. Inline: every keyword
// lookup of the reader runs through it.
inline BOOL EqualNoCase(const char* a, const char* b)
{
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    for (; *a && *b; ++a, ++b)
        if (lower(*a) != lower(*b))
            return FALSE;
    return *a == *b;
}

// As the C library reads a real from text: leading blanks, a sign, then the
// longest prefix that is a number (0 when there is none). A result that is
// not finite or beyond 1e300 either way reads as 0. *cut, when given, tells
// whether characters other than blanks were left unread.
double ParseReal(const char* text, BOOL* cut = nullptr);

// As "%d" reads an integer: leading blanks, a sign, digits; 0 when there are
// none. Out of the 32-bit range it clamps. *cut as for ParseReal.
INT ParseInt(const char* text, BOOL* cut = nullptr);
