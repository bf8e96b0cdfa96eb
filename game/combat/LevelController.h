#pragma once
// The level run: the level's floors in play order, the player's unit and the encounter loop. Floors are
// played one by one; a cleared floor's transition carries the player to the next; clearing the last one
// wins the level, the player's death loses it. The end is reported to the game flow after a short
// unscaled delay, once per level.
#include "engine/content/Registry.h"
#include "game/Common.h"

#include <vector>

class FloorController;
class LevelCombatManager;
class UnitController;

class LevelController : public Behaviour {
public:
    COMPONENT_TYPE(LevelController)

    static constexpr float kDefaultStartDelay = 0.5f;
    static constexpr float kWinDelay = 1;
    static constexpr float kBossWinDelay = 2;
    static constexpr float kLoseDelay = 2;
    static constexpr float kLoseTimeScale = 0.25f;

    // Null until a level's controller wakes, and again once it is switched off.
    static LevelController* Instance() { return instance.get(); }

    std::vector<Ref<FloorController>> floors;
    Ref<UnitController> playerUnit;
    Ref<::LevelCombatManager> levelCombatManager;
    int currentFloorIndex = 0;
    Event<UnitController*> OnEnemyDie;
    int totalEnemy = 0;
    // Seconds of unscaled engine time (a monotonic clock: changing the wall clock moves neither).
    double startLevel = 0;
    double timePlay = 0;

    UnitController* PlayerUnit() const;
    ::LevelCombatManager* LevelCombatManager() const;
    bool IsLevelEnded() const { return levelEnded; }

    void StartFloor();
    void StartFloor(int floorIndex);
    void HandleFloorCleared();
    void OnTransitionComplete();
    void HandlePlayerDie(UnitController* player);
    void HandleEnemyDie(UnitController* enemy);
    void WinGame();
    void LoseGame();
    // `N` draws from 0 .. length - 1: a pool in random order, refilled when used up; each draw takes the
    // first value at least `minDistance` from the previous one when the pool has one.
    static std::vector<int> GetRandomIndices(int length, int N, int minDistance);

    void Visit(Archive& a) override;
    static void ResetStatics() { instance = Ref<LevelController>(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    double Now() const;
    void EndLevel();

    bool levelEnded = false; // WinGame or LoseGame decided the level
    int clearedFloor = -1;   // the last floor reported cleared
    static inline Ref<LevelController> instance;
};
