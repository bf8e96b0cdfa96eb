#pragma once
// A shot thrown by the hand shooter: it can hurt only the enemy it was thrown at, once, and goes back to
// the pool at the hit (when `isDestroy`) or after 4 s of unscaled time.
#include "engine/audio/Audio.h"
#include "engine/content/Registry.h"
#include "engine/physics/Physics.h"
#include "game/Common.h"
#include "game/combat/ProjectileMovementBase.h"
#include "game/merge/WeaponItemDataSO.h"

class UnitController;

class PlayerProjectile : public Behaviour {
public:
    COMPONENT_TYPE(PlayerProjectile)

    static constexpr float kLifetime = 4;

    Ref<ProjectileMovementBase> movement;
    Ref<Merge3D::WeaponItemDataSO> data;
    Ref<UnitController> target;
    Vector3 previousPosition;
    bool isInitialized = false;
    bool isDestroy = false;
    AssetRef<GameObject> disableFx;
    Tween destroyTween;
    AssetRef<AudioClip> soundfx;

    void Init(Merge3D::WeaponItemDataSO* data, UnitController* target, Vector3 targetPoint);
    void ProcessHit(GameObject* hitObject, Vector3 hitNormal);
    // Back to the pool, with its sound and end effect.
    void ReturnToPool();

    void Visit(Archive& a) override {
        a("movement", movement)("isDestroy", isDestroy)("disableFx", disableFx)("soundfx", soundfx);
    }

protected:
    void Update() override;
    void OnDisable() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(Collider* other) override;
};
