/*
 * Registers the DataSystem component; its methods are all inline in the header.
 */
#include "game/meta/DataSystem.h"

REGISTER_COMPONENT(DataSystem);
