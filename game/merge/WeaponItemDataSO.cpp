/*
 * Registers the weapon asset and writes its id to the preference that WeaponDatabase reads back.
 */
#include "game/merge/WeaponItemDataSO.h"

#include "engine/prefs/PlayerPrefs.h"

namespace Merge3D {

REGISTER_DATA_ASSET(WeaponItemDataSO);

void WeaponItemDataSO::Equip() {
    PlayerPrefs::SetString(kCurrentWeaponIdKey, itemID);
}

} // namespace Merge3D
