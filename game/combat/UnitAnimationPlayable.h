/*
 * Declares the playable-graph animation of a unit. Callers report movement through UpdateMove and
 * start attacks with PlayRandomAttack; the return to locomotion is scheduled from there. The graph
 * is built in Awake and destroyed in OnDestroy, so the mixers are usable only in between.
 */
#pragma once
// A unit's animation on a playable graph: idle and walk blended by speed, an attack blended over them.
#include "engine/anim/Animation.h"
#include "engine/content/Registry.h"
#include "game/Common.h"

#include <vector>

class UnitController;

class UnitAnimationPlayable : public Behaviour {
public:
    COMPONENT_TYPE(UnitAnimationPlayable)

    AssetRef<AnimationClip> idleClip;
    AssetRef<AnimationClip> moveClip;
    AssetRef<AnimationClip> hurtClip;
    std::vector<AssetRef<AnimationClip>> attackClips;
    Ref<Animator> animator;
    float blendTime = 0.2f;
    // 0 is all idle and 1 is all move; Update walks it towards the side isMoving asks for.
    float currentLocomotionBlend = 0;
    PlayableGraph graph;
    AnimationMixerPlayable rootMixer;
    AnimationMixerPlayable locomotionMixer;
    AnimationClipPlayable currentAttackPlayable;
    bool isDead = false;
    bool isMoving = false;
    bool isAttacking = false;
    Ref<UnitController> owner;

    bool IsAttacking() const { return isAttacking; }

    void Init(UnitController* ownerController) { owner = ownerController; }
    // Only notes the wish; the weights follow in Update.
    void UpdateMove(bool moving) { isMoving = moving; }
    void PlayRandomAttack();
    void BackToLocomotion();
    void ToggleAnimator(bool isEnabled);
    Routine BlendRoutine(int fromInput, int toInput, float time);

    void Visit(Archive& a) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
