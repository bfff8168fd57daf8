// The stored form of an embedded or linked item. The platform keeps items
// in its own compound storage, which does not exist here, so the record is
// ours. It is written through the platform archive, little-endian:
//
//   WORD   version        kOleItemRecordVersion
//   BYTE   item type      1 link, 2 embedded, 3 static (OLE_OBJTYPE)
//   DWORD  draw aspect    1 content, 2 thumbnail, 4 icon, 8 print (DVASPECT)
//   text   type           the kind of the native data: a file extension, no dot
//   text   display name   what the user knows the item by
//   LONG   extent cx, cy  0.01 mm; 0 x 0 when the item gives none
//   block  native data    embedded and static: the bytes; link: the linked path
//   block  presentation   a PNG image; empty when there is none
//
// A text or a block is a DWORD length and that many bytes.
//
// Reading takes every byte as outside input: a version other than ours is
// badSchema; a length is checked against its limit (generic) and against
// what the file still holds (endOfFile) before anything is allocated; a
// presentation must be a PNG whose stated size is within kMaxOleImageSide,
// checked on its header before anything decodes it.
#pragma once

#include "platform/CArchive.h"
#include "platform/OleApi.h"

#include <vector>

constexpr WORD kOleItemRecordVersion = 1;

// Resource limits, not limits of the format: what one item may make us
// allocate or decode.
constexpr DWORD kMaxOleTypeLength = 255;
constexpr DWORD kMaxOleDisplayNameLength = 4096;
constexpr DWORD kMaxOleLinkPathLength = 4096;
constexpr DWORD kMaxOleDataBytes = 256u << 20;    ///< native bytes, also a copy read back
constexpr DWORD kMaxOleImageBytes = 64u << 20;    ///< an encoded presentation
constexpr LONG kMaxOleImageSide = 4096;           ///< pixels, either way
constexpr LONG kMaxOleExtent = 10000000;          ///< 100 m in 0.01 mm

struct OleItemRecord {
    OLE_OBJTYPE itemType = OT_EMBEDDED;
    DVASPECT drawAspect = DVASPECT_CONTENT;
    CString type;
    CString displayName;
    SIZE extent{0, 0};
    std::vector<BYTE> data;    ///< native bytes, or the path of a link
    std::vector<BYTE> image;   ///< PNG, or empty
};

void StoreOleItemRecord(CArchive& ar, const OleItemRecord& record);
// Throws CArchiveException as the header comment says; record is left
// unchanged then.
void LoadOleItemRecord(CArchive& ar, OleItemRecord& record);

// The size a PNG's header states; FALSE when the bytes do not begin with a
// PNG signature and header chunk. Nothing is decoded.
BOOL GetPngStatedSize(const BYTE* bytes, size_t size, LONG& width, LONG& height);
