/*
 * Empties the hooks on a static reset, so none keeps calling into objects that are gone.
 */
#include "game/combat/CombatHooks.h"

void CombatHooks::ResetStatics() {
    setCameraTarget = nullptr;
    cameraToDefault = nullptr;
    hurtOverlayInit = nullptr;
    armToDefault = nullptr;
}

namespace {
StaticReset resetCombatHooks([] { CombatHooks::ResetStatics(); });
}
