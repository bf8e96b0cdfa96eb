// The weekly login calendar: its saved form, claims and the weekly reset on the local calendar.
#include "game/meta/WeeklyLoginRewardsManager.h"
#include "EngineFixture.h"

#include <fstream>

namespace {

std::string ReadText(const std::filesystem::path& p) {
    std::ifstream f(p);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

class WeeklyLoginTest : public EngineTest {
protected:
    // The zone and the clock (UTC) first, then a manager loaded from what the data folder holds.
    WeeklyLoginRewardsManager* Load() {
        if (manager) DestroyImmediate(manager->gameObject());
        manager = GameObject::Create("SDK")->AddComponent<WeeklyLoginRewardsManager>();
        manager->Load();
        return manager;
    }
    void StoreLastWeek(const char* date, const char* days = "[]") {
        std::ofstream(File()) << "{\"dayClaimed\": " << days << ", \"lastWeek\": \"" << date << "\"}";
    }
    std::filesystem::path File() const { return dataDir / "Weekly_Login_Rewards_Manager_Data.json"; }

    WeeklyLoginRewardsManager* manager = nullptr;
};

TEST_F(WeeklyLoginTest, ThisWeeksMondayFollowsTheLocalCalendar) {
    struct Case {
        DateTime utc;
        int offsetHours;
        DateTime monday;
    } cases[] = {
        // Wednesday.
        {DateTime(2026, 12, 30, 12, 0, 0, DateTimeKind::Utc), 0, DateTime(2026, 12, 28)},
        // A Sunday counts toward the following Monday.
        {DateTime(2026, 12, 27, 12, 0, 0, DateTimeKind::Utc), 0, DateTime(2026, 12, 28)},
        // Just after local midnight east of UTC: Monday there, still Sunday in UTC.
        {DateTime(2026, 12, 27, 17, 30, 0, DateTimeKind::Utc), 7, DateTime(2026, 12, 28)},
        // Just after local midnight on Sunday east of UTC: Saturday in UTC.
        {DateTime(2026, 12, 26, 17, 30, 0, DateTimeKind::Utc), 7, DateTime(2026, 12, 28)},
        // Late Sunday evening west of UTC, Monday already in UTC.
        {DateTime(2026, 12, 28, 2, 0, 0, DateTimeKind::Utc), -5, DateTime(2026, 12, 28)},
        // Late Tuesday evening west of UTC, Wednesday in UTC.
        {DateTime(2026, 12, 23, 3, 0, 0, DateTimeKind::Utc), -5, DateTime(2026, 12, 21)},
    };
    for (const auto& c : cases) {
        Clock::SetManual(c.utc);
        Clock::SetFixedOffset(TimeSpan(c.offsetHours, 0, 0));
        EXPECT_EQ(WeeklyLoginRewardsManagerData::ThisWeekMonday().ToIso8601(), c.monday.ToIso8601() + "Z")
            << c.utc.ToIso8601() << " at " << c.offsetHours;
    }
}

TEST_F(WeeklyLoginTest, NewRecordAnchorsAWeekAheadAndClaimsAreSavedOnce) {
    Clock::SetManual(DateTime(2026, 12, 30, 12, 0, 0, DateTimeKind::Utc));
    Load();
    EXPECT_EQ(ReadText(File()), "{\n  \"dayClaimed\": [],\n  \"lastWeek\": \"2027-01-04T00:00:00Z\"\n}");
    manager->Claim(DayOfWeek::Wednesday);
    manager->Claim(DayOfWeek::Wednesday);
    manager->Claim(DayOfWeek::Sunday);
    EXPECT_TRUE(manager->IsClaimed(DayOfWeek::Wednesday));
    EXPECT_FALSE(manager->IsClaimed(DayOfWeek::Monday));
    EXPECT_EQ(ReadText(File()),
              "{\n  \"dayClaimed\": [\n    3,\n    0\n  ],\n  \"lastWeek\": \"2027-01-04T00:00:00Z\"\n}");
}

TEST_F(WeeklyLoginTest, ResetsSevenDaysAfterTheAnchorOnTheLocalDate) {
    struct Case {
        DateTime utc;
        int offsetHours;
        const char* lastWeek;
        bool resets;
        const char* newLastWeek;
    } cases[] = {
        {DateTime(2026, 12, 30, 12, 0, 0, DateTimeKind::Utc), 0, "2026-12-20T00:00:00Z", true,
         "2026-12-28T00:00:00Z"},
        {DateTime(2026, 12, 27, 12, 0, 0, DateTimeKind::Utc), 0, "2026-12-21T00:00:00Z", false, nullptr},
        // Sunday, seven days after the anchor: the new anchor is the following day.
        {DateTime(2026, 12, 27, 12, 0, 0, DateTimeKind::Utc), 0, "2026-12-20T00:00:00Z", true,
         "2026-12-28T00:00:00Z"},
        // Half past midnight on Monday at UTC+7 (Sunday in UTC): the new week has begun.
        {DateTime(2026, 12, 27, 17, 30, 0, DateTimeKind::Utc), 7, "2026-12-21T00:00:00Z", true,
         "2026-12-28T00:00:00Z"},
        // Half an hour earlier it is still Sunday there.
        {DateTime(2026, 12, 27, 16, 30, 0, DateTimeKind::Utc), 7, "2026-12-21T00:00:00Z", false, nullptr},
        // A clock set back before the anchor never resets.
        {DateTime(2026, 12, 1, 12, 0, 0, DateTimeKind::Utc), 0, "2026-12-21T00:00:00Z", false, nullptr},
    };
    for (const auto& c : cases) {
        Clock::SetManual(c.utc);
        Clock::SetFixedOffset(TimeSpan(c.offsetHours, 0, 0));
        StoreLastWeek(c.lastWeek, "[1, 2]");
        Load();
        const std::string expected =
            c.resets ? fmt::format("{{\n  \"dayClaimed\": [],\n  \"lastWeek\": \"{}\"\n}}", c.newLastWeek)
                     : fmt::format("{{\"dayClaimed\": [1, 2], \"lastWeek\": \"{}\"}}", c.lastWeek);
        EXPECT_EQ(ReadText(File()), expected) << c.utc.ToIso8601() << " at " << c.offsetHours;
        EXPECT_EQ(manager->IsClaimed(DayOfWeek::Monday), !c.resets);
    }
}

TEST_F(WeeklyLoginTest, UnreadableAnchorGivesAFreshRecord) {
    Clock::SetManual(DateTime(2026, 12, 30, 12, 0, 0, DateTimeKind::Utc));
    StoreLastWeek("last monday", "[1]");
    Load();
    EXPECT_FALSE(manager->IsClaimed(DayOfWeek::Monday));
    EXPECT_EQ(manager->data->lastWeek, DateTime(2027, 1, 4));
    EXPECT_TRUE(std::filesystem::exists(dataDir / "Weekly_Login_Rewards_Manager_Data.json.corrupt"));
}

} // namespace
