/*
 * Moves a pooled shot through its life: Init arms it and starts its timer, hits are looked for,
 * and ReturnToPool ends it. Hits come from two sources, a ray swept over each frame's path and the
 * physics callbacks, and both go through ProcessHit. The isInitialized flag is what makes a shot
 * count once, whichever source reports first.
 */
#include "game/combat/PlayerProjectile.h"

#include "engine/pool/SimplePool.h"
#include "game/combat/IDamageable.h"
#include "game/combat/ProjectileMovementBase.h"
#include "game/combat/UnitController.h"
#include "game/flow/GameManager.h"
#include "game/foundation/SoundManager.h"

REGISTER_COMPONENT(PlayerProjectile);

void PlayerProjectile::Init(Merge3D::WeaponItemDataSO* weapon, UnitController* unit, Vector3 targetPoint) {
    data = weapon;
    target = unit;
    if (movement) movement->InitMovement(targetPoint);
    // The sweep must begin where this throw begins; a reused shot would otherwise sweep from where
    // its last flight ended.
    previousPosition = transform()->position();
    isInitialized = true;
    // A reused shot may still have a timer from its previous throw, which would end this one
    // early.
    destroyTween.Kill();
    Ref<PlayerProjectile> self = this;
    destroyTween = Tweens::DelayedCall(
        kLifetime,
        [self] {
            if (self && self->gameObject()->activeSelf()) self->ReturnToPool();
        },
        true);
}

void PlayerProjectile::Update() {
    if (!isInitialized || !target) return;
    const Vector3 position = transform()->position();
    const Vector3 delta = position - previousPosition;
    // The ray covers the whole step since the last frame, so a fast shot cannot jump over its
    // target between two frames.
    const float distance = delta.magnitude();
    if (distance > 0) {
        // Whatever else the ray crosses is passed through, unharmed.
        for (const engine::RaycastHit& hit : Physics::RaycastAll(previousPosition, delta / distance, distance)) {
            // ProcessHit clears the flag on a hit, so the remaining colliders on the ray are
            // skipped.
            if (!isInitialized) break;
            if (hit.collider) ProcessHit(hit.collider->gameObject(), hit.normal);
        }
    }
    previousPosition = position;
}

void PlayerProjectile::ProcessHit(GameObject* hitObject, Vector3 hitNormal) {
    // A shot hurts once: after its hit it flies on harmless until its timer ends.
    if (!target || !isInitialized || !hitObject) return;
    IDamageable* damageable = hitObject->GetComponentInParent<IDamageable>();
    // Both sides are compared as IDamageable pointers; an object with nothing damageable above it
    // gives null and never matches.
    if (damageable != static_cast<IDamageable*>(target.get())) return;
    Merge3D::WeaponItemDataSO* weapon = data.get();
    // The normal points out of the surface, so its negative is the direction into the body. A shot
    // without weapon data deals 0 damage.
    target->TakeDamage(weapon ? weapon->damage : 0, -hitNormal, weapon && weapon->canSplit);
    isInitialized = false;
    if (isDestroy) ReturnToPool();
}

void PlayerProjectile::OnCollisionEnter(const engine::Collision& collision) {
    const Vector3 normal = collision.contactCount() > 0 ? collision.GetContact(0).normal : Vector3::zero;
    ProcessHit(collision.gameObject(), normal);
}

void PlayerProjectile::OnTriggerEnter(Collider* other) {
    if (!other) return;
    // A trigger gives no contact normal, so the direction from the other object towards the shot
    // stands in for it.
    const Vector3 away = transform()->position() - other->transform()->position();
    ProcessHit(other->gameObject(), away == Vector3::zero ? Vector3::zero : away.normalized());
}

void PlayerProjectile::ReturnToPool() {
    isInitialized = false;
    if (soundfx)
        if (Manager::SoundManager* sound = GameManager::GameSoundManager()) sound->PlaySoundFX(soundfx);
    if (disableFx) engine::SimplePool::Spawn(disableFx.get(), transform()->position(), Quaternion::identity);
    engine::SimplePool::Despawn(gameObject());
}

void PlayerProjectile::OnDisable() {
    isInitialized = false;
    destroyTween.Kill();
}
