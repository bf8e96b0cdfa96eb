/*
 * Registers the bar's component type; its behaviour is in the header.
 */
#include "game/meta/UIBotInGame.h"

REGISTER_COMPONENT(UIBotInGame);
