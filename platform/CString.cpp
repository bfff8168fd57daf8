#include "platform/CString.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

} // namespace

CString::CString(const char* text) : m_s(text ? text : "") {}

CString::CString(const char* text, int length)
{
    if (text && length > 0)
        m_s.assign(text, size_t(length));
}

CString::CString(char c, int repeat)
{
    if (repeat > 0)
        m_s.assign(size_t(repeat), c);
}

CString& CString::operator=(const char* text)
{
    m_s = text ? text : "";
    return *this;
}

CString& CString::operator=(char c)
{
    m_s.assign(1, c);
    return *this;
}

CString& CString::operator+=(const char* s)
{
    if (s)
        m_s += s;
    return *this;
}

void CString::MakeUpper()
{
    for (char& c : m_s)
        c = AsciiUpper(c);
}

void CString::MakeLower()
{
    for (char& c : m_s)
        c = AsciiLower(c);
}

void CString::MakeReverse()
{
    m_s.assign(m_s.rbegin(), m_s.rend());
}

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
}

CString& CString::TrimLeft()
{
    size_t i = 0;
    while (i < m_s.size() && IsBlank(m_s[i]))
        ++i;
    m_s.erase(0, i);
    return *this;
}

CString& CString::TrimRight()
{
    size_t n = m_s.size();
    while (n > 0 && IsBlank(m_s[n - 1]))
        --n;
    m_s.resize(n);
    return *this;
}

int CString::Replace(const char* find, const char* repl)
{
    if (!find || !*find)
        return 0;
    const std::string f(find), r(repl ? repl : "");
    int count = 0;
    for (size_t pos = m_s.find(f); pos != std::string::npos; pos = m_s.find(f, pos + r.size())) {
        m_s.replace(pos, f.size(), r);
        ++count;
    }
    return count;
}

int CString::Insert(int pos, const char* text)
{
    if (pos < 0)
        pos = 0;
    if (pos > GetLength())
        pos = GetLength();
    m_s.insert(size_t(pos), text ? text : "");
    return GetLength();
}

int CString::Delete(int pos, int count)
{
    if (pos >= 0 && count > 0 && pos < GetLength())
        m_s.erase(size_t(pos), size_t(count));
    return GetLength();
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        m_s.clear();
    } else {
        std::string out(size_t(n) + 1, '\0');
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(size_t(n));
        m_s.swap(out);
    }
    va_end(args);
}

int CString::Compare(const char* s) const
{
    return std::strcmp(m_s.c_str(), s ? s : "");
}

int CString::CompareNoCase(const char* s) const
{
    const char* a = m_s.c_str();
    const char* b = s ? s : "";
    for (;; ++a, ++b) {
        const unsigned char ca = static_cast<unsigned char>(AsciiLower(*a));
        const unsigned char cb = static_cast<unsigned char>(AsciiLower(*b));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (!ca)
            return 0;
    }
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength() - first);
}

CString CString::Mid(int first, int count) const
{
    if (first < 0)
        first = 0;
    if (first >= GetLength() || count <= 0)
        return CString();
    return CString(m_s.substr(size_t(first), size_t(count)));
}

CString CString::Left(int count) const
{
    return count <= 0 ? CString() : CString(m_s.substr(0, size_t(count)));
}

CString CString::Right(int count) const
{
    if (count <= 0)
        return CString();
    if (count >= GetLength())
        return *this;
    return CString(m_s.substr(m_s.size() - size_t(count)));
}

int CString::Find(char c, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    const size_t pos = m_s.find(c, size_t(start));
    return pos == std::string::npos ? -1 : int(pos);
}

int CString::Find(const char* text, int start) const
{
    if (start < 0 || start > GetLength() || !text)
        return -1;
    const size_t pos = m_s.find(text, size_t(start));
    return pos == std::string::npos ? -1 : int(pos);
}

int CString::ReverseFind(char c) const
{
    const size_t pos = m_s.rfind(c);
    return pos == std::string::npos ? -1 : int(pos);
}

int CString::FindOneOf(const char* set) const
{
    const size_t pos = m_s.find_first_of(set ? set : "");
    return pos == std::string::npos ? -1 : int(pos);
}

char* CString::GetBuffer(int minLength)
{
    if (minLength > GetLength())
        m_s.resize(size_t(minLength));
    return m_s.data();
}

char* CString::GetBufferSetLength(int length)
{
    m_s.resize(size_t(length < 0 ? 0 : length));
    return m_s.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        m_s.resize(std::strlen(m_s.c_str()));
    else if (size_t(newLength) <= m_s.size())
        m_s.resize(size_t(newLength));
}

CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
CString operator+(const CString& a, const char* b) { return CString(a.m_s + (b ? b : "")); }
CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.m_s); }
CString operator+(const CString& a, char b) { return CString(a.m_s + b); }
