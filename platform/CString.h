// A byte string in the platform's manner: Windows-1252 bytes, NUL-free in
// normal use, converted to the window system's encoding only at its edge.
// Positions are byte offsets; lengths are ints as the platform's.
#pragma once

#include "platform/windef.h"

#include <string>

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(const char* text);                 // NULL is the empty string
    CString(const char* text, int length);     // exactly length bytes
    CString(char c, int repeat = 1);
    explicit CString(const std::string& s) : m_s(s) {}

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* text);
    CString& operator=(char c);

    // Inspect
    int  GetLength() const { return int(m_s.size()); }
    BOOL IsEmpty() const { return m_s.empty(); }
    char GetAt(int i) const { return m_s[size_t(i)]; }
    char operator[](int i) const { return m_s[size_t(i)]; }
    operator const char*() const { return m_s.c_str(); }
    const char* GetString() const { return m_s.c_str(); }
    const std::string& Std() const { return m_s; }

    // Change
    void Empty() { m_s.clear(); }
    void SetAt(int i, char c) { m_s[size_t(i)] = c; }
    CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
    CString& operator+=(const char* s);
    CString& operator+=(char c) { m_s += c; return *this; }
    void MakeUpper();
    void MakeLower();
    void MakeReverse();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim() { TrimRight(); return TrimLeft(); }
    int  Replace(const char* find, const char* repl);
    int  Insert(int pos, const char* text);
    int  Delete(int pos, int count = 1);
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // String `id` of the first module along the resource chain; FALSE and
    // empty when none holds it.
    BOOL LoadString(UINT id);

    // Compare (case-insensitive compares fold ASCII letters only)
    int Compare(const char* s) const;
    int CompareNoCase(const char* s) const;

    // Extract
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;

    // Search: -1 when absent
    int Find(char c, int start = 0) const;
    int Find(const char* text, int start = 0) const;
    int ReverseFind(char c) const;
    int FindOneOf(const char* set) const;

    // Raw buffer access as the platform's: GetBuffer gives room for at least
    // minLength bytes and a terminator; ReleaseBuffer(-1) ends the string at
    // its first NUL.
    char* GetBuffer(int minLength);
    char* GetBufferSetLength(int length);
    void  ReleaseBuffer(int newLength = -1);

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const char* b);
    friend CString operator+(const char* a, const CString& b);
    friend CString operator+(const CString& a, char b);

private:
    std::string m_s;   ///< the bytes; c_str() supplies the terminator
};

inline bool operator==(const CString& a, const CString& b) { return a.Std() == b.Std(); }
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
inline bool operator<(const CString& a, const CString& b) { return a.Std() < b.Std(); }
