// Handing a file to the program the desktop registers for its type. The
// program is chosen from the file's name and contents, so callers open
// only what the user asked to open, and only under a name that cannot
// make the desktop run the file itself (see GetSafeOpenExtension).
#pragma once

#include "platform/CString.h"

#include <functional>

// The opener: TRUE when it started. The default runs xdg-open with the
// path as its one argument (an argument vector, never a shell), detached.
using ShellOpener = std::function<BOOL(const char* path)>;

// Hands path to the opener in force.
BOOL ShellOpenFile(const char* path);

// Replaces the opener (tests script it); an empty one puts back the
// default. Returns the one replaced.
ShellOpener SetShellOpener(ShellOpener opener);

// The extension, with its dot, under which a file of the given type is
// opened: the type itself when it is a short run of ASCII letters and
// digits and no kind the desktop would run (desktop entries, scripts,
// executables, installers); ".bin" otherwise.
CString GetSafeOpenExtension(const char* type);
