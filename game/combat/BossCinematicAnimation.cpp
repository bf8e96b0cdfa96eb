/*
 * Plays the boss's clips through one animator state and reports when each has run its length.
 * PlaySpecificClip swaps the clip into that state and starts a timer routine; PlayNextHurt and
 * PlayHitBuyWeapon build on it and return to idle afterwards. The INVOKABLE methods are cues for
 * the trail, sounds, effects, the impact callback and the face change.
 */
#include "game/combat/BossCinematicAnimation.h"

#include "game/combat/TapBossRoom.h"
#include "game/flow/GameManager.h"

#include <algorithm>

REGISTER_COMPONENT(BossCinematicAnimation);
INVOKABLE(BossCinematicAnimation, StartTrail);
INVOKABLE(BossCinematicAnimation, EndTrail);
INVOKABLE(BossCinematicAnimation, OnImpact);
INVOKABLE(BossCinematicAnimation, OnElectricOn);
INVOKABLE(BossCinematicAnimation, OnElectricBody);
INVOKABLE(BossCinematicAnimation, OnToilet);
INVOKABLE(BossCinematicAnimation, OnBreakGlass);
INVOKABLE(BossCinematicAnimation, OnBreakBox);
INVOKABLE(BossCinematicAnimation, OnWall);
INVOKABLE(BossCinematicAnimation, OnNewFace);

namespace {
void PlaySound(const AssetRef<AudioClip>& clip) {
    if (Manager::SoundManager* sound = GameManager::GameSoundManager()) sound->PlaySoundFX(clip);
}
void Activate(const Ref<GameObject>& go) {
    if (GameObject* o = go.get()) o->SetActive(true);
}
} // namespace

void BossCinematicAnimation::Visit(Archive& a) {
    a("animator", animator)("idleClip", idleClip)("introClip", introClip)("hitWeapon", hitWeapon);
    a("hurtClips", hurtClips)("dummyActionClip", dummyActionClip);
    a("hurtClip", hurtClip)("electicOn", electicOn)("electricBody", electricBody)("electricFx", electricFx);
    a("body", body)("cloth", cloth)("breakGlass", breakGlass)("breakBox", breakBox)("onWall", onWall);
    a("stunFace", stunFace)("tampBossRoom", tampBossRoom)("particle", particle);
}

void BossCinematicAnimation::Awake() {
    if (animator && animator->runtimeAnimatorController()) {
        // The override wraps the controller already on the animator, so that controller has to be
        // read before it is replaced.
        overrideController = AnimatorOverrideController::Create(animator->runtimeAnimatorController());
        animator->SetRuntimeAnimatorController(overrideController);
    }
    PlayIdle();
}

Routine BossCinematicAnimation::WaitClip(float seconds, std::function<void()> onDone) {
    co_await WaitForSeconds{seconds};
    // Cleared before the callback, because onDone may start another clip and store a new handle
    // here; clearing afterwards would lose it, and that clip's timer could no longer be stopped.
    currentAnimRoutine = RoutineHandle();
    if (onDone) onDone();
}

// Returns the clip's length in seconds, or 0 for a null clip, in which case nothing plays and
// onActionDone is not called.
float BossCinematicAnimation::PlaySpecificClip(AnimationClip* clip, std::function<void()> onActionDone) {
    if (!clip) return 0;
    // dummyActionClip is the key of the slot to fill: the action state stays the same and only the
    // clip mapped to it changes.
    if (overrideController && dummyActionClip) (*overrideController)[dummyActionClip] = clip;
    if (animator) animator->CrossFade(actionHash, kFade, 0, 0);
    // Starting a clip cancels the timer of the one before, so an interrupted clip's callback does
    // not run.
    StopRoutine(currentAnimRoutine);
    currentAnimRoutine = StartRoutine(WaitClip(clip->length, std::move(onActionDone)));
    return clip->length;
}

// Steps through hurtClips in order and then stays on the last. With 3 clips the calls play 0, 1,
// 2, 2 and so on. An empty list completes at once and returns 0.
float BossCinematicAnimation::PlayNextHurt(std::function<void()> onComplete) {
    if (hurtClips.empty()) {
        if (onComplete) onComplete();
        return 0;
    }
    const int count = static_cast<int>(hurtClips.size());
    const int i = std::min(currentHurtIndex, count - 1);
    // The index stops at the clip count: after the last of 3 clips it is 3, which the callback
    // reads as no return to idle.
    currentHurtIndex = i + 1;
    Ref<BossCinematicAnimation> self = this;
    return PlaySpecificClip(hurtClips[static_cast<std::size_t>(i)].get(), [self, onComplete] {
        // The boss keeps the last hurt pose after the last clip.
        if (self && self->currentHurtIndex < static_cast<int>(self->hurtClips.size())) self->PlayIdle();
        if (onComplete) onComplete();
    });
}

float BossCinematicAnimation::PlayHitBuyWeapon(std::function<void()> onComplete) {
    Ref<BossCinematicAnimation> self = this;
    return PlaySpecificClip(hitWeapon.get(), [self, onComplete] {
        if (self) self->PlayIdle();
        if (onComplete) onComplete();
    });
}

void BossCinematicAnimation::PlayIdle() {
    if (animator) animator->CrossFade(idleHash, kFade, 0, 0);
}

void BossCinematicAnimation::StartTrail() {
    if (ParticleSystem* ps = particle.get()) ps->Play();
}

void BossCinematicAnimation::EndTrail() {
    if (ParticleSystem* ps = particle.get()) ps->Stop(true, ParticleSystemStopBehavior::StopEmitting);
}

// Passes the moment of impact to whoever set OnHurt; with no callback set it does nothing.
void BossCinematicAnimation::OnImpact() {
    if (OnHurt) OnHurt();
}

void BossCinematicAnimation::OnElectricOn() {
    Activate(electricFx);
    PlaySound(electicOn);
}

void BossCinematicAnimation::OnElectricBody() {
    auto flash = [](const Ref<Renderer>& r, Color to) {
        Material* m = r ? r->material() : nullptr;
        if (!m) return;
        // Starting from white makes the whole darkening show again, even if an earlier flash left
        // the material dark.
        m->color = Color::white;
        engine::RenderTweens::Color(m, to, 2);
    };
    // The body ends darker than the cloth. Either one is skipped if it has no renderer or
    // material, and the sound still plays.
    flash(body, Color(0.1f, 0.1f, 0.1f, 1));
    flash(cloth, Color(0.2f, 0.2f, 0.2f, 1));
    PlaySound(electricBody);
}

void BossCinematicAnimation::OnToilet() {
    PlaySound(hurtClip);
}

void BossCinematicAnimation::OnBreakGlass() {
    Activate(breakGlass);
}

void BossCinematicAnimation::OnBreakBox() {
    Activate(breakBox);
}

void BossCinematicAnimation::OnWall() {
    Activate(onWall);
    PlaySound(hurtClip);
}

void BossCinematicAnimation::OnNewFace() {
    if (TapBossRoom* room = tampBossRoom.get()) room->ChangeFace(stunFace.get());
}
