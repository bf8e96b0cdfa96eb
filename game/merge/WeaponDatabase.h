#pragma once
// The weapon chain: entry i is weapon level i + 1, and merging two of entry i gives entry i + 1. Every
// query reads the equipped id anew, so an equip takes effect at the next query.
#include "engine/content/Content.h"
#include "game/Common.h"
#include "game/merge/WeaponItemDataSO.h"

#include <string>
#include <vector>

class WeaponDatabase : public DataAsset {
public:
    DATA_ASSET_TYPE(WeaponDatabase)
    static constexpr const char* kKey = "WeaponDatabase";

    std::vector<AssetRef<Merge3D::WeaponItemDataSO>> weapons;

    void Visit(Archive& a) override { a("weapons", weapons); }

    // The first entry whose id is `id`; false and null when none is.
    bool TryGetWeaponItemDataSO(const std::string& id, Merge3D::WeaponItemDataSO*& data) const;
    // The equipped weapon ("current_weapon_id", "1" when absent); null when no entry has that id.
    Merge3D::WeaponItemDataSO* GetCurrentWeaponData() const;
    // The equipped weapon's in-hand template, else the first entry's; empty when the list is.
    AssetRef<GameObject> GetWeaponInGame() const;
    // The weapon of merge level `level`: levels below 1 give the first entry, levels past the chain its
    // last; null only when the list is empty.
    Merge3D::WeaponItemDataSO* GetWeaponItemDataSO(int level) const;
    // What merging two `item`s gives: the next entry; null for the last entry (no merge). An item that is
    // not a weapon of this list gives the first entry.
    Merge3D::WeaponItemDataSO* GetNextLevelItemData(const Merge3D::BaseItemDataSO* item) const;
};
