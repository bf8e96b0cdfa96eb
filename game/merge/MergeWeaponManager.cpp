/*
 * Registers the scene root's component type; its behaviour sits entirely in the header.
 */
#include "game/merge/MergeWeaponManager.h"

REGISTER_COMPONENT(MergeWeaponManager);
