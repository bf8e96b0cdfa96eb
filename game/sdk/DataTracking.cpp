/*
 * Keeps running totals of play, purchases and resources in PlayerPrefs and passes two of them on
 * to Analytic. The event hooks near the end take a level start, win, loss, purchase, spend or earn
 * and turn it into updates that read the stored number, change it and write it back. No copy is
 * held in memory, so the preferences are the whole state. Hooks that report do so after storing,
 * so the report carries the new figure.
 */
#include "game/sdk/DataTracking.h"

#include "engine/core/Guard.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/foundation/DebugCustom.h"
#include "game/sdk/Analytic.h"

#include <cctype>
#include <cstdlib>

using engine::PlayerPrefs;

namespace {

// A counter that was never written reads as 0. LevelReach passes 1 instead, so a fresh install
// stands at level 1.
int GetInt(const char* key, int fallback = 0) { return PlayerPrefs::GetInt(key, fallback); }
void SetInt(const char* key, int value) { PlayerPrefs::SetInt(key, value); }

} // namespace

// UserLevel

int DataTracking::UserLevel::LevelReach() { return GetInt(LEVEL_REACH, 1); }
// Writes whatever it is given, lower values included; UpdateLevelReach is the path that keeps the
// highest level.
void DataTracking::UserLevel::LevelReach(int value) { SetInt(LEVEL_REACH, value); }
int DataTracking::UserLevel::StartLevelCount() { return GetInt(START_LEVEL_COUNT); }
void DataTracking::UserLevel::StartLevelCount(int value) { SetInt(START_LEVEL_COUNT, value); }
int DataTracking::UserLevel::WinLevelCount() { return GetInt(WIN_LEVEL_COUNT); }
void DataTracking::UserLevel::WinLevelCount(int value) { SetInt(WIN_LEVEL_COUNT, value); }
int DataTracking::UserLevel::CurrentWinstreak() { return GetInt(CURRENT_WINSTREAK); }
void DataTracking::UserLevel::CurrentWinstreak(int value) { SetInt(CURRENT_WINSTREAK, value); }
int DataTracking::UserLevel::CurrentTry() { return GetInt(CURRENT_TRY); }
void DataTracking::UserLevel::CurrentTry(int value) { SetInt(CURRENT_TRY, value); }

// The call without an argument reads and the one with an argument writes, so this is a read, add
// and store on one key. The other Increase methods of this class and of UserIap follow the same
// pattern.
void DataTracking::UserLevel::IncreaseStartLevel() { StartLevelCount(StartLevelCount() + 1); }
void DataTracking::UserLevel::IncreaseCurrentTry() { CurrentTry(CurrentTry() + 1); }
void DataTracking::UserLevel::IncreaseCurrentWinStreak() { CurrentWinstreak(CurrentWinstreak() + 1); }
void DataTracking::UserLevel::IncreaseWinLevel() { WinLevelCount(WinLevelCount() + 1); }
void DataTracking::UserLevel::UpdateLevelReach(int nextLevel) {
    // Replaying an old level must not lower the record: with 8 stored, winning level 3 offers 4
    // and nothing is written.
    if (nextLevel > LevelReach()) LevelReach(nextLevel);
}
void DataTracking::UserLevel::SetCurrentTry(int value) { CurrentTry(value); }
void DataTracking::UserLevel::SetCurrentWinStreak(int value) { CurrentWinstreak(value); }
float DataTracking::UserLevel::AverageWinrate() {
    const int started = StartLevelCount();
    // The zero test avoids a division by zero, and the casts avoid integer division: 3 wins in 4
    // starts give 0.75, not 0.
    return started == 0 ? 0.0f : static_cast<float>(WinLevelCount()) / static_cast<float>(started);
}

// UserIap

int DataTracking::UserIap::OpenShopAmount() { return GetInt(OPEN_SHOP_AMOUNT); }
void DataTracking::UserIap::OpenShopAmount(int value) { SetInt(OPEN_SHOP_AMOUNT, value); }
int DataTracking::UserIap::PayingTime() { return GetInt(PAYING_TIME); }
void DataTracking::UserIap::PayingTime(int value) { SetInt(PAYING_TIME, value); }
float DataTracking::UserIap::PayingAmount() { return PlayerPrefs::GetFloat(PAYING_AMOUNT, 0.0f); }
void DataTracking::UserIap::PayingAmount(float value) { PlayerPrefs::SetFloat(PAYING_AMOUNT, value); }
int DataTracking::UserIap::InteractButtonBuy() { return GetInt(INTERACT_BUTTON_BUY); }
void DataTracking::UserIap::InteractButtonBuy(int value) { SetInt(INTERACT_BUTTON_BUY, value); }
int DataTracking::UserIap::InteractPopupSale() { return GetInt(INTERACT_POPUP_SALE); }
void DataTracking::UserIap::InteractPopupSale(int value) { SetInt(INTERACT_POPUP_SALE, value); }

void DataTracking::UserIap::IncreaseOpenShopAmount() { OpenShopAmount(OpenShopAmount() + 1); }
void DataTracking::UserIap::IncreasePayingTime() { PayingTime(PayingTime() + 1); }
// The total is a single-precision sum of the numbers passed in; no currency is stored beside it.
void DataTracking::UserIap::IncreasePayingAmount(float value) { PayingAmount(PayingAmount() + value); }
void DataTracking::UserIap::IncreaseInteractButtonBuy() { InteractButtonBuy(InteractButtonBuy() + 1); }
void DataTracking::UserIap::IncreaseInteractPopupSale() { InteractPopupSale(InteractPopupSale() + 1); }

// UserResource

int DataTracking::UserResource::GetSpendTime(const std::string& resource) {
    // An empty name would address the bare prefix "SpendTime_", a key that belongs to no resource,
    // so it is refused before the key is built.
    if (resource.empty()) {
        DebugCustom::LogError("Resource không được để trống cho GetSpendTime.");
        return 0;
    }
    return PlayerPrefs::GetInt(SPEND_TIME_PREFIX + resource, 0);
}
void DataTracking::UserResource::SetSpendTime(const std::string& resource, int value) {
    // Ignored without a log, unlike the matching getter and SetSpendAmount.
    if (resource.empty()) return;
    PlayerPrefs::SetInt(SPEND_TIME_PREFIX + resource, value);
}
int DataTracking::UserResource::GetSpendAmount(const std::string& resource) {
    if (resource.empty()) {
        DebugCustom::LogError("Resource không được để trống cho GetSpendAmount.");
        return 0;
    }
    return PlayerPrefs::GetInt(SPEND_AMOUNT_PREFIX + resource, 0);
}
void DataTracking::UserResource::SetSpendAmount(const std::string& resource, int value) {
    if (resource.empty()) {
        DebugCustom::LogError("Resource không được để trống cho SetSpendAmount.");
        return;
    }
    PlayerPrefs::SetInt(SPEND_AMOUNT_PREFIX + resource, value);
}
int DataTracking::UserResource::GetResourceAmount(const std::string& resource) {
    if (resource.empty()) return 0;
    return PlayerPrefs::GetInt(RESOURCE_AMOUNT_PREFIX + resource, 0);
}
void DataTracking::UserResource::SetResourceAmount(const std::string& resource, int value) {
    if (resource.empty()) return;
    PlayerPrefs::SetInt(RESOURCE_AMOUNT_PREFIX + resource, value);
}
void DataTracking::UserResource::IncreaseSpendAmount(const std::string& resource, int amount) {
    // Tested here as well, so an empty name ends quietly instead of reaching the getter and
    // logging its error.
    if (resource.empty()) return;
    if (amount <= 0) {
        DebugCustom::LogWarning("Amount để tăng SpendAmount nên là số dương.");
        return;
    }
    // With 50 stored under "SpendAmount_coin", an amount of 20 leaves 70. The number of spends is
    // a separate counter, raised by IncreaseSpendTime.
    SetSpendAmount(resource, GetSpendAmount(resource) + amount);
}
void DataTracking::UserResource::IncreaseSpendTime(const std::string& resource) {
    if (resource.empty()) return;
    SetSpendTime(resource, GetSpendTime(resource) + 1);
}
void DataTracking::UserResource::IncreaseResourceAmount(const std::string& resource, int amount) {
    if (resource.empty()) return;
    // The amount is added with its sign and is not checked, unlike in IncreaseSpendAmount.
    SetResourceAmount(resource, GetResourceAmount(resource) + amount);
}

// Event hooks

void DataTracking::OnLevelStart(int) {
    // A start counts both towards the win rate's divisor and as one more try of the current level.
    UserLevel::IncreaseStartLevel();
    UserLevel::IncreaseCurrentTry();
}

void DataTracking::OnLevelWin(int level) {
    UserLevel::IncreaseCurrentWinStreak();
    UserLevel::IncreaseWinLevel();
    // Winning level 7 makes 8 the level reached, unless a higher one is already stored.
    UserLevel::UpdateLevelReach(level + 1);
    // The try count starts over on a win. A loss leaves it alone, so it grows with each start
    // until the level is won.
    UserLevel::SetCurrentTry(0);
    // The counters are already stored at this point, so a fault in the report does not cost the
    // player's win.
    engine::RunGuarded("[DataTracking] win_streak",
                       [] { Analytic::SetCurrentWinstreak(UserLevel::CurrentWinstreak()); });
}

void DataTracking::OnLevelLose(int) {
    // A loss ends the streak but leaves the win count, the level reached and the try count as they
    // are.
    UserLevel::SetCurrentWinStreak(0);
    engine::RunGuarded("[DataTracking] win_streak", [] { Analytic::SetCurrentWinstreak(0); });
}

void DataTracking::OnPurchaseSuccessed(const Kestro::Monetization::Iap::ProductInfo& product) {
    UserIap::IncreasePayingTime();
    // A price text without digits adds 0, yet the purchase is still counted by the line above.
    UserIap::IncreasePayingAmount(PriceOf(product.PriceSale));
    engine::RunGuarded("[DataTracking] total_iap_value",
                       [] { Analytic::SetTotalIapValue(UserIap::PayingAmount()); });
}

void DataTracking::OnSpendResource(const std::string& resourceName, int amount) {
    if (resourceName.empty()) return;
    // Spending 30 coins out of 100 adds 30 to the spend total, adds 1 to the number of spends and
    // leaves 70 as the resource amount.
    UserResource::SetSpendAmount(resourceName, UserResource::GetSpendAmount(resourceName) + std::abs(amount));
    UserResource::IncreaseSpendTime(resourceName);
    UserResource::SetResourceAmount(resourceName, UserResource::GetResourceAmount(resourceName) - amount);
}

void DataTracking::OnEarnResource(const std::string& resourceName, int amount) {
    // Touches the resource amount alone; the spend counters do not move. An empty name is dropped
    // inside the call.
    UserResource::IncreaseResourceAmount(resourceName, amount);
}

float DataTracking::PriceOf(const std::string& priceText) {
    std::string number;
    bool started = false;
    for (char c : priceText) {
        // The cast matters: isdigit is undefined for negative char values, which the bytes of a
        // sign such as the euro can be.
        if (std::isdigit(static_cast<unsigned char>(c))) {
            number += c;
            started = true;
        } else if (started && (c == '.' || c == ',') && number.find('.') == std::string::npos) {
            // The first point or comma after a digit becomes the decimal point, so "2,49 €"
            // collects "2.49".
            number += '.';
        } else if (started && c != ' ') {
            // Anything else after the number has begun ends it, while characters before the first
            // digit, such as the "$" in "$0.99", are passed over.
            break;
        } else if (started) {
            break;
        }
    }
    // The text begins with a digit whenever it is not empty, because separators are taken only
    // after one.
    return number.empty() ? 0.0f : std::strtof(number.c_str(), nullptr);
}
