/*
 * Answers the current UTC time from one of two sources: a manual value that moves when told, or a
 * start time plus the engine's unscaled time. The mode flag, both times and the optional zone
 * offset are file-level state shared by the methods. Conversions to and from local time use the
 * fixed offset when one is set and libc's zone rules otherwise.
 */
#include "engine/core/Clock.h"

#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>

namespace engine {
namespace {
DateTime startUtc;
bool manual = false;
DateTime manualNow;
std::optional<TimeSpan> fixedOffset;

DateTime WallClockUtc() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    return DateTime::UnixEpoch().Add(TimeSpan(us * 10));
}

// Runs after startUtc's own construction, because variables in one file are initialised in the
// order they are declared.
const bool initialised = [] {
    startUtc = WallClockUtc();
    return true;
}();
} // namespace

DateTime Clock::UtcNow() {
    (void)initialised;
    if (manual) return DateTime::FromTicks(manualNow.Ticks(), DateTimeKind::Utc);
    return DateTime::FromTicks(startUtc.Ticks(), DateTimeKind::Utc).AddSeconds(Time::unscaledTimeAsDouble);
}

void Clock::SetStart(const DateTime& utc) {
    manual = false;
    startUtc = DateTime::FromTicks(utc.Ticks(), DateTimeKind::Utc);
}

void Clock::SetManual(const DateTime& utc) {
    manual = true;
    manualNow = DateTime::FromTicks(utc.Ticks(), DateTimeKind::Utc);
}

void Clock::Advance(TimeSpan by) {
    // In running mode the start time is shifted instead, so later readings jump by the same span
    // and keep following engine time.
    if (manual)
        manualNow = manualNow.Add(by);
    else
        startUtc = startUtc.Add(by);
}

bool Clock::IsManual() { return manual; }

void Clock::SetFixedOffset(TimeSpan offset) { fixedOffset = offset; }

void Clock::UseSystemZone() { fixedOffset.reset(); }

TimeSpan Clock::LocalOffset(const DateTime& utc) {
    if (fixedOffset) return *fixedOffset;
    // Floor keeps times before 1970 in the right second: -0.5 becomes -1, where a plain cast would
    // give 0.
    std::time_t t = static_cast<std::time_t>(std::floor(utc.ToUnixSeconds()));
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return TimeSpan();
    return TimeSpan::FromSeconds(static_cast<double>(tm.tm_gmtoff));
}

DateTime Clock::ToLocal(const DateTime& utc) {
    DateTime local = utc.Add(LocalOffset(utc));
    return DateTime::FromTicks(local.Ticks(), DateTimeKind::Local);
}

DateTime Clock::ToUtc(const DateTime& local) {
    std::int64_t ticks;
    if (fixedOffset) {
        ticks = local.Ticks() - fixedOffset->ticks;
    } else {
        std::tm tm{};
        tm.tm_year = local.Year() - 1900;
        tm.tm_mon = local.Month() - 1;
        tm.tm_mday = local.Day();
        tm.tm_hour = local.Hour();
        tm.tm_min = local.Minute();
        tm.tm_sec = local.Second();
        // A negative flag makes mktime work out itself whether summer time applies.
        tm.tm_isdst = -1;
        std::time_t t = std::mktime(&tm);
        // mktime counts whole seconds, so the fraction is saved here and added back.
        std::int64_t subSecond = local.Ticks() % TimeSpan::TicksPerSecond;
        ticks = DateTime::UnixEpoch().Ticks() + static_cast<std::int64_t>(t) * TimeSpan::TicksPerSecond + subSecond;
    }
    return DateTime::FromTicks(ticks, DateTimeKind::Utc);
}

void Clock::Reset() {
    manual = false;
    startUtc = WallClockUtc();
    fixedOffset.reset();
}

} // namespace engine
