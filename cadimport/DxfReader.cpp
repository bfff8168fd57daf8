/*
 * Turns the bytes of a descriptor into lines, lines into groups, and groups into keywords the
 * section readers can wait for. ScanFor, SkipToCode and NextEntity draw on ReadGroup, which takes
 * its lines from ReadLineBytes, which refills the buffer when it runs dry. All state between calls
 * lies in the DxfContext: the cursor, the line count, the end-of-file flag and the half-finished
 * line end. A FALSE from ReadGroup means cancelled, not end of file, so callers must ask AtEof as
 * well.
 */
#include "cadimport/DxfReader.h"

#include "cadimport/CadHelpers.h"
#include "cadimport/CadMessages.h"
#include "cadimport/CadProgress.h"
#include "cadimport/CadStringIds.h"

#include <cerrno>
#include <cstring>
#include <iterator>
#include <unistd.h>

namespace {

constexpr size_t kBufferSize = 65536;
constexpr WORD kCommentCode = 999;

const DxfKeyword kMasterRows[] = {
    {"SECTION", kKwSection}, {"EOF", kKwEof},       {"VERTEX", kKwVertex}, {"ATTRIB", kKwAttrib},
    {"SEQEND", kKwSeqEnd},   {"TABLE", kKwTable},   {"ENDSEC", kKwEndSec}, {"LAYER", kKwLayer},
    {"LTYPE", kKwLtype},     {"STYLE", kKwStyle},   {"ENDTAB", kKwEndTab}, {"BLOCK", kKwBlock},
    {"ENDBLK", kKwEndBlk},
};
const DxfKeyword kSectionRows[] = {
    {"HEADER", kKwHeader}, {"TABLES", kKwTables}, {"BLOCKS", kKwBlocks}, {"ENTITIES", kKwEntities},
};
// These names also stand in the master table with the same identifiers: there they open an entry
// (code 0), here they name the table (code 2).
const DxfKeyword kTableRows[] = {
    {"LTYPE", kKwLtype}, {"LAYER", kKwLayer}, {"STYLE", kKwStyle},
};

// Fills the empty buffer; FALSE at end of file or on a read error.
BOOL Refill(DxfContext& ctx)
{
    if (ctx.AtEof())
        return FALSE;
    ctx.buffer.resize(kBufferSize);
    ssize_t n = 0;
    do
        n = ::read(ctx.fd, ctx.buffer.data(), ctx.buffer.size());
    while (n < 0 && errno == EINTR);
    // End of file and a read error are treated alike. The flag stays set, so later calls return at
    // once without reading, and cursor and fill keep Position right.
    if (n <= 0) {
        ctx.flags |= kDxfEof;
        return FALSE;
    }
    ctx.cursor = 0;
    ctx.fill = size_t(n);
    ctx.filePos += ULONGLONG(n);
    return TRUE;
}

// The next byte, or -1 at end of file or on a read error.
int NextByte(DxfContext& ctx)
{
    if (ctx.cursor == ctx.fill && !Refill(ctx))
        return -1;
    return ctx.buffer[ctx.cursor++];
}

enum class LineEnd { none, ended, absorbed };

// CR LF and LF CR are one line end: the second byte only clears the flag
// the first one set.
LineEnd TakeLineEnd(DxfContext& ctx, int c)
{
    // At most one of the two flags is set at a time. CR LF CR LF gives ended, absorbed, ended,
    // absorbed: two lines. In CR CR the second byte finds no line feed before it and ends a line
    // of its own.
    if (c == '\r') {
        if (ctx.flags & kDxfLastLF) {
            ctx.flags &= ~DWORD(kDxfLastLF);
            return LineEnd::absorbed;
        }
        ctx.flags |= kDxfLastCR;
    } else if (c == '\n') {
        if (ctx.flags & kDxfLastCR) {
            ctx.flags &= ~DWORD(kDxfLastCR);
            return LineEnd::absorbed;
        }
        ctx.flags |= kDxfLastLF;
    } else {
        ctx.flags &= ~DWORD(kDxfLastCR | kDxfLastLF);
        return LineEnd::none;
    }
    ++ctx.line;
    return LineEnd::ended;
}

BOOL ReportProgress(const DxfContext& ctx)
{
    // A group takes two lines, so the count seen here usually keeps its parity. Accepting
    // remainders 0 and 1 catches both cases: 63, 65 steps at 65, and 62, 64 steps at 64.
    if (ctx.line % 64 > 1)
        return TRUE;
    return ProgressStep(ctx.Position());
}

BOOL IsBlank(char c) { return c == ' ' || c == '\t'; }

BOOL IsRealCode(WORD code) { return (code >= 10 && code <= 59) || (code >= 210 && code <= 239); }
BOOL IsIntegerCode(WORD code) { return code >= 60 && code <= 79; }

} // namespace

const DxfKeywordTable kDxfMasterKeywords = {WORD(std::size(kMasterRows)), kMasterRows};
const DxfKeywordTable kDxfSectionKeywords = {WORD(std::size(kSectionRows)), kSectionRows};
const DxfKeywordTable kDxfTableKeywords = {WORD(std::size(kTableRows)), kTableRows};

DxfContext::DxfContext(int fd_, const char* path_) : fd(fd_), path(path_)
{
    // A descriptor that cannot seek, such as a pipe, gives -1; positions then count from 0.
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    filePos = at > 0 ? ULONGLONG(at) : 0;
}

// After a first read of 65,536 bytes from offset 0 with 100 of them used, this is 65,536 - 65,436
// = 100.
ULONGLONG DxfContext::Position() const { return filePos - (fill - cursor); }

BOOL ReadLine(DxfContext& ctx, char* buffer, int n) { return ReadLineBytes(ctx, buffer, n) >= 0; }

int ReadLineBytes(DxfContext& ctx, char* buffer, int n)
{
    int stored = 0;
    // Tells an empty line, which stores 0 bytes, from the end of the file, which gives -1.
    BOOL any = FALSE;
    for (;;) {
        if (ctx.cursor == ctx.fill && !Refill(ctx))
            break;
        // The bytes up to the next line end in the buffer, taken at once.
        const BYTE* from = ctx.buffer.data() + ctx.cursor;
        const BYTE* end = ctx.buffer.data() + ctx.fill;
        const BYTE* to = from;
        // Most bytes lie above both line ends: one comparison passes them.
        while (to < end && (*to > '\r' || (*to != '\r' && *to != '\n')))
            ++to;
        if (to != from) {
            any = TRUE;
            ctx.flags &= ~DWORD(kDxfLastCR | kDxfLastLF);
            // A line longer than the field keeps its start; the rest is
            // dropped so that the next line is still the next line of the
            // file.
            const size_t room = size_t(n - stored);
            const size_t take = size_t(to - from) < room ? size_t(to - from) : room;
            std::memcpy(buffer + stored, from, take);
            stored += int(take);
            ctx.cursor += size_t(to - from);
            // The line goes on in the next buffer. If there is none, the refill fails and the part
            // read so far is returned as the last line.
            if (to == end)
                continue;
        }
        const LineEnd lineEnd = TakeLineEnd(ctx, ctx.buffer[ctx.cursor++]);
        // A line is returned at its first end byte, so the LF of a CR LF is still unread and is
        // passed over here by the next call, even when a refill lies between the two.
        if (lineEnd == LineEnd::absorbed)
            continue;
        any = TRUE;
        break;
    }
    buffer[stored] = '\0';
    return any ? stored : -1;
}

BOOL SkipToChar(DxfContext& ctx, char c)
{
    const BOOL lineEnd = c == '\r' || c == '\n';
    for (;;) {
        const int b = NextByte(ctx);
        if (b < 0)
            return FALSE;
        const LineEnd end = TakeLineEnd(ctx, b);
        // NextByte gives 0 to 255 while char may be signed, hence the cast: without it a character
        // above 127 might never match.
        if (lineEnd ? end == LineEnd::ended : b == (unsigned char)c)
            return TRUE;
    }
}

BOOL ReadGroup(DxfContext& ctx, DxfGroup& group, BOOL numbers)
{
    for (;;) {
        group.code = 0;
        group.integer = 0;
        group.real = 0;
        char codeLine[kDxfLineLength + 1];
        if (!ReadLine(ctx, codeLine, kDxfLineLength)) {
            group.text[0] = '\0';
            return TRUE;
        }
        const char* p = codeLine;
        // Two blanks and three digits cover a right-aligned code such as "  0". The limit of three
        // digits also keeps the code within a WORD.
        for (int i = 0; i < 2 && IsBlank(*p); ++i)
            ++p;
        int digits = 0;
        WORD code = 0;
        for (; digits < 3 && *p >= '0' && *p <= '9'; ++digits, ++p)
            code = WORD(code * 10 + (*p - '0'));
        // The line itself becomes the text of a code 0 group and no value line is read. That
        // brings slipped pairs back in step: in SECTION, 2, HEADER the first line is taken as the
        // keyword and 2 with HEADER is the next pair. The count already stands on the following
        // line, hence the 1 taken off in the warning.
        if (digits == 0) {
            LogMessage(IDS_CAD_BAD_GROUP_CODE, DWORD(ctx.line - 1));
            std::memcpy(group.text, codeLine, sizeof(group.text));
            return ReportProgress(ctx);
        }
        group.code = code;
        if (code == kCommentCode) {
            // Drops the value line. An LF left over from the code line's CR LF is absorbed and
            // does not end the skip.
            SkipToChar(ctx, '\n');
            continue;
        }
        // Taken before the value is read, while the count still stands on its line.
        const DWORD valueLine = ctx.line;
        BOOL cut = FALSE;
        const BOOL real = IsRealCode(code), integer = IsIntegerCode(code);
        if (real || integer) {
            ReadLine(ctx, group.text, kDxfLineLength);
            if (numbers && real)
                group.real = ParseReal(group.text, &cut);
            else if (numbers)
                group.integer = ParseInt(group.text, &cut);
        } else if (ctx.coding.IsPlain()) {
            ReadLine(ctx, group.text, kDxfLineLength);
        } else {
            char raw[kDxfRawLineLength + 1];
            const int n = ReadLineBytes(ctx, raw, kDxfRawLineLength);
            ctx.coding.Decode(raw, size_t(n > 0 ? n : 0), group.text, kDxfLineLength);
        }
        // A decimal comma reads as the number before it: the drawing may be
        // distorted, which the user must hear once.
        if (cut && !ctx.numberCut) {
            ctx.numberCut = TRUE;
            LogMessage(IDS_CAD_NUMBER_CUT, valueLine);
        }
        return ReportProgress(ctx);
    }
}

BOOL SkipToCode(DxfContext& ctx, DxfGroup& group, WORD code)
{
    // Numbers are parsed only when the code sought holds one. A group that already has the code is
    // kept and nothing is read.
    const BOOL numbers = IsRealCode(code) || IsIntegerCode(code);
    while (group.code != code && !ctx.AtEof())
        if (!ReadGroup(ctx, group, numbers))
            return FALSE;
    return TRUE;
}

BOOL NextEntity(DxfContext& ctx, DxfGroup& group)
{
    // One group is read first because the current one usually has code 0 already, and SkipToCode
    // would not move from it.
    if (!ReadGroup(ctx, group))
        return FALSE;
    return SkipToCode(ctx, group, 0);
}

BOOL ScanFor(DxfContext& ctx, DxfGroup& group, WORD a, WORD b, BOOL* foundA, BOOL* foundB)
{
    *foundA = FALSE;
    *foundB = FALSE;
    for (;;) {
        // The keyword is tested before the end of file: a last line without a line end sets the
        // flag while its text, such as EOF, is still to be recognized.
        if (group.code == 0) {
            const WORD id = LookupKeyword(group.text, kDxfMasterKeywords);
            if (id == a) {
                *foundA = TRUE;
                return TRUE;
            }
            if (id == b) {
                *foundB = TRUE;
                return TRUE;
            }
        }
        if (ctx.AtEof())
            return TRUE;
        if (!ReadGroup(ctx, group, FALSE))
            return FALSE;
    }
}

WORD LookupKeyword(const char* text, const DxfKeywordTable& table)
{
    // The test against 255 keeps the BYTE counter from wrapping to 0 and looping forever.
    for (BYTE row = 0; row < table.count && row < 255; ++row)
        if (EqualNoCase(text, table.rows[row].name))
            return table.rows[row].id;
    return kKwNone;
}
