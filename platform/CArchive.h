// The platform's buffered archive over a CFile: either loading or storing.
// Typed values move little-endian at their fixed widths; a typed read that
// finds the file ended throws CArchiveException::endOfFile with the path,
// while a raw Read returns what it could get.
#pragma once

#include "platform/CException.h"
#include "platform/CFile.h"

#include <bit>
#include <cstring>
#include <vector>

class CDocument;

static_assert(std::endian::native == std::endian::little,
              "archives move values in host order, which must be little-endian");

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* file, UINT mode, int bufSize = 4096, void* buf = nullptr);
    ~CArchive();   // storing: flushes unless Close or Abort ran
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return m_loading; }
    BOOL IsStoring() const { return !m_loading; }
    CFile* GetFile() const { return m_file; }
    BOOL IsBufferEmpty() const { return m_cur == m_max; }

    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // Storing: writes the buffer out. Loading: drops the buffered bytes and
    // sets the file's position to the next byte the archive would read.
    void Flush();
    // The position in the file of the next byte read or written, the
    // buffer counted; nothing is flushed.
    ULONGLONG GetPosition() const;
    void Close();
    void Abort();

    CArchive& operator<<(BYTE v) { return Put(v); }
    CArchive& operator<<(char v) { return Put(v); }
    CArchive& operator<<(WORD v) { return Put(v); }
    CArchive& operator<<(SHORT v) { return Put(v); }
    CArchive& operator<<(LONG v) { return Put(v); }
    CArchive& operator<<(DWORD v) { return Put(v); }
    CArchive& operator<<(float v) { return Put(v); }
    CArchive& operator<<(double v) { return Put(v); }

    CArchive& operator>>(BYTE& v) { return Get(v); }
    CArchive& operator>>(char& v) { return Get(v); }
    CArchive& operator>>(WORD& v) { return Get(v); }
    CArchive& operator>>(SHORT& v) { return Get(v); }
    CArchive& operator>>(LONG& v) { return Get(v); }
    CArchive& operator>>(DWORD& v) { return Get(v); }
    CArchive& operator>>(float& v) { return Get(v); }
    CArchive& operator>>(double& v) { return Get(v); }

    // Reads exactly count bytes or throws endOfFile.
    void ReadExact(void* buffer, UINT count);

    CString m_strFileName;   ///< the file's path, for exceptions
    // The document being read or written, when a document serialises:
    // embedded items read through the archive join it.
    CDocument* m_pDocument = nullptr;

private:
    template <class T> CArchive& Put(T v)
    {
        if (size_t(m_end - m_cur) >= sizeof(T)) {
            std::memcpy(m_cur, &v, sizeof(T));
            m_cur += sizeof(T);
        } else {
            Write(&v, sizeof(T));
        }
        return *this;
    }
    template <class T> CArchive& Get(T& v)
    {
        if (size_t(m_max - m_cur) >= sizeof(T)) {
            std::memcpy(&v, m_cur, sizeof(T));
            m_cur += sizeof(T);
        } else {
            ReadExact(&v, sizeof(T));
        }
        return *this;
    }
    void FillBuffer();
    void WriteBuffer();

    CFile* m_file;               ///< not owned
    BOOL m_loading;              ///< the mode
    BOOL m_closed = FALSE;       ///< Close or Abort ran
    std::vector<BYTE> m_owned;   ///< the buffer, unless the caller gave one
    BYTE* m_buf;                 ///< start of the buffer
    BYTE* m_cur;                 ///< next byte to read or write
    BYTE* m_max;                 ///< loading: end of the bytes read ahead
    BYTE* m_end;                 ///< end of the buffer's room
    // Loading: the file's position after the archive's last read, -1 until
    // asked once. Old formats ask before every field; the file is touched
    // only through the archive until Flush, which forgets it.
    mutable LONGLONG m_fileAt = -1;
};
