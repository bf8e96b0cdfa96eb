/*
 * Animates a unit with a playable graph of two mixers instead of animator states. The locomotion
 * mixer blends idle and move and feeds input 0 of the root mixer; the current attack clip feeds
 * input 1. Update shifts the locomotion weights each frame, while PlayRandomAttack and
 * BackToLocomotion start routines that shift the root weights. Once isDead is set, the locomotion
 * blend and the return from an attack stop.
 */
#include "game/combat/UnitAnimationPlayable.h"

#include "game/combat/UnitController.h"

REGISTER_COMPONENT(UnitAnimationPlayable);
// The name must match the string that PlayRandomAttack hands to Invoker.
INVOKABLE(UnitAnimationPlayable, BackToLocomotion);

void UnitAnimationPlayable::Visit(Archive& a) {
    a("idleClip", idleClip)("moveClip", moveClip)("hurtClip", hurtClip)("attackClips", attackClips);
    a("animator", animator)("blendTime", blendTime)("owner", owner);
}

void UnitAnimationPlayable::Awake() {
    graph = PlayableGraph::Create(gameObject()->name() + "_AnimGraph");
    auto output = AnimationPlayableOutput::Create(graph, "Animation", animator.get());
    rootMixer = AnimationMixerPlayable::Create(graph, 3);
    output.SetSourcePlayable(rootMixer);
    locomotionMixer = AnimationMixerPlayable::Create(graph, 3);
    graph.Connect(locomotionMixer, 0, rootMixer, 0);
    graph.Connect(AnimationClipPlayable::Create(graph, idleClip.get()), 0, locomotionMixer, 0);
    graph.Connect(AnimationClipPlayable::Create(graph, moveClip.get()), 0, locomotionMixer, 1);
    graph.Connect(AnimationClipPlayable::Create(graph, hurtClip.get()), 0, locomotionMixer, 2);
    locomotionMixer.SetInputWeight(0, 1);
    locomotionMixer.SetInputWeight(1, 0);
    // Starts fully on locomotion; input 1 has nothing connected until the first attack.
    rootMixer.SetInputWeight(0, 1);
    rootMixer.SetInputWeight(1, 0);
    graph.Play();
}

void UnitAnimationPlayable::Update() {
    if (isDead) return;
    // A full change takes blendTime seconds: at 0.2 and a frame of 0.02 the step is 0.1, so ten
    // frames. A blendTime of 0 switches in one frame.
    const float step = blendTime > 0 ? Time::deltaTime / blendTime : 1.0f;
    currentLocomotionBlend = Mathf::MoveTowards(currentLocomotionBlend, isMoving ? 1.0f : 0.0f, step);
    // The two weights add up to 1.
    locomotionMixer.SetInputWeight(0, 1 - currentLocomotionBlend);
    locomotionMixer.SetInputWeight(1, currentLocomotionBlend);
}

void UnitAnimationPlayable::PlayRandomAttack() {
    if (attackClips.empty() || !graph.IsValid()) return;
    isAttacking = true;
    AnimationClip* clip =
        attackClips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(attackClips.size())))].get();
    // Input 1 has to be free before the new clip is connected, and the old playable would
    // otherwise stay in the graph.
    if (currentAttackPlayable.IsValid()) {
        graph.Disconnect(rootMixer, 1);
        currentAttackPlayable.Destroy();
    }
    currentAttackPlayable = AnimationClipPlayable::Create(graph, clip);
    graph.Connect(currentAttackPlayable, 0, rootMixer, 1);
    StartRoutine(BlendRoutine(0, 1, blendTime));
    // Starts the way back early so that the blend ends with the clip: a clip of 1 s with blendTime
    // 0.2 begins to fade out at 0.8 s.
    Invoker::Invoke(this, "BackToLocomotion", (clip ? clip->length : 0) - blendTime);
}

void UnitAnimationPlayable::BackToLocomotion() {
    if (!graph.IsValid() || isDead) return;
    isAttacking = false;
    StartRoutine(BlendRoutine(1, 0, blendTime));
}

void UnitAnimationPlayable::ToggleAnimator(bool isEnabled) {
    // Works one way only: false marks the unit dead and stops the graph, true changes nothing.
    if (isEnabled) return;
    isDead = true;
    if (graph.IsValid()) graph.Stop();
}

Routine UnitAnimationPlayable::BlendRoutine(int fromInput, int toInput, float time) {
    float elapsed = 0;
    while (elapsed < time) {
        elapsed += Time::deltaTime;
        const float w = elapsed / time;
        rootMixer.SetInputWeight(fromInput, 1 - w);
        rootMixer.SetInputWeight(toInput, w);
        co_await NextFrame{};
    }
    // Settles on exact weights whatever the last step came to. With a time of 0 the loop is
    // skipped and this is the whole blend.
    rootMixer.SetInputWeight(fromInput, 0);
    rootMixer.SetInputWeight(toInput, 1);
}

void UnitAnimationPlayable::OnDestroy() {
    if (graph.IsValid()) graph.Destroy();
}
