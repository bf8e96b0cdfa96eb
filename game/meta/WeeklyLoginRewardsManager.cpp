/*
 * Keeps the record of claimed login days and empties it when a new week starts. Load prepares the
 * record and then lets Init test for a new week, so it must run before Claim, which otherwise logs
 * an error and changes nothing. Claims and resets are saved as soon as they happen.
 */
#include "game/meta/WeeklyLoginRewardsManager.h"

#include "engine/core/Log.h"
#include "game/foundation/Helper.h"

#include <algorithm>

REGISTER_DATA_ASSET(DataWeeklyLoginRewards);
REGISTER_COMPONENT(WeeklyLoginRewardsManager);
REGISTER_COMPONENT(WeeklyLoginRewardsUIElement);
REGISTER_COMPONENT(WeeklyLoginRewardsUI);

namespace {
// A calendar date as the saved form carries it: midnight, UTC kind.
DateTime AsDate(const DateTime& d) {
    // With the time of day removed and one kind throughout, subtracting two dates gives whole
    // days, whatever the hour.
    return DateTime::FromTicks(d.Date().Ticks(), DateTimeKind::Utc);
}
} // namespace

DateTime WeeklyLoginRewardsManagerData::Today() {
    return AsDate(DateTime::Now());
}

DateTime WeeklyLoginRewardsManagerData::ThisWeekMonday() {
    return AsDate(Helper::GetDayOfTheWeek(DateTime::Now(), DayOfWeek::Monday));
}

void WeeklyLoginRewardsManagerData::Init() {
    dayClaimed.clear();
    lastWeek = ThisWeekMonday().AddDays(7);
}

void WeeklyLoginRewardsManagerData::Visit(Archive& a) {
    a("dayClaimed", dayClaimed);
    std::string text = lastWeek.ToIso8601();
    a("lastWeek", text);
    // Only a read replaces lastWeek; text that does not parse fails the archive and leaves the old
    // value.
    if (a.IsReading() && !a.Failed()) {
        DateTime parsed;
        if (!DateTime::TryParseIso8601(text, parsed)) {
            a.Fail("\"lastWeek\" is not a date: " + text);
            return;
        }
        lastWeek = AsDate(parsed);
    }
}

bool WeeklyLoginRewardsManagerData::MustReset() {
    const double days = (Today() - lastWeek).TotalDays();
    // If lastWeek is Monday the 5th, Sunday the 11th gives 6 and keeps the claims; Monday the 12th
    // gives 7 and clears them.
    if (days < 7) return false;
    dayClaimed.clear();
    lastWeek = ThisWeekMonday();
    return true;
}

void WeeklyLoginRewardsManagerData::Claim(DayOfWeek dayOfWeek) {
    // A repeated claim adds no second entry.
    if (!IsClaimed(dayOfWeek)) dayClaimed.push_back(dayOfWeek);
}

bool WeeklyLoginRewardsManagerData::IsClaimed(DayOfWeek dayOfWeek) const {
    return std::find(dayClaimed.begin(), dayClaimed.end(), dayOfWeek) != dayClaimed.end();
}

void WeeklyLoginRewardsManager::Load() {
    InitData();
    Init();
}

void WeeklyLoginRewardsManager::Init() {
    if (data && data->MustReset()) SaveData();
}

void WeeklyLoginRewardsManager::Claim(DayOfWeek dayOfWeek) {
    if (!data) {
        Log::Error(nameFileSave() + " error: no record to claim in (Load has not run)");
        return;
    }
    data->Claim(dayOfWeek);
    SaveData();
}

bool WeeklyLoginRewardsManager::IsClaimed(DayOfWeek dayOfWeek) const {
    return data && data->IsClaimed(dayOfWeek);
}
