#pragma once
// One mergeable weapon: a grid item with the weapon held in hand during a level.
#include "game/merge/BaseItemDataSO.h"

namespace Merge3D {

// The plain preference naming the equipped weapon, and the id its readers assume when it is absent.
inline constexpr const char* kCurrentWeaponIdKey = "current_weapon_id";
inline constexpr const char* kDefaultWeaponId = "1";

class WeaponItemDataSO : public BaseItemDataSO {
public:
    DATA_ASSET_TYPE(WeaponItemDataSO)

    AssetRef<GameObject> weaponInGame;
    std::string weaponName;
    float damage = 0;
    float speed = 0;
    bool isKnockback = false;
    bool canSplit = false;
    bool isApplyRotate = true;
    AssetRef<Sprite> levelTier;

    void Visit(Archive& a) override {
        BaseItemDataSO::Visit(a);
        a("weaponInGame", weaponInGame);
        a("weaponName", weaponName);
        a("damage", damage);
        a("speed", speed);
        a("isKnockback", isKnockback);
        a("canSplit", canSplit);
        a("isApplyRotate", isApplyRotate);
        a("levelTier", levelTier);
    }

    // Stores this weapon's id as the equipped one.
    void Equip();
};

} // namespace Merge3D
