#include "platform/LayerClock.h"

#include "platform/WinUser.h"

#include <chrono>
#include <ctime>

namespace {

struct Clock {
    bool stepped = false;
    DWORD steppedNow = 0;
    // Calendar time of a stepped clock, in milliseconds since 1970.
    unsigned long long steppedCalendarMs = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

Clock& TheClock()
{
    static Clock c;
    return c;
}

DWORD RealNow()
{
    using namespace std::chrono;
    // The platform's count starts at boot, well away from zero; starting
    // a little above keeps "now minus due" arithmetic honest from the start.
    return DWORD(duration_cast<milliseconds>(steady_clock::now() - TheClock().start).count()) + 10000u;
}

} // namespace

void LayerClockUseSteps(BOOL stepped)
{
    Clock& c = TheClock();
    if (stepped && !c.stepped) {
        c.steppedNow = RealNow();
        c.steppedCalendarMs = static_cast<unsigned long long>(std::time(nullptr)) * 1000u;
    }
    c.stepped = stepped != FALSE;
}

BOOL LayerClockIsStepped()
{
    return TheClock().stepped;
}

void LayerClockStep(DWORD milliseconds)
{
    Clock& c = TheClock();
    if (c.stepped) {
        c.steppedNow += milliseconds;   // wraps as the platform's count does
        c.steppedCalendarMs += milliseconds;
    }
}

DWORD GetTickCount()
{
    Clock& c = TheClock();
    return c.stepped ? c.steppedNow : RealNow();
}

DWORD LayerClockTime()
{
    const Clock& c = TheClock();
    return c.stepped ? DWORD(c.steppedCalendarMs / 1000u) : DWORD(std::time(nullptr));
}

void LayerClockSetTime(DWORD secondsSince1970)
{
    Clock& c = TheClock();
    if (c.stepped)
        c.steppedCalendarMs = static_cast<unsigned long long>(secondsSince1970) * 1000u;
}
