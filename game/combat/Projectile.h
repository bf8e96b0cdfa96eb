#pragma once
// An enemy's thrown projectile: flies to a point near the player's hurt box along a line or an arc. The
// player's weapon shatters it, bats it away or sends it back to kill its thrower.
#include "engine/content/Registry.h"
#include "engine/physics/Physics.h"
#include "game/Common.h"
#include "game/combat/IDamageable.h"

#include <vector>

class UnitController;

enum class ProjectileReaction { Shatter = 0, DeflectRandom = 1, ReflectToSender = 2 };
enum class ProjectileTrajectory { Straight = 0, Curved = 1 };

template <> struct engine::EnumNames<ProjectileReaction> {
    static constexpr std::pair<ProjectileReaction, const char*> table[] = {
        {ProjectileReaction::Shatter, "Shatter"},
        {ProjectileReaction::DeflectRandom, "DeflectRandom"},
        {ProjectileReaction::ReflectToSender, "ReflectToSender"},
    };
};
template <> struct engine::EnumNames<ProjectileTrajectory> {
    static constexpr std::pair<ProjectileTrajectory, const char*> table[] = {
        {ProjectileTrajectory::Straight, "Straight"},
        {ProjectileTrajectory::Curved, "Curved"},
    };
};

class Projectile : public Behaviour, public IDamageable {
public:
    COMPONENT_TYPE(Projectile)

    // A projectile sent off by the weapon is removed after this long, or once this far from where it
    // was thrown, whether or not it touched anything.
    static constexpr float kDeflectedLifetime = 3;
    static constexpr float kMaxTravel = 60;

    ProjectileReaction reactionType = ProjectileReaction::Shatter;
    ProjectileTrajectory trajectoryType = ProjectileTrajectory::Straight;
    float speed = 10;
    AssetRef<GameObject> shatterVfx;
    AssetRef<GameObject> contactVfx;
    Ref<Rigidbody> rb;
    float curveHeight = 3;
    float randomTargetRadius = 1.5f;
    Ref<UnitController> sender;
    Vector3 startPos;
    Vector3 targetPos;
    Vector3 moveDirection;
    bool isDeflected = false;
    bool isDead = false;
    float flightProgress = 0;
    float totalDistance = 0;

    void Init(UnitController* shooter, Transform* targetHurtBox);
    void TakeDamage(float amount, Vector3 hitDirection, bool canSplitBody) final;
    bool IsDead() final { return isDead; }
    void DestroyProjectile();

    void Visit(Archive& a) override;

protected:
    void Update() override;
    void OnTriggerEnter(Collider* other) override;

private:
    void Fly();
    void HitEnemy(UnitController* unit);
    Vector3 SenderAimPoint() const;
    void SpawnVfx(const AssetRef<GameObject>& vfx);

    float deflectedTime = 0;
    // Player hurt boxes already flashed: each of the body's colliders reports the same contact.
    std::vector<int> touched;
};
