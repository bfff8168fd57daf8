#include "platform/CArchive.h"

#include <algorithm>

CArchive::CArchive(CFile* file, UINT mode, int bufSize, void* buf)
    : m_strFileName(file ? file->GetFilePath() : CString()), m_file(file),
      m_loading((mode & load) != 0)
{
    if (bufSize < 128)
        bufSize = 128;
    if (buf) {
        m_buf = static_cast<BYTE*>(buf);
    } else {
        m_owned.resize(size_t(bufSize));
        m_buf = m_owned.data();
    }
    m_cur = m_buf;
    m_end = m_buf + bufSize;
    m_max = m_loading ? m_buf : m_end;
}

CArchive::~CArchive()
{
    if (!m_closed && !m_loading) {
        try {
            WriteBuffer();
        } catch (const CException&) {
            // A destructor cannot report; callers that care call Close.
        }
    }
}

void CArchive::FillBuffer()
{
    m_cur = m_buf;
    const UINT n = m_file->Read(m_buf, UINT(m_end - m_buf));
    m_max = m_buf + n;
    if (m_fileAt >= 0)
        m_fileAt += n;
}

void CArchive::WriteBuffer()
{
    if (m_cur > m_buf)
        m_file->Write(m_buf, UINT(m_cur - m_buf));
    m_cur = m_buf;
}

UINT CArchive::Read(void* buffer, UINT count)
{
    if (!m_loading)
        AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
    BYTE* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_cur == m_max) {
            // Large reads bypass the buffer.
            if (count - done >= UINT(m_end - m_buf)) {
                const UINT n = m_file->Read(out + done, count - done);
                if (m_fileAt >= 0)
                    m_fileAt += n;
                done += n;
                break;
            }
            FillBuffer();
            if (m_cur == m_max)
                break;
        }
        const UINT n = std::min(UINT(m_max - m_cur), count - done);
        std::memcpy(out + done, m_cur, n);
        m_cur += n;
        done += n;
    }
    return done;
}

void CArchive::ReadExact(void* buffer, UINT count)
{
    if (Read(buffer, count) != count)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
}

void CArchive::Write(const void* buffer, UINT count)
{
    if (m_loading)
        AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
    const BYTE* in = static_cast<const BYTE*>(buffer);
    while (count > 0) {
        if (m_cur == m_end)
            WriteBuffer();
        if (m_cur == m_buf && count >= UINT(m_end - m_buf)) {
            m_file->Write(in, count);
            return;
        }
        const UINT n = std::min(UINT(m_end - m_cur), count);
        std::memcpy(m_cur, in, n);
        m_cur += n;
        in += n;
        count -= n;
    }
}

void CArchive::Flush()
{
    if (m_loading) {
        const LONGLONG unread = LONGLONG(m_max - m_cur);
        if (unread > 0)
            m_file->Seek(-unread, CFile::current);
        m_cur = m_max = m_buf;
        m_fileAt = -1;
    } else {
        WriteBuffer();
    }
}

ULONGLONG CArchive::GetPosition() const
{
    if (!m_loading)
        return m_file->GetPosition() + ULONGLONG(m_cur - m_buf);
    if (m_fileAt < 0)
        m_fileAt = LONGLONG(m_file->GetPosition());
    return ULONGLONG(m_fileAt) - ULONGLONG(m_max - m_cur);
}

void CArchive::Close()
{
    if (m_closed)
        return;
    if (!m_loading)
        WriteBuffer();
    m_closed = TRUE;
}

void CArchive::Abort()
{
    m_closed = TRUE;
}
