/*
 * Registers the component type, which serialises no fields of its own.
 */
#include "game/combat/WeaponController.h"

REGISTER_COMPONENT(WeaponController);
