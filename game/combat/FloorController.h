#pragma once
// One floor of a level: its enemies in combat order (the ones spawned from its spawn points first, then
// those placed in the scene) and how the player reaches the next floor.
#include "engine/content/Registry.h"
#include "game/Common.h"

#include <vector>

class UnitController;
class EnemyMetadataHolder;
class LevelTransition;

class FloorController : public Behaviour {
public:
    COMPONENT_TYPE(FloorController)

    std::vector<Ref<UnitController>> enemies;
    std::vector<Ref<EnemyMetadataHolder>> enemiesData; // spawn points, one enemy each
    Ref<LevelTransition> floorTransition;              // may be null

    const std::vector<Ref<UnitController>>& Enemies() const { return enemies; }
    void HandleEnemyDie(UnitController* deadEnemy);
    UnitController* GetPriorityTarget() const;
    bool IsCleared() const { return enemies.empty(); }

    void Visit(Archive& a) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};
