// What the desktop learns about the program: its drawings, templates and
// compiled symbol libraries, opened (and drawings printed) by it, and its
// icon. The program registers it at every start; the installer writes the
// same.
#pragma once

#include "platform/DesktopRegistration.h"

// The program's registration, run from executable (an absolute path).
DesktopProgram KeDesktopProgram(const char* executable);

// The registration of the running program (its path read from the
// system, absolute and with no link in it); for RegisterShellFileTypes.
// The print action is there only when printCommands asks for it.
BOOL KeRegisterDesktopProgram(BOOL printCommands);
