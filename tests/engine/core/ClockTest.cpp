/*
 * Checks the clock when driven by frames, when set by hand with a fixed offset, and when
 * converting through the system time zone. The last test covers calendar fields and ISO 8601 text,
 * which need no clock. The zone test changes the process-wide TZ variable and has to put it back
 * for whatever runs later.
 */
#include "EngineFixture.h"

#include <cstdlib>

using namespace engine;

namespace {

class ClockTest : public EngineTest {};

TEST_F(ClockTest, HeadlessClockFollowsEngineTime) {
    Clock::SetStart(DateTime(2026, 3, 1, 0, 0, 0, DateTimeKind::Utc));
    // Sixty frames make up one second here.
    Frames(60);
    EXPECT_NEAR((Clock::UtcNow() - DateTime(2026, 3, 1, 0, 0, 0)).TotalSeconds(), 1.0, 1e-4);
    // A zero scale stops scaled time, yet the clock goes on from one second to two.
    Time::timeScale = 0; // real time still moves
    Frames(60);
    EXPECT_NEAR((Clock::UtcNow() - DateTime(2026, 3, 1, 0, 0, 0)).TotalSeconds(), 2.0, 1e-4);
}

TEST_F(ClockTest, FixedOffsetAndSystemZoneConversions) {
    // 23:30 UTC plus seven hours is 06:30 on 1 January 2027, so the offset carries through day,
    // month and year.
    Clock::SetManual(DateTime(2026, 12, 31, 23, 30, 0, DateTimeKind::Utc));
    Clock::SetFixedOffset(TimeSpan(7, 0, 0));
    DateTime local = Clock::Now();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.Year(), 2027);
    EXPECT_EQ(local.Hour(), 6);
    EXPECT_EQ(local.ToUniversalTime(), Clock::UtcNow());

    // Through libc and tzdata: New York is five hours behind UTC in winter and four in summer.
    const char* old = std::getenv("TZ");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("TZ", "America/New_York", 1);
    tzset();
    Clock::UseSystemZone();
    EXPECT_EQ(Clock::LocalOffset(DateTime(2026, 1, 15, 12, 0, 0, DateTimeKind::Utc)), TimeSpan(-5, 0, 0));
    EXPECT_EQ(Clock::LocalOffset(DateTime(2026, 7, 15, 12, 0, 0, DateTimeKind::Utc)), TimeSpan(-4, 0, 0));
    DateTime summerLocal(2026, 7, 15, 8, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(summerLocal.ToUniversalTime(), DateTime(2026, 7, 15, 12, 0, 0));
    // A variable that was unset is removed again, not left empty.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(ClockTest, CalendarFieldsAndIsoText) {
    struct Case {
        const char* text;
        bool ok;
        int y, mo, d, h, mi, s;
        DateTimeKind kind;
    };
    // The offset is subtracted to reach UTC: 10:00+02:00 gives 08:00, and 01:00-03:30 gives 04:30.
    // Text without an offset keeps an unspecified kind.
    const Case cases[] = {
        {"2024-02-29T23:59:58Z", true, 2024, 2, 29, 23, 59, 58, DateTimeKind::Utc},
        {"2026-12-27", true, 2026, 12, 27, 0, 0, 0, DateTimeKind::Unspecified},
        {"2026-12-27T10:00+02:00", true, 2026, 12, 27, 8, 0, 0, DateTimeKind::Utc},
        {"2026-12-27T01:00:00-03:30", true, 2026, 12, 27, 4, 30, 0, DateTimeKind::Utc},
        {"2023-02-29T00:00:00Z", false},
        {"2026-13-01", false},
        {"yesterday", false},
        {"2026-12-27T25:00:00Z", false},
    };
    for (const auto& c : cases) {
        DateTime d;
        ASSERT_EQ(DateTime::TryParseIso8601(c.text, d), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(std::vector<int>({d.Year(), d.Month(), d.Day(), d.Hour(), d.Minute(), d.Second()}),
                  std::vector<int>({c.y, c.mo, c.d, c.h, c.mi, c.s}))
            << c.text;
        EXPECT_EQ(d.Kind(), c.kind) << c.text;
    }
    DateTime t(2026, 12, 27, 15, 20, 0, DateTimeKind::Utc);
    EXPECT_EQ(t.ToIso8601(), "2026-12-27T15:20:00Z");
    EXPECT_EQ(t.DayOfWeekValue(), DayOfWeek::Sunday);
    EXPECT_EQ(DateTime::FromUnixSeconds(0), DateTime(1970, 1, 1));
    EXPECT_DOUBLE_EQ(DateTime(2001, 9, 9, 1, 46, 40, DateTimeKind::Utc).ToUnixSeconds(), 1e9);
    // 31 January has no counterpart in February, so the day is cut to 29, the last one of leap
    // year 2024.
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
}

} // namespace
