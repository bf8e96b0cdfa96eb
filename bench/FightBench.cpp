// A busy fight frame in the arena with the shipped templates: six enemies alive and acting on the
// player (melee and ranged, each action restarted when it ends), the player's hitbox swept by a finger
// circling the screen every frame, and three enemies just killed falling as ragdolls (killed again every
// second, outside the timing).
#include "BenchSession.h"
#include "engine/Engine.h"
#include "engine/Runtime.h"
#include "engine/content/Catalog.h"
#include "engine/content/Instantiate.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"
#include "game/combat/CombatStrategy.h"
#include "game/combat/UnitCombat.h"
#include "game/combat/UnitController.h"
#include "game/combat/WeaponController.h"
#include "game/flow/GameManager.h"
#include "game/flow/SceneController.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

using namespace engine;

namespace {

const Vector3 kPlayerAt(-8, 0, -8);

void BM_FightFrame(benchmark::State& state) {
    // Declared first, so its destructor resets the engine only after the locals below, such as the
    // references in fallen, are gone.
    bench::Session session;
    std::string error;
    if (!Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Screen::SetSize(1080, 1920);
    SceneManager::LoadSceneAsync("Unit Arena", LoadSceneMode::Single);
    const float dt = 1.0f / 60.0f;
    Engine::Get().Step(dt);
    GameObject* root = GameObject::Create("GameManager");
    root->AddComponent<SceneController>();
    GameManager* game = root->AddComponent<GameManager>();
    auto* player =
        Instantiate("Player Unit", kPlayerAt, Quaternion::identity)->GetComponent<UnitController>();
    Engine::Get().Step(dt);
    game->currentState = GameState::Gameplay;
    player->GetComponentInChildren<WeaponController>()->DOToDefault(nullptr);
    player->knockdownDuration = 1e6f; // it must live through the run
    player->currentHp = 1e9f;

    std::vector<UnitController*> enemies;
    for (int i = 0; i < 6; ++i) {
        // Spreads the six in a fan around the player's +z direction: a runs from -0.875 to 0.875
        // rad in steps of 0.35. Indices 2 and 5 are ranged and stand 7 away, the others 3; enemy 0
        // lands near (-10.3, 0, -6.1).
        const float a = (i - 2.5f) * 0.35f;
        const float r = i % 3 == 2 ? 7.0f : 3.0f;
        const Vector3 at = kPlayerAt + Vector3(std::sin(a) * r, 0, std::cos(a) * r);
        enemies.push_back(Instantiate(i % 3 == 2 ? "Enemy Ranged" : "Enemy Melee", at, Quaternion::identity)
                              ->GetComponent<UnitController>());
    }
    Engine::Get().Step(dt);
    for (UnitController* e : enemies) {
        e->knockdownDuration = 0;
        bench::KeepActing(e, player);
    }
    std::vector<Ref<GameObject>> fallen;
    // Replaces the last three bodies with fresh enemies and kills those. A reference tests false
    // once its object is gone, so a body already removed is skipped; without the clean-up, bodies
    // could pile up and make later frames dearer than earlier ones.
    auto killThree = [&] {
        for (auto& f : fallen)
            if (f) Destroy(f.get());
        fallen.clear();
        for (int i = 0; i < 3; ++i) {
            GameObject* go =
                Instantiate("Enemy Melee", kPlayerAt + Vector3(-3.0f + i * 3.0f, 0, 5), Quaternion::identity);
            fallen.emplace_back(go);
        }
        // The new enemies get one frame to start before they take the damage.
        Engine::Get().Step(dt);
        for (auto& f : fallen)
            f->GetComponent<UnitController>()->TakeDamage(1000, Vector3(0.3f, 0.2f, 1), true);
    };
    killThree();
    // The finger goes down at the centre of the 1080 x 1920 screen and is not lifted, so the moves
    // in the loop form one long drag.
    InputEvents::PointerDown(0, Vector2(540, 960));
    Engine::Get().Step(dt);

    int frame = 0;
    for (auto _ : state) {
        // At 0.2 rad per frame the finger rounds the circle in about 31 frames, some 60 pixels at
        // a time.
        const float t = static_cast<float>(frame) * 0.2f;
        InputEvents::PointerMove(0, Vector2(540 + 300 * std::cos(t), 960 + 300 * std::sin(t)));
        Engine::Get().Step(dt);
        // 60 steps of 1/60 s make one second of game time. The step inside killThree also falls in
        // the pause, so it is neither timed nor counted in frame.
        if (++frame % 60 == 0) {
            state.PauseTiming();
            killThree();
            state.ResumeTiming();
        }
    }
}

BENCHMARK(BM_FightFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
