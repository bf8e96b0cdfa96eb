// The busiest frame of the largest shipped level (level 11, its twelve enemies on four floors, with
// weapon 10 in hand, which throws cards): every enemy of the level alive and acting on the player at
// once (each action restarted when it ends), the finger circling the screen every frame so the blade
// sweeps, and a flick every half second throwing a card at the enemy the player fights. Nobody dies, so
// every frame stays this busy. Median at most 0.5 ms.
#include "BenchSession.h"
#include "engine/Engine.h"
#include "engine/Runtime.h"
#include "engine/content/Catalog.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/combat/CombatStrategy.h"
#include "game/combat/FloorController.h"
#include "game/combat/HandShooter.h"
#include "game/combat/LevelCombatManager.h"
#include "game/combat/LevelController.h"
#include "game/combat/UnitCombat.h"
#include "game/combat/UnitController.h"
#include "game/combat/WeaponController.h"
#include "game/flow/GameManager.h"
#include "game/flow/SceneController.h"
#include "game/merge/WeaponItemDataSO.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <vector>

using namespace engine;

namespace {

constexpr int kLargestLevel = 11;
constexpr const char* kWeaponInHand = "10";

void BM_BusiestLevelFrame(benchmark::State& state) {
    bench::Session session;
    std::string error;
    if (!Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Screen::SetSize(1080, 1920);
    PlayerPrefs::SetString(Merge3D::kCurrentWeaponIdKey, kWeaponInHand);
    SceneManager::LoadSceneAsync("Level_" + std::to_string(kLargestLevel), LoadSceneMode::Single);
    const float dt = 1.0f / 60.0f;
    Engine::Get().Step(dt);
    Engine::Get().Step(dt);
    LevelController* level = LevelController::Instance();
    if (!level || !level->PlayerUnit()) {
        state.SkipWithError("the level did not load");
        return;
    }
    GameObject* root = GameObject::Create("GameManager");
    root->AddComponent<SceneController>();
    root->AddComponent<GameManager>()->currentState = GameState::Gameplay;
    UnitController* player = level->PlayerUnit();
    player->weaponController->DOToDefault(nullptr);
    player->knockdownDuration = 1e6f; // it must live through the run
    player->currentHp = 1e9f;
    GameObject* weapon = player->weaponController->currentWeapon.get();
    if (!weapon || !weapon->GetComponent<HandShooter>()) {
        state.SkipWithError("the weapon in hand throws no cards");
        return;
    }
    for (int i = 0; i < 30; ++i) Engine::Get().Step(dt);

    std::vector<UnitController*> enemies;
    for (const Ref<FloorController>& floor : level->floors)
        for (const Ref<UnitController>& enemy : floor->Enemies()) {
            enemy->currentHp = 1e9f;
            enemy->knockdownDuration = 0;
            enemies.push_back(enemy.get());
        }
    for (UnitController* e : enemies) bench::KeepActing(e, player);
    // The player fights the first enemy: the cards fly at it.
    LevelCombatManager* loop = level->LevelCombatManager();
    loop->currentEnemy = enemies.front();
    loop->currentState = CombatState::Engaging;
    int thrown = 0;
    weapon->GetComponent<HandShooter>()->OnBulletFire.Add([&thrown] { ++thrown; });
    InputEvents::PointerDown(0, Vector2(540, 960));
    Engine::Get().Step(dt);

    int frame = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(frame) * 0.2f;
        // Every 30th frame the finger jumps: a flick far above the throwing speed.
        const float jump = frame % 30 == 0 ? 400.0f : 0.0f;
        InputEvents::PointerMove(0, Vector2(540 + 300 * std::cos(t), 960 + 300 * std::sin(t) + jump));
        Engine::Get().Step(dt);
        ++frame;
    }
    state.counters["enemies"] = static_cast<double>(enemies.size());
    state.counters["cards_per_s"] = frame > 0 ? thrown * 60.0 / frame : 0;
}

BENCHMARK(BM_BusiestLevelFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
