#pragma once
// Asks the three remote tables to load their remote values once the analytics service is ready, and
// reports the install-version and days-playing user properties.
#include "game/Common.h"
#include "game/foundation/Singleton.h"
#include "game/sdk/RemoteTables.h"

#include <string>

class RemoteConfigCacheController : public MySingleton<RemoteConfigCacheController> {
public:
    COMPONENT_TYPE(RemoteConfigCacheController)
    static constexpr const char* KEY_INSTALL_DATE = "FirstInstallDateString";

    AssetRef<RewardDatabase> rewardDatabase;
    AssetRef<MergeShopDatabase> mergeShopDatabase;
    AssetRef<LevelItemMergeRuleDatabase> levelItemMergeRule;

    void Visit(Archive& a) override {
        a("rewardDatabase", rewardDatabase);
        a("mergeShopDatabase", mergeShopDatabase);
        a("levelItemMergeRule", levelItemMergeRule);
    }

    // Loads the tables' remote values (reward, merge shop, merge rule), then reports the user properties.
    void Init() override;
    // "days_playing": whole local days since the stored install date + 1; the first run stores today
    // (yyyymmdd) and reports 1.
    static void CheckAndLogDaysPlaying();
    // The application's version text.
    static std::string AppVersion();
};
