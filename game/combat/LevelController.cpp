/*
 * Carries a level from its first floor to a win or a loss. Start subscribes to the player, the
 * combat loop and the enemies of all floors; StartFloor feeds one floor's living enemies to the
 * loop, and the loop's cleared event leads to the next floor, directly or through a transition.
 * The floor index, the last cleared floor and levelEnded guard this path against repeated reports.
 * Both outcomes pass through EndLevel and reach the gameplay manager after a delay.
 */
#include "game/combat/LevelController.h"

#include "game/combat/FloorController.h"
#include "game/combat/LevelCombatManager.h"
#include "game/combat/LevelTransition.h"
#include "game/combat/UnitAnimation.h"
#include "game/combat/UnitController.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/GameManager.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/UIGamePlayManager.h"
#include "game/sdk/FireBaseRemoteConfig.h"

#include <algorithm>
#include <cstdlib>

REGISTER_COMPONENT(LevelController);

namespace {
StaticReset resetLevelController([] { LevelController::ResetStatics(); });

int CurrentLevel() {
    GameManager* game = GameManager::Instance();
    return game ? game->Level() : 1;
}
} // namespace

void LevelController::Visit(Archive& a) {
    a("floors", floors)("playerUnit", playerUnit)("levelCombatManager", levelCombatManager);
}

UnitController* LevelController::PlayerUnit() const {
    return playerUnit.get();
}
::LevelCombatManager* LevelController::LevelCombatManager() const {
    return levelCombatManager.get();
}

void LevelController::Awake() {
    instance = this;
    // Looks the level up at each call instead of capturing this one, so the hook gives 0 when no
    // level exists. The time itself is written by EndLevel.
    FlowHooks::levelTimePlay = [] {
        LevelController* level = Instance();
        return level ? static_cast<float>(level->timePlay) : 0.0f;
    };
}

void LevelController::OnDisable() {
    // Clears only its own entry; a level that was replaced must not wipe out its successor when it
    // is disabled late.
    if (instance.get() == this) instance = Ref<LevelController>();
}

double LevelController::Now() const {
    // Real time, so slow motion does not shorten the measured play time.
    return Time::realtimeSinceStartupAsDouble();
}

void LevelController::Start() {
    if (playerUnit) playerUnit->OnDieEvent.Add(this, &LevelController::HandlePlayerDie);
    if (levelCombatManager)
        levelCombatManager->OnLevelCleared.Add(this, &LevelController::HandleFloorCleared);
    totalEnemy = 0;
    for (const Ref<FloorController>& floor : floors) {
        if (!floor) continue;
        for (const Ref<UnitController>& unit : floor->Enemies()) {
            if (!unit) continue;
            unit->OnDieEvent.Add(this, &LevelController::HandleEnemyDie);
            ++totalEnemy;
        }
    }
    // Needs the full enemy count, hence the second pass. Idle variants run from 0 to 3, and
    // neighbours in the list differ by at least 2 where the draw allows it.
    const std::vector<int> indices = GetRandomIndices(4, totalEnemy, 2);
    std::size_t k = 0;
    for (const Ref<FloorController>& floor : floors) {
        if (!floor) continue;
        for (const Ref<UnitController>& unit : floor->Enemies()) {
            UnitAnimation* anim = unit ? unit->UnitAnim() : nullptr;
            // A unit without an animation takes no index, so the next one gets it and the spacing
            // between visible neighbours holds.
            if (!anim || k >= indices.size()) continue;
            anim->PlayIdle(indices[k++]);
        }
    }
}

// Draws from a shuffled pool, taking the first entry far enough from the previous result. With
// length 4, distance 2 and the pool 1, 2, 3, 0 it takes 1, skips 2 for 3, skips 2 again for 0 and
// ends with 2. If no entry fits, the first is taken anyway: 0, 2, 1, 3 comes out unchanged.
std::vector<int> LevelController::GetRandomIndices(int length, int N, int minDistance) {
    std::vector<int> result;
    std::vector<int> pool;
    auto refill = [&pool, length] {
        std::vector<std::pair<float, int>> keyed;
        for (int i = 0; i < length; ++i)
            keyed.emplace_back(Random::Range(0.0f, 1.0f), i);
        // Sorting by random keys is the shuffle.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        pool.clear();
        for (const auto& [key, value] : keyed)
            pool.push_back(value);
    };
    // An empty range would leave the pool empty after a refill, and the loop reads its first
    // entry.
    if (length <= 0) return result;
    refill();
    for (int n = 0; n < N; ++n) {
        // Refilled only when used up, so each block of `length` results holds every value once.
        // The distance check also spans two blocks, as it looks at the last result.
        if (pool.empty()) refill();
        std::size_t p = 0;
        if (!result.empty() && std::abs(pool[0] - result.back()) < minDistance) {
            for (std::size_t i = 1; i < pool.size(); ++i)
                if (std::abs(pool[i] - result.back()) >= minDistance) {
                    p = i;
                    break;
                }
        }
        result.push_back(pool[p]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(p));
    }
    return result;
}

void LevelController::StartFloor() {
    // Taken before the delay, so the wait for the first floor counts as play time.
    startLevel = Now();
    Trace::Emit("level start " + std::to_string(CurrentLevel()));
    const float delay =
        Kestro::SDK::FireBaseRemoteConfig::GetFloatConfig("delay_start_level", kDefaultStartDelay);
    Tweens::DelayedCall(
        delay,
        [self = Ref<LevelController>(this)] {
            if (self) self->StartFloor(self->currentFloorIndex);
        },
        true)
        .SetLink(gameObject());
}

void LevelController::StartFloor(int floorIndex) {
    // A level without floors is won right here.
    if (floorIndex >= static_cast<int>(floors.size())) {
        WinGame();
        return;
    }
    FloorController* floor = floors[static_cast<std::size_t>(floorIndex)].get();
    // The loop fights only the living: an enemy that died before its floor began is not handed over.
    std::vector<Ref<UnitController>> copy;
    // A missing floor gives an empty list, which the loop reports as cleared at once.
    if (floor)
        for (const Ref<UnitController>& enemy : floor->Enemies())
            if (enemy && !enemy->isDead) copy.push_back(enemy);
    if (levelCombatManager) levelCombatManager->Init(playerUnit.get(), copy);
}

void LevelController::HandleFloorCleared() {
    // One report a floor, whatever raised it twice.
    if (levelEnded || clearedFloor >= currentFloorIndex) return;
    clearedFloor = currentFloorIndex;
    const int count = static_cast<int>(floors.size());
    if (currentFloorIndex >= count - 1) {
        WinGame();
        return;
    }
    FloorController* floor = floors[static_cast<std::size_t>(currentFloorIndex)].get();
    if (LevelTransition* transition = floor ? floor->floorTransition.get() : nullptr) {
        StartRoutine(transition->ExecuteTransition(playerUnit.get(), [self = Ref<LevelController>(this)] {
            if (self) self->OnTransitionComplete();
        }));
        return;
    }
    // Raised before StartFloor: an empty next floor reports itself cleared inside that call, and
    // with the old index the report would be dropped as a repeat.
    currentFloorIndex += 1;
    StartFloor(currentFloorIndex);
}

void LevelController::OnTransitionComplete() {
    // The player can die while the transition runs; the level is then over and no further floor
    // may start.
    if (levelEnded) return;
    currentFloorIndex += 1;
    StartFloor(currentFloorIndex);
}

void LevelController::HandleEnemyDie(UnitController* enemy) {
    // Each enemy is reported once; the subscription ends with its first death.
    if (enemy) enemy->OnDieEvent.Remove(this, &LevelController::HandleEnemyDie);
    OnEnemyDie.Invoke(enemy);
}

void LevelController::HandlePlayerDie(UnitController*) {
    LoseGame();
}

void LevelController::EndLevel() {
    // Set at once and not after the delay, so the first outcome stands: a player who dies while
    // the win is pending does not also lose.
    levelEnded = true;
    timePlay = std::max(0.0, Now() - startLevel);
    UIGamePlayManager* ui = UIGamePlayManager::Instance();
    if (Button* setting = ui ? ui->settingBtn.get() : nullptr) setting->SetInteractable(false);
}

void LevelController::WinGame() {
    if (levelEnded) return;
    EndLevel();
    const int level = CurrentLevel();
    // Levels 4, 8, 12 and so on count as boss levels, with their own notice and win delay.
    const bool boss = level % 4 == 0;
    if (boss)
        if (UIGamePlayManager* ui = UIGamePlayManager::Instance()) ui->OpenDefeatedBossNoti();
    // The delay runs in unscaled time and is tied to this object, as is the one for a loss.
    Tweens::DelayedCall(
        boss ? kBossWinDelay : kWinDelay,
        [] {
            if (GamePlayManager* gameplay = GamePlayManager::Instance()) gameplay->WinLevel();
        },
        true)
        .SetLink(gameObject());
}

void LevelController::LoseGame() {
    if (levelEnded) return;
    EndLevel();
    Tweens::DelayedCall(
        kLoseDelay,
        [] {
            // Time slows only when the loss is handed over, not at the moment of death, and
            // nothing in this class sets the scale back.
            Time::timeScale = kLoseTimeScale;
            if (GamePlayManager* gameplay = GamePlayManager::Instance()) gameplay->LoseLevel();
        },
        true)
        .SetLink(gameObject());
}
