/*
 * Registers the component type with the engine and does nothing else.
 */
#include "game/combat/LevelWallBuilder.h"

REGISTER_COMPONENT(LevelWallBuilder);
