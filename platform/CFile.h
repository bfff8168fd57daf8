// The platform's file over a POSIX descriptor, and a file held in memory.
// Errors throw CFileException with the path, except Open, which reports.
#pragma once

#include "platform/CException.h"
#include "platform/CString.h"

#include <vector>

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        // Ours: create a file that must not exist yet (O_EXCL), mode 0600,
        // so no other user can have prepared or redirected it.
        modeCreateNew = 0x10000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;

    CFile();
    CFile(const char* path, UINT openFlags);   // throws CFileException
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual BOOL Open(const char* path, UINT openFlags, CFileException* error = nullptr);
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG length);
    virtual void Flush();
    virtual void Close();
    virtual void Abort();   // closes without throwing
    virtual BOOL IsOpen() const { return m_hFile != hFileNull; }

    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }

    CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;
    void SetFilePath(const char* path) { m_strFileName = path; }

    int m_hFile;   ///< the descriptor, hFileNull when closed

protected:
    [[noreturn]] void ThrowOsError(int err) const;

    CString m_strFileName;   ///< the path as opened
};

// A file whose bytes live in memory; grows as it is written.
class CMemFile : public CFile {
public:
    CMemFile() = default;
    // Reads a copy of the given bytes.
    CMemFile(const BYTE* data, UINT size);

    BOOL Open(const char*, UINT, CFileException* = nullptr) override { return TRUE; }
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_pos; }
    ULONGLONG GetLength() const override { return m_data.size(); }
    void SetLength(ULONGLONG length) override;
    void Flush() override {}
    void Close() override {}
    void Abort() override {}
    BOOL IsOpen() const override { return TRUE; }

    const std::vector<BYTE>& Data() const { return m_data; }

private:
    std::vector<BYTE> m_data;   ///< the file's bytes
    size_t m_pos = 0;           ///< the position; may lie past the end
};

// Creates folder + prefix + the number in four or more hex digits + "." +
// extension for the first free number from first to last, exclusively: no
// link followed, no file replaced. FALSE when the folder refuses or every
// name is taken.
BOOL OpenNumberedNewFile(const CString& folder, const char* prefix, int first, int last, const char* extension,
                         CFile& file, CString& path);
