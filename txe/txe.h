// The text-editing library: edits and draws a text of several lines on a
// device context, with the font selected there, and keeps a caret in it.
//
// A text is a buffer of Windows-1252 bytes ending in a NUL, owned by the
// library (made by txe_InitTextString, freed by TXE_FreeBuffer); an edit
// may move it. Byte 13 ends a line; no other byte is special. A position
// is a byte offset from 0 to the length; a position past the end acts as
// the end, and a text never grows past 65,535 bytes, so positions fit a
// WORD.
//
// Layout, as the drawing context's multi-line text: each line is offset
// from the origin (logical units) by its alignment, hAlign 1 left, 2
// centre, 3 right, vAlign 4 top, 5 middle, 6 bottom (any other code
// centres), with the font's height from line to line; the offsets turn by
// angle whole degrees counter-clockwise about the origin, and the
// characters turn with the font's escapement, which the caller matches to
// the angle. Lines are drawn with the DC's text alignment, which for the
// caret and for points must be the default (left, top). Points are
// logical units of the DC; the caret is placed in the device pixels of
// its window.
//
// Every function has C linkage. A null buffer (or DC, where one is taken)
// makes a call fail (FALSE) and touch nothing; the trailing arguments that
// callers pass as 1 (or 0) select nothing.
#pragma once

#include "platform/wingdi.h"

#ifdef __cplusplus
extern "C" {
#endif

// *buf enters null or at a text of the caller's, and leaves at a new
// buffer holding a copy of it. FALSE (*buf left) when buf is null or
// memory runs out.
BOOL txe_InitTextString(char** buf);
void TXE_FreeBuffer(char* buf);

// Insert mode (insert non-zero) puts ch before pos; overwrite mode
// replaces the character at pos, but inserts at a line end or the end.
// Redraws the text in colour, transparent or opaque, the old text cleared
// in the DC's background colour. TRUE when done: the caller moves to
// pos + 1. FALSE for a NUL character or a text that cannot grow.
BOOL txe_InsertChar_AndRedraw(HDC dc, char** buf, WORD pos, POINT origin, WORD hAlign, WORD vAlign,
                              int angle, DWORD colour, char ch, int transparent, int insert, int reserved);
// Puts a line end before pos (TRUE: the caller moves to pos + 1), in the
// DC's background mode.
BOOL txe_InsertLineTerminator_AndRedraw(HDC dc, char** buf, WORD pos, POINT origin, WORD hAlign,
                                        WORD vAlign, int angle, DWORD colour, int reserved);
// Removes the character at pos; FALSE when there is none (pos at or past
// the end).
BOOL txe_DeleteChar_AndRedraw(HDC dc, char** buf, WORD pos, POINT origin, WORD hAlign, WORD vAlign,
                              int angle, DWORD colour, int reserved);

// Moves within the text; FALSE, with *pos left, when the position cannot
// move (already there, or on the last line).
BOOL txe_GetInsertionPos_StartOfLine(char* buf, WORD* pos);
BOOL txe_GetInsertionPos_EndOfLine(char* buf, WORD* pos);
BOOL txe_GetInsertionPos_StartOfNextLine(char* buf, WORD* pos);

// The position on the line above or below nearest the preferred offset
// along the line from the origin (txe_GetPrefHorizPosOffset_ByInsertionPos);
// FALSE on the first or last line. Offsets are taken from the origin, so
// originX plays no part.
BOOL txe_GetInsertionPos_CaretUp(HDC dc, char* buf, int originX, WORD hAlign, WORD vAlign, int preferredX,
                                 WORD* pos);
BOOL txe_GetInsertionPos_CaretDown(HDC dc, char* buf, int originX, WORD hAlign, WORD vAlign, int preferredX,
                                   WORD* pos);

// The position nearest a point, at any angle.
BOOL txe_GetInsertionPos_Mouse(HDC dc, char* buf, POINT origin, POINT point, WORD hAlign, WORD vAlign,
                               int angle, WORD* pos);
// How far along its line, from the origin, a position stands (the text's
// own frame, before turning).
BOOL txe_GetPrefHorizPosOffset_ByInsertionPos(HDC dc, char* buf, WORD pos, WORD hAlign, WORD vAlign,
                                              int* offset);

// The caret is a bar as high as a line, its top at the position, turned
// with the text. The first moves the caret there; the second makes the
// window's caret (the old one goes), places and shows it.
BOOL txe_SetCaret_ByInsertionPos(HDC dc, char* buf, POINT origin, WORD pos, WORD hAlign, WORD vAlign, int angle);
BOOL txe_CreateAndDisplayCaret(HWND window, HDC dc, char* buf, POINT origin, WORD pos, WORD hAlign,
                               WORD vAlign, int angle, int reserved);

// A click: TRUE, with the nearest position, its offset and the caret
// moved there, when the point lies on the text's aligned extent turned
// about the origin; FALSE otherwise, with nothing changed.
BOOL txe_Mouse_OnLeftButtonDown(HDC dc, char* buf, POINT origin, WORD hAlign, WORD vAlign, int angle,
                                POINT click, WORD* pos, int* preferredOffset);

void txe_WarningBeep(void);

// Draws the characters [first, first + count) in colour, each where a
// drawing of the whole text puts it, in the DC's background mode; the
// whole text drawn in the background colour removes a drawing of it.
BOOL PartStringOut_DrawErase(HDC dc, char* buf, POINT origin, WORD hAlign, WORD vAlign, int angle,
                             DWORD colour, WORD first, WORD count, int reserved);

// The text's extent with its top left at the origin, before alignment and
// turning: (x, y, x + widest line, y + lines * line height). An empty
// text is one empty line.
RECT TXE_GetTextStringEnc(HDC dc, char* buf, POINT origin, int reserved);

#ifdef __cplusplus
}
#endif
