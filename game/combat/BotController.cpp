/*
 * Drives an enemy in two phases: TriggerEngage latches the engagement and runs ExecuteEngage, then
 * Step chases and attacks on each update. The base ExecuteEngage completes at once, so the
 * callback runs before TriggerEngage returns; an override has to call CompleteAction itself when
 * its action ends.
 */
#include "game/combat/BotController.h"

#include "game/combat/UnitController.h"
#include "game/combat/UnitStatsSO.h"

REGISTER_COMPONENT(BotController);

void BotController::Visit(Archive& a) {
    a("unit", unit)("engageDistance", engageDistance);
}

void BotController::TriggerEngage(UnitController* player, std::function<void()> onCompleted) {
    if (hasEngaged || !unit || unit->IsDead()) return;
    // Set before ExecuteEngage, so a call that comes back in from the callback is turned away.
    hasEngaged = true;
    targetPlayer = player;
    onActionCompleted = std::move(onCompleted);
    ExecuteEngage();
}

void BotController::ExecuteEngage() {
    CompleteAction();
}

void BotController::CompleteAction() {
    if (onActionCompleted) onActionCompleted();
}

void BotController::Step() {
    if (!unit) return;
    UnitController* player = targetPlayer.get();
    if (unit->IsDead() || !hasEngaged || !player || player->IsDead() || !player->HurtBox()) {
        unit->Move(Vector3::zero, true);
        return;
    }
    UnitStatsSO* stats = unit->Stats();
    const Vector3 goal = player->HurtBox()->position();
    const Vector3 here = transform()->position();
    // Without stats the radius is 0, and the bot attacks only when it stands exactly on the hurt
    // box.
    if (Vector3::Distance(here, goal) <= (stats ? stats->attackRadius : 0)) {
        unit->Move(Vector3::zero, true);
        unit->AutoAttack();
        return;
    }
    // Flattened after normalising, so a height difference slows the chase.
    Vector3 direction = (goal - here).normalized();
    // An offset of (3, 4, 0) normalises to (0.6, 0.8, 0) and leaves a move of length 0.6.
    direction.y = 0;
    unit->Move(direction, true);
}
