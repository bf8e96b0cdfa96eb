/*
 * Both types wrap one signed 64-bit tick count, so adding, subtracting and comparing are plain
 * integer work. Clock fields and the weekday are cut out of that count by division and remainder.
 * The fractional Add methods of DateTime turn their argument into a TimeSpan and go through Add,
 * which keeps the kind. The kind is only a label here: comparison and subtraction ignore it, so
 * bring both values to the same kind first.
 */
#pragma once
// Dates and durations in 100-nanosecond ticks from 0001-01-01, with a kind (UTC, local, unspecified).
#include <cstdint>
#include <string>

namespace engine {

struct TimeSpan {
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    // Signed: a negative value is a span backwards in time.
    std::int64_t ticks = 0;

    constexpr TimeSpan() = default;
    // Explicit, so that a bare number cannot silently turn into a span of ticks.
    constexpr explicit TimeSpan(std::int64_t t) : ticks(t) {}
    // Parts are not limited to their usual range: (0, 90, 0) equals (1, 30, 0). The 64-bit
    // constants make each product 64-bit.
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : ticks(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}
    // With four arguments the first means days, with three it means hours.
    constexpr TimeSpan(int days, int hours, int minutes, int seconds)
        : ticks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}

    static TimeSpan FromMilliseconds(double v);
    static TimeSpan FromSeconds(double v);
    static TimeSpan FromMinutes(double v);
    static TimeSpan FromHours(double v);
    static TimeSpan FromDays(double v);
    static constexpr TimeSpan Zero() { return TimeSpan(); }

    // The Total methods express the whole span in one unit with a fraction: 90 minutes give
    // TotalHours 1.5, while Hours is 1 and Minutes is 30.
    double TotalMilliseconds() const { return static_cast<double>(ticks) / TicksPerMillisecond; }
    double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    double TotalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
    double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
    double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
    // Integer division cuts toward zero, so the parts of a negative span are negative too: -90
    // minutes give Hours -1 and Minutes -30.
    int Days() const { return static_cast<int>(ticks / TicksPerDay); }
    int Hours() const { return static_cast<int>((ticks / TicksPerHour) % 24); }
    int Minutes() const { return static_cast<int>((ticks / TicksPerMinute) % 60); }
    int Seconds() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }
    int Milliseconds() const { return static_cast<int>((ticks / TicksPerMillisecond) % 1000); }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks + o.ticks); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks - o.ticks); }
    constexpr TimeSpan operator-() const { return TimeSpan(-ticks); }
    constexpr auto operator<=>(const TimeSpan&) const = default;
};

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
// DayOfWeekValue casts a number straight to this type, so Sunday must stay 0 and the order must
// not change.
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    constexpr DateTime() = default;
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);
    // Takes the ticks as they are, without a range check.
    static constexpr DateTime FromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified) {
        DateTime d;
        d.tickCount = ticks;
        d.dateKind = kind;
        return d;
    }
    static DateTime UnixEpoch() { return DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc); }
    static DateTime FromUnixSeconds(double seconds);
    double ToUnixSeconds() const;

    // The clock's time (see Clock).
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today();

    std::int64_t Ticks() const { return tickCount; }
    DateTimeKind Kind() const { return dateKind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((tickCount / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((tickCount / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((tickCount / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((tickCount / TimeSpan::TicksPerMillisecond) % 1000); }
    // Day 0, 0001-01-01, is a Monday, hence the 1 added: day 0 gives 1 (Monday) and day 6 gives 7
    // % 7 = 0 (Sunday).
    DayOfWeek DayOfWeekValue() const { return static_cast<DayOfWeek>((tickCount / TimeSpan::TicksPerDay + 1) % 7); }
    int DayOfYear() const;
    // Removing the remainder of the day leaves midnight of the same day, with the kind kept.
    DateTime Date() const { return FromTicks(tickCount - tickCount % TimeSpan::TicksPerDay, dateKind); }
    TimeSpan TimeOfDay() const { return TimeSpan(tickCount % TimeSpan::TicksPerDay); }

    DateTime Add(TimeSpan t) const { return FromTicks(tickCount + t.ticks, dateKind); }
    DateTime AddSeconds(double v) const { return Add(TimeSpan::FromSeconds(v)); }
    DateTime AddMinutes(double v) const { return Add(TimeSpan::FromMinutes(v)); }
    DateTime AddHours(double v) const { return Add(TimeSpan::FromHours(v)); }
    DateTime AddDays(double v) const { return Add(TimeSpan::FromDays(v)); }
    DateTime AddMilliseconds(double v) const { return Add(TimeSpan::FromMilliseconds(v)); }
    DateTime AddMonths(int months) const;
    // Goes through AddMonths, so both treat the day of the month alike.
    DateTime AddYears(int years) const { return AddMonths(years * 12); }

    // Conversions through the clock's time zone. A UTC value stays as it is in ToUniversalTime, and a
    // local one in ToLocalTime; an unspecified one is taken as the other kind.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // "2026-12-27T15:20:00Z" for UTC, without the zone letter otherwise; milliseconds when not zero.
    std::string ToIso8601() const;
    // Accepts "YYYY-MM-DD", "YYYY-MM-DDTHH:MM[:SS[.fff]]" with an optional "Z" or "+HH:MM" / "-HH:MM"
    // (which make it UTC).
    static bool TryParseIso8601(const std::string& text, DateTime& out);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    // Subtracts raw ticks: a local value minus a UTC one also contains the zone offset.
    TimeSpan operator-(const DateTime& o) const { return TimeSpan(tickCount - o.tickCount); }
    DateTime operator+(TimeSpan t) const { return Add(t); }
    DateTime operator-(TimeSpan t) const { return FromTicks(tickCount - t.ticks, dateKind); }
    // Equal ticks are enough, even when the kinds differ. Written out because a hand-written <=>
    // does not supply ==.
    bool operator==(const DateTime& o) const { return tickCount == o.tickCount; }
    auto operator<=>(const DateTime& o) const { return tickCount <=> o.tickCount; }

private:
    // The default value is midnight of 0001-01-01, unspecified.
    std::int64_t tickCount = 0;
    DateTimeKind dateKind = DateTimeKind::Unspecified;
};

} // namespace engine
