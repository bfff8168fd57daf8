// The clock under GetTickCount and the timers. In the program it follows
// real time; tests switch it to steps, so time moves only when a test says
// and nothing ever sleeps.
#pragma once

#include "platform/windef.h"

void LayerClockUseSteps(BOOL stepped);
BOOL LayerClockIsStepped();
// Moves a stepped clock on; a real clock ignores it.
void LayerClockStep(DWORD milliseconds);
