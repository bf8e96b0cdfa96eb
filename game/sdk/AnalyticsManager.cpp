/*
 * Sends attribution events and uses stored preferences to decide which are due. Watch counters
 * feed Milestone, which passes a reached milestone to the once-only filter, and that sends through
 * SendEventAppsflyer. The counters and the sent marks live in PlayerPrefs, so they carry over
 * between sessions.
 */
#include "game/sdk/AnalyticsManager.h"

#include "engine/core/Guard.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/attribution/Attribution.h"

#include <algorithm>
#include <initializer_list>

namespace Kestro::SDK {

namespace {

// The new count is stored whether or not it is a milestone. With 4 stored, the next interstitial
// stores 5 and sends "watch_inter_5"; the one after stores 6 and sends nothing. Past the last
// milestone it only counts.
void Milestone(const char* counterKey, std::initializer_list<int> milestones, const std::string& prefix) {
    const int count = engine::PlayerPrefs::GetInt(counterKey, 0) + 1;
    engine::PlayerPrefs::SetInt(counterKey, count);
    if (std::find(milestones.begin(), milestones.end(), count) != milestones.end())
        AnalyticsManager::LogEventByNameFilter(prefix + std::to_string(count));
}

} // namespace

void AnalyticsManager::SendEventAppsflyer(const std::string& key) {
    engine::RunGuarded("[AnalyticsManager] " + key, [&] {
        platform::Attribution::Instance().SendEvent(key, {{"af_quantity", "1"}});
    });
}

void AnalyticsManager::LogEventByNameNotFilter(const std::string& key) { SendEventAppsflyer(key); }

// Only the presence of the key matters, not its value.
bool AnalyticsManager::IS_Pushed(const std::string& key) { return engine::PlayerPrefs::HasKey("af_" + key); }

void AnalyticsManager::Temp_Save(const std::string& key) { engine::PlayerPrefs::SetInt("af_" + key, 1); }

void AnalyticsManager::LogEventByNameFilter(const std::string& key) {
    if (IS_Pushed(key)) return;
    SendEventAppsflyer(key);
    // Marked after the send call, so later calls with the same key stop at the check above.
    Temp_Save(key);
}

void AnalyticsManager::LogInterCount() {
    Milestone("af_count_inter", {3, 5, 7, 10, 12, 15, 20, 25, 30, 35, 40}, "watch_inter_");
}

void AnalyticsManager::LogRewardCount() { Milestone("af_count_rw", {3, 5, 7, 10, 12, 15, 20}, "watch_rw_"); }

void AnalyticsManager::LogPurchase(const std::string& productid, const std::string& pos) {
    // A purchase without a product id leaves the counters untouched.
    if (productid.empty()) return;
    const int count = engine::PlayerPrefs::GetInt("count_iap", 0) + 1;
    engine::PlayerPrefs::SetInt("count_iap", count);
    engine::PlayerPrefs::SetInt("first_purchase", 1);
    // "product_id", "position" and "count_inapp" are assembled and not sent.
    (void)pos;
}

void AnalyticsManager::InitProperty() {
    SetUserProperty("level_reach", std::to_string(engine::PlayerPrefs::GetInt("level_reach", 1)));
}

} // namespace Kestro::SDK
