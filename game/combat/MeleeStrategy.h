#pragma once
// Melee action: close in to the attack radius, circle the player for the attack delay, then swing the
// weapon. Being hurt pauses the action and starts its current stage over.
#include "game/combat/CombatStrategy.h"

class MeleeStrategy : public CombatStrategy {
public:
    COMPONENT_TYPE(MeleeStrategy)

    static constexpr float kHurtPause = 0.25f;
    static constexpr float kArmDelay = 0.55f; // unscaled seconds from the swing's start to arming
    static constexpr float kStopMargin = 0.1f;

    bool canStrafeBeforeAttack = true;
    float strafeSpeedMultiplier = 1;
    Vector2 chaseRange = Vector2(0.5f, 1);
    Tween attackTween;

    void ExecuteAction(UnitController* executor, UnitController* target,
                       std::function<void()> onComplete) override;
    // True when the value changed, and then stores it.
    static bool CheckHurt(float& oldValue, float currentValue);
    Routine WaitHurtRoutine(UnitController* executor);

    void Visit(Archive& a) override;

protected:
    void OnDisable() override;

private:
    Routine Action(Ref<UnitController> executor, Ref<UnitController> target,
                   std::function<void()> onComplete);
    // Cancels a pending arming and lowers the executor's weapon.
    void Disarm(UnitController* executor);

    RoutineHandle action;
    Ref<UnitController> lastExecutor;
};
