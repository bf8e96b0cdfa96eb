/*
 * Runs the intro as a routine and calls CompleteAction only once both waits are over.
 */
#include "game/combat/BossBotController.h"

REGISTER_COMPONENT(BossBotController);

void BossBotController::ExecuteEngage() {
    StartRoutine(IntroRoutine());
}

Routine BossBotController::IntroRoutine() {
    co_await WaitForSeconds{2.0f};
    co_await WaitForSeconds{1.0f};
    CompleteAction();
}
