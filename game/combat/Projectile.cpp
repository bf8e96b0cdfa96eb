/*
 * Flies a thrown projectile by script until it arrives, touches an enemy or is struck. Init fixes
 * the start, the end and the distance, and must run before the first Update, since zero distance
 * ends the flight at once. TakeDamage is the weapon striking the projectile: it sets isDeflected,
 * after which Update stops steering and only counts down to removal while the rigid body carries
 * it. The isDead flag makes it ignore triggers and further strikes.
 */
#include "game/combat/Projectile.h"

#include "engine/content/Instantiate.h"
#include "game/combat/UnitController.h"
#include "game/combat/UnitRagdoll.h"
#include "game/flow/GameManager.h"
#include "game/foundation/SoundManager.h"

#include <algorithm>

REGISTER_COMPONENT(Projectile);

void Projectile::Visit(Archive& a) {
    a("reactionType", reactionType)("trajectoryType", trajectoryType)("speed", speed);
    a("shatterVfx", shatterVfx)("contactVfx", contactVfx)("rb", rb)("curveHeight", curveHeight);
    a("randomTargetRadius", randomTargetRadius);
}

void Projectile::Init(UnitController* shooter, Transform* targetHurtBox) {
    sender = shooter;
    startPos = transform()->position();
    const Vector2 r = Random::insideUnitCircle() * randomTargetRadius;
    // Without a hurt box the aim falls around the projectile's own start.
    const Vector3 box = targetHurtBox ? targetHurtBox->position() : startPos;
    // The scatter is horizontal and the aim is raised by 1: a box at (0, 1, 5) with r = (0.5, -1)
    // gives (0.5, 2, 4).
    targetPos = Vector3(box.x + r.x, box.y + 1, box.z + r.y);
    moveDirection = (targetPos - startPos).normalized();
    totalDistance = (targetPos - startPos).magnitude();
}

void Projectile::Update() {
    if (isDeflected) {
        // Batted away or sent back: it never flies on its own again, so it is removed here.
        deflectedTime += Time::deltaTime;
        if (deflectedTime >= kDeflectedLifetime ||
            (transform()->position() - startPos).magnitude() > kMaxTravel)
            Destroy(gameObject());
        return;
    }
    if (!isDead) Fly();
}

void Projectile::Fly() {
    // Also keeps the division below from dividing by zero.
    if (totalDistance <= 0) {
        DestroyProjectile();
        return;
    }
    // Progress is the share of the straight distance covered: at speed 10 over 20 units it grows
    // by 0.5 a second, so the flight takes 2 seconds. An arc takes just as long.
    flightProgress += speed / totalDistance * Time::deltaTime;
    if (flightProgress >= 1) {
        DestroyProjectile();
        return;
    }
    const float t = Mathf::Clamp01(flightProgress);
    Vector3 p = startPos + (targetPos - startPos) * t;
    // Adds a parabola that is zero at both ends and peaks halfway: 0.5 * 0.5 * 3 * 4 = 3, which is
    // curveHeight itself.
    if (trajectoryType == ProjectileTrajectory::Curved)
        p.y += (1 - flightProgress) * flightProgress * curveHeight * 4;
    const Vector3 here = transform()->position();
    // Faces along the step about to be taken, so the rotation is set before the position; a zero
    // step has no direction and is skipped.
    if (p != here) transform()->SetRotation(Quaternion::LookRotation(p - here));
    transform()->SetPosition(p);
}

void Projectile::SpawnVfx(const AssetRef<GameObject>& vfx) {
    if (vfx) Instantiate(vfx, transform()->position(), Quaternion::identity);
}

void Projectile::DestroyProjectile() {
    // Set first, so a trigger or strike arriving after this is ignored.
    isDead = true;
    SpawnVfx(shatterVfx);
    Destroy(gameObject());
}

void Projectile::OnTriggerEnter(Collider* other) {
    if (isDead || !other || other->gameObject()->tag() != "HurtBox") return;
    UnitController* unit = other->GetComponentInParent<UnitController>();
    if (!unit) return;
    // The projectile is not used up by the player and flies on.
    if (unit->gameObject()->tag() == "Player") {
        const int id = other->GetInstanceID();
        if (std::find(touched.begin(), touched.end(), id) != touched.end()) return;
        touched.push_back(id);
        // A hit on the player only flashes the screen and shakes the camera.
        unit->OnTakeDameEvent.Invoke();
        return;
    }
    if (unit->gameObject()->tag() == "Enemy") HitEnemy(unit);
}

void Projectile::HitEnemy(UnitController* unit) {
    UnitController* thrower = sender.get();
    if (!isDeflected) {
        // The projectile starts out beside its thrower, so touching the thrower must not count
        // until it has been struck.
        if (unit == thrower) return;
    } else if (reactionType == ProjectileReaction::ReflectToSender && unit != thrower) {
        return;
    }
    // The thrower's own hit points: a projectile sent back kills its thrower outright.
    const float amount = thrower ? thrower->CurrentHp() : 0;
    unit->TakeDamage(amount, moveDirection, false);
    DestroyProjectile();
}

// The caller must have checked that the sender exists; it is used here without a test.
Vector3 Projectile::SenderAimPoint() const {
    UnitController* thrower = sender.get();
    ::UnitRagdoll* ragdoll = thrower->UnitRagdoll();
    if (ragdoll && ragdoll->HeadPart()) return ragdoll->HeadPart()->transform()->position();
    // A thrower without a ragdoll is aimed at by its hurt box.
    if (thrower->HurtBox()) return thrower->HurtBox()->position() + Vector3(0, 1, 0);
    return thrower->transform()->position() + Vector3(0, 1, 0);
}

void Projectile::TakeDamage(float /*amount*/, Vector3 hitDirection, bool /*canSplitBody*/) {
    // Only the first strike counts.
    if (isDeflected || isDead) return;
    isDeflected = true;
    if (GameManager* gm = GameManager::Instance())
        if (gm->soundManager) gm->soundManager->PlayVibration(100);
    switch (reactionType) {
    case ProjectileReaction::Shatter:
        DestroyProjectile();
        return;
    case ProjectileReaction::DeflectRandom:
        // Flight by script is over, so the body is handed to physics before it is pushed. At speed
        // 10 a unit direction gives a velocity change of 30.
        if (rb) {
            rb->SetIsKinematic(false);
            rb->AddForce(hitDirection * speed * 3.0f, ForceMode::VelocityChange);
        }
        // Update tests isDeflected before isDead, so the countdown to removal still runs.
        isDead = true; // harmless from now on
        break;
    case ProjectileReaction::ReflectToSender: {
        if (!sender || sender->IsDead()) {
            DestroyProjectile();
            return;
        }
        const Vector3 dir = (SenderAimPoint() - transform()->position()).normalized();
        // HitEnemy passes this on as the hit direction, so the thrower is struck along the return
        // path. isDead stays false here, as the projectile still has to hit.
        moveDirection = dir;
        if (rb) {
            rb->SetIsKinematic(false);
            rb->AddForce(dir * speed * 4.0f, ForceMode::VelocityChange);
        }
        break;
    }
    default:
        return;
    }
    // Reached only by the two reactions that send the projectile off; a shattered one shows its
    // own effect instead.
    SpawnVfx(contactVfx);
}
