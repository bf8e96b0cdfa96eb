/*
 * Answers lookups in the ordered weapon list by id, by equipped id, by level and by successor. The
 * equipped lookup reads the stored preference and passes it to the id search, and the in-hand
 * template builds on that result in turn. The id search skips entries without an asset.
 */
#include "game/merge/WeaponDatabase.h"

#include "engine/prefs/PlayerPrefs.h"

REGISTER_DATA_ASSET(WeaponDatabase);

using Merge3D::WeaponItemDataSO;

bool WeaponDatabase::TryGetWeaponItemDataSO(const std::string& id, WeaponItemDataSO*& data) const {
    for (const auto& entry : weapons) {
        WeaponItemDataSO* weapon = entry.get();
        if (weapon && weapon->itemID == id) {
            data = weapon;
            return true;
        }
    }
    // Cleared on a miss, so a pointer the caller held from an earlier lookup does not survive.
    data = nullptr;
    return false;
}

WeaponItemDataSO* WeaponDatabase::GetCurrentWeaponData() const {
    WeaponItemDataSO* data = nullptr;
    TryGetWeaponItemDataSO(PlayerPrefs::GetString(Merge3D::kCurrentWeaponIdKey, Merge3D::kDefaultWeaponId),
                           data);
    return data;
}

AssetRef<GameObject> WeaponDatabase::GetWeaponInGame() const {
    // An equipped weapon without a template still returns its own empty reference; the first entry
    // steps in only when the stored id matches nothing.
    if (WeaponItemDataSO* current = GetCurrentWeaponData()) return current->weaponInGame;
    if (weapons.empty()) return {};
    WeaponItemDataSO* first = weapons.front().get();
    return first ? first->weaponInGame : AssetRef<GameObject>();
}

WeaponItemDataSO* WeaponDatabase::GetWeaponItemDataSO(int level) const {
    if (weapons.empty()) {
        Log::Error("[WeaponDatabase] no weapons in the table");
        return nullptr;
    }
    const int count = static_cast<int>(weapons.size());
    // Levels count from 1. With 5 weapons, level 3 gives index 2, level 0 gives index 0, and level
    // 7 gives index 6, which is cut to 4 below.
    int index = level > 1 ? level - 1 : 0;
    if (index >= count) {
        // A merge rule naming a level past the chain gets the top weapon.
        Log::Warning("[WeaponDatabase] weapon level " + std::to_string(level) + " is past the chain of " +
                     std::to_string(count) + "; the last weapon is used");
        index = count - 1;
    }
    return weapons[static_cast<std::size_t>(index)].get();
}

WeaponItemDataSO* WeaponDatabase::GetNextLevelItemData(const Merge3D::BaseItemDataSO* item) const {
    if (weapons.empty()) return nullptr;
    const auto* weapon = dynamic_cast<const WeaponItemDataSO*>(item);
    // The null test sits in the loop condition, so a null item or one of another type skips the
    // search and gets the first entry. For the last of three weapons i is 2, and i + 1 is not
    // below 3, so the result is null.
    for (std::size_t i = 0; weapon && i < weapons.size(); ++i) {
        if (weapons[i].get() != weapon) continue;
        return i + 1 < weapons.size() ? weapons[i + 1].get() : nullptr;
    }
    return weapons.front().get();
}
