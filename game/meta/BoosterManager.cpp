/*
 * Holds the booster unlock levels and prices and answers queries from them. The constructor fills
 * both rules from built-in texts, LoadData gives the one-time gift and then reads the remote texts
 * over them, and ReloadDataFirebase repeats only the reading. The static helpers reach the
 * instance and the shop through MetaHooks callbacks, either of which may be unset.
 */
#include "game/meta/BoosterManager.h"

#include "engine/core/Log.h"
#include "game/foundation/FlowEvents.h"
#include "game/meta/MetaHooks.h"
#include "game/foundation/HelperTool.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/meta/PlayerData.h"
#include "game/sdk/GameConfigManager.h"

#include <algorithm>

REGISTER_COMPONENT(BoosterManager);

using Kestro::Manager::GameConfigManager;

namespace {
// A remote text that does not read as the record is logged and leaves the record as it was.
template <class R> void ReadRule(const char* key, const std::string& text, R& record) {
    std::string error;
    if (!HelperTool::TryJsonToObject(text, record, &error))
        Log::Error(fmt::format("[BoosterManager] {} unreadable ({}); keeping the current rule", key, error));
}
} // namespace

BoosterManager::BoosterManager() {
    HelperTool::TryJsonToObject(GameConfigManager::kDefaultUnlockBooster, config);
    HelperTool::TryJsonToObject(GameConfigManager::kDefaultBuyBooster, configPriceBooster);
}

void BoosterManager::LoadData() {
    LoadDataBoosterFirst();
    ReadRecords();
    LogData();
}

void BoosterManager::ReloadDataFirebase() {
    ReadRecords();
    LogData();
}

void BoosterManager::ReadRecords() {
    const GameConfigManager& tuning = GameConfigManager::Instance();
    ReadRule("CONFIG_UNLOCK_BOOSTER", tuning.CONFIG_UNLOCK_BOOSTER(), config);
    ReadRule("CONFIG_BUY_BOOSTER", tuning.CONFIG_BUY_BOOSTER(), configPriceBooster);
}

// The stored current level, which the level progress saves after every change.
int BoosterManager::CurrentLevel() {
    return KestroPlayerPrefs::GetInt("PREF_SAVE_LEVEL_PLAYER", 1);
}

// The stored level is read on each call, so a level-up counts at the next query. With a threshold
// of 5 the booster is closed at level 4 and open at 5; a threshold of 0 is open from the start.
// Items other than the four boosters are never open.
bool BoosterManager::IsOpenBooster(EItem ebooster) const {
    const int level = CurrentLevel();
    switch (ebooster) {
    case EItem::BOOSTER_1:
        return level >= config.IndexLevelBooster1;
    case EItem::BOOSTER_2:
        return level >= config.IndexLevelBooster2;
    case EItem::BOOSTER_3:
        return level >= config.IndexLevelBooster3;
    case EItem::BOOSTER_4:
        return level >= config.IndexLevelBooster4;
    default:
        return false;
    }
}

// An item without a case here keeps kLockedPrice, 9999. The result is at least 1: a configured 0
// or -5 comes back as 1.
int BoosterManager::GetPriceBooster(EItem ebooster) const {
    int price = kLockedPrice;
    switch (ebooster) {
    case EItem::BOOSTER_1:
        price = configPriceBooster.Price_Booster_1;
        break;
    case EItem::BOOSTER_2:
        price = configPriceBooster.Price_Booster_2;
        break;
    case EItem::BOOSTER_3:
        price = configPriceBooster.Price_Booster_3;
        break;
    default:
        break;
    }
    // A remote price below 1 would give boosters away.
    return std::max(price, 1);
}

void BoosterManager::LoadDataBoosterFirst() {
    if (KestroPlayerPrefs::GetBool(PREF_FIRST_BOOSTER_REWARDS, false)) return;
    // The flag is set before the items are added, so a repeated call, even one made while AddItem
    // runs, finds it and gives nothing.
    KestroPlayerPrefs::SetBool(PREF_FIRST_BOOSTER_REWARDS, true);
    AddInitialBoosters(2);
}

void BoosterManager::AddInitialBoosters(int quantity) {
    PlayerData* player = PlayerData::Instance();
    for (EItem booster : {EItem::BOOSTER_1, EItem::BOOSTER_2, EItem::BOOSTER_3, EItem::BOOSTER_4})
        player->AddItem(booster, quantity, "unknown");
}

BoosterManager* BoosterManager::FromGameManager() {
    // The null may come from the unset hook or from the hook itself, so callers must test the
    // result.
    return MetaHooks::boosterController ? MetaHooks::boosterController() : nullptr;
}

void BoosterManager::OpenShop(EItem item) {
    if (!MetaHooks::openPopupShop) {
        Log::Warning("[BoosterManager] no shop to open for " + EnumToString(item));
        return;
    }
    MetaHooks::openPopupShop(item);
}

void BoosterManager::LogData() const {
    // Only the unlock rule is written, and only for testers.
    if (FlowEvents::isTester()) Log::Warning(HelperTool::ObjectToJson(config));
}
