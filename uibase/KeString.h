// A string of Windows-1252 bytes, stored as a DWORD length and the bytes
// without a terminator. A stored string ends at its first NUL.
#pragma once

#include "platform/CString.h"

#include <cstring>

class KeArchive;

class KeString : public CString {
public:
    KeString() = default;
    KeString(const KeString&) = default;
    KeString(const CString& s) : CString(s) {}
    KeString(char c, int repeat) : CString(c, repeat) {}
    KeString(const char* text) : CString(text) {}
    KeString(const char* text, int length) : CString(text, length) {}
    // A raw character field: its bytes up to the first zero, at most most.
    static KeString UpToNul(const char* bytes, size_t most) { return KeString(bytes, int(strnlen(bytes, most))); }

    KeString& operator=(const KeString&) = default;
    KeString& operator=(const CString& s) { CString::operator=(s); return *this; }
    KeString& operator=(const char* text) { CString::operator=(text); return *this; }
    KeString& operator=(char c) { CString::operator=(c); return *this; }

    // Reads the length, then the bytes in bounded steps, so a forged length
    // allocates no more than the file proves it holds.
    void Load(KeArchive& ar);
    void Store(KeArchive& ar) const;

    // Searches; -1 when absent or when start is not below the length.
    int Find(const char* text, int start) const;
    int Findi(const char* text, int start) const;
    int Findx(const char* text, BOOL wholeWord, BOOL ignoreCase, int start) const;
    BOOL Finds(const char* text, DWORD& pos) const;
    BOOL Finds(char c, DWORD& pos) const;
    BOOL FindsOneOf(const char* set, DWORD& pos) const;
    using CString::Find;

    void Replace(int pos, WORD length, const char* text);
    void Insert(int pos, const char* text);
    // Replaces every occurrence, never searching a replacement again.
    void ReplaceAll(const char* find, const char* repl, BOOL wholeWord, BOOL ignoreCase);

    BOOL IsWholeWord(int pos, WORD length) const;
    static BOOL IsWordDelimiter(char c);
};
