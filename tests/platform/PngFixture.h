// Writes small PNG files byte by byte, so image fixtures need no image
// library and a damaged one can state what it likes:
//
//   89 'P' 'N' 'G' 0D 0A 1A 0A          signature
//   chunk IHDR: width, height (big-endian), depth 8, colour type 2 (RGB),
//               compression 0, filter 0, interlace 0
//   chunk IDAT: a zlib stream of stored deflate blocks over the rows,
//               each row a filter byte 0 and width RGB triples
//   chunk IEND
//
// A chunk is its data length (big-endian), its type, its data and the CRC
// of type and data.
#pragma once

#include "platform/windef.h"

#include <cstring>
#include <vector>

namespace png_fixture {

inline DWORD Crc32(const BYTE* p, size_t n, DWORD crc = 0)
{
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void Put32(std::vector<BYTE>& out, DWORD v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(BYTE(v >> shift));
}

inline void Chunk(std::vector<BYTE>& out, const char type[4], const std::vector<BYTE>& data)
{
    Put32(out, DWORD(data.size()));
    std::vector<BYTE> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    Put32(out, Crc32(typed.data(), typed.size()));
}

inline std::vector<BYTE> Header(DWORD width, DWORD height)
{
    std::vector<BYTE> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<BYTE> ihdr;
    Put32(ihdr, width);
    Put32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    Chunk(out, "IHDR", ihdr);
    return out;
}

// Only the signature, the header and the end: what a reader that checks
// the stated size before decoding needs to refuse.
inline std::vector<BYTE> StatedOnly(DWORD width, DWORD height)
{
    std::vector<BYTE> out = Header(width, height);
    Chunk(out, "IEND", {});
    return out;
}

// A whole image of one colour.
inline std::vector<BYTE> Solid(DWORD width, DWORD height, COLORREF colour)
{
    std::vector<BYTE> raw;
    for (DWORD y = 0; y < height; ++y) {
        raw.push_back(0);   // filter: none
        for (DWORD x = 0; x < width; ++x)
            raw.insert(raw.end(), {GetRValue(colour), GetGValue(colour), GetBValue(colour)});
    }
    std::vector<BYTE> z = {0x78, 0x01};
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        z.push_back(at + n == raw.size() ? 1 : 0);   // final block?, stored
        z.insert(z.end(), {BYTE(n), BYTE(n >> 8), BYTE(~n), BYTE(~n >> 8)});
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        at += n;
    } while (at < raw.size());
    DWORD a = 1, b = 0;   // Adler-32 of the uncompressed rows
    for (BYTE c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);

    std::vector<BYTE> out = Header(width, height);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

} // namespace png_fixture
