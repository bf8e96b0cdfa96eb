/*
 * Declares the component that plays a unit's idle, move, attack, hurt and chase animations.
 * Callers use the Play methods and UpdateMove; the private helpers do the fading, the clip swap
 * and the timing. The state shared between them is the override controller, the handle of the
 * current wait and the two flags isAttacking and wasMoving.
 */
#pragma once
// Drives a unit's animator through its six states, swapping the clips of "Idle" and "Attack" at run
// time, and tells the unit while an attack animation plays (an attacking unit does not move).
#include "engine/anim/Animation.h"
#include "engine/content/Registry.h"
#include "game/Common.h"

#include <functional>
#include <memory>
#include <vector>

class UnitController;

class UnitAnimation : public Behaviour {
public:
    COMPONENT_TYPE(UnitAnimation)

    static constexpr float kFade = 0.15f;
    static constexpr float kQuickFade = 0.1f;

    Ref<UnitController> owner;
    Ref<Animator> animator;
    std::vector<AssetRef<AnimationClip>> attackClips;
    std::vector<AssetRef<AnimationClip>> idleClips;
    // The dummy clips are keys for the override controller, so they must be the clips that the
    // animator's own controller uses in its "Idle" and "Attack" states.
    AssetRef<AnimationClip> dummyIdleClip;
    AssetRef<AnimationClip> dummyAttackClip;
    AssetRef<AnimationClip> hurtClip;
    // Stays null when Awake finds no animator or no controller on it; clip swaps then do nothing.
    std::shared_ptr<AnimatorOverrideController> overrideController;
    // The one wait in progress; starting another stops it first.
    RoutineHandle currentAnimRoutine;
    int movingHash = Animator::StringToHash("Moving");
    int attackHash = Animator::StringToHash("Attack");
    int hurtHash = Animator::StringToHash("Hurt");
    int idleHash = Animator::StringToHash("Idle");
    int preHitHash = Animator::StringToHash("PreHit");
    int chaseHash = Animator::StringToHash("Chase");
    // UnitController::IsAttacking reads this field directly.
    bool isAttacking = false;
    bool wasMoving = false;

    bool IsAttacking() const { return isAttacking; }
    float HurtDuration() const { return hurtClip ? hurtClip->length : 0; }

    void PlayRandomIdle();
    void PlayIdle(int index);
    void UpdateMove(bool isMoving);
    void PlayRandomAttack();
    float PlaySpecificAction(AnimationClip* clip);
    void PlayHurt();
    void ReturnToIdle();
    void PlayChase();
    void ToggleAnimator(bool isEnabled);
    Routine WaitAnimationDone(float duration, bool isAttackAnim, std::function<void()> onActionDone);
    void OnAttackStart() {}

    void Visit(Archive& a) override;

protected:
    void Awake() override;

private:
    void CrossFade(int hash, float duration);
    void Override(const AssetRef<AnimationClip>& original, AnimationClip* clip);
    void StartWait(float duration, bool isAttackAnim, std::function<void()> onActionDone);
};
