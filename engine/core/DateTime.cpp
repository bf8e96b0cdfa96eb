/*
 * Converts between calendar fields and a single tick count that starts at 0001-01-01, using
 * Gregorian leap years throughout. SplitDays and the field constructor are inverse paths over the
 * same month table and year formula, and the getters, AddMonths and ISO 8601 formatting go through
 * SplitDays. Reading the current time and changing zones is left to Clock, while the parser checks
 * its fields before it calls the constructor, which checks nothing.
 */
#include "engine/core/DateTime.h"

#include "engine/core/Clock.h"

#include <cmath>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fmt/format.h>

namespace engine {
namespace {
// Days before each month, with leap years in the second row. The thirteenth entry is the year's
// length, so December's length can be found by subtraction like the others.
constexpr int kCumulativeDays[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

std::int64_t DaysBeforeYear(int year) {
    std::int64_t y = year - 1;
    // Whole years completed, plus their leap days. For 2001, y is 2000 and the sum is 730000 + 500
    // - 20 + 5 = 730485; for year 1 it is 0.
    return y * 365 + y / 4 - y / 100 + y / 400;
}

// Splits a day number (from 0001-01-01) into year, month and day.
void SplitDays(std::int64_t days, int& year, int& month, int& day) {
    // Dividing by 365 ignores leap days, so the guess can run ahead and the loops correct it. Day
    // 730484 guesses 2002, then steps back to 2000, where dayOfYear is 365: 31 December.
    int y = static_cast<int>(days / 365) + 1;
    while (DaysBeforeYear(y) > days) --y;
    while (DaysBeforeYear(y + 1) <= days) ++y;
    int dayOfYear = static_cast<int>(days - DaysBeforeYear(y));
    const int* cum = kCumulativeDays[DateTime::IsLeapYear(y) ? 1 : 0];
    int m = 1;
    while (m < 12 && dayOfYear >= cum[m]) ++m;
    year = y;
    month = m;
    day = dayOfYear - cum[m - 1] + 1;
}

// Halves round away from zero, where a cast would cut towards zero.
std::int64_t RoundTicks(double v) { return static_cast<std::int64_t>(std::llround(v)); }
} // namespace

TimeSpan TimeSpan::FromMilliseconds(double v) { return TimeSpan(RoundTicks(v * TicksPerMillisecond)); }
TimeSpan TimeSpan::FromSeconds(double v) { return TimeSpan(RoundTicks(v * TicksPerSecond)); }
TimeSpan TimeSpan::FromMinutes(double v) { return TimeSpan(RoundTicks(v * TicksPerMinute)); }
TimeSpan TimeSpan::FromHours(double v) { return TimeSpan(RoundTicks(v * TicksPerHour)); }
TimeSpan TimeSpan::FromDays(double v) { return TimeSpan(RoundTicks(v * TicksPerDay)); }

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    const int* cum = kCumulativeDays[IsLeapYear(year) ? 1 : 0];
    return cum[month] - cum[month - 1];
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : dateKind(kind) {
    // The month indexes the table directly, so callers must pass 1 to 12; days past the month's
    // end run on into the next month.
    const int* cum = kCumulativeDays[IsLeapYear(year) ? 1 : 0];
    std::int64_t days = DaysBeforeYear(year) + cum[month - 1] + (day - 1);
    tickCount = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                second * TimeSpan::TicksPerSecond;
}

DateTime DateTime::FromUnixSeconds(double seconds) { return UnixEpoch().AddSeconds(seconds); }

double DateTime::ToUnixSeconds() const { return (*this - UnixEpoch()).TotalSeconds(); }

DateTime DateTime::UtcNow() { return Clock::UtcNow(); }
DateTime DateTime::Now() { return Clock::Now(); }
DateTime DateTime::Today() { return Clock::Now().Date(); }

int DateTime::Year() const {
    int y, m, d;
    SplitDays(tickCount / TimeSpan::TicksPerDay, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    SplitDays(tickCount / TimeSpan::TicksPerDay, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    SplitDays(tickCount / TimeSpan::TicksPerDay, y, m, d);
    return d;
}
int DateTime::DayOfYear() const {
    return static_cast<int>(tickCount / TimeSpan::TicksPerDay - DaysBeforeYear(Year())) + 1;
}

DateTime DateTime::AddMonths(int months) const {
    int y, m, d;
    SplitDays(tickCount / TimeSpan::TicksPerDay, y, m, d);
    // Months are counted as one number so that year carries fall out of the division. 31 January
    // 2024 plus 1 gives 24289, which is year 2024, remainder 1, so February, and the day is cut to
    // 29.
    int total = (y * 12 + (m - 1)) + months;
    int ny = total / 12;
    int nm = total % 12 + 1;
    int nd = std::min(d, DaysInMonth(ny, nm));
    DateTime r(ny, nm, nd, 0, 0, 0, dateKind);
    return FromTicks(r.tickCount + tickCount % TimeSpan::TicksPerDay, dateKind);
}

DateTime DateTime::ToUniversalTime() const {
    // An Unspecified time is taken as local here, but as UTC in ToLocalTime.
    if (dateKind == DateTimeKind::Utc) return *this;
    return Clock::ToUtc(*this);
}

DateTime DateTime::ToLocalTime() const {
    if (dateKind == DateTimeKind::Local) return *this;
    return Clock::ToLocal(*this);
}

std::string DateTime::ToIso8601() const {
    int y, m, d;
    SplitDays(tickCount / TimeSpan::TicksPerDay, y, m, d);
    std::string s = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", y, m, d, Hour(), Minute(), Second());
    if (Millisecond() != 0) s += fmt::format(".{:03}", Millisecond());
    if (dateKind == DateTimeKind::Utc) s += 'Z';
    return s;
}

bool DateTime::TryParseIso8601(const std::string& text, DateTime& out) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    int consumed = 0;
    // The widths are upper limits, so the count of 10 is what rejects short forms such as
    // 2024-1-5.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &consumed) != 3 || consumed != 10) return false;
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo)) return false;
    std::size_t pos = 10;
    double fraction = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
    std::int64_t offsetTicks = 0;
    // A bare date is accepted as midnight with kind Unspecified.
    if (pos < text.size()) {
        if (text[pos] != 'T' && text[pos] != ' ') return false;
        ++pos;
        int n = 0;
        if (std::sscanf(text.c_str() + pos, "%2d:%2d%n", &h, &mi, &n) != 2 || n != 5) return false;
        pos += 5;
        if (pos < text.size() && text[pos] == ':') {
            if (std::sscanf(text.c_str() + pos + 1, "%2d%n", &sec, &n) != 1 || n != 2) return false;
            pos += 3;
            if (pos < text.size() && text[pos] == '.') {
                std::size_t start = pos + 1, end = start;
                while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
                if (end == start) return false;
                fraction = std::stod("0." + text.substr(start, end - start));
                pos = end;
            }
        }
        if (h > 23 || mi > 59 || sec > 59) return false;
        if (pos < text.size()) {
            if (text[pos] == 'Z' && pos + 1 == text.size()) {
                kind = DateTimeKind::Utc;
            } else if ((text[pos] == '+' || text[pos] == '-') && text.size() == pos + 6 && text[pos + 3] == ':') {
                int oh = 0, om = 0;
                if (std::sscanf(text.c_str() + pos + 1, "%2d:%2d", &oh, &om) != 2) return false;
                // The offset is later subtracted to reach UTC: 12:00+02:00 is stored as 10:00 with
                // kind Utc.
                offsetTicks = (oh * TimeSpan::TicksPerHour + om * TimeSpan::TicksPerMinute) * (text[pos] == '+' ? 1 : -1);
                kind = DateTimeKind::Utc;
            } else {
                return false;
            }
        }
    }
    DateTime r(y, mo, d, h, mi, sec, kind);
    out = FromTicks(r.tickCount + RoundTicks(fraction * TimeSpan::TicksPerSecond) - offsetTicks, kind);
    return true;
}

} // namespace engine
