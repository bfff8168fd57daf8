#include "uibase/KeString.h"

#include "uibase/KeArchive.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {
// Resource limit, not a format maximum: the step in which a stored string
// is read, so memory follows the bytes actually present.
constexpr DWORD kStringReadStep = 64 * 1024;
} // namespace

void KeString::Load(KeArchive& ar)
{
    Empty();
    DWORD length = 0;
    ar.ReadDWord(length);
    std::string bytes;
    while (bytes.size() < length) {
        const DWORD step = std::min<DWORD>(kStringReadStep, length - DWORD(bytes.size()));
        const size_t at = bytes.size();
        bytes.resize(at + step);
        if (ar.Read(bytes.data() + at, step) != step)
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.GetFilePath());
    }
    bytes.resize(strnlen(bytes.c_str(), bytes.size()));
    *this = CString(bytes);
}

void KeString::Store(KeArchive& ar) const
{
    const DWORD length = DWORD(GetLength());
    ar.WriteDWord(length);
    ar.Write(GetString(), length);
}

int KeString::Find(const char* text, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    return CString::Find(text, start);
}

int KeString::Findi(const char* text, int start) const
{
    KeString self(*this), other(text);
    self.MakeLower();
    other.MakeLower();
    return self.Find(other, start);
}

int KeString::Findx(const char* text, BOOL wholeWord, BOOL ignoreCase, int start) const
{
    const WORD length = WORD(std::strlen(text));
    for (;;) {
        const int hit = ignoreCase ? Findi(text, start) : Find(text, start);
        if (hit < 0 || !wholeWord || IsWholeWord(hit, length))
            return hit;
        start = hit + 1;
    }
}

BOOL KeString::Finds(const char* text, DWORD& pos) const
{
    const int hit = Find(text, int(pos));
    if (hit < 0)
        return FALSE;
    pos = DWORD(hit);
    return TRUE;
}

BOOL KeString::Finds(char c, DWORD& pos) const
{
    if (pos >= DWORD(GetLength()))
        return FALSE;
    const char* rest = GetString() + pos;
    const char* hit = static_cast<const char*>(std::memchr(rest, c, size_t(GetLength()) - pos));
    if (!hit)
        return FALSE;
    pos += DWORD(hit - rest);
    return TRUE;
}

BOOL KeString::FindsOneOf(const char* set, DWORD& pos) const
{
    if (pos >= DWORD(GetLength()))
        return FALSE;
    const size_t hit = Std().find_first_of(set, pos);
    if (hit == std::string::npos)
        return FALSE;
    pos = DWORD(hit);
    return TRUE;
}

void KeString::Replace(int pos, WORD length, const char* text)
{
    const int tail = std::min(GetLength(), pos + int(length));
    *this = Left(pos) + text + Mid(tail);
}

void KeString::Insert(int pos, const char* text)
{
    *this = Left(pos) + text + Mid(pos);
}

void KeString::ReplaceAll(const char* find, const char* repl, BOOL wholeWord, BOOL ignoreCase)
{
    const WORD findLength = WORD(std::strlen(find));
    const int replLength = int(std::strlen(repl));
    if (findLength == 0)
        return;   // an empty text would be found forever
    int pos = 0;
    for (;;) {
        const int hit = Findx(find, wholeWord, ignoreCase, pos);
        if (hit < 0)
            return;
        Replace(hit, findLength, repl);
        pos = hit + replLength;
    }
}

BOOL KeString::IsWholeWord(int pos, WORD length) const
{
    if (pos > 0 && !IsWordDelimiter(GetAt(pos - 1)))
        return FALSE;
    const int after = pos + length;
    if (after < GetLength() && !IsWordDelimiter(GetAt(after)))
        return FALSE;
    return TRUE;
}

BOOL KeString::IsWordDelimiter(char c)
{
    if (static_cast<signed char>(c) < 0)
        return TRUE;
    return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
}
