/*
 * Routes WM_PAINT to OnPaint, which fills the client area with paper.
 */
#include "tests/txe/CaretWindow.h"

BEGIN_MESSAGE_MAP(PaintedWindow, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()
