// Reads a text DXF file as groups: a group-code line, then a value line.
// The reading context reads the caller's open descriptor from its current
// position through a buffer; the progress position is the next unread byte.
// Line ends are CR, LF, CR LF or LF CR (CR CR and LF LF end two lines). A
// line keeps its first 255 characters; the rest of it is dropped.
#pragma once

#include "cadimport/DxfCoding.h"
#include "platform/CString.h"
#include "platform/windef.h"

#include <vector>

constexpr int kDxfLineLength = 255;
// A text value of a decoded file is read this far before its characters
// are cut to kDxfLineLength: 255 escapes of seven bytes fit.
constexpr int kDxfRawLineLength = 2047;

enum : DWORD {
    kDxfEof = 0x1,         ///< end of file or a read error
    kDxfLastCR = 0x2,      ///< the last line ended with a carriage return
    kDxfLastLF = 0x4,      ///< the last line ended with a line feed
};

struct DxfContext {
    DxfContext(int fd, const char* path);
    DxfContext(const DxfContext&) = delete;
    DxfContext& operator=(const DxfContext&) = delete;

    BOOL AtEof() const { return (flags & kDxfEof) != 0; }
    // The offset of the next unread byte in the file.
    ULONGLONG Position() const;

    int fd;                   ///< the caller's; never closed here
    CString path;             ///< whole, for the messages
    DWORD line = 1;           ///< counts line ends
    DWORD flags = 0;
    std::vector<BYTE> buffer; ///< bytes read ahead
    size_t cursor = 0;        ///< next unread byte of the buffer
    size_t fill = 0;          ///< bytes in the buffer
    ULONGLONG filePos = 0;    ///< file offset just behind the buffer's fill
    DxfCoding coding;         ///< of text values, chosen by the header
    BOOL numberCut = FALSE;   ///< a number with other characters was warned about
};

struct DxfGroup {
    WORD code = 0;
    INT integer = 0;          ///< codes 60 to 79
    double real = 0;          ///< codes 10 to 59 and 210 to 239
    char text[kDxfLineLength + 1] = {};
};

struct DxfKeyword {
    const char* name;         ///< at most 15 characters
    WORD id;
};

struct DxfKeywordTable {
    WORD count;               ///< at most 255 rows
    const DxfKeyword* rows;
};

// Master keyword identifiers.
enum : WORD {
    kKwSection = 100,
    kKwEndSec = 110,
    kKwHeader = 200,
    kKwTables = 210,
    kKwBlocks = 220,
    kKwEntities = 230,
    kKwEof = 240,
    kKwTable = 300,
    kKwEndTab = 310,
    kKwLtype = 320,
    kKwLayer = 330,
    kKwStyle = 340,
    kKwBlock = 400,
    kKwEndBlk = 405,
    kKwVertex = 470,
    kKwSeqEnd = 480,
    kKwAttrib = 520,
    kKwNone = 0xFFFF,
};

extern const DxfKeywordTable kDxfMasterKeywords;
extern const DxfKeywordTable kDxfSectionKeywords;
extern const DxfKeywordTable kDxfTableKeywords;

// One line of at most n characters into buffer (n + 1 bytes). FALSE when
// the file ended before the line began.
BOOL ReadLine(DxfContext& ctx, char* buffer, int n);
// As ReadLine; gives the number of bytes stored, -1 when the file ended
// before the line began.
int ReadLineBytes(DxfContext& ctx, char* buffer, int n);

// Reads until c has been read; for a carriage return or line feed, a line
// end of either kind ends the skip.
BOOL SkipToChar(DxfContext& ctx, char c);

// The next group, comments (999) passed over. FALSE only when the user
// cancelled; at end of file the group is code 0 with no text. Without
// numbers, a group's real and integer values stay 0: the groups a skip
// passes over are not read as numbers, nor warned about.
BOOL ReadGroup(DxfContext& ctx, DxfGroup& group, BOOL numbers = TRUE);

// Reads groups until the current one has that code, or end of file.
BOOL SkipToCode(DxfContext& ctx, DxfGroup& group, WORD code);

// Reads one group, then on to the next group with code 0.
BOOL NextEntity(DxfContext& ctx, DxfGroup& group);

// Reads groups until one with code 0 is keyword a or b of the master table;
// the current group counts too. Neither is found at end of file.
BOOL ScanFor(DxfContext& ctx, DxfGroup& group, WORD a, WORD b, BOOL* foundA, BOOL* foundB);

// The first row whose name is the text, without regard to case; kKwNone.
WORD LookupKeyword(const char* text, const DxfKeywordTable& table);
