#pragma once
// A showcase of the equipped weapon: a copy of its in-hand template, centred on a holder by its visual
// bounds. Nothing in the scenes starts it yet.
#include "game/Common.h"
#include "game/merge/SaveLoadManager.h"

namespace Merge3D {

class GridCell;

class CurrentWeaponController : public Behaviour {
public:
    COMPONENT_TYPE(CurrentWeaponController)

    Ref<SaveLoadManager> saveLoadManager;
    Ref<Transform> currentWeaponHolder;
    Ref<GameObject> currentWeapon;

    void Visit(Archive& a) override {
        a("saveLoadManager", saveLoadManager);
        a("currentWeaponHolder", currentWeaponHolder);
        a("currentWeapon", currentWeapon);
    }

    // Shows the weapon named by "current_weapon_id" ("1" when absent).
    void InitCurrentWeapon();
    // Equip listener: swaps the shown weapon for the cell's.
    void OnEquipWeapon(GridCell* cell);
    // Puts the weapon under the parent with its renderers' combined bounds centred on the parent's
    // origin. Without renderers the weapon is left detached at the origin.
    void CenterObjectInParent(GameObject* weapon, Transform* newTargetParent);

protected:
    void OnDestroy() override;

private:
    // A copy of the weapon's in-hand template from the grid's pool, kept and centred; null when none.
    void ShowWeapon(const WeaponItemDataSO* weapon);
};

} // namespace Merge3D
