#pragma once
// Fights in the unit arena with the shipped templates: a bare game manager in the gameplay state, the
// player's unit facing +z and the enemies placed in front of it.
#include "engine/content/Instantiate.h"
#include "engine/nav/Nav.h"
#include "engine/ui/UiTestSupport.h"
#include "game/combat/CameraController.h"
#include "game/combat/UnitController.h"
#include "game/combat/WeaponCollision.h"
#include "game/combat/WeaponController.h"
#include "game/flow/GameManager.h"
#include "game/flow/SceneController.h"

#include <filesystem>

namespace combattest {

using namespace engine;

class FightTest : public uitest::UiTest {
protected:
    static constexpr Vector3 kPlayerAt{-8, 0, -8};

    void SetUp() override {
        UiTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        SceneManager::LoadSceneAsync("Unit Arena", LoadSceneMode::Single);
        Frame();
        GameObject* root = GameObject::Create("GameManager");
        root->AddComponent<SceneController>();
        game = root->AddComponent<GameManager>();
        player = Spawn("Player Unit", kPlayerAt);
        ASSERT_NE(player, nullptr);
        arm = player->GetComponentInChildren<WeaponController>();
        camera = player->GetComponentInChildren<CameraController>();
        ASSERT_NE(arm, nullptr);
        ASSERT_NE(camera, nullptr);
    }

    UnitController* Spawn(const std::string& key, Vector3 at) {
        GameObject* go = Instantiate(key, at, Quaternion::identity);
        EXPECT_NE(go, nullptr) << key;
        Frame();
        return go ? go->GetComponent<UnitController>() : nullptr;
    }
    // Play pressed: the weapon goes to the wrist and swipes act.
    void Play() {
        game->currentState = GameState::Gameplay;
        arm->DOToDefault(nullptr);
        Frames(20);
    }
    WeaponCollision* PlayerHitbox() const {
        return player->hitboxes.empty() ? nullptr : player->hitboxes.front().get();
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    GameManager* game = nullptr;
    UnitController* player = nullptr;
    WeaponController* arm = nullptr;
    CameraController* camera = nullptr;
};

} // namespace combattest
