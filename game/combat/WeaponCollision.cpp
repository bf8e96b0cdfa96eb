/*
 * EnableTrigger arms the hitbox, and each LateUpdate then sweeps its box along the path covered
 * since the previous frame and passes the colliders found to ProcessHit. That method filters out
 * the wielder, the dead and those already hit, then deals damage, sound and effect. Projectiles
 * can also be struck through OnCollisionEnter, which does not use the list of hit targets.
 */
#include "game/combat/WeaponCollision.h"

#include "engine/pool/SimplePool.h"
#include "game/combat/Projectile.h"
#include "game/combat/UnitController.h"
#include "game/flow/GameManager.h"
#include "game/foundation/SoundManager.h"

#include <algorithm>

REGISTER_COMPONENT(WeaponCollision);

namespace {

Manager::SoundManager* Sound() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->soundManager.get() : nullptr;
}

} // namespace

void WeaponCollision::Initialize(UnitController* ownerUnit, float damage) {
    if (weaponItemDataSO) return;
    owner = ownerUnit;
    currentDamage = damage;
}

void WeaponCollision::Initialize(UnitController* ownerUnit, Merge3D::WeaponItemDataSO* data) {
    owner = ownerUnit;
    weaponItemDataSO = data;
    currentDamage = data ? data->damage : 0;
}

void WeaponCollision::EnableTrigger() {
    alreadyHitTargets.clear();
    // Without this the first sweep would start where the previous swing left off and hit things in
    // between.
    lastPosition = Centre();
    isAttacking = true;
}

void WeaponCollision::DisableTrigger() {
    alreadyHitTargets.clear();
    isAttacking = false;
}

void WeaponCollision::LateUpdate() {
    if (!isAttacking) return;
    if (owner && owner->IsDead()) return; // dead or knocked down
    const Vector3 current = Centre();
    const Vector3 delta = current - lastPosition;
    const float dist = delta.magnitude();
    // A nearly still hitbox has no usable direction, so it skips the sweep and keeps the last
    // swingDirection.
    if (dist > 0.001f) {
        swingDirection = delta / dist;
        // The cast takes half extents, so the default size of 0.2 by 1.5 by 0.2 is passed as 0.1,
        // 0.75, 0.1. Sweeping the whole distance keeps a fast swing from skipping over a thin
        // target between frames.
        const int count = Physics::BoxCastNonAlloc(
            lastPosition, hitBoxSize * 0.5f, swingDirection, hitResults, transform()->rotation(), dist,
            targetLayer.value, engine::QueryTriggerInteraction::Collide);
        // isAttacking is tested for each hit, so if dealing damage disarms the hitbox, the
        // remaining results are ignored.
        for (int i = 0; i < count && isAttacking; ++i)
            if (Collider* c = hitResults[static_cast<std::size_t>(i)].collider.get())
                ProcessHit(c, hitResults[static_cast<std::size_t>(i)].point);
    }
    lastPosition = current;
}

void WeaponCollision::PlayHitSound() const {
    Manager::SoundManager* sound = Sound();
    if (!sound) return;
    if (!sounds.empty())
        sound->PlayRandomSoundFX(sounds);
    else
        sound->PlayRandomHitSfx();
}

void WeaponCollision::ProcessHit(Collider* other, Vector3 hitPoint) {
    if (!other) return;
    IDamageable* target = other->GetComponentInParent<IDamageable>();
    if (!target) return;
    auto* targetComponent = dynamic_cast<Component*>(target);
    UnitController* wielder = owner.get();
    if (!targetComponent || (wielder && target == static_cast<IDamageable*>(wielder)) || target->IsDead())
        return;
    // The id belongs to the damageable component, not the collider, so a body with several
    // colliders is hurt once per arming.
    const int id = targetComponent->GetInstanceID();
    if (std::find(alreadyHitTargets.begin(), alreadyHitTargets.end(), id) != alreadyHitTargets.end()) return;

    const Vector3 from = wielder ? wielder->transform()->position() : transform()->position();
    Vector3 t = (targetComponent->transform()->position() - from).normalized();
    t.y = 0;
    // The push is mostly along the swing and partly away from the wielder. With the target along x
    // and the swing along z, h is (0.3, 0, 0.7), normalized to about (0.39, 0, 0.92); the fixed
    // lift then makes the push about (0.39, 0.20, 0.90).
    Vector3 h = t * 0.3f + swingDirection * 0.7f;
    h.y = 0;
    h = h.normalized();
    const Vector3 push = Vector3(h.x, 0.2f, h.z).normalized();
    target->TakeDamage(currentDamage, push, CanSplit());

    PlayHitSound();
    if (!hitFx.empty()) {
        // A sweep that starts inside the collider reports no point.
        const Vector3 at =
            hitPoint == Vector3::zero ? Physics::ClosestPoint(transform()->position(), other) : hitPoint;
        const auto& fx = hitFx[static_cast<std::size_t>(Random::Range(0, static_cast<int>(hitFx.size())))];
        if (GameObject* prefab = fx.get()) engine::SimplePool::Spawn(prefab, at, Quaternion::identity);
    }
    alreadyHitTargets.push_back(id);
}

void WeaponCollision::OnCollisionEnter(const engine::Collision& collision) {
    GameObject* other = collision.gameObject();
    if (!other) return;
    auto* projectile = dynamic_cast<Projectile*>(other->GetComponent<IDamageable>());
    if (!projectile) return;
    if (Manager::SoundManager* sound = Sound()) sound->PlayRandomSoundFX(sounds);
    projectile->TakeDamage(currentDamage, swingDirection, CanSplit());
}
