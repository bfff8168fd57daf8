// What a test reads off a live window of the layer.
#pragma once

#include "platform/WinHandles.h"

#include <string>

// The window's text and its class name ("Button", "ListBox", ...).
std::string TextOf(HWND window);
std::string ClassOf(HWND window);
