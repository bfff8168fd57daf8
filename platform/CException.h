// The platform's exceptions, thrown by value and caught by reference.
// An archive or file exception names its cause and the file's path, so a
// caller can tell the user which file failed and why.
#pragma once

#include "platform/CString.h"

#include <exception>

class CException : public std::exception {
public:
    const char* what() const noexcept override { return m_what.GetString(); }
    // The user-facing text; FALSE when there is none.
    virtual BOOL GetErrorMessage(char* buffer, UINT maxChars) const;

protected:
    CString m_what;   ///< built once by the derived constructor
};

class CArchiveException : public CException {
public:
    enum {
        none,
        generic,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema,
    };
    CArchiveException(int cause, const char* fileName = nullptr);

    int m_cause;
    CString m_strFileName;
};

class CFileException : public CException {
public:
    enum {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };
    CFileException(int cause = none, LONG osError = -1, const char* fileName = nullptr);
    // Maps errno to a cause.
    static int OsErrorToException(LONG osError);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class CMemoryException : public CException {
public:
    CMemoryException();
};

class CResourceException : public CException {
public:
    CResourceException();
};

[[noreturn]] void AfxThrowArchiveException(int cause, const char* fileName = nullptr);
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, const char* fileName = nullptr);
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowResourceException();
