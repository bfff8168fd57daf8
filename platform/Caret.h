// The caret, the mark where typed text goes, and the warning beep.
//
// One caret exists at a time, owned by one window; making a new one
// destroys the old whatever its window. A new caret is hidden: each
// HideCaret must be undone by a ShowCaret before it shows. Positions and
// sizes are client pixels of the owner. While shown, the caret is drawn
// on the owner's image through its window DC (GetDC), inverted, so that
// drawing it again removes it; a window the layer cannot give a DC for
// keeps the caret as state only. It does not blink.
//
// The owner must be a live window; when it is destroyed its caret goes
// with it. A window's painting hides its caret from BeginPaint to
// EndPaint, so that what is painted never shows through an inverted bar.
#pragma once

#include "platform/WinUser.h"
#include "platform/wingdi.h"

#include <vector>

BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT point);
BOOL ShowCaret(HWND window);
BOOL HideCaret(HWND window);

// The layer's own: a solid caret turned by angle whole degrees,
// counter-clockwise, about its position, for text drawn at an angle. Its
// width runs along the text's baseline, its height down across the lines;
// at angle 0 it is CreateCaret's solid caret of that size.
BOOL CreateTurnedCaret(HWND window, int width, int height, int angle);

// What the caret is now, for tests and the window layer.
struct CaretState {
    HWND window = nullptr;      ///< the owner; null when there is no caret
    HBITMAP bitmap = nullptr;   ///< as given: null solid, 1 grey, else the shape
    int width = 0;              ///< pixels along the baseline (the bitmap's when it has one)
    int height = 0;             ///< pixels across
    int angle = 0;              ///< whole degrees, counter-clockwise
    POINT pos{0, 0};            ///< client coordinates of the owner
    int hideLevel = 0;          ///< 0 when shown
    BOOL drawn = FALSE;         ///< inverted on the owner's image now
};
// FALSE (and the state cleared) when there is no caret.
BOOL GetCaretState(CaretState* state);
// The client pixels the caret covers at its position, each once.
std::vector<POINT> GetCaretPixels();

// For the window layer: a window's painting begins and ends.
void CaretPaintBegins(HWND window);
void CaretPaintEnds(HWND window);

// MessageBeep (WinUser.h) sounds only where someone can hear it (not on a
// headless display); while a UI script runs (tests) every beep is
// recorded. The layer's own, for tests: the beeps recorded since the last
// call, by type.
std::vector<UINT> TakeMessageBeeps();
