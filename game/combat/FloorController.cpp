/*
 * Builds the floor's list of living enemies on Awake and shrinks it as spawned units report their
 * deaths. The target choice and the cleared check both read that list, so its order and its
 * emptiness carry meaning.
 */
#include "game/combat/FloorController.h"

#include "game/combat/EnemyMetadataHolder.h"
#include "game/combat/LevelTransition.h"
#include "game/combat/UnitController.h"

REGISTER_COMPONENT(FloorController);

void FloorController::Visit(Archive& a) {
    a("enemies", enemies)("enemiesData", enemiesData)("floorTransition", floorTransition);
}

void FloorController::Awake() {
    // Empty references would otherwise count as enemies and keep IsCleared false.
    std::erase_if(enemies, [](const Ref<UnitController>& e) { return !e; });
    std::vector<Ref<UnitController>> spawned;
    for (const Ref<EnemyMetadataHolder>& holder : enemiesData) {
        GameObject* go = holder ? holder->Spawn() : nullptr;
        UnitController* unit = go ? go->GetComponent<UnitController>() : nullptr;
        if (!unit) continue; // nothing to spawn here: the point counts no enemy
        unit->OnDieEvent.Add(this, &FloorController::HandleEnemyDie);
        spawned.emplace_back(unit);
    }
    // Spawn points A and B with a placed unit X give A, B, X, so A is the first priority target.
    enemies.insert(enemies.begin(), spawned.begin(), spawned.end());
}

void FloorController::OnDestroy() {
    // An enemy that outlives the floor must not call back into a destroyed object.
    for (const Ref<UnitController>& enemy : enemies)
        if (enemy) enemy->OnDieEvent.Remove(this, &FloorController::HandleEnemyDie);
}

void FloorController::HandleEnemyDie(UnitController* deadEnemy) {
    if (deadEnemy) deadEnemy->OnDieEvent.Remove(this, &FloorController::HandleEnemyDie);
    // Matches by identity, so the remaining enemies keep their order.
    std::erase_if(enemies, [deadEnemy](const Ref<UnitController>& e) { return e.get() == deadEnemy; });
}

UnitController* FloorController::GetPriorityTarget() const {
    return enemies.empty() ? nullptr : enemies.front().get();
}
