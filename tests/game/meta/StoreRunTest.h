#pragma once
// A run of the game booted up to a ready purchase store, with the shop's and rewards' data loaded.
#include "EngineFixture.h"
#include "engine/content/Catalog.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/meta/BoosterManager.h"
#include "game/meta/DataSystem.h"
#include "game/meta/PlayerData.h"
#include "game/sdk/IAPController.h"
#include "game/sdk/KestroSDKManager.h"
#include "platform/profile/DeviceProfile.h"

#include <nlohmann/json.hpp>
#include <string>

class StoreRunTest : public EngineTest {
protected:
    static constexpr int kLatency = 2;

    // `outcomes` are the store's scripted answers by product (none: every purchase succeeds).
    void BootToReadyStore(const nlohmann::json& outcomes = nlohmann::json::object()) {
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        nlohmann::json store = {{"latency_frames", kLatency}};
        if (!outcomes.empty()) store["outcomes"] = outcomes;
        platform::DeviceProfile::Overlay({{"store", store}});
        // The first run's booster gift would blur the counts the tests check.
        KestroPlayerPrefs::SetBool(BoosterManager::PREF_FIRST_BOOSTER_REWARDS, true);
        SceneManager::LoadSceneAsync("Boot", LoadSceneMode::Single);
        Frames(kLatency + 2);
        ASSERT_NE(Kestro::SDK::KestroSDKManager::Instance(), nullptr);
        ASSERT_TRUE(Store()->IsInitialized());
        auto* system = GameObject::Create("DataSystem")->AddComponent<DataSystem>();
        system->dataShop.SetKey(DataConfigShop::kKey);
        system->dataCurrency.SetKey(DataCurrencyInfoRewards::kKey);
        system->LoadData();
        PlayerData::Instance()->Init();
    }
    static Kestro::Monetization::Iap::IAPController* Store() {
        return Kestro::SDK::KestroSDKManager::Instance()->IAPManager();
    }
};
