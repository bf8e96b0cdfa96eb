#pragma once
// A weapon's hitbox: while armed it sweeps a box from where it was in the previous frame to where it
// is now and damages every unit or enemy projectile it passes through, once per arming. The player's
// weapon and every enemy's weapon use it.
#include "engine/audio/Audio.h"
#include "engine/content/Registry.h"
#include "engine/physics/Physics.h"
#include "game/Common.h"
#include "game/merge/WeaponItemDataSO.h"

#include <array>
#include <vector>

class UnitController;
class IDamageable;

class WeaponCollision : public Behaviour {
public:
    COMPONENT_TYPE(WeaponCollision)

    static constexpr int kMaxHits = 10;

    Vector3 hitBoxSize = Vector3(0.2f, 1.5f, 0.2f); // full size in the hitbox's local axes
    Vector3 hitBoxOffset;                           // box centre, local
    LayerMask targetLayer;
    std::vector<AssetRef<AudioClip>> sounds;
    std::vector<AssetRef<GameObject>> hitFx;
    Ref<UnitController> owner;
    float currentDamage = 0;
    std::vector<int> alreadyHitTargets; // instance ids of what this arming has hit
    Vector3 lastPosition;
    Vector3 swingDirection;
    bool isAttacking = false;
    std::array<engine::RaycastHit, kMaxHits> hitResults;
    Ref<Merge3D::WeaponItemDataSO> weaponItemDataSO; // the player's weapon only

    // Enemy and unit-stat hitboxes; ignored once a weapon asset is set.
    void Initialize(UnitController* owner, float damage);
    // The player's weapon.
    void Initialize(UnitController* owner, Merge3D::WeaponItemDataSO* weaponItemDataSO);
    void EnableTrigger();
    void DisableTrigger();
    void ProcessHit(Collider* other, Vector3 hitPoint);
    // The box centre in world space.
    Vector3 Centre() const { return transform()->TransformPoint(hitBoxOffset); }

    void Visit(Archive& a) override {
        a("hitBoxSize", hitBoxSize)("hitBoxOffset", hitBoxOffset)("targetLayer", targetLayer);
        a("sounds", sounds)("hitFx", hitFx)("owner", owner);
    }

protected:
    void LateUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    bool CanSplit() const { return weaponItemDataSO && weaponItemDataSO->canSplit; }
    void PlayHitSound() const;
};
