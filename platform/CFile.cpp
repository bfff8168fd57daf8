/*
 * Gives files one set of virtual calls over two kinds of storage: a POSIX descriptor, or a byte
 * vector held in memory. For a descriptor the kernel keeps the position, while the memory file
 * keeps its own. Open reports failure by its return value and the record passed in; the transfers
 * and seeks turn errno into an exception that carries the stored path. The numbered-file function
 * at the end builds on Open's exclusive mode to claim a free name.
 */
#include "platform/CFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CFile::CFile() : m_hFile(hFileNull) {}

CFile::CFile(const char* path, UINT openFlags) : m_hFile(hFileNull)
{
    CFileException error;
    if (!Open(path, openFlags, &error))
        throw error;
}

CFile::~CFile()
{
    // Closes directly because Close can throw, and an exception leaving a destructor ends the
    // program.
    if (m_hFile != hFileNull)
        ::close(m_hFile);
}

BOOL CFile::Open(const char* path, UINT openFlags, CFileException* error)
{
    if (m_hFile != hFileNull)
        Close();
    // Stored before the attempt, so the object carries the new path even when opening fails.
    m_strFileName = path;

    int flags = O_CLOEXEC;
    // The low two bits pick the access: 0 reads, 1 writes, 2 and 3 do both.
    switch (openFlags & 3) {
    case modeRead: flags |= O_RDONLY; break;
    case modeWrite: flags |= O_WRONLY; break;
    default: flags |= O_RDWR; break;
    }
    mode_t mode = 0666;
    // This mode wins over modeCreate. O_EXCL makes an existing name fail with EEXIST.
    if (openFlags & modeCreateNew) {
        flags |= O_CREAT | O_EXCL | O_NOFOLLOW;
        mode = 0600;
    } else if (openFlags & modeCreate) {
        flags |= O_CREAT;
        // modeCreate alone empties an existing file; with modeNoTruncate its bytes stay.
        if (!(openFlags & modeNoTruncate))
            flags |= O_TRUNC;
    }

    const int fd = ::open(path ? path : "", flags, mode);
    if (fd < 0) {
        // Saved at once, since later calls may change errno.
        const int err = errno;
        if (error) {
            error->m_cause = CFileException::OsErrorToException(err);
            error->m_lOsError = err;
            error->m_strFileName = path;
        }
        return FALSE;
    }
    struct stat st {};
    // A directory can be opened for reading, so success of open alone does not prove a file.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        if (error) {
            error->m_cause = CFileException::accessDenied;
            error->m_lOsError = EISDIR;
            error->m_strFileName = path;
        }
        return FALSE;
    }
    m_hFile = fd;
    return TRUE;
}

void CFile::ThrowOsError(int err) const
{
    AfxThrowFileException(CFileException::OsErrorToException(err), err, m_strFileName);
}

UINT CFile::Read(void* buffer, UINT count)
{
    UINT done = 0;
    // One read may deliver less than asked: for 100 bytes it may give 60, then 40. A short count
    // therefore means the end of the file was reached.
    while (done < count) {
        const ssize_t n = ::read(m_hFile, static_cast<char*>(buffer) + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowOsError(errno);
        }
        if (n == 0)
            break;
        done += UINT(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count)
{
    UINT done = 0;
    // Repeats after a partial write. If a later round throws, the bytes already written stay in
    // the file.
    while (done < count) {
        const ssize_t n = ::write(m_hFile, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowOsError(errno);
        }
        done += UINT(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    // A value other than begin or current counts from the end.
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    const off_t pos = ::lseek(m_hFile, off_t(offset), whence);
    if (pos < 0)
        ThrowOsError(errno);
    return ULONGLONG(pos);
}

ULONGLONG CFile::GetPosition() const
{
    const off_t pos = ::lseek(m_hFile, 0, SEEK_CUR);
    if (pos < 0)
        ThrowOsError(errno);
    return ULONGLONG(pos);
}

ULONGLONG CFile::GetLength() const
{
    struct stat st {};
    if (::fstat(m_hFile, &st) != 0)
        ThrowOsError(errno);
    return ULONGLONG(st.st_size);
}

void CFile::SetLength(ULONGLONG length)
{
    if (::ftruncate(m_hFile, off_t(length)) != 0)
        ThrowOsError(errno);
}

void CFile::Flush()
{
    // fsync gives EINVAL for descriptors that cannot be synchronised, such as pipes; that is no
    // error here.
    if (m_hFile != hFileNull && ::fsync(m_hFile) != 0 && errno != EINVAL)
        ThrowOsError(errno);
}

void CFile::Close()
{
    if (m_hFile == hFileNull)
        return;
    // The member is cleared first, so a throw leaves the object closed and the destructor does not
    // close a number the system may have handed out again.
    const int fd = m_hFile;
    m_hFile = hFileNull;
    if (::close(fd) != 0 && errno != EINTR)
        ThrowOsError(errno);
}

void CFile::Abort()
{
    if (m_hFile != hFileNull)
        ::close(m_hFile);
    m_hFile = hFileNull;
}

CString CFile::GetFileName() const
{
    const int slash = m_strFileName.ReverseFind('/');
    return slash < 0 ? m_strFileName : m_strFileName.Mid(slash + 1);
}

CMemFile::CMemFile(const BYTE* data, UINT size) : m_data(data, data + size) {}

UINT CMemFile::Read(void* buffer, UINT count)
{
    // Also keeps the subtraction below from wrapping when the position lies past the end.
    if (m_pos >= m_data.size())
        return 0;
    const size_t n = std::min<size_t>(count, m_data.size() - m_pos);
    std::memcpy(buffer, m_data.data() + m_pos, n);
    m_pos += n;
    return UINT(n);
}

void CMemFile::Write(const void* buffer, UINT count)
{
    // Growing fills a gap with zeros: with 4 bytes held, writing 2 at position 10 gives 12 bytes,
    // of which 4 to 9 are zero.
    if (m_pos + count > m_data.size())
        m_data.resize(m_pos + count);
    std::memcpy(m_data.data() + m_pos, buffer, count);
    m_pos += count;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    const LONGLONG base = from == begin ? 0 : from == current ? LONGLONG(m_pos) : LONGLONG(m_data.size());
    const LONGLONG pos = base + offset;
    if (pos < 0)
        AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
    m_pos = size_t(pos);
    return ULONGLONG(pos);
}

void CMemFile::SetLength(ULONGLONG length)
{
    // The position stays put, so after shrinking it may lie past the end.
    m_data.resize(size_t(length));
}

BOOL OpenNumberedNewFile(const CString& folder, const char* prefix, int first, int last, const char* extension,
                         CFile& file, CString& path)
{
    for (int n = first; n <= last; ++n) {
        CString candidate;
        // Nothing is put between folder and prefix, so folder must end in its own slash. Number 10
        // gives "000a".
        candidate.Format("%s%s%04x.%s", folder.GetString(), prefix, n, extension);
        CFileException error;
        // Creating the file is itself the test for a free name, so no other process can take it
        // between test and creation. On success file stays open for writing.
        if (file.Open(candidate, CFile::modeCreateNew | CFile::modeWrite, &error)) {
            path = candidate;
            return TRUE;
        }
        if (error.m_lOsError != EEXIST)
            return FALSE;   // the folder itself refuses: no later name does better
    }
    return FALSE;
}
