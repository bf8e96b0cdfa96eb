#pragma once
// The injectable clock. By default "now" is the wall clock at start plus the engine's unscaled time
// (so a headless run advances 1/60 s a frame); tests use a manual clock. The local time zone is the
// process's (TZ, through libc) or a fixed offset.
#include "engine/core/DateTime.h"

namespace engine {

class Clock {
public:
    static DateTime UtcNow();
    static DateTime Now() { return ToLocal(UtcNow()); }

    // "Now" at engine time zero; from then it follows the engine's unscaled time.
    static void SetStart(const DateTime& utc);
    // A clock that moves only when told.
    static void SetManual(const DateTime& utc);
    static void Advance(TimeSpan by);
    static bool IsManual();

    static void SetFixedOffset(TimeSpan offset);
    static void UseSystemZone();
    static TimeSpan LocalOffset(const DateTime& utc);
    static DateTime ToLocal(const DateTime& utc);
    static DateTime ToUtc(const DateTime& local);

    // Wall clock at start, system zone.
    static void Reset();
};

} // namespace engine
