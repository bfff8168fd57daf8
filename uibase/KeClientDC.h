// A device context on the client area of a view's window, for drawing
// outside a paint (hit feedback, rubber bands); the window's backing image
// takes what it draws. Optionally prepared with the view's mapping.
#pragma once

#include "platform/CDC.h"

class CView;

class KeClientDC : public CDC {
public:
    // Throws the platform's resource exception when the window gives no DC.
    KeClientDC(CView* view, BOOL prepare);
    ~KeClientDC() override;
    KeClientDC(const KeClientDC&) = delete;
    KeClientDC& operator=(const KeClientDC&) = delete;

private:
    HWND m_hWnd;   ///< the window the DC was taken from
};
