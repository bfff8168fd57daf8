#include "platform/OleItemRecord.h"

#include <cstring>

namespace {

[[noreturn]] void Refuse(const CArchive& ar, int cause)
{
    AfxThrowArchiveException(cause, ar.m_strFileName);
}

// What the file holds after the next byte the archive would read.
ULONGLONG BytesLeft(CArchive& ar)
{
    ar.Flush();
    const CFile* file = ar.GetFile();
    const ULONGLONG position = file->GetPosition();
    const ULONGLONG length = file->GetLength();
    return length > position ? length - position : 0;
}

std::vector<BYTE> ReadBlock(CArchive& ar, DWORD limit)
{
    DWORD length = 0;
    ar >> length;
    if (length > limit)
        Refuse(ar, CArchiveException::generic);
    if (length > BytesLeft(ar))
        Refuse(ar, CArchiveException::endOfFile);
    std::vector<BYTE> bytes(length);
    if (length)
        ar.ReadExact(bytes.data(), length);
    return bytes;
}

CString ReadText(CArchive& ar, DWORD limit)
{
    const std::vector<BYTE> bytes = ReadBlock(ar, limit);
    return CString(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

void WriteBlock(CArchive& ar, const void* bytes, size_t length)
{
    ar << DWORD(length);
    if (length)
        ar.Write(bytes, UINT(length));
}

DWORD BigEndian(const BYTE* p)
{
    return DWORD(p[0]) << 24 | DWORD(p[1]) << 16 | DWORD(p[2]) << 8 | DWORD(p[3]);
}

} // namespace

BOOL GetPngStatedSize(const BYTE* bytes, size_t size, LONG& width, LONG& height)
{
    // The signature, then the first chunk, which must be the 13-byte header
    // that opens with the width and the height.
    static const BYTE kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!bytes || size < 24 || std::memcmp(bytes, kSignature, 8) != 0)
        return FALSE;
    if (BigEndian(bytes + 8) != 13 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return FALSE;
    const DWORD w = BigEndian(bytes + 16), h = BigEndian(bytes + 20);
    if (w > 0x7FFFFFFF || h > 0x7FFFFFFF)
        return FALSE;
    width = LONG(w);
    height = LONG(h);
    return TRUE;
}

void StoreOleItemRecord(CArchive& ar, const OleItemRecord& r)
{
    ar << kOleItemRecordVersion;
    ar << BYTE(r.itemType);
    ar << DWORD(r.drawAspect);
    WriteBlock(ar, r.type.GetString(), size_t(r.type.GetLength()));
    WriteBlock(ar, r.displayName.GetString(), size_t(r.displayName.GetLength()));
    ar << LONG(r.extent.cx) << LONG(r.extent.cy);
    WriteBlock(ar, r.data.data(), r.data.size());
    WriteBlock(ar, r.image.data(), r.image.size());
}

void LoadOleItemRecord(CArchive& ar, OleItemRecord& out)
{
    WORD version = 0;
    ar >> version;
    if (version != kOleItemRecordVersion)
        Refuse(ar, CArchiveException::badSchema);

    OleItemRecord r;
    BYTE itemType = 0;
    ar >> itemType;
    if (itemType != OT_LINK && itemType != OT_EMBEDDED && itemType != OT_STATIC)
        Refuse(ar, CArchiveException::generic);
    r.itemType = OLE_OBJTYPE(itemType);
    DWORD aspect = 0;
    ar >> aspect;
    if (aspect != DVASPECT_CONTENT && aspect != DVASPECT_THUMBNAIL && aspect != DVASPECT_ICON &&
        aspect != DVASPECT_DOCPRINT)
        Refuse(ar, CArchiveException::generic);
    r.drawAspect = DVASPECT(aspect);
    r.type = ReadText(ar, kMaxOleTypeLength);
    r.displayName = ReadText(ar, kMaxOleDisplayNameLength);
    LONG cx = 0, cy = 0;
    ar >> cx >> cy;
    if (cx < 0 || cy < 0 || cx > kMaxOleExtent || cy > kMaxOleExtent)
        Refuse(ar, CArchiveException::generic);
    r.extent = SIZE{cx, cy};
    r.data = ReadBlock(ar, r.itemType == OT_LINK ? kMaxOleLinkPathLength : kMaxOleDataBytes);
    r.image = ReadBlock(ar, kMaxOleImageBytes);
    if (!r.image.empty()) {
        LONG w = 0, h = 0;
        if (!GetPngStatedSize(r.image.data(), r.image.size(), w, h) || w == 0 || h == 0 ||
            w > kMaxOleImageSide || h > kMaxOleImageSide)
            Refuse(ar, CArchiveException::generic);
    }
    out = std::move(r);
}
