/*
 * Holds a unit's hit points, target and life state, and passes movement and animation requests on
 * to its other components. A hit enters through TakeDamage and leads either to a knockback with
 * the hurt animation or to Die, which hands the body to the ragdoll. KnockdownRoutine is a longer
 * fall from which the unit gets up again. The flags isDead and isKnockedDown shut out further
 * hits, and the hurt box is switched off while the unit reels. Component references may be null,
 * and the calls on them are guarded.
 */
#include "game/combat/UnitController.h"

#include "game/combat/BaseBossRoom.h"
#include "game/combat/UnitAnimation.h"
#include "game/combat/UnitCombat.h"
#include "game/combat/UnitFaceController.h"
#include "game/combat/UnitMovement.h"
#include "game/combat/UnitRagdoll.h"
#include "game/combat/UnitStatsSO.h"
#include "game/combat/WeaponCollision.h"
#include "game/combat/WeaponController.h"
#include "game/flow/GameManager.h"
#include "game/foundation/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

REGISTER_COMPONENT(UnitController);

namespace {

// Null without a game manager or without its sound manager, so callers test the result.
Manager::SoundManager* Sound() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->soundManager.get() : nullptr;
}

// Drops the height before normalising, so the result is level: (3, 5, 4) becomes (0.6, 0, 0.8).
Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v.normalized();
}

} // namespace

void UnitController::Visit(Archive& a) {
    a("statsProfile", statsProfile)("unitAnim", unitAnim)("unitRagdoll", unitRagdoll)("unitCombat",
                                                                                      unitCombat);
    a("unitMovement", unitMovement)("unitFaceController", unitFaceController)("enemyLayer", enemyLayer);
    a("visualTrs", visualTrs)("hurtBox", hurtBox)("hitboxes", hitboxes)("knockdownDuration",
                                                                        knockdownDuration);
    a("knockbackForce", knockbackForce)("currentHp", currentHp)("lastAttackTime", lastAttackTime);
    a("currentTarget", currentTarget)("isDead", isDead)("isKnockedDown", isKnockedDown);
    a("AttachedBossRoom", AttachedBossRoom)("weaponController", weaponController)("dieSounds", dieSounds);
}

UnitStatsSO* UnitController::Stats() const {
    return statsProfile.get();
}
UnitAnimation* UnitController::UnitAnim() const {
    return unitAnim.get();
}
::UnitRagdoll* UnitController::UnitRagdoll() const {
    return unitRagdoll.get();
}
::UnitCombat* UnitController::UnitCombat() const {
    return unitCombat.get();
}
::UnitMovement* UnitController::UnitMovement() const {
    return unitMovement.get();
}
::UnitFaceController* UnitController::UnitFaceController() const {
    return unitFaceController.get();
}
bool UnitController::IsCinematicBoss() const {
    return AttachedBossRoom.get() != nullptr;
}
bool UnitController::IsAttacking() const {
    return unitAnim && unitAnim->isAttacking;
}
void UnitController::AddHitBox(WeaponCollision* hitbox) {
    // Only stores the hitbox; its owner and damage are set in Start, for those in the list by
    // then.
    hitboxes.emplace_back(hitbox);
}

void UnitController::RemoveHitBox(WeaponCollision* hitbox) {
    auto it = std::find_if(hitboxes.begin(), hitboxes.end(),
                           [hitbox](const Ref<WeaponCollision>& h) { return h.get() == hitbox; });
    // Removes the first match only; a hitbox that is not in the list changes nothing.
    if (it != hitboxes.end()) hitboxes.erase(it);
}

void UnitController::Start() {
    if (unitRagdoll) unitRagdoll->SetRagdoll(false);
    if (unitMovement) unitMovement->Init(this);
    UnitStatsSO* stats = Stats();
    // Without stats the hit points stay as loaded and the hitboxes are not initialised.
    if (!stats) return;
    currentHp = stats->maxHp;
    for (auto& h : hitboxes)
        if (h) h->Initialize(this, stats->damage);
}

void UnitController::SetHurtBoxActive(bool active) {
    if (hurtBox) hurtBox->gameObject()->SetActive(active);
}

// ---- damage

void UnitController::TakeDamage(float amount, Vector3 hitDirection, bool canSplitBody) {
    // Keeps Die from running twice, since Die has no such check of its own.
    if (isDead || isKnockedDown) return;
    // A negative (or not-a-number) hit would heal or poison the hit points.
    if (!(amount >= 0)) {
        Log::Warning(
            fmt::format("UnitController.TakeDamage: {} ignores a hit of {}", gameObject()->name(), amount));
        return;
    }
    if (auto* sound = Sound()) sound->PlayVibration(100);
    // Fires before the subtraction, so listeners still see the old hit points.
    OnTakeDameEvent.Invoke();
    // A hit of 0 gets this far too and still knocks the unit back.
    currentHp -= amount;
    if (currentHp <= 0) {
        Die(hitDirection, canSplitBody);
        return;
    }
    StartRoutine(IEKnockBack(hitDirection));
    if (unitAnim) unitAnim->PlayHurt();
    // PlayHurt stops the attack's wait, whose callback would have ended the weapon colliders, so
    // they are switched off here.
    DisableAllHitboxes();
}

// Slides the unit along the level part of the hit direction with its hurt box off, fast at first
// and slowing down.
Routine UnitController::IEKnockBack(Vector3 hitDirection) {
    SetHurtBoxActive(false);
    const Vector3 d = Flat(hitDirection);
    const Vector3 start = transform()->position();
    const Vector3 target = start + d * kKnockBackDistance;
    float elapsed = 0;
    while (elapsed < kKnockBackTime) {
        if (isDead) co_return; // the hurt box stays off
        elapsed += Time::deltaTime;
        // A quarter sine wave eases the slide: at half the time sin(45°) puts the unit about 0.71
        // of the way.
        const float t = Mathf::Clamp(std::sin(elapsed / kKnockBackTime * Mathf::PI / 2), 0.0f, 1.0f);
        const Vector3 position = start + (target - start) * t;
        transform()->SetPosition(position);
        // The movement component is told of each new position along with the transform.
        if (unitMovement) unitMovement->Warp(position);
        co_await NextFrame{};
    }
    // Waits out the remainder, so the hurt box is off for about the longer of the two times.
    if (knockdownDuration > kKnockBackTime) co_await WaitForSeconds{knockdownDuration - kKnockBackTime};
    // The unit may have died during the wait, and a dead unit must not become hittable again.
    if (!isDead) SetHurtBoxActive(true);
}

void UnitController::Die(Vector3 hitDirection, bool canSplitBody) {
    SetHurtBoxActive(false);
    if (auto* sound = Sound()) sound->PlayRandomSoundFX(dieSounds);
    // Set before OnDieEvent, so listeners find the unit already dead; a knockback still running
    // sees it and stops.
    isDead = true;
    DisableAllHitboxes();
    // The animator goes off before the ragdoll comes on, so that the two do not both drive the
    // bones.
    if (unitAnim) unitAnim->ToggleAnimator(false);
    if (unitRagdoll) unitRagdoll->SetRagdoll(true);
    // Used for a whole body only; a split body gets the fixed factor of 20.
    const float force = Random::Range(knockbackForce.x, knockbackForce.y);
    if (unitRagdoll) {
        if (canSplitBody)
            unitRagdoll->SplitBody(hitDirection * 20.0f);
        else
            unitRagdoll->ApplyImpact(hitDirection * force);
    }
    OnDieEvent.Invoke(this);
}

Routine UnitController::KnockdownRoutine(Vector3 hitDirection) {
    // From here until the end of the routine TakeDamage ignores every hit.
    isKnockedDown = true;
    DisableAllHitboxes();
    if (unitAnim) unitAnim->ToggleAnimator(false);
    if (unitRagdoll) unitRagdoll->SetRagdoll(true);
    SetHurtBoxActive(false);
    const int k = Random::Range(40, 70);
    if (unitRagdoll) unitRagdoll->ApplyImpact(hitDirection * static_cast<float>(k));
    co_await WaitForSeconds{knockdownDuration};
    // A unit that died while down stays a ragdoll.
    if (isDead) co_return;
    // Must come before the ragdoll is switched off, while the core bone still shows where the body
    // came to rest.
    AlignPositionToRagdoll();
    if (unitRagdoll) unitRagdoll->SetRagdoll(false);
    if (unitAnim) unitAnim->ToggleAnimator(true);
    // One more second out of reach while the unit gets up.
    co_await WaitForSeconds{1.0f};
    SetHurtBoxActive(true);
    isKnockedDown = false;
    // Restarts the attack delay, so AutoAttack does not act the moment the unit is up.
    lastAttackTime = Time::time();
}

void UnitController::AlignPositionToRagdoll() {
    Rigidbody* core = unitRagdoll ? unitRagdoll->CoreBone() : nullptr;
    if (!core) return;
    Transform* bone = core->transform();
    const Vector3 at = bone->position();
    // Follows the bone on the ground plane but keeps the unit's own height.
    transform()->SetPosition(Vector3(at.x, transform()->position().y, at.z));
    const Vector3 u = bone->up();
    // Turns the visual along the bone's up axis laid flat: a body lying along +x ends up facing
    // +x. A nearly upright bone has no usable level direction (the limit 0.001 is a squared
    // length, about 0.03), so the rotation is kept.
    if (u.x * u.x + u.z * u.z > 0.001f && visualTrs)
        visualTrs->SetRotation(Quaternion::LookRotation(Vector3(u.x, 0, u.z).normalized()));
}

// ---- targets

void UnitController::AutoAttack() {
    if (IsDead()) return;
    UnitStatsSO* stats = Stats();
    if (!stats) return;
    // With a delay of 2 and the last attack at 10, calls before 12 do nothing.
    if (Time::time() < lastAttackTime + stats->attackDelay) return;
    FindNearestTarget();
    // The delay restarts only when a target was found; with none in range the next call searches
    // again.
    if (!currentTarget) return;
    LookAtTarget();
    lastAttackTime = Time::time();
}

void UnitController::FindNearestTarget() {
    // Cleared first, so every way out without a find leaves no target.
    currentTarget = nullptr;
    UnitStatsSO* stats = Stats();
    if (!stats) return;
    const Vector3 here = transform()->position();
    Transform* best = nullptr;
    float bestDistance = 0;
    for (Collider* c : Physics::OverlapSphere(here, stats->detectRadius, enemyLayer)) {
        if (!c) continue;
        Transform* t = c->transform();
        // The unit's own hurt box may lie inside the sphere and must not be chosen.
        if (t == hurtBox.get()) continue;
        // Searches upwards because the collider may sit on a child of the object that takes the
        // damage.
        IDamageable* target = c->GetComponentInParent<IDamageable>();
        if (!target || target->IsDead()) continue;
        const float distance = Vector3::Distance(here, t->position());
        // Distance is measured to the collider's transform; at equal distance the first one found
        // stays.
        if (!best || distance < bestDistance) {
            best = t;
            bestDistance = distance;
        }
    }
    currentTarget = best;
}

void UnitController::LookAtTarget() {
    if (!currentTarget || !visualTrs) return;
    Vector3 v = (currentTarget->position() - visualTrs->position()).normalized();
    v.y = 0;
    // A target straight above or below leaves no level direction to turn to.
    if (v == Vector3::zero) return;
    // Covers a share of the remaining turn per call, 0.2 at a frame of 0.02, so it takes repeated
    // calls to face the target.
    visualTrs->SetRotation(
        Quaternion::Slerp(visualTrs->rotation(), Quaternion::LookRotation(v), Time::deltaTime * 10.0f));
}

// ---- forwarders

void UnitController::MoveTo(Vector3 destination) {
    if (unitMovement) unitMovement->MoveTo(destination);
}
void UnitController::StopMoving() {
    if (unitMovement) unitMovement->StopMoving();
}
void UnitController::Move(Vector3 direction, bool isUpdateMove) {
    if (unitMovement) unitMovement->ApplyMovement(direction, isUpdateMove);
}
void UnitController::FaceTarget(Vector3 targetPos) {
    if (unitMovement) unitMovement->FaceTarget(targetPos);
}
bool UnitController::RotateTo(Vector3 direction) {
    return unitMovement ? unitMovement->RotateTo(direction) : false;
}
void UnitController::PlayAnimAttack() {
    if (unitAnim) unitAnim->PlayRandomAttack();
}
void UnitController::PlayAnimIdle() {
    // Leads to the "PreHit" state, not to one of the idle clips.
    if (unitAnim) unitAnim->ReturnToIdle();
}
void UnitController::UpdateMoveAnimation(bool isMoving) {
    if (unitAnim) unitAnim->UpdateMove(isMoving);
}
float UnitController::PlayAction(AnimationClip* clip) {
    // Gives the clip's length for the caller to wait on, or 0 when nothing plays.
    return unitAnim ? unitAnim->PlaySpecificAction(clip) : 0;
}

void UnitController::Rotate(Vector3 direction) {
    UnitStatsSO* stats = Stats();
    if (!visualTrs || !stats || direction == Vector3::zero) return;
    // The direction is not flattened here, so a vertical part would tilt the visual.
    visualTrs->SetRotation(Quaternion::Slerp(visualTrs->rotation(), Quaternion::LookRotation(direction),
                                             stats->rotateSpeed * Time::deltaTime));
}

void UnitController::StartWeaponCollider() {
    // Called by UnitAnimation::PlayRandomAttack as the attack starts; EndWeaponCollider follows
    // when its wait runs out.
    for (auto& h : hitboxes)
        if (h) h->EnableTrigger();
}
void UnitController::EndWeaponCollider() {
    for (auto& h : hitboxes)
        if (h) h->DisableTrigger();
}
void UnitController::DisableAllHitboxes() {
    // For attacks cut short by a hit, a knockdown or death.
    for (auto& h : hitboxes)
        if (h) h->DisableTrigger();
}
