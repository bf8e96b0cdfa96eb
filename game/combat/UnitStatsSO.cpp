/*
 * Registers the stats asset type; its defaults and serialisation are in the header.
 */
#include "game/combat/UnitStatsSO.h"

REGISTER_DATA_ASSET(UnitStatsSO);
