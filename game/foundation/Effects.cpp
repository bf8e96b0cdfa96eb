/*
 * Plays pooled effects and sends them back when they end. Activation reaches PlayFx through
 * OnEnable; a one-shot effect then waits either for its animation length or for its particles'
 * stop event, and both paths finish in Despawn. The manager spawns effects from its prototypes,
 * and for smoke and blink it also runs a timed routine that returns them. Disabling an effect or
 * the manager stops its routines, so their pending waits end there.
 */
#include "game/foundation/Effects.h"

#include "game/foundation/HelperTool.h"

REGISTER_COMPONENT(BaseEffect);
REGISTER_COMPONENT(AnimationEffect);
REGISTER_COMPONENT(EffectManager);

// ---- BaseEffect

void BaseEffect::Visit(Archive& a) { a("loop", loop); }

// PlayFx is virtual, so the derived effect starts here on every activation, including each reuse
// from the pool.
void BaseEffect::OnEnable() { PlayFx(); }

void BaseEffect::OnDisable() { StopAllRoutines(); }

void BaseEffect::Play(std::function<void()> /*callBackDepsanw*/) { PlayFx(); }

void BaseEffect::Play(const Vector3& position) {
    if (!transform()->parent())
        transform()->SetPosition(position);
    else
        transform()->SetLocalPosition(position);
}

void BaseEffect::Despawn() { HelperTool::Despawn(gameObject()); }

// ---- AnimationEffect

void AnimationEffect::Visit(Archive& a) {
    BaseEffect::Visit(a);
    a("useAnimator", useAnimator)("animator", animator)("particles", particles)("sortingGroup", sortingGroup);
}

// Starting is left to PlayFx, which for a one-shot effect attaches the stop listener before it
// plays the particles.
void AnimationEffect::Awake() {
    if (particles) particles->main.playOnAwake = false;
}

void AnimationEffect::PlayFx() {
    if (!loop && useAnimator) {
        // The wait is the length of the state current on layer 0 at this moment; without an
        // animator it is 0 s.
        const float length = animator ? animator->GetCurrentAnimatorStateInfo(0).length : 0.0f;
        StartRoutine(DespawnAfter(length));
        return;
    }
    if (!loop) {
        if (!particles) return;
        particles->main.stopAction = ParticleSystemStopAction::Callback;
        // PlayFx can run repeatedly, from OnEnable and from Play, so the handler is added only
        // when the particle system differs from the one already listened to. Otherwise one stop
        // would call ParticlesStopped several times.
        if (listenedTo.get() != particles.get()) {
            if (listenedTo) listenedTo->onStopped.Remove(stopToken);
            listenedTo = particles;
            stopToken = particles->onStopped.Add(this, &AnimationEffect::ParticlesStopped);
        }
        particles->Play();
        return;
    }
    if (particles) particles->Play();
}

// OnDisable also stops the particles, so a stop can be reported for an effect that is already
// inactive; the active test keeps that from despawning it again.
void AnimationEffect::ParticlesStopped() {
    // Only a run started by PlayFx returns the effect; a looping one stays.
    if (!loop && isActiveAndEnabled()) Despawn();
}

void AnimationEffect::Play(const Vector3& position) {
    BaseEffect::Play(position);
    PlayFx();
}

void AnimationEffect::SortingLayer(int value) {
    if (sortingGroup) sortingGroup->sortingOrder = value;
}

// This replaces the base version, so it stops the routines itself: a DespawnAfter still waiting
// must not act on an object that has already been put away.
void AnimationEffect::OnDisable() {
    StopAllRoutines();
    if (particles) particles->Stop(true, ParticleSystemStopBehavior::StopEmitting);
    Tweens::Kill(transform(), false);
}

void AnimationEffect::OnDestroy() {
    // The token belongs to listenedTo, which can differ from particles if that field was
    // reassigned, so the handler is removed from the system it was added to.
    if (listenedTo) listenedTo->onStopped.Remove(stopToken);
    listenedTo = nullptr;
}

Routine AnimationEffect::DespawnAfter(float seconds) {
    co_await WaitForSeconds{seconds};
    Despawn();
}

// ---- EffectManager

void EffectManager::Visit(Archive& a) {
    a("prefSmoke", prefSmoke)("prefBlink", prefBlink)("prefObjectShuffle", prefObjectShuffle);
    a("_timeOutBooster", _timeOutBooster)("_timeOutBooster2", _timeOutBooster2)("_timeOutCoint", _timeOutCoint);
    a("_speedMoveCoin", _speedMoveCoin)("_forceJumpItem", _forceJumpItem)("_timeJumpItem", _timeJumpItem);
    a("_timeMoveBlocker", _timeMoveBlocker);
    a("_animationCurveFindObject", _animationCurveFindObject)("_animationCurveJump", _animationCurveJump);
    a("_animationCurveHoldCoin", _animationCurveHoldCoin)("_animationCurveHoldCoinOut", _animationCurveHoldCoinOut);
    a("_animationCurveBooster", _animationCurveBooster)("_animationCurveBooster2", _animationCurveBooster2);
    a("coinHolder", coinHolder);
}

void EffectManager::ShowEffectSmoke(const Vector2& from) { StartRoutine(SmokeRoutine(from)); }

void EffectManager::ShowBlinkEffect(const Vector2& from) { StartRoutine(BlinkRoutine(from)); }

void EffectManager::ShowFxShuffle(Transform* parent) {
    GameObject* prototype = prefObjectShuffle.get();
    // The parent is reported first, so when both are missing the warning says "no parent".
    if (!prototype || !parent) {
        Log::Warning(std::string("EffectManager.ShowFxShuffle: ") + (!parent ? "no parent" : "no template") +
                     "; skipped");
        return;
    }
    GameObject* fx = HelperTool::Spawn(prototype->transform(), parent->position(), Quaternion::identity, parent);
    if (!fx) return;
    fx->transform()->SetPosition(parent->position());
    // Once detached, the effect no longer follows the parent when that moves or is deactivated.
    fx->transform()->SetParent(nullptr, true);
}

void EffectManager::ShowEffectJump(Transform* /*template_*/, const Vector3& /*start*/, Transform* /*transDes*/,
                                   int /*quantityShow*/, std::function<void()> /*onStart*/,
                                   std::function<void()> /*onFinish*/) {
    StartRoutine(JumpRoutine());
}

// The position is taken by value because the routine lives on after ShowEffectSmoke returns, when
// a reference to the caller's vector could dangle.
Routine EffectManager::SmokeRoutine(Vector2 from) {
    const Vector3 at(from.x, from.y, 0);
    AnimationEffect* prototype = prefSmoke.get();
    AnimationEffect* fx =
        prototype ? HelperTool::Spawn<AnimationEffect>(prototype->transform(), at, Quaternion::identity, nullptr)
                  : nullptr;
    if (!fx) {
        Log::Warning("EffectManager.ShowEffectSmoke: no smoke effect; skipped");
        co_return;
    }
    // Held across the wait and tested afterwards, since the effect may be gone by then.
    Ref<AnimationEffect> effect(fx);
    fx->Play(at);
    co_await WaitForSeconds{1.0f};
    if (effect) HelperTool::Despawn(effect->gameObject());
}

Routine EffectManager::BlinkRoutine(Vector2 from) {
    // The wait comes before the spawn, so the blink is visible from 0.5 s to 1 s after the call.
    co_await WaitForSeconds{0.5f};
    const Vector3 at(from.x, from.y, 0);
    AnimationEffect* prototype = prefBlink.get();
    AnimationEffect* fx =
        prototype ? HelperTool::Spawn<AnimationEffect>(prototype->transform(), at, Quaternion::identity, nullptr)
                  : nullptr;
    if (!fx) {
        Log::Warning("EffectManager.ShowBlinkEffect: no blink effect; skipped");
        co_return;
    }
    Ref<AnimationEffect> effect(fx);
    fx->transform()->SetLocalRotation(Quaternion::Euler(-90, 0, 0));
    fx->Play(at);
    co_await WaitForSeconds{0.5f};
    if (effect) HelperTool::Despawn(effect->gameObject());
}

Routine EffectManager::JumpRoutine() { co_await WaitForSeconds{0.05f}; }

void EffectManager::OnDisable() { StopAllRoutines(); }
void EffectManager::OnDestroy() { StopAllRoutines(); }
