#pragma once
// Plays a level by itself: walks the player's unit on the navigation mesh to the first living enemy
// of the level's floors (floor order, then list order), lets an enemy bot play its engage action
// first, then attacks it; after each kill it waits delayBetweenTargets and takes the next one.
#include "engine/content/Registry.h"
#include "game/Common.h"
#include "game/combat/PlayerState.h"

class BotController;
class CameraController;
class LevelController;
class UnitController;

class AutoPlayerController : public Behaviour {
public:
    COMPONENT_TYPE(AutoPlayerController)

    Ref<UnitController> unit;
    Ref<::LevelController> levelController;
    Ref<CameraController> cameraController;
    Ref<NavMeshAgent> agent;
    float delayBetweenTargets = 1.5f;
    Ref<UnitController> cachedTarget;
    Ref<BotController> cachedBot;
    PlayerState currentState = PlayerState::Idle;

    void FindNextTarget();
    void ChangeState(PlayerState newState);
    void HandleTargetDeath(UnitController* deadTarget);
    void ResumeFromEnemyAction();

    void Visit(Archive& a) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    UnitController* NextTarget() const;
    float DistanceToTarget() const;
    void UpdateMoving();
    void UpdateCombat();
    void Strike();
    Routine DelayNextTargetRoutine();
};
