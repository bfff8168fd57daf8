// The character coding of a DXF file's text. Files from AC1021 on write
// UTF-8 (with \U+XXXX escapes); earlier ones write the code page their
// $DWGCODEPAGE names, Windows-1252 when it names none. The program keeps
// Windows-1252 bytes, so every text value is turned into those: a
// character that code page lacks becomes "?", and so does each byte of an
// invalid sequence.
#pragma once

#include "platform/windef.h"

#include <cstddef>

class DxfCoding {
public:
    DxfCoding() = default;
    ~DxfCoding();
    DxfCoding(const DxfCoding&) = delete;
    DxfCoding& operator=(const DxfCoding&) = delete;

    // From the header's $ACADVER and $DWGCODEPAGE values (either may be
    // empty). An unknown code page keeps the bytes as they are.
    void Choose(const char* version, const char* codePage);

    // Whether values pass through as their bytes, as they always did.
    BOOL IsPlain() const { return m_kind == Kind::plain; }

    // Decodes size bytes (never reading past them) into at most n
    // Windows-1252 characters and a NUL; the cut falls between characters.
    // Gives the number of characters stored.
    int Decode(const char* data, size_t size, char* out, int n) const;

private:
    enum class Kind { plain, utf8, codePage };
    Kind m_kind = Kind::plain;
    void* m_iconv = nullptr;   ///< iconv_t from the code page to UCS-4
};

// The Windows-1252 byte of a code point; '?' when it has none.
char AnsiOfCodePoint(DWORD codePoint);
