#pragma once
// A run of the whole game from its first scene to the lobby, on a saved level past the first (which would
// play by itself), with a quick store and UI helpers to press what a player presses.
#include "engine/ui/UiTestSupport.h"
#include "engine/content/Catalog.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIGamePlayManager.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/meta/BoosterManager.h"
#include "game/meta/LevelPlayer.h"
#include "game/meta/PlayerData.h"
#include "game/sdk/IAPController.h"
#include "game/sdk/KestroSDKManager.h"
#include "platform/ads/AdScreens.h"
#include "platform/profile/DeviceProfile.h"

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

class LobbyRunTest : public uitest::UiTest {
protected:
    static constexpr int kStoreLatency = 2;

    void SetUp() override {
        UiTest::SetUp();
        DestroyImmediate(events->gameObject()); // the gameplay scene brings its own event system
        lobbyDone = GameManager::EV_GO_LOBBY_DONE.Add([this] { ++lobbyDoneCount; });
    }

    // `profile` is laid over the device profile before the start.
    void BootToLobby(const nlohmann::json& profile = nlohmann::json::object()) {
        std::string error;
        ASSERT_TRUE(engine::Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        platform::DeviceProfile::Overlay({{"store", {{"latency_frames", kStoreLatency}}}});
        if (!profile.empty()) platform::DeviceProfile::Overlay(profile);
        // The first run's booster gift would blur the counts the tests check.
        KestroPlayerPrefs::SetBool(BoosterManager::PREF_FIRST_BOOSTER_REWARDS, true);
        LevelPlayer saved;
        saved.LoadData();
        if (saved.CurrentLevel() < 2) saved.SetLevel(2);
        const int before = lobbyDoneCount;
        engine::SceneManager::LoadSceneAsync("Boot", engine::LoadSceneMode::Single);
        ASSERT_TRUE(RunUntil([&] { return lobbyDoneCount >= before + 2; })) << "lobby-ready " << lobbyDoneCount;
        Frames(30); // the clean-up after the lobby is playable
        ASSERT_TRUE(Store() && Store()->IsInitialized());
    }
    // A fresh start on `folder` (a new install when it is empty).
    void StartIn(const std::filesystem::path& folder, const nlohmann::json& profile = nlohmann::json::object()) {
        engine::Engine::Reset();
        engine::Runtime::UseDataFolder(folder);
        current = folder;
        lobbyDoneCount = 0;
        lobbyDone = GameManager::EV_GO_LOBBY_DONE.Add([this] { ++lobbyDoneCount; });
        BootToLobby(profile);
    }
    // A kill: memory goes, unsaved changes with it, and the game starts again on the same data folder.
    void Restart(const nlohmann::json& profile = nlohmann::json::object()) {
        StartIn(current.empty() ? dataDir.Path() : current, profile);
    }
    bool RunUntil(const std::function<bool()>& done, int limit = 60 * 30) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    static Kestro::Monetization::Iap::IAPController* Store() {
        auto* sdk = Kestro::SDK::KestroSDKManager::Instance();
        return sdk ? sdk->IAPManager() : nullptr;
    }
    // Closes the stand-in's full-screen ads (the app-open one over the lobby), as a player would.
    void CloseAds() {
        for (int i = 0; i < 3; ++i) {
            GameObject* ad = GameObject::Find("AdOverlay");
            auto* overlay = ad ? ad->GetComponent<platform::FullscreenAdOverlay>() : nullptr;
            if (!overlay) return;
            overlay->Close();
            Frames(2);
        }
    }
    // A player's tap on the widget at `path`, with no ad in the way.
    void Press(const std::string& path) {
        CloseAds();
        Tap(path);
    }
    void Press(GameObject* go) {
        CloseAds();
        Tap(go);
    }
    static std::int64_t Gold() { return PlayerData::Instance()->gold(); }

    std::filesystem::path current;
    int lobbyDoneCount = 0;
    engine::EventToken lobbyDone = 0;
};
