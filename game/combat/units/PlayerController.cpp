/*
 * Registers a component that has no fields to load or save.
 */
#include "game/combat/units/PlayerController.h"

REGISTER_COMPONENT(Units::PlayerController);
