/*
 * Restart clears old points before emitting, so no streak joins two separate swings.
 */
#include "game/combat/TrailController.h"

REGISTER_COMPONENT(TrailController);

void TrailController::Restart() {
    if (!trail) return;
    trail->Clear();
    trail->SetEnabled(true);
    trail->emitting = true;
}

void TrailController::FadeOut() {
    if (trail) trail->emitting = false;
}
