/*
 * Copies a window's text or class name through a fixed stack buffer, so overlong text comes back
 * cut.
 */
#include "tests/support/WindowText.h"

#include "platform/WinUser.h"

std::string TextOf(HWND window)
{
    char buffer[256];
    GetWindowText(window, buffer, sizeof buffer);
    return buffer;
}

std::string ClassOf(HWND window)
{
    char buffer[64];
    GetClassName(window, buffer, sizeof buffer);
    return buffer;
}
