/*
 * Records who owns a hitbox and its damage, without arming it.
 */
#include "game/combat/WeaponCollision.h"

#include "game/combat/UnitController.h"

REGISTER_COMPONENT(WeaponCollision);

void WeaponCollision::Initialize(UnitController* ownerUnit, float damage) {
    owner = ownerUnit;
    currentDamage = damage;
}
