// DCs of a window for the length of a scope: the client area at any time
// (CClientDC, CWindowDC, drawing straight into the window's backing image)
// or the part to paint while handling WM_PAINT (CPaintDC, clipped to the
// update region, which it validates).
#pragma once

#include "platform/CDC.h"
#include "platform/WinUser.h"

class CWnd;

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};

class CWindowDC : public CClientDC {
public:
    explicit CWindowDC(CWnd* wnd) : CClientDC(wnd) {}
};

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd;
};
