#include "platform/CException.h"

#include <cerrno>
#include <cstring>

BOOL CException::GetErrorMessage(char* buffer, UINT maxChars) const
{
    if (!buffer || maxChars == 0)
        return FALSE;
    std::strncpy(buffer, m_what.GetString(), maxChars - 1);
    buffer[maxChars - 1] = '\0';
    return !m_what.IsEmpty();
}

namespace {

const char* ArchiveCauseText(int cause)
{
    switch (cause) {
    case CArchiveException::none: return "no error";
    case CArchiveException::generic: return "the file is damaged";
    case CArchiveException::readOnly: return "the archive was opened for reading";
    case CArchiveException::endOfFile: return "the file ends unexpectedly";
    case CArchiveException::writeOnly: return "the archive was opened for writing";
    case CArchiveException::badIndex: return "the file refers to an object that is not in it";
    case CArchiveException::badClass: return "the file holds an object of an unexpected kind";
    case CArchiveException::badSchema: return "the file holds an object of an unknown version";
    }
    return "the file could not be read";
}

const char* FileCauseText(int cause)
{
    switch (cause) {
    case CFileException::none: return "no error";
    case CFileException::fileNotFound: return "the file was not found";
    case CFileException::badPath: return "the path is not valid";
    case CFileException::tooManyOpenFiles: return "too many files are open";
    case CFileException::accessDenied: return "access was denied";
    case CFileException::invalidFile: return "the file handle is not valid";
    case CFileException::directoryFull: return "the folder is full";
    case CFileException::badSeek: return "the file cannot be positioned";
    case CFileException::hardIO: return "a hardware error occurred";
    case CFileException::sharingViolation: return "the file is in use";
    case CFileException::lockViolation: return "the file is locked";
    case CFileException::diskFull: return "the disk is full";
    case CFileException::endOfFile: return "the file ends unexpectedly";
    }
    return "the file could not be accessed";
}

} // namespace

CArchiveException::CArchiveException(int cause, const char* fileName)
    : m_cause(cause), m_strFileName(fileName)
{
    m_what = ArchiveCauseText(cause);
    if (!m_strFileName.IsEmpty())
        m_what = m_strFileName + ": " + m_what;
}

CFileException::CFileException(int cause, LONG osError, const char* fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
{
    m_what = FileCauseText(cause);
    if (!m_strFileName.IsEmpty())
        m_what = m_strFileName + ": " + m_what;
}

int CFileException::OsErrorToException(LONG osError)
{
    switch (osError) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
    case EISDIR: return accessDenied;
    case EBADF: return invalidFile;
    case ESPIPE:
    case EINVAL: return badSeek;
    case EIO: return hardIO;
    case EBUSY:
    case ETXTBSY: return sharingViolation;
    case ENOSPC:
    case EDQUOT: return diskFull;
    }
    return generic;
}

CMemoryException::CMemoryException() { m_what = "out of memory"; }

CResourceException::CResourceException() { m_what = "a resource could not be found"; }

void AfxThrowArchiveException(int cause, const char* fileName)
{
    throw CArchiveException(cause, fileName);
}

void AfxThrowFileException(int cause, LONG osError, const char* fileName)
{
    throw CFileException(cause, osError, fileName);
}

void AfxThrowMemoryException() { throw CMemoryException(); }

void AfxThrowResourceException() { throw CResourceException(); }
