/*
 * Shows one weapon model at a time, taken from the grid's object pool. InitCurrentWeapon starts
 * from the saved id and OnEquipWeapon from a grid cell; both go through ShowWeapon, which spawns
 * the copy and has it centred on the holder. currentWeapon records the copy on show, and
 * OnEquipWeapon gives that copy up before spawning another.
 */
#include "game/merge/CurrentWeaponController.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "game/merge/GridCell.h"
#include "game/merge/InputManager.h"
#include "game/merge/ObjectPooler.h"

namespace Merge3D {

REGISTER_COMPONENT(CurrentWeaponController);

void CurrentWeaponController::InitCurrentWeapon() {
    const std::string id = PlayerPrefs::GetString(kCurrentWeaponIdKey, kDefaultWeaponId);
    if (id.empty() || !saveLoadManager) return;
    // An item of another kind, or a null one, fails the cast and nothing is shown.
    if (auto* weapon = dynamic_cast<WeaponItemDataSO*>(saveLoadManager->GetItemDataByID(id)))
        ShowWeapon(weapon);
}

void CurrentWeaponController::OnEquipWeapon(GridCell* cell) {
    if (GameObject* shown = currentWeapon.get()) {
        if (ObjectPooler* pool = ObjectPooler::Instance())
            pool->ReturnToPool(shown);
        else
            Destroy(shown);
    }
    // Cleared before the cell is looked at, so a null cell or an item that isn't a weapon leaves
    // no reference to the copy just given up.
    currentWeapon = nullptr;
    if (cell)
        if (auto* weapon = dynamic_cast<WeaponItemDataSO*>(cell->currentItemData.get())) ShowWeapon(weapon);
}

void CurrentWeaponController::ShowWeapon(const WeaponItemDataSO* weapon) {
    ObjectPooler* pool = ObjectPooler::Instance();
    if (!pool) {
        Log::Warning("[CurrentWeaponController] no grid pool to spawn the weapon from");
        return;
    }
    currentWeapon = pool->SpawnFromPool(weapon->weaponInGame.get(), Vector3::zero, Quaternion::identity);
    if (currentWeapon) CenterObjectInParent(currentWeapon.get(), currentWeaponHolder.get());
}

void CurrentWeaponController::CenterObjectInParent(GameObject* weapon, Transform* newTargetParent) {
    if (!weapon) return;
    Transform* t = weapon->transform();
    // Detached and reset first, so the world bounds read below give the visual centre's offset
    // from the pivot at unit scale.
    t->SetParent(nullptr, true);
    t->SetLocalScale(Vector3::one);
    t->SetLocalRotation(Quaternion::identity);
    t->SetLocalPosition(Vector3::zero);

    std::vector<Renderer*> renderers = weapon->GetComponentsInChildren<Renderer>();
    if (renderers.empty()) return;
    // Seeded with a real renderer's box; one started at the origin would take the origin in.
    Bounds bounds = renderers.front()->bounds();
    for (std::size_t i = 1; i < renderers.size(); ++i)
        bounds.Encapsulate(renderers[i]->bounds());

    t->SetParent(newTargetParent, true);
    // A measured centre of (0, 0.5, 0.2) gives a local position of (0, -0.5, -0.2), which brings
    // the visual centre to the parent's origin.
    t->SetLocalPosition(Vector3::zero - bounds.center);
    // Keeping the world pose in SetParent can change the local rotation and scale, so both go back
    // to the values the bounds were measured with.
    t->SetLocalRotation(Quaternion::identity);
    t->SetLocalScale(Vector3::one);
}

void CurrentWeaponController::OnDestroy() {
    // The event belongs to the class and can outlive this object, so a listener left in it could
    // be called after destruction.
    InputManager::OnEquipWeapon.Remove(this, &CurrentWeaponController::OnEquipWeapon);
}

} // namespace Merge3D
