#pragma once
// The encounter loop of one floor: walks the player from enemy to enemy in list order, lets each enemy
// run its strategies in turn once the player is in range, and reports the floor cleared when its last
// enemy is dead.
#include "engine/content/Registry.h"
#include "game/Common.h"
#include "game/combat/CombatState.h"

#include <vector>

class UnitController;

class LevelCombatManager : public Behaviour {
public:
    COMPONENT_TYPE(LevelCombatManager)

    static constexpr float kResumeDelay = 1.5f;     // unscaled seconds after an action
    static constexpr float kNoStrategyRange = 2.0f; // approach of an enemy without stats or strategies

    float delayNextTarget = 2; // the pause after a kill
    Ref<UnitController> player;
    std::vector<Ref<UnitController>> levelEnemies; // the floor's living enemies, the loop's own copy
    Ref<UnitController> currentEnemy;
    int currentStrategyIndex = 0;
    CombatState currentState = CombatState::Idle;
    Event<> OnLevelCleared;
    bool isInit = false;

    UnitController* CurrentEnemy() const { return currentEnemy.get(); }
    CombatState CurrentState() const { return currentState; }

    void Init(UnitController* player, const std::vector<Ref<UnitController>>& levelEnemies);
    void ProcessNextEnemy();
    void HandleEnemyDeath(UnitController* deadEnemy);
    void HandlePlayerDeath(UnitController* deadPlayer);
    void OnEnemyActionComplete();
    Routine WaitAndProcessNext(float delay);
    static float NormalizeAngle(float angle);

    void Visit(Archive& a) override;

protected:
    void Update() override;

private:
    void Forget(UnitController* enemy);

    RoutineHandle pause;     // the running kill pause; a new kill restarts it
    unsigned engagement = 0; // counts actions started; a resume meant for an earlier one is stale
};
