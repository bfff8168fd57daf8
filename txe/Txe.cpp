// The library's C functions over its buffer, layout and drawing.
#include "txe/txe.h"

#include "platform/Caret.h"
#include "txe/TxeBuffer.h"
#include "txe/TxeDraw.h"
#include "txe/TxeLayout.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace txe;

namespace {

// What an edit does to the text; false when it cannot be done.
enum class Edit { insert, overwrite, remove };

bool Apply(char*& buf, size_t pos, Edit edit, char ch)
{
    const size_t length = std::strlen(buf);
    pos = std::min(pos, length);
    switch (edit) {
    case Edit::overwrite:
        if (pos < length && buf[pos] != '\r') {
            buf[pos] = ch;
            return true;
        }
        [[fallthrough]];   // a line end or the end: overwriting inserts
    case Edit::insert:
        if (!Reserve(buf, length))
            return false;
        std::memmove(buf + pos + 1, buf + pos, length - pos + 1);
        buf[pos] = ch;
        return true;
    case Edit::remove:
        if (pos >= length)
            return false;
        std::memmove(buf + pos, buf + pos + 1, length - pos);
        return true;
    }
    return false;
}

bool Valid(HDC dc, const char* buf)
{
    return dc && buf && GetObjectType(dc) != 0;
}

BOOL EditAndRedraw(HDC dc, char** buf, WORD pos, POINT origin, WORD hAlign, WORD vAlign, int angle,
                   COLORREF colour, Edit edit, char ch, int bkMode)
{
    if (!buf || !Valid(dc, *buf))
        return FALSE;
    const std::string before(*buf);
    if (!Apply(*buf, pos, edit, ch))
        return FALSE;
    const Layout old(dc, before, hAlign, vAlign, angle);
    const Layout now(dc, *buf, hAlign, vAlign, angle);
    Redraw(dc, old, now, origin, colour, bkMode);
    return TRUE;
}

BOOL MoveCaretTo(HDC dc, const Layout& layout, POINT origin, size_t pos)
{
    POINT p = layout.CaretPoint(pos);
    p.x += origin.x;
    p.y += origin.y;
    if (!LPtoDP(dc, &p, 1))
        return FALSE;
    return SetCaretPos(p.x, p.y);
}

// A line's height in device pixels, along the DC's y axis.
int DeviceHeight(HDC dc, LONG height)
{
    POINT ends[2] = {{0, 0}, {0, height}};
    if (!LPtoDP(dc, ends, 2))
        return 0;
    return std::abs(ends[1].y - ends[0].y);
}

WORD ToPos(size_t pos)
{
    return WORD(std::min(pos, kMaxLength));
}

BOOL CaretUpDown(HDC dc, char* buf, WORD hAlign, WORD vAlign, int preferredX, WORD* pos, int step)
{
    if (!Valid(dc, buf) || !pos)
        return FALSE;
    const Layout layout(dc, buf, hAlign, vAlign, 0);
    const size_t line = layout.LineOf(*pos);
    if ((step < 0 && line == 0) || (step > 0 && line + 1 >= layout.Lines().size()))
        return FALSE;
    const Line& to = layout.Lines()[step < 0 ? line - 1 : line + 1];
    const size_t at = to.start + layout.NearestInLine(to, double(preferredX) - to.dx);
    if (at > kMaxLength)
        return FALSE;
    *pos = ToPos(at);
    return TRUE;
}

} // namespace

extern "C" {

BOOL txe_InitTextString(char** buf)
{
    if (!buf)
        return FALSE;
    const char* text = *buf ? *buf : "";
    char* made = NewBuffer(text, std::strlen(text));
    if (!made)
        return FALSE;
    *buf = made;
    return TRUE;
}

void TXE_FreeBuffer(char* buf)
{
    FreeBuffer(buf);
}

BOOL txe_InsertChar_AndRedraw(HDC dc, char** buf, WORD pos, POINT origin, WORD hAlign, WORD vAlign, int angle,
                              DWORD colour, char ch, int transparent, int insert, int)
{
    if (ch == '\0')
        return FALSE;   // it would end the text
    return EditAndRedraw(dc, buf, pos, origin, hAlign, vAlign, angle, colour, insert ? Edit::insert : Edit::overwrite,
                         ch, transparent ? TRANSPARENT : OPAQUE);
}

BOOL txe_InsertLineTerminator_AndRedraw(HDC dc, char** buf, WORD pos, POINT origin, WORD hAlign, WORD vAlign,
                                        int angle, DWORD colour, int)
{
    return EditAndRedraw(dc, buf, pos, origin, hAlign, vAlign, angle, colour, Edit::insert, '\r',
                         dc ? GetBkMode(dc) : OPAQUE);
}

BOOL txe_DeleteChar_AndRedraw(HDC dc, char** buf, WORD pos, POINT origin, WORD hAlign, WORD vAlign, int angle,
                              DWORD colour, int)
{
    return EditAndRedraw(dc, buf, pos, origin, hAlign, vAlign, angle, colour, Edit::remove, '\0',
                         dc ? GetBkMode(dc) : OPAQUE);
}

BOOL txe_GetInsertionPos_StartOfLine(char* buf, WORD* pos)
{
    if (!buf || !pos)
        return FALSE;
    const Layout layout(nullptr, buf, 1, 4, 0);
    const size_t to = layout.Lines()[layout.LineOf(*pos)].start;
    if (to == layout.Clamp(*pos))
        return FALSE;
    *pos = ToPos(to);
    return TRUE;
}

BOOL txe_GetInsertionPos_EndOfLine(char* buf, WORD* pos)
{
    if (!buf || !pos)
        return FALSE;
    const Layout layout(nullptr, buf, 1, 4, 0);
    const Line& line = layout.Lines()[layout.LineOf(*pos)];
    const size_t to = line.start + line.length;
    if (to == layout.Clamp(*pos) || to > kMaxLength)
        return FALSE;
    *pos = ToPos(to);
    return TRUE;
}

BOOL txe_GetInsertionPos_StartOfNextLine(char* buf, WORD* pos)
{
    if (!buf || !pos)
        return FALSE;
    const Layout layout(nullptr, buf, 1, 4, 0);
    const size_t next = layout.LineOf(*pos) + 1;
    if (next >= layout.Lines().size() || layout.Lines()[next].start > kMaxLength)
        return FALSE;
    *pos = ToPos(layout.Lines()[next].start);
    return TRUE;
}

BOOL txe_GetInsertionPos_CaretUp(HDC dc, char* buf, int, WORD hAlign, WORD vAlign, int preferredX, WORD* pos)
{
    return CaretUpDown(dc, buf, hAlign, vAlign, preferredX, pos, -1);
}

BOOL txe_GetInsertionPos_CaretDown(HDC dc, char* buf, int, WORD hAlign, WORD vAlign, int preferredX, WORD* pos)
{
    return CaretUpDown(dc, buf, hAlign, vAlign, preferredX, pos, +1);
}

BOOL txe_GetInsertionPos_Mouse(HDC dc, char* buf, POINT origin, POINT point, WORD hAlign, WORD vAlign, int angle,
                               WORD* pos)
{
    if (!Valid(dc, buf) || !pos)
        return FALSE;
    const Layout layout(dc, buf, hAlign, vAlign, angle);
    *pos = ToPos(layout.PositionAt(Vec{double(point.x) - origin.x, double(point.y) - origin.y}));
    return TRUE;
}

BOOL txe_GetPrefHorizPosOffset_ByInsertionPos(HDC dc, char* buf, WORD pos, WORD hAlign, WORD vAlign, int* offset)
{
    if (!Valid(dc, buf) || !offset)
        return FALSE;
    const Layout layout(dc, buf, hAlign, vAlign, 0);
    *offset = layout.OffsetAlong(pos);
    return TRUE;
}

BOOL txe_SetCaret_ByInsertionPos(HDC dc, char* buf, POINT origin, WORD pos, WORD hAlign, WORD vAlign, int angle)
{
    if (!Valid(dc, buf))
        return FALSE;
    const Layout layout(dc, buf, hAlign, vAlign, angle);
    return MoveCaretTo(dc, layout, origin, pos);
}

BOOL txe_CreateAndDisplayCaret(HWND window, HDC dc, char* buf, POINT origin, WORD pos, WORD hAlign, WORD vAlign,
                               int angle, int)
{
    if (!window || !Valid(dc, buf))
        return FALSE;
    const Layout layout(dc, buf, hAlign, vAlign, angle);
    // As wide as the platform's border: one pixel.
    if (!CreateTurnedCaret(window, 1, DeviceHeight(dc, layout.LineHeight()), angle))
        return FALSE;
    MoveCaretTo(dc, layout, origin, pos);
    return ShowCaret(window);
}

BOOL txe_Mouse_OnLeftButtonDown(HDC dc, char* buf, POINT origin, WORD hAlign, WORD vAlign, int angle, POINT click,
                                WORD* pos, int* preferredOffset)
{
    if (!Valid(dc, buf) || !pos || !preferredOffset)
        return FALSE;
    const Layout layout(dc, buf, hAlign, vAlign, angle);
    const Vec v{double(click.x) - origin.x, double(click.y) - origin.y};
    const Vec t = layout.Unturn(v);
    const RECT e = layout.AlignedExtent();
    if (!(t.x >= e.left && t.x < e.right && t.y >= e.top && t.y < e.bottom))
        return FALSE;
    const size_t at = layout.PositionAt(v);
    *pos = ToPos(at);
    *preferredOffset = layout.OffsetAlong(at);
    MoveCaretTo(dc, layout, origin, at);
    return TRUE;
}

void txe_WarningBeep(void)
{
    MessageBeep(0xFFFFFFFFu);   // the simple beep
}

BOOL PartStringOut_DrawErase(HDC dc, char* buf, POINT origin, WORD hAlign, WORD vAlign, int angle, DWORD colour,
                             WORD first, WORD count, int)
{
    if (!Valid(dc, buf))
        return FALSE;
    const Layout layout(dc, buf, hAlign, vAlign, angle);
    SetTextColor(dc, colour);
    DrawRange(dc, layout, origin, first, size_t(first) + count);
    return TRUE;
}

RECT TXE_GetTextStringEnc(HDC dc, char* buf, POINT origin, int)
{
    const Layout layout(dc, buf ? buf : "", 1, 4, 0);
    const LONGLONG height = LONGLONG(layout.Lines().size()) * layout.LineHeight();
    return RECT{origin.x, origin.y, LONG(std::min<LONGLONG>(LONGLONG(origin.x) + layout.Widest(), 0x7FFFFFFF)),
                LONG(std::min<LONGLONG>(LONGLONG(origin.y) + height, 0x7FFFFFFF))};
}

} // extern "C"
