#pragma once
// Ranged action: turn to the player, wait, play the throw and release a projectile part-way through.
#include "game/combat/CombatStrategy.h"

#include <vector>

class RangedStrategy : public CombatStrategy {
public:
    COMPONENT_TYPE(RangedStrategy)

    std::vector<AssetRef<GameObject>> projectilePrefabs; // each carries a Projectile
    Ref<Transform> firePoint;
    float releasePercent = 0.5f;

    void ExecuteAction(UnitController* executor, UnitController* target,
                       std::function<void()> onComplete) override;

    void Visit(Archive& a) override;

private:
    Routine Action(Ref<UnitController> executor, Ref<UnitController> target,
                   std::function<void()> onComplete);
    void Throw(UnitController* executor, UnitController* target);

    RoutineHandle action;
};
