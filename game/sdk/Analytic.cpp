/*
 * Turns game happenings into named analytics events and user properties. The named methods build
 * parameters with Int, Double and Text and hand them to a LogEvent overload or to SetUserProperty;
 * these check Gate() and only then reach the service. File-level state holds the start-up
 * component that opens the gate and whether the purchase hooks are subscribed. SetFirebaseManager
 * must have supplied a manager that reports itself initialised before anything is sent, and calls
 * made earlier are not queued.
 */
#include "game/sdk/Analytic.h"

#include "engine/core/Guard.h"
#include "engine/core/StaticReset.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/foundation/DebugCustom.h"
#include "game/sdk/FirebaseManager.h"
#include "game/sdk/IAPController.h"

#include <cmath>
#include <cstdio>

namespace {

Ref<Kestro::SDK::FirebaseManager> firebase;
// Keeps ListenToPurchases from adding its handlers twice.
bool listeningToPurchases = false;

// Brings the statics back to their starting values: sending enabled, no manager and so a closed
// gate, and purchase hooks free to be subscribed again.
const engine::StaticReset resetAnalytic([] {
    Analytic::IsEnabled = true;
    firebase = nullptr;
    listeningToPurchases = false;
});

// The first `count` characters of UTF-8 text.
std::string Cut(const std::string& text, std::size_t count) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx and do not count as characters.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        // The test runs only on the first byte of a character, so a cut never splits one. For
        // "aéb" and a count of 2, 'a' and 'é' are counted at bytes 0 and 1, byte 2 is skipped, and
        // 'b' at byte 3 ends the text as "aé", three bytes long.
        if (chars == count) return text.substr(0, i);
        ++chars;
    }
    return text;
}

} // namespace

bool Analytic::isFirebaseInitialized() {
    auto* manager = firebase.get();
    return manager && manager->FirebaseInitialized();
}

void Analytic::SetFirebaseManager(Kestro::SDK::FirebaseManager* manager) { firebase = manager; }

// Both conditions are evaluated on every call, so clearing IsEnabled or losing the manager stops
// sending at once.
bool Analytic::Gate() { return IsEnabled && isFirebaseInitialized(); }

// A parameter is a pair of name and JSON text; encoding the value here lets integers, doubles and
// strings share one list while the AnalyticsJson overload keeps their kind.
Analytic::Parameter Analytic::Int(const std::string& name, std::int64_t value) {
    return {name, platform::AnalyticsJson(value)};
}
Analytic::Parameter Analytic::Double(const std::string& name, double value) {
    return {name, platform::AnalyticsJson(value)};
}
Analytic::Parameter Analytic::Text(const std::string& name, const std::string& value) {
    return {name, platform::AnalyticsJson(value)};
}

// Does not check the gate itself; a new caller must test Gate() first, as the LogEvent overloads
// do.
void Analytic::Send(const std::string& eventName, const std::vector<Parameter>& parameters) {
    engine::RunGuarded("[Analytic] LogEvent",
                       [&] { platform::AnalyticsService::Instance().LogEvent(eventName, parameters); });
}

void Analytic::LogEvent(const std::string& eventName) {
    if (!Gate()) return;
    Send(eventName, {});
    DebugCustom::Log("[Analytic] Logged event: '" + eventName + "'");
}

void Analytic::LogEvent(const std::string& eventName, const Parameter& parameter) {
    if (!Gate()) return;
    Send(eventName, {parameter});
    DebugCustom::Log("[Analytic] Logged event: '" + eventName + "' with parameter '" + parameter.first + "'.");
}

void Analytic::LogEvent(const std::string& eventName, const std::vector<Parameter>& parameters) {
    if (!Gate()) return;
    Send(eventName, parameters);
    DebugCustom::Log("[Analytic] Logged event: '" + eventName + "' with " + std::to_string(parameters.size()) +
                     " parameters.");
}

void Analytic::SetUserProperty(const std::string& key, const std::string& value) {
    if (!Gate()) return;
    // The cut copies are used for both the service and the log, so the log shows what was passed
    // on. The limits count characters, so the text may be longer in bytes.
    const std::string k = Cut(key, 24), v = Cut(value, 36);
    engine::RunGuarded("[Analytic] SetUserProperty",
                       [&] { platform::AnalyticsService::Instance().SetUserProperty(k, v); });
    DebugCustom::Log("[Analytic] Set User Property: '" + k + "' = '" + v + "'");
}

void Analytic::LogEventLevelStart(int level, const std::string& mode_play) {
    LogEvent("level_start", std::vector<Parameter>{Int("level", level), Text("mode_play", mode_play)});
}

// A missing key leaves the weapon at "1". If the key exists but reads as an empty string, the id
// is taken as an integer instead, so a stored number 7 is reported as the text "7". The second
// string read uses "" as its default because a default of "1" could not be told from a real id.
void Analytic::LogEventUseWeapon(int level) {
    std::string weapon = engine::PlayerPrefs::GetString("current_weapon_id", "1");
    // The grid may keep the id as a number.
    if (engine::PlayerPrefs::HasKey("current_weapon_id") && engine::PlayerPrefs::GetString("current_weapon_id", "") == "")
        weapon = std::to_string(engine::PlayerPrefs::GetInt("current_weapon_id", 1));
    LogEvent("use_weapon", std::vector<Parameter>{Int("level", level), Text("level_weapon", weapon),
                                                  Int("max_level_weapon",
                                                      engine::PlayerPrefs::GetInt("max_level_weapon_merge", 1))});
}

// A win produces two events and one user property, each passing the gate on its own. The win rate
// travels only in "first_winrate", and the level reached is the one after the level won: winning
// level 5 sets "level_reach" to "6".
void Analytic::LogEndGameWin(int level, double winRate, const std::string& mode_play, double timePlay) {
    LogEvent("level_win", std::vector<Parameter>{Int("level", level), Double("time_play", timePlay),
                                                 Text("mode_play", mode_play)});
    LogFirstWin(level, mode_play, winRate);
    SetLevelReach(level + 1);
}

void Analytic::LogFirstWin(int level, const std::string& mode_play, double firstWinrate) {
    LogEvent("first_winrate", std::vector<Parameter>{Int("level", level), Double("first_winrate", firstWinrate),
                                                     Text("mode_play", mode_play)});
}

void Analytic::LogEndGameLose(int level, const std::string& mode_play, double timePlay) {
    LogEvent("level_lose", std::vector<Parameter>{Int("level", level), Double("time_play", timePlay),
                                                  Text("mode_play", mode_play)});
}

// The position is sent as "source" here, while LogSpendCurrency sends its position as "item_name".
void Analytic::LogEarnCurrency(double volume, const std::string& position, const std::string& currency) {
    LogEvent("earn_virtual_currency", std::vector<Parameter>{Text("virtual_currency_name", currency),
                                                             Text("source", position), Double("value", volume)});
}

void Analytic::LogSpendCurrency(double volume, const std::string& position, const std::string& currency) {
    LogEvent("spend_virtual_currency", std::vector<Parameter>{Text("item_name", position),
                                                              Text("virtual_currency_name", currency),
                                                              Double("value", volume)});
}

void Analytic::LogFirstIAP(const std::string& id) { LogEvent("first_iap", Text("product_id", id)); }

void Analytic::LogIAPAttempt(const std::string& id) { LogEvent("iap_attempt", Text("product_id", id)); }

void Analytic::LogIAPFailed(const std::string& id, const std::string& reason) {
    LogEvent("iap_failed", std::vector<Parameter>{Text("product_id", id), Text("fail_reason", reason)});
}

// A purchase paid by watching an ad reports price 0 whatever coin holds: coin 50 with isByCoin
// false gives price 0 and is_ads "True". The flag is sent as text, not as a JSON boolean.
void Analytic::LogEventBuyItemMerge(int level, int coin, bool isByCoin) {
    LogEvent("buy_item_merge", std::vector<Parameter>{Int("level", level), Int("price", isByCoin ? coin : 0),
                                                      Text("is_ads", isByCoin ? "False" : "True")});
}

void Analytic::LogEventSellItemMerge(int level, int coin) {
    LogEvent("sell_item_merge", std::vector<Parameter>{Int("level", level), Int("price", coin)});
}

namespace {
// Shared by the three ad events so that they carry the same four parameter names and can be
// compared with each other.
std::vector<Analytic::Parameter> AdParameters(const std::string& location, const std::string& adsType,
                                              const std::string& platform, const std::string& network) {
    return {Analytic::Text("ad_location", location), Analytic::Text("ad_type", adsType),
            Analytic::Text("ad_platform", platform), Analytic::Text("ad_network", network)};
}
} // namespace

void Analytic::LogAdShowStart(const std::string& location, const std::string& adsType,
                              const std::string& platform, const std::string& network) {
    LogEvent("ad_show_start", AdParameters(location, adsType, platform, network));
}

void Analytic::LogAdShowCompleted(const std::string& location, const std::string& adsType,
                                  const std::string& platform, const std::string& network, double) {
    LogEvent("ad_show_completed", AdParameters(location, adsType, platform, network));
}

void Analytic::LogAdRewardReceived(const std::string& location, const std::string& adsType,
                                   const std::string& platform, const std::string& network) {
    LogEvent("ad_reward_received", AdParameters(location, adsType, platform, network));
}

void Analytic::SetLevelReach(int value) { SetUserProperty("level_reach", std::to_string(value)); }

void Analytic::SetCurrentWinstreak(int value) { SetUserProperty("win_streak", std::to_string(value)); }

// Zero and negative values are reported as "1".
void Analytic::SetDaysPlaying(int value) { SetUserProperty("days_playing", std::to_string(value < 1 ? 1 : value)); }

void Analytic::SetInstallVersion(const std::string& value) { SetUserProperty("install_version", value); }

void Analytic::SetLevelMergeItem(int value) { SetUserProperty("level_merge_item", std::to_string(value)); }

void Analytic::SetTotalIapValue(double value) {
    char text[64];
    // Always two decimals, rounded: 4.999 becomes "5.00". snprintf keeps within the buffer, so an
    // extremely large value would be cut short rather than overrun it.
    std::snprintf(text, sizeof text, "%.2f", value);
    SetUserProperty("total_iap_value", text);
}

// Expects a fraction, not a percentage: 0.456 becomes 45.6, is rounded to 46 and sent as "46%".
// Halves round away from zero.
void Analytic::SetWinRate(double value) {
    SetUserProperty("win_rate", std::to_string(std::llround(value * 100.0)) + "%");
}

void Analytic::SetPlayerSegmentation(const std::string& type) { SetUserProperty("player_segment", type); }

void Analytic::ListenToPurchases() {
    if (listeningToPurchases) return;
    // Set before subscribing, so later calls return early and an attempt or failure is not logged
    // twice.
    listeningToPurchases = true;
    using Kestro::Monetization::Iap::IAPController;
    // Only attempts and failures are hooked here; LogFirstIAP has to be called directly.
    IAPController::OnIapAttempt.Add(&Analytic::LogIAPAttempt);
    IAPController::OnIapFailed.Add(&Analytic::LogIAPFailed);
}
