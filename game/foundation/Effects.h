#pragma once
// Pooled visual effects: they start when their object becomes active and, unless looping, return
// themselves to the pool when their particles stop or their animation state has run its length.
#include "engine/anim/Animation.h"
#include "engine/content/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "game/Common.h"

#include <functional>
#include <vector>

class BaseEffect : public Behaviour {
public:
    COMPONENT_TYPE(BaseEffect)

    bool loop = false; // a looping effect never returns itself to the pool

    // PlayFx; the callback is not used.
    virtual void Play(std::function<void()> callBackDepsanw);
    // Places the effect (world position without a parent, else local); does not start it.
    virtual void Play(const Vector3& position);
    virtual void PlayFx() {}
    // Back to the pool.
    virtual void Despawn();

    void Visit(Archive& a) override;

protected:
    void OnDisable() override; // stops its routines
    void OnEnable() override;  // PlayFx
};

class AnimationEffect : public BaseEffect {
public:
    COMPONENT_TYPE(AnimationEffect)

    bool useAnimator = false; // an animation rather than particles
    Ref<Animator> animator;
    Ref<ParticleSystem> particles;
    Ref<SortingGroup> sortingGroup;

    using BaseEffect::Play;
    // The base placement, then PlayFx.
    void Play(const Vector3& position) override;
    void PlayFx() override;
    void SortingLayer(int value);

    void Visit(Archive& a) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine DespawnAfter(float seconds);
    void ParticlesStopped();

    Ref<ParticleSystem> listenedTo;
    EventToken stopToken{};
};

// One key of a tuning curve.
struct EffectCurveKey {
    float time = 0;
    float value = 0;
    void Visit(Archive& a) { a("time", time)("value", value); }
};
using EffectCurve = std::vector<EffectCurveKey>;

class EffectManager : public Behaviour {
public:
    COMPONENT_TYPE(EffectManager)

    AssetRef<AnimationEffect> prefSmoke;
    AssetRef<AnimationEffect> prefBlink;
    AssetRef<GameObject> prefObjectShuffle;

    // Tuning that nothing reads yet.
    float _timeOutBooster = 0.55f;
    float _timeOutBooster2 = 0.55f;
    float _timeOutCoint = 0.55f;
    float _speedMoveCoin = 10;
    float _forceJumpItem = 10;
    float _timeJumpItem = 10;
    float _timeMoveBlocker = 0.75f;
    EffectCurve _animationCurveFindObject;
    EffectCurve _animationCurveJump;
    EffectCurve _animationCurveHoldCoin;
    EffectCurve _animationCurveHoldCoinOut;
    EffectCurve _animationCurveBooster;
    EffectCurve _animationCurveBooster2;
    Ref<Transform> coinHolder;

    // Smoke at (from, 0), returned to the pool after 1 s.
    void ShowEffectSmoke(const Vector2& from);
    // After 0.5 s, a blink at (from, 0) turned -90 degrees about X, returned 0.5 s later.
    void ShowBlinkEffect(const Vector2& from);
    // A shuffle effect at the parent's position, detached to the scene root; not returned by the manager.
    void ShowFxShuffle(Transform* parent);
    // Waits 0.05 s and ends: shows nothing, calls neither callback.
    void ShowEffectJump(Transform* template_, const Vector3& start, Transform* transDes, int quantityShow,
                        std::function<void()> onStart, std::function<void()> onFinish);

    void Visit(Archive& a) override;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine SmokeRoutine(Vector2 from);
    Routine BlinkRoutine(Vector2 from);
    Routine JumpRoutine();
};
