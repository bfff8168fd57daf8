// The clock under GetTickCount and the timers. In the program it follows
// real time; tests switch it to steps, so time moves only when a test says
// and nothing ever sleeps.
#pragma once

#include "platform/windef.h"

void LayerClockUseSteps(BOOL stepped);
BOOL LayerClockIsStepped();
// Moves a stepped clock on; a real clock ignores it.
void LayerClockStep(DWORD milliseconds);

// Calendar time in seconds since 1970. A stepped clock starts from the
// real time when switched on (or the time set) and moves with the steps.
DWORD LayerClockTime();
// Sets a stepped clock's calendar time; a real clock ignores it.
void LayerClockSetTime(DWORD secondsSince1970);

// While set, SetTimer fails (answers 0) as the window system does when it
// has no timers left; tests use it. Its code is in intern/WinQueue.cpp.
void LayerFailTimers(BOOL fail);
