// Handles of the windowing and resource parts of the layer, and the
// message parameter types. A handle is an opaque value that the layer
// never hands out twice in a run, so a stale one finds nothing.
// Message parameters are pointer-sized: item data and pointers travel in
// them.
#pragma once

#include "platform/windef.h"

struct HWND__;
typedef HWND__* HWND;
struct HMENU__;
typedef HMENU__* HMENU;
struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
struct HACCEL__;
typedef HACCEL__* HACCEL;
struct HICON__;
typedef HICON__* HICON;
typedef HICON HCURSOR;

typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
