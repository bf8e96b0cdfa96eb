/*
 * Registers the UnitCombat component, whose code is all in its header.
 */
#include "game/combat/UnitCombat.h"

REGISTER_COMPONENT(UnitCombat);
