/*
 * Engaging starts a coroutine that turns the bot toward the player's hurt box, holds the aim, then
 * completes the action and shortens the engage distance.
 */
#include "game/combat/RangedBotController.h"

#include "game/combat/UnitController.h"

REGISTER_COMPONENT(RangedBotController);

void RangedBotController::ExecuteEngage() {
    StartRoutine(AimRoutine());
}

Routine RangedBotController::AimRoutine() {
    if (targetPlayer && targetPlayer->HurtBox()) {
        Vector3 direction = targetPlayer->HurtBox()->position() - transform()->position();
        // With the height dropped, the bot turns without tilting.
        direction.y = 0;
        if (direction != Vector3::zero) transform()->SetRotation(Quaternion::LookRotation(direction));
    }
    co_await WaitForSeconds{kAimTime};
    CompleteAction();
    engageDistance = kEngageDistanceAfterAim;
}
