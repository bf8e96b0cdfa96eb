/*
 * Prepares the remotely tuned tables and reports install-related user properties at startup. Init
 * asks each assigned table to fill its cache, then sends the version text and the day count. The
 * install date is kept in PlayerPrefs as one integer, which is checked before use and written
 * again when it is not a real date.
 */
#include "game/sdk/RemoteConfigCacheController.h"

#include "engine/core/Clock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/sdk/GameConfigManager.h"
#include "game/sdk/Analytic.h"


REGISTER_COMPONENT(RemoteConfigCacheController);

namespace {

// A stored yyyymmdd that names a real calendar date.
bool IsDate(int stored) {
    const int year = stored / 10000, month = (stored % 10000) / 100, day = stored % 100;
    // The month is checked before DaysInMonth is called, so that call gets only valid arguments.
    // 20240230 splits into 2024, 2 and 30 and is refused because that February has 29 days.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DateTime::DaysInMonth(year, month);
}

} // namespace

std::string RemoteConfigCacheController::AppVersion() {
    // With VersionDev 4 and Version 27 the text is "1.4.27".
    return "1." + std::to_string(Kestro::Manager::GameConfigManager::VersionDev) + "." +
           std::to_string(Kestro::Manager::GameConfigManager::Version);
}

void RemoteConfigCacheController::Init() {
    if (RewardDatabase* table = rewardDatabase.get()) table->InitializeRemoteConfig();
    if (MergeShopDatabase* table = mergeShopDatabase.get()) table->InitializeRemoteConfig();
    if (LevelItemMergeRuleDatabase* table = levelItemMergeRule.get()) table->InitializeRemoteConfig();
    Analytic::SetInstallVersion(AppVersion());
    CheckAndLogDaysPlaying();
}

void RemoteConfigCacheController::CheckAndLogDaysPlaying() {
    const DateTime today = Clock::Now().Date();
    const int stored = engine::PlayerPrefs::GetInt(KEY_INSTALL_DATE, 0);
    if (stored != 0 && IsDate(stored)) {
        const DateTime installed(stored / 10000, (stored % 10000) / 100, stored % 100, 0, 0, 0, today.Kind());
        // Installed on 20240310 and run on 20240312 gives 2 + 1 = 3. A device clock set to before
        // the install date gives a negative difference, which is raised to 0 and reported as day
        // 1.
        const int days = std::max(0, (today - installed).Days()) + 1;
        Analytic::SetDaysPlaying(days);
        return;
    }
    // First run, or a stored value that is no date: today becomes the install date.
    engine::PlayerPrefs::SetInt(KEY_INSTALL_DATE, today.Year() * 10000 + today.Month() * 100 + today.Day());
    engine::PlayerPrefs::Save();
    Analytic::SetDaysPlaying(1);
}
