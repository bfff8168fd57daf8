// Windows-1252, the code page of stored and edited texts, for the layer,
// the resource compiler and the DXF import alike. No Qt, no layer types:
// the compiler is a host tool that links nothing of the layer.
//
// The code page leaves five bytes undefined: 0x81, 0x8D, 0x8F, 0x90 and
// 0x9D. They stand for no character. Where bytes cross to Unicode and back
// and must come back unchanged (window texts, drawing files), each is
// carried as the C1 control of the same number. A text written as
// characters (a resource source) cannot hold one; it names the byte by
// an escape instead.
#pragma once

namespace cp1252 {

// Unicode of the bytes 0x80 to 0x9F, the undefined ones as their C1 control.
inline constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr bool IsUndefined(int byte)
{
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

constexpr char16_t ToUnicode(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : char16_t(byte);
}

// The byte that carries a code point, the undefined ones included; -1
// when the code page has none.
constexpr int ByteOf(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

// The byte of a character of the code page; -1 also for the C1 controls
// that only carry an undefined byte.
constexpr int CharacterByteOf(char32_t c)
{
    const int b = ByteOf(c);
    return IsUndefined(b) ? -1 : b;
}

} // namespace cp1252
