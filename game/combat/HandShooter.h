#pragma once
// A weapon that throws shots: a fast flick of the finger (faster than `shootThreshold` pixels per second
// between two frames) throws the next shot at the enemy the player fights, or ahead when none is acting,
// at most once per `shootCooldown` seconds.
#include "engine/content/Registry.h"
#include "game/Common.h"
#include "game/merge/WeaponDatabase.h"

class WeaponController;

class HandShooter : public Behaviour {
public:
    COMPONENT_TYPE(HandShooter)

    static constexpr float kAheadDistance = 10;

    Ref<WeaponController> weaponController; // set by the arm that holds this weapon
    Ref<Transform> firePoint;               // the player unit's transform when missing
    bool baseonFirePoint = false;           // shots start with the fire point's rotation
    AssetRef<GameObject> bulletPrefab;      // the shot thrown next
    AssetRef<WeaponDatabase> weaponDatabase;
    Ref<GameObject> decord; // shown while a shot is ready
    float shootThreshold = 1500;
    float shootCooldown = 0.5f;
    Vector3 lastMousePosition;
    float lastShootTime = 0;
    Event<> OnBulletFire;

    void HandleSwipeToShoot();
    void ShootBullet();
    Vector3 GetTargetPoint() const;

    void Visit(Archive& a) override {
        a("firePoint", firePoint)("baseonFirePoint", baseonFirePoint)("bulletPrefab", bulletPrefab);
        a("weaponDatabase", weaponDatabase)("decord", decord)("shootThreshold", shootThreshold);
        a("shootCooldown", shootCooldown);
    }

protected:
    void Update() override;
};
