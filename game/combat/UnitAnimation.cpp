/*
 * Plays a unit's animations by cross-fading between named animator states and swapping the clips
 * behind two of them. Timed actions go through StartWait, which keeps a single WaitAnimationDone
 * routine running; when it ends, the unit falls back to the "PreHit" state. That routine also sets
 * isAttacking, which holds back UpdateMove during an attack.
 */
#include "game/combat/UnitAnimation.h"

#include "game/combat/UnitController.h"

REGISTER_COMPONENT(UnitAnimation);
INVOKABLE(UnitAnimation, OnAttackStart);

void UnitAnimation::Visit(Archive& a) {
    a("owner", owner)("animator", animator)("attackClips", attackClips)("idleClips", idleClips);
    a("dummyIdleClip", dummyIdleClip)("dummyAttackClip", dummyAttackClip)("hurtClip", hurtClip);
}

void UnitAnimation::Awake() {
    if (animator && animator->runtimeAnimatorController()) {
        // The override controller wraps the one the animator had, and must be in place before
        // PlayRandomIdle swaps its first clip.
        overrideController = AnimatorOverrideController::Create(animator->runtimeAnimatorController());
        animator->SetRuntimeAnimatorController(overrideController);
    }
    PlayRandomIdle();
}

void UnitAnimation::CrossFade(int hash, float duration) {
    if (animator) animator->CrossFade(hash, duration, 0, 0);
}

void UnitAnimation::Override(const AssetRef<AnimationClip>& original, AnimationClip* clip) {
    // The dummy clip is the key and `clip` plays in its place; if either is null or there is no
    // override controller, the mapping stays as it was.
    if (overrideController && original && clip) (*overrideController)[original.get()] = clip;
}

void UnitAnimation::StartWait(float duration, bool isAttackAnim, std::function<void()> onActionDone) {
    // An older wait left running would clear isAttacking and fade to "PreHit" in the middle of the
    // new action. The stopped wait never gets to its onActionDone.
    StopRoutine(currentAnimRoutine);
    currentAnimRoutine = StartRoutine(WaitAnimationDone(duration, isAttackAnim, std::move(onActionDone)));
}

void UnitAnimation::PlayRandomIdle() {
    if (idleClips.empty()) return;
    // Relies on Range leaving out its upper bound: with 3 clips the index is 0, 1 or 2.
    Override(dummyIdleClip,
             idleClips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(idleClips.size())))].get());
    CrossFade(idleHash, kFade);
}

void UnitAnimation::PlayIdle(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= idleClips.size()) return;
    Override(dummyIdleClip, idleClips[static_cast<std::size_t>(index)].get());
    CrossFade(idleHash, kFade);
}

void UnitAnimation::UpdateMove(bool isMoving) {
    // Fades only when the answer changes, since callers may report movement every frame and each
    // fade would start the state over.
    if (isAttacking || isMoving == wasMoving) return;
    wasMoving = isMoving;
    CrossFade(isMoving ? movingHash : preHitHash, kFade);
}

void UnitAnimation::PlayRandomAttack() {
    if (attackClips.empty()) return;
    AnimationClip* clip =
        attackClips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(attackClips.size())))].get();
    Override(dummyAttackClip, clip);
    CrossFade(attackHash, kFade);
    StopRoutine(currentAnimRoutine);
    if (owner) owner->StartWeaponCollider();
    // The callback holds a Ref and tests it, as the unit may be gone when the wait ends.
    Ref<UnitController> unit = owner;
    StartWait(clip ? clip->length : 0, true, [unit] {
        if (unit) unit->EndWeaponCollider();
    });
}

// Returns the clip's length so that the caller can time the action, or 0 with nothing played for a
// null clip. Unlike PlayRandomAttack it leaves the weapon colliders alone.
float UnitAnimation::PlaySpecificAction(AnimationClip* clip) {
    if (!clip) return 0;
    Override(dummyAttackClip, clip);
    CrossFade(attackHash, kFade);
    StartWait(clip->length, true, nullptr);
    return clip->length;
}

void UnitAnimation::PlayHurt() {
    if (!hurtClip) return;
    CrossFade(hurtHash, kQuickFade);
    // Replaces a running attack wait and, through the false, ends the attacking state.
    StartWait(hurtClip->length, false, nullptr);
}

void UnitAnimation::ReturnToIdle() {
    CrossFade(preHitHash, kFade);
}

void UnitAnimation::PlayChase() {
    CrossFade(chaseHash, kQuickFade);
    // Without this a pending wait would later fade from the chase to "PreHit".
    StopRoutine(currentAnimRoutine);
}

void UnitAnimation::ToggleAnimator(bool isEnabled) {
    if (animator) animator->SetEnabled(isEnabled);
}

Routine UnitAnimation::WaitAnimationDone(float duration, bool isAttackAnim,
                                         std::function<void()> onActionDone) {
    isAttacking = isAttackAnim;
    co_await WaitForSeconds{duration};
    CrossFade(preHitHash, kFade);
    isAttacking = false;
    // The unit now shows "PreHit", so the next UpdateMove(true) must count as a change and fade to
    // "Moving".
    wasMoving = false;
    if (onActionDone) onActionDone();
}
