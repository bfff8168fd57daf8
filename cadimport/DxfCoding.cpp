/*
 * Converts the text bytes of a DXF file to Windows-1252. Choose picks one of three ways from the
 * header values; until it runs, Decode only copies bytes. Decode otherwise goes character by
 * character, takes a code point from an escape, from UTF-8 or from iconv, and maps it through
 * AnsiOfCodePoint. The iconv descriptor is kept between calls and carries conversion state, so one
 * object must not decode on two threads at once.
 */
#include "cadimport/DxfCoding.h"

#include "cadimport/CadHelpers.h"
#include "platform/Cp1252.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <string>

namespace {

constexpr int kFirstUtf8Version = 1021;

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// "\U+XXXX" at data, within size bytes: its code point, or -1.
LONG Escape(const char* data, size_t size)
{
    // Seven bytes are the three of the prefix and four hex digits: \U+00E9 gives 14 * 16 + 9, or
    // 233.
    if (size < 7 || data[0] != '\\' || data[1] != 'U' || data[2] != '+')
        return -1;
    LONG value = 0;
    for (int i = 3; i < 7; ++i) {
        const int h = HexValue(data[i]);
        if (h < 0)
            return -1;
        value = value * 16 + h;
    }
    return value;
}

BOOL IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// One UTF-8 character at data: its length, or 0 when the bytes there are
// no valid shortest-form character within size.
int Utf8Char(const unsigned char* data, size_t size, DWORD* codePoint)
{
    const unsigned char c = data[0];
    int length = 0;
    DWORD cp = 0, least = 0;
    // C0, C1, F5 and above, and continuation bytes cannot start a valid character, so they end in
    // the 0 below.
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2, cp = c & 0x1F, least = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3, cp = c & 0x0F, least = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4, cp = c & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (size < size_t(length))
        return 0;
    for (int i = 1; i < length; ++i) {
        if (!IsContinuation(data[i]))
            return 0;
        cp = (cp << 6) | (data[i] & 0x3F);
    }
    // The least value turns away overlong forms: E0 80 80 has the right shape but gives 0, below
    // 0x800. Surrogates and values past 0x10FFFF are no characters.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    *codePoint = cp;
    return length;
}

BOOL NeedsDecoding(const char* data, size_t size, BOOL escapes)
{
    for (size_t i = 0; i < size; ++i)
        if ((unsigned char)data[i] >= 0x80 || (escapes && data[i] == '\\'))
            return TRUE;
    return FALSE;
}

// "AC1021" and later.
BOOL WritesUtf8(const char* version)
{
    // Both letters must match before version + 2 is used, which keeps that pointer inside a string
    // shorter than two characters.
    if (!(version[0] == 'A' || version[0] == 'a') || !(version[1] == 'C' || version[1] == 'c'))
        return FALSE;
    return ParseInt(version + 2) >= kFirstUtf8Version;
}

// The iconv name of a $DWGCODEPAGE value; empty for Windows-1252 and for
// names it does not know.
std::string IconvName(const char* codePage)
{
    std::string upper;
    for (const char* p = codePage; *p; ++p)
        upper += (*p >= 'a' && *p <= 'z') ? char(*p - 'a' + 'A') : *p;
    if (upper.empty() || upper == "ANSI_1252")
        return std::string();
    // So ansi_1250 becomes CP1250, dos850 becomes CP850 and ISO8859-2 becomes ISO-8859-2.
    if (upper.rfind("ANSI_", 0) == 0)
        return "CP" + upper.substr(5);
    if (upper.rfind("DOS", 0) == 0)
        return "CP" + upper.substr(3);
    if (upper.rfind("ISO8859-", 0) == 0)
        return "ISO-8859-" + upper.substr(8);
    if (upper == "MACINTOSH")
        return upper;
    return std::string();
}

} // namespace

char AnsiOfCodePoint(DWORD cp)
{
    const int b = cp1252::ByteOf(char32_t(cp));
    return b < 0 ? '?' : char(b);
}

DxfCoding::~DxfCoding()
{
    if (m_iconv)
        ::iconv_close(static_cast<iconv_t>(m_iconv));
}

void DxfCoding::Choose(const char* version, const char* codePage)
{
    if (m_iconv)
        ::iconv_close(static_cast<iconv_t>(m_iconv));
    // Plain stands until another way is ready, so an unknown name or a page iconv cannot open
    // leaves the bytes as they are.
    m_iconv = nullptr;
    m_kind = Kind::plain;
    if (WritesUtf8(version)) {
        m_kind = Kind::utf8;
        return;
    }
    const std::string name = IconvName(codePage);
    if (name.empty())
        return;
    const iconv_t cd = ::iconv_open("UCS-4LE", name.c_str());
    if (cd == iconv_t(-1))
        return;
    m_iconv = cd;
    m_kind = Kind::codePage;
}

int DxfCoding::Decode(const char* data, size_t size, char* out, int n) const
{
    int stored = 0;
    if (m_kind == Kind::plain || !NeedsDecoding(data, size, m_kind == Kind::utf8)) {
        for (; size_t(stored) < size && stored < n; ++stored)
            out[stored] = data[stored];
        out[stored] = '\0';
        return stored;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    // Drops any shift state the previous text left in the descriptor.
    if (m_iconv)
        ::iconv(static_cast<iconv_t>(m_iconv), nullptr, nullptr, nullptr, nullptr);
    size_t i = 0;
    while (i < size && stored < n) {
        DWORD cp = 0;
        size_t length = 0;
        if (bytes[i] < 0x80) {
            const LONG escape = m_kind == Kind::utf8 ? Escape(data + i, size - i) : -1;
            // An escaped NUL would end the text early.
            cp = escape < 0 ? bytes[i] : (escape == 0 ? '?' : DWORD(escape));
            length = escape < 0 ? 1 : 7;
        } else if (m_kind == Kind::utf8) {
            length = size_t(Utf8Char(bytes + i, size - i, &cp));
        } else {
            // With room for a single character iconv stops after it, with E2BIG when more input
            // follows. How far in has moved is then the character's length in bytes, two for a
            // double-byte one.
            char* in = const_cast<char*>(data + i);
            size_t inLeft = size - i;
            DWORD wide = 0;
            char* to = reinterpret_cast<char*>(&wide);
            size_t toLeft = sizeof(wide);
            const size_t r = ::iconv(static_cast<iconv_t>(m_iconv), &in, &inLeft, &to, &toLeft);
            // One character converted fills the four bytes; a full output
            // is no error here.
            if (toLeft == 0 && (r != size_t(-1) || errno == E2BIG)) {
                cp = wide;
                length = size_t(in - (data + i));
            } else {
                ::iconv(static_cast<iconv_t>(m_iconv), nullptr, nullptr, nullptr, nullptr);
            }
        }
        // A bad byte costs one '?' and reading resumes at the very next byte, so a valid character
        // after it is still found.
        if (length == 0) {
            out[stored++] = '?';
            ++i;
            continue;
        }
        out[stored++] = (cp >= 0xD800 && cp <= 0xDFFF) ? '?' : AnsiOfCodePoint(cp);
        i += length;
    }
    out[stored] = '\0';
    return stored;
}
