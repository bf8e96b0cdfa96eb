/*
 * Plays the states of an animator controller and poses the animator's transforms from their clips.
 * Each Step advances the playback of every layer, gathers the events crossed and starts
 * transitions, then Sample blends the clips through AnimationPose, and Dispatch sends the events
 * last. The Play and CrossFade calls only change a layer's playback records; the transforms follow
 * at the next Step. Play, the parameter calls and the state queries pass through Ready first,
 * which rebuilds layers and parameters when the controller was replaced or a restart is pending,
 * so the runtime state changes even from const methods.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/Methods.h"
#include "engine/anim/Playables.h"
#include "engine/content/Archive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

REGISTER_COMPONENT(Animator);

namespace {

// Created on first use, so it does not depend on the order in which static objects are
// initialised. Dead entries stay until UpdateAll removes them.
std::vector<Ref<Animator>>& Registry() {
    static std::vector<Ref<Animator>> animators;
    return animators;
}

StaticReset resetAnimators([] { Animator::ClearAll(); });

bool Finite(float f) {
    return std::isfinite(f);
}

} // namespace

// Matches both the bare state name and the layer-qualified one, such as "Run" and "Base.Run".
bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int h = AnimatorStringHash(name);
    return h == shortNameHash || h == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
    return AnimatorStringHash(tag) == tagHash;
}

// ---- controller and lifecycle

void Animator::Visit(Archive& a) {
    a("controller", controller)("speed", speed)("updateMode", updateMode)("applyRootMotion", applyRootMotion);
    a("keepAnimatorStateOnDisable", keepAnimatorStateOnDisable);
}

void Animator::Awake() {
    Registry().emplace_back(this);
}

// Only marks the restart; layers and parameters return to their defaults at the next call that
// goes through Ready.
void Animator::OnDisable() {
    if (!keepAnimatorStateOnDisable) restartPending = true;
}

void Animator::ClearAll() {
    Registry().clear();
}

// A controller set in code wins even when it is null, so setting null stops the one from the
// document as well.
RuntimeAnimatorController* Animator::runtimeAnimatorController() const {
    if (controllerSetInCode) return codeController.get();
    return controller.get();
}

void Animator::SetRuntimeAnimatorController(RuntimeAnimatorController* c) {
    // Ownership from the shared_ptr overload is given up, unless the caller passes that same
    // controller back, which must then stay alive.
    if (!ownedController || ownedController.get() != c) ownedController.reset();
    codeController = c;
    controllerSetInCode = true;
    restartPending = true;
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> c) {
    ownedController = std::move(c);
    codeController = ownedController.get();
    controllerSetInCode = true;
    restartPending = true;
}

// Stays false until the first Ready with a controller, and again while a restart is pending.
bool Animator::isInitialized() const {
    return boundOnce && bound && !restartPending;
}

bool Animator::hasBoundPlayables() const {
    return PlayableGraph::Drives(this);
}

// Binds on first use. Restart checks the same flag, so it does not bind a second time and lose the
// rest values.
AnimationPose& Animator::Pose() {
    if (!boundOnce) {
        pose.Bind(transform());
        boundOnce = true;
    }
    return pose;
}

// Forgets all rest values, so the transforms' present values become the new ones, and then resets
// states and parameters.
void Animator::Rebind() {
    pose.Bind(transform());
    boundOnce = true;
    restartPending = true;
    Ready();
}

// Puts every layer in its default state and every parameter at its default. It is const because
// queries can trigger it through Ready.
void Animator::Restart() const {
    RuntimeAnimatorController* rac = runtimeAnimatorController();
    const AnimatorController* c = rac ? rac->Controller() : nullptr;
    if (!boundOnce || bound.get() != rac) {
        // Another controller: its transforms are bound afresh (rest values kept for known paths).
        if (!boundOnce) pose.Bind(const_cast<Animator*>(this)->transform());
        boundOnce = true;
    }
    bound = rac;
    // Forgets the version bound before, so that Ready compares the controller's afresh.
    boundVersion = 0;
    restartPending = false;
    layers.clear();
    params.clear();
    // Cleared so that a parameter missing from the new controller is reported again.
    reportedParameters.clear();
    // With no controller, layers and params stay empty, and the index checks of the queries then
    // reject every layer.
    if (!c) return;
    for (const AnimatorControllerParameter& p : c->parameters)
        params.push_back({p.nameHash(), p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    layers.resize(c->layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        layers[i].current.state = c->layers[i].DefaultStateIndex();
        // The first layer has full weight whatever its defaultWeight says.
        layers[i].weight = i == 0 ? 1.0f : c->layers[i].defaultWeight;
    }
}

// Returns false when there is no controller to play. Callers must get true before they index
// layers.
bool Animator::Ready() const {
    RuntimeAnimatorController* rac = runtimeAnimatorController();
    if (restartPending || bound.get() != rac || !boundOnce) Restart();
    if (!rac || !rac->Controller()) return false;
    // The controller changed since it was last bound, for instance by edits in code. Running
    // playback and parameter values are kept; only what is new gets added.
    if (boundVersion != rac->Version()) {
        boundVersion = rac->Version();
        for (AnimationClip* clip : rac->animationClips())
            pose.BindClip(*clip);
        // Layers or states may have been added in code.
        const AnimatorController* c = rac->Controller();
        while (layers.size() < c->layers.size()) {
            Layer l;
            l.current.state = c->layers[layers.size()].DefaultStateIndex();
            l.weight = layers.empty() ? 1.0f : c->layers[layers.size()].defaultWeight;
            layers.push_back(std::move(l));
        }
        for (const AnimatorControllerParameter& p : c->parameters)
            if (std::none_of(params.begin(), params.end(),
                             [&](const Parameter& q) { return q.hash == p.nameHash(); }))
                params.push_back({p.nameHash(), p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
        // A layer that had no state to play picks up its default once there is one.
        for (std::size_t i = 0; i < layers.size(); ++i)
            if (layers[i].current.state < 0) layers[i].current.state = c->layers[i].DefaultStateIndex();
    }
    return true;
}

// ---- states

const AnimatorControllerLayer* Animator::ControllerLayer(int layer) const {
    RuntimeAnimatorController* rac = runtimeAnimatorController();
    const AnimatorController* c = rac ? rac->Controller() : nullptr;
    if (!c || layer < 0 || layer >= static_cast<int>(c->layers.size())) return nullptr;
    return &c->layers[layer];
}

const AnimatorState* Animator::State(int layer, int state) const {
    const AnimatorControllerLayer* l = ControllerLayer(layer);
    if (!l || state < 0 || state >= static_cast<int>(l->states.size())) return nullptr;
    return &l->states[state];
}

AnimationClip* Animator::ClipOf(int layer, int state) const {
    const AnimatorState* s = State(layer, state);
    if (!s) return nullptr;
    // Length, looping and events all come from the resolved clip, so a replaced clip brings its
    // own.
    return runtimeAnimatorController()->ResolveClip(s->Clip());
}

bool Animator::Loops(int layer, int state) const {
    const AnimatorState* s = State(layer, state);
    if (!s) return false;
    // The state's own setting wins; only FromClip asks the clip.
    if (s->loop != StateLoop::FromClip) return s->loop == StateLoop::Loop;
    AnimationClip* clip = ClipOf(layer, state);
    return clip && clip->loop;
}

// The result is always positive, so callers divide by it unchecked. A state without a usable clip
// counts as one second long.
double Animator::ClipLength(int layer, int state) const {
    AnimationClip* clip = ClipOf(layer, state);
    return clip && clip->length > 0 ? clip->length : 1.0;
}

float Animator::ParameterFloat(const std::string& name) const {
    const int h = AnimatorStringHash(name);
    for (const Parameter& p : params)
        if (p.hash == h)
            return p.type == AnimatorControllerParameterType::Int ? static_cast<float>(p.i) : p.f;
    // An unknown name gives 1, which leaves a speed multiplied by it unchanged. Unlike
    // FindParameter, this reports nothing.
    return 1;
}

float Animator::SpeedOf(int layer, int state) const {
    const AnimatorState* s = State(layer, state);
    if (!s) return 1;
    return s->speed * (s->speedParameter.empty() ? 1.0f : ParameterFloat(s->speedParameter));
}

// A clip of 2 seconds at speed 4 takes 0.5. Direction does not matter, and a stopped state counts
// with its plain clip length. The animator's own speed is not included.
float Animator::StateSeconds(int layer, int state) const {
    const float len = static_cast<float>(ClipLength(layer, state));
    const float sp = Mathf::Abs(SpeedOf(layer, state));
    return sp > 0 ? len / sp : len;
}

AnimatorStateInfo Animator::Info(int layer, const Playback& p) const {
    AnimatorStateInfo info;
    const AnimatorState* s = State(layer, p.state);
    if (!s) return info;
    const AnimatorControllerLayer* l = ControllerLayer(layer);
    info.shortNameHash = AnimatorStringHash(s->name);
    info.fullPathHash = AnimatorStringHash(l->name + "." + s->name);
    info.tagHash = AnimatorStringHash(s->tag);
    // Not wrapped, so whole loops show: 5 seconds into a clip of length 2 give 2.5.
    info.normalizedTime = static_cast<float>(p.time / ClipLength(layer, p.state));
    info.length = StateSeconds(layer, p.state);
    info.speed = s->speed;
    info.speedMultiplier = s->speedParameter.empty() ? 1.0f : ParameterFloat(s->speedParameter);
    info.loop = Loops(layer, p.state);
    return info;
}

// On success layer and state are valid indices. A layer of -1 searches all layers and takes the
// first that has the state.
bool Animator::Resolve(int stateHash, int& layer, int& state, const char* what) const {
    if (!Ready()) {
        Log::Warning(std::string(what) + " on " + name() + ": the animator has no controller");
        return false;
    }
    const AnimatorController* c = runtimeAnimatorController()->Controller();
    const int count = static_cast<int>(c->layers.size());
    if (layer >= count || layer < -1) {
        Log::Warning(std::string(what) + " on " + name() + ": no layer " + std::to_string(layer));
        return false;
    }
    for (int i = layer < 0 ? 0 : layer; i < (layer < 0 ? count : layer + 1); ++i) {
        state = c->layers[i].FindState(stateHash);
        if (state >= 0) {
            layer = i;
            return true;
        }
    }
    Log::Warning(std::string(what) + " on " + name() + ": state could not be found (hash " +
                 std::to_string(stateHash) + ")");
    return false;
}

// Both times of the new playback are equal, so the skipped stretch fires no events. Any running
// fade is dropped.
void Animator::Jump(int layerIndex, int state, double time) {
    Layer& l = layers[layerIndex];
    l.current = Playback{state, time, time};
    l.inTransition = false;
    l.fromSnapshot = false;
    l.snapshot = {};
}

void Animator::StartFade(int layerIndex, int state, float seconds, double startTime, float transitionTime) {
    Layer& l = layers[layerIndex];
    // Asking again for the state already being faded to lets that fade go on, so calling this each
    // frame does not restart it.
    if (l.inTransition && l.next.state == state) return;
    // With nothing to fade from, or no positive duration, the change is immediate. A running fade
    // therefore always has a duration above zero, which the divisions by l.duration rely on.
    if (l.current.state < 0 || !(seconds > 0)) return Jump(layerIndex, state, startTime);
    if (l.inTransition) {
        // Interrupted: fade out of the pose of the moment.
        l.snapshot = pose.TakeSnapshot();
        l.fromSnapshot = true;
        // The interrupted target becomes the current state for queries, while the snapshot
        // supplies the pose.
        l.current = l.next;
    } else if (l.current.state == state) {
        // A state fading into itself needs its old pose frozen, since the target plays the same
        // clip from another time.
        l.snapshot = pose.TakeSnapshot();
        l.fromSnapshot = true;
    } else {
        l.fromSnapshot = false;
        l.snapshot = {};
    }
    l.next = Playback{state, startTime, startTime};
    l.inTransition = true;
    l.duration = seconds;
    // Starts the fade part of the way in: 0.25 of a 0.4 second fade begins at 0.1.
    l.elapsed = Mathf::Clamp01(transitionTime) * seconds;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(int hash, int layer, float normalizedTime) {
    int state = -1;
    if (!Resolve(hash, layer, state, "Play")) return;
    Layer& l = layers[layer];
    // A time that is not finite means no time was given: a state already playing or being faded to
    // keeps its time, another starts at 0.
    if (!Finite(normalizedTime)) {
        if (l.inTransition && l.next.state == state) return Jump(layer, state, l.next.time);
        if (l.current.state == state) return Jump(layer, state, l.current.time);
        return Jump(layer, state, 0);
    }
    // Half of a 2 second clip starts at 1 second.
    Jump(layer, state, normalizedTime * ClipLength(layer, state));
}

void Animator::PlayInFixedTime(const std::string& stateName, int layer, float fixedTime) {
    PlayInFixedTime(StringToHash(stateName), layer, fixedTime);
}

void Animator::PlayInFixedTime(int hash, int layer, float fixedTime) {
    int state = -1;
    if (!Resolve(hash, layer, state, "PlayInFixedTime")) return;
    // Here fixedTime is in seconds of clip time; a non-finite value gets the same treatment as in
    // Play.
    if (!Finite(fixedTime)) return Play(hash, layer, fixedTime);
    Jump(layer, state, fixedTime);
}

void Animator::CrossFade(const std::string& stateName, float duration, int layer, float offset, float tt) {
    CrossFade(StringToHash(stateName), duration, layer, offset, tt);
}

// The duration is a fraction of the current state's playing time, so 0.25 of a state lasting 2
// seconds fades for 0.5. The offset is a fraction of the target clip instead.
void Animator::CrossFade(int hash, float duration, int layer, float offset, float tt) {
    int state = -1;
    if (!Resolve(hash, layer, state, "CrossFade")) return;
    const Layer& l = layers[layer];
    const float sourceSeconds = l.current.state >= 0 ? StateSeconds(layer, l.current.state) : 0;
    const double start = Finite(offset) ? offset * ClipLength(layer, state) : 0.0;
    StartFade(layer, state, duration * sourceSeconds, start, tt);
}

void Animator::CrossFadeInFixedTime(const std::string& stateName, float duration, int layer, float offset,
                                    float tt) {
    CrossFadeInFixedTime(StringToHash(stateName), duration, layer, offset, tt);
}

// Both duration and offset are in seconds, and a non-finite offset starts the target at 0.
void Animator::CrossFadeInFixedTime(int hash, float duration, int layer, float offset, float tt) {
    int state = -1;
    if (!Resolve(hash, layer, state, "CrossFadeInFixedTime")) return;
    StartFade(layer, state, duration, Finite(offset) ? offset : 0.0, tt);
}

// ---- parameters

Animator::Parameter* Animator::FindParameter(int id, const char* what) const {
    // The result can be ignored: without a controller params is empty and the search below fails.
    Ready();
    for (Parameter& p : params)
        if (p.hash == id) return &p;
    // Each missing id is warned about once until the next restart, so a call made every frame does
    // not flood the log.
    if (std::find(reportedParameters.begin(), reportedParameters.end(), id) == reportedParameters.end()) {
        reportedParameters.push_back(id);
        Log::Warning(std::string(what) + " on " + name() + ": parameter (hash " + std::to_string(id) +
                     ") does not exist");
    }
    return nullptr;
}

// The value is stored in the declared type, so 2.7 on an Int becomes 2. Bool and Trigger
// parameters ignore it.
void Animator::SetFloat(int id, float value) {
    if (Parameter* p = FindParameter(id, "SetFloat")) {
        if (p->type == AnimatorControllerParameterType::Float)
            p->f = value;
        else if (p->type == AnimatorControllerParameterType::Int)
            p->i = static_cast<int>(value);
    }
}

float Animator::GetFloat(int id) const {
    const Parameter* p = FindParameter(id, "GetFloat");
    if (!p) return 0;
    return p->type == AnimatorControllerParameterType::Int ? static_cast<float>(p->i) : p->f;
}

void Animator::SetInteger(int id, int value) {
    if (Parameter* p = FindParameter(id, "SetInteger")) {
        if (p->type == AnimatorControllerParameterType::Float)
            p->f = static_cast<float>(value);
        else
            p->i = value;
    }
}

// A Float is truncated towards zero, and a missing parameter reads as 0.
int Animator::GetInteger(int id) const {
    const Parameter* p = FindParameter(id, "GetInteger");
    if (!p) return 0;
    return p->type == AnimatorControllerParameterType::Float ? static_cast<int>(p->f) : p->i;
}

void Animator::SetBool(int id, bool value) {
    if (Parameter* p = FindParameter(id, "SetBool")) p->b = value;
}

bool Animator::GetBool(int id) const {
    const Parameter* p = FindParameter(id, "GetBool");
    return p && p->b;
}

// Stays set until a transition that tests it is taken, or ResetTrigger is called.
void Animator::SetTrigger(int id) {
    if (Parameter* p = FindParameter(id, "SetTrigger")) p->b = true;
}

void Animator::ResetTrigger(int id) {
    if (Parameter* p = FindParameter(id, "ResetTrigger")) p->b = false;
}

int Animator::parameterCount() const {
    return static_cast<int>(parameters().size());
}

// Returns the controller's declarations with their defaults, not this animator's live values.
std::vector<AnimatorControllerParameter> Animator::parameters() const {
    RuntimeAnimatorController* rac = runtimeAnimatorController();
    const AnimatorController* c = rac ? rac->Controller() : nullptr;
    return c ? c->parameters : std::vector<AnimatorControllerParameter>{};
}

// ---- queries

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!Ready() || layer < 0 || layer >= static_cast<int>(layers.size())) return {};
    // During a fade this is still the state being left; the target becomes current when the fade
    // ends.
    return Info(layer, layers[layer].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!Ready() || layer < 0 || layer >= static_cast<int>(layers.size()) || !layers[layer].inTransition)
        return {};
    return Info(layer, layers[layer].next);
}

bool Animator::IsInTransition(int layer) const {
    return Ready() && layer >= 0 && layer < static_cast<int>(layers.size()) && layers[layer].inTransition;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    std::vector<AnimatorClipInfo> out;
    if (!Ready() || layer < 0 || layer >= static_cast<int>(layers.size())) return out;
    const Layer& l = layers[layer];
    // The weight within this layer only, without the layer's own weight. At 0.1 of a 0.4 second
    // fade the current clip has 0.75 and the next one 0.25.
    const float w = l.inTransition ? 1 - Mathf::Clamp01(l.elapsed / l.duration) : 1;
    if (AnimationClip* clip = ClipOf(layer, l.current.state)) out.push_back({clip, w});
    return out;
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int layer) const {
    std::vector<AnimatorClipInfo> out;
    if (!Ready() || layer < 0 || layer >= static_cast<int>(layers.size()) || !layers[layer].inTransition)
        return out;
    const Layer& l = layers[layer];
    if (AnimationClip* clip = ClipOf(layer, l.next.state))
        out.push_back({clip, Mathf::Clamp01(l.elapsed / l.duration)});
    return out;
}

bool Animator::HasState(int layer, int stateID) const {
    // Asks the controller directly, so it neither starts nor restarts playback.
    const AnimatorControllerLayer* l = ControllerLayer(layer);
    return l && l->FindState(stateID) >= 0;
}

int Animator::layerCount() const {
    RuntimeAnimatorController* rac = runtimeAnimatorController();
    const AnimatorController* c = rac ? rac->Controller() : nullptr;
    return c ? static_cast<int>(c->layers.size()) : 0;
}

std::string Animator::GetLayerName(int layer) const {
    const AnimatorControllerLayer* l = ControllerLayer(layer);
    return l ? l->name : std::string();
}

int Animator::GetLayerIndex(const std::string& layerName) const {
    for (int i = 0; i < layerCount(); ++i)
        if (ControllerLayer(i)->name == layerName) return i;
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    if (!Ready() || layer < 0 || layer >= static_cast<int>(layers.size())) return 0;
    return layers[layer].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // The first layer is refused because Sample always blends it at full weight.
    if (!Ready() || layer <= 0 || layer >= static_cast<int>(layers.size())) return;
    layers[layer].weight = Mathf::Clamp01(weight);
}

// ---- stepping

bool Animator::TransitionHolds(const AnimatorStateTransition& t, int layer) const {
    // A transition with neither exit time nor conditions is never taken.
    if (!t.hasExitTime && t.conditions.empty()) return false;
    // All conditions must hold, and one that names an unknown parameter fails.
    for (const AnimatorCondition& c : t.conditions) {
        const Parameter* p = nullptr;
        const int h = AnimatorStringHash(c.parameter);
        for (const Parameter& q : params)
            if (q.hash == h) p = &q;
        if (!p) return false;
        // Ints are compared as floats; If and IfNot look at the flag instead, which serves Bool
        // and Trigger alike.
        const float value = p->type == AnimatorControllerParameterType::Int ? static_cast<float>(p->i) : p->f;
        switch (c.mode) {
        case AnimatorConditionMode::If:
            if (!p->b) return false;
            break;
        case AnimatorConditionMode::IfNot:
            if (p->b) return false;
            break;
        case AnimatorConditionMode::Greater:
            if (!(value > c.threshold)) return false;
            break;
        case AnimatorConditionMode::Less:
            if (!(value < c.threshold)) return false;
            break;
        case AnimatorConditionMode::Equals:
            if (value != c.threshold) return false;
            break;
        case AnimatorConditionMode::NotEqual:
            if (value == c.threshold) return false;
            break;
        }
    }
    if (t.hasExitTime) {
        const Layer& l = layers[layer];
        const double len = ClipLength(layer, l.current.state);
        // Measured in clip lengths with loops counted. previousTime comes from the step just made,
        // so this has to run after the playback was advanced.
        const double now = l.current.time / len, before = l.current.previousTime / len;
        // A looping state passes an exit time below 1 once per loop, and the transition holds only
        // in that step: with 0.75, going from 1.7 to 1.8 raises the floor from 0 to 1. Otherwise
        // it holds on every step from the exit time on, so conditions may come true later.
        if (Loops(layer, l.current.state) && t.exitTime < 1) {
            if (!(std::floor(now - t.exitTime) > std::floor(before - t.exitTime))) return false;
        } else if (now < t.exitTime) {
            return false;
        }
    }
    return true;
}

// The first transition in list order that holds is taken, at most one per step, and none while a
// fade is running.
void Animator::CheckTransitions(int layerIndex) {
    const AnimatorControllerLayer* cl = ControllerLayer(layerIndex);
    Layer& l = layers[layerIndex];
    if (!cl || l.inTransition || l.current.state < 0) return;
    const std::string& currentName = cl->states[l.current.state].name;
    for (const AnimatorStateTransition& t : cl->transitions) {
        // An any-state transition is skipped when its target is already playing, or it would
        // restart that state again and again.
        if (t.FromAnyState() ? t.to == currentName : t.from != currentName) continue;
        if (!TransitionHolds(t, layerIndex)) continue;
        const int target = cl->FindState(AnimatorStringHash(t.to));
        if (target < 0) continue;
        // Only the transition taken uses up its triggers; those tested by failed ones stay set.
        for (const AnimatorCondition& c : t.conditions) {
            const int h = AnimatorStringHash(c.parameter);
            for (Parameter& p : params)
                if (p.hash == h && p.type == AnimatorControllerParameterType::Trigger) p.b = false;
        }
        const float seconds =
            t.hasFixedDuration ? t.duration : t.duration * StateSeconds(layerIndex, l.current.state);
        StartFade(layerIndex, target, seconds, t.offset * ClipLength(layerIndex, target), 0);
        return;
    }
}

void Animator::CollectEvents(int layer, const Playback& p, float weight) {
    // A source that has faded out completely fires nothing.
    if (!(weight > 0)) return;
    AnimationClip* clip = ClipOf(layer, p.state);
    if (!clip || clip->events.empty()) return;
    std::vector<const AnimationEvent*> crossed;
    clip->CollectEvents(p.previousTime, p.time, Loops(layer, p.state), crossed, p.fireStart);
    for (const AnimationEvent* e : crossed) {
        // Copied, so that sending does not depend on the clip's list, which a handler might
        // change.
        Fired f{*e};
        f.event.animatorClipInfo = {clip, weight};
        fired.push_back(std::move(f));
    }
}

void Animator::Advance(int layerIndex, float delta) {
    Layer& l = layers[layerIndex];
    if (l.current.state < 0) return;
    auto step = [&](Playback& p) {
        p.previousTime = p.time;
        // Events at the very start time count only in the first step after entering; later steps
        // would otherwise fire them twice.
        p.fireStart = p.entered;
        p.entered = false;
        const AnimatorState* s = State(layerIndex, p.state);
        // The parameter is a fraction of the clip: 0.25 on a clip of 2 seconds shows 0.5.
        if (s && !s->timeParameter.empty()) {
            // Driven by a parameter: the time is set, not played through, so no events fire.
            p.time = p.previousTime = ParameterFloat(s->timeParameter) * ClipLength(layerIndex, p.state);
            p.fireStart = false;
            return;
        }
        // Kept unwrapped, so that loops can be counted for events and exit times. A negative delta
        // or speed plays backwards.
        p.time += static_cast<double>(delta) * SpeedOf(layerIndex, p.state);
    };
    step(l.current);
    if (l.inTransition) {
        step(l.next);
        // A fade moves forward even when playback runs in reverse.
        l.elapsed += Mathf::Abs(delta);
        const float w = Mathf::Clamp01(l.elapsed / l.duration);
        // A snapshot is a frozen pose, so the state behind it fires no events.
        if (!l.fromSnapshot) CollectEvents(layerIndex, l.current, 1 - w);
        CollectEvents(layerIndex, l.next, w);
        if (l.elapsed >= l.duration) {
            // The target carries on from the time it reached during the fade. Transitions out of
            // it are first checked in the next step.
            l.current = l.next;
            l.inTransition = false;
            l.fromSnapshot = false;
            l.snapshot = {};
        }
    } else {
        CollectEvents(layerIndex, l.current, 1);
        // Checked after the events, so the state being left still fires those of this step. A fade
        // begun here starts with its target at weight 0 unless it began part of the way in, so the
        // pose does not jump.
        CheckTransitions(layerIndex);
    }
}

// Starts from the rest pose and stacks the layers in order, so a later layer covers an earlier
// one. The transforms are written once, after the last layer.
void Animator::Sample() {
    pose.BeginFrame();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const int li = static_cast<int>(i);
        Layer& l = layers[i];
        pose.BeginLayer();
        auto add = [&](const Playback& p, float w) {
            // A state without a clip adds nothing: on the first layer its share goes to the rest
            // pose, on later ones the pose below shows through.
            if (AnimationClip* clip = ClipOf(li, p.state))
                pose.AddClip(*clip, clip->WrapTime(p.time, Loops(li, p.state)), w);
        };
        if (l.inTransition) {
            // The two weights add up to 1, so a property both sources animate takes nothing from
            // its rest value.
            const float w = Mathf::Clamp01(l.elapsed / l.duration);
            if (l.fromSnapshot)
                pose.AddSnapshot(l.snapshot, 1 - w);
            else
                add(l.current, 1 - w);
            add(l.next, w);
        } else {
            add(l.current, 1);
        }
        pose.EndLayer(i == 0 ? 1.0f : l.weight, i == 0);
    }
    pose.Write();
}

void Animator::Dispatch() {
    if (fired.empty()) return;
    // Taken out of the member first, because a handler may step this animator again, which clears
    // and refills it.
    std::vector<Fired> events = std::move(fired);
    fired.clear();
    Ref<Animator> self(this);
    for (const Fired& f : events) {
        // Tested before every event, since the handler of the one before may have destroyed the
        // animator.
        if (!self || IsDestroying()) return;
        BehaviourMethods::SendAnimationEvent(gameObject(), f.event);
    }
}

// Events go out last, so handlers find the transforms already posed for this frame. A Play or
// CrossFade they make shows at the next Step.
void Animator::Step(float deltaTime) {
    if (!Ready()) return;
    const float delta = deltaTime * speed;
    fired.clear();
    for (std::size_t i = 0; i < layers.size(); ++i)
        Advance(static_cast<int>(i), delta);
    Sample();
    Dispatch();
}

// Steps by the caller's time without the enabled and graph checks of UpdateAll; the animator's
// speed still applies.
void Animator::Update(float deltaTime) {
    Step(deltaTime);
}

void Animator::UpdateAll() {
    auto& all = Registry();
    all.erase(std::remove_if(all.begin(), all.end(), [](const Ref<Animator>& a) { return !a; }), all.end());
    // Handlers run during the loop and may create animators, which adds to the registry, so the
    // loop walks a copy. New ones are first stepped by the next call.
    const std::vector<Ref<Animator>> snapshot = all;
    for (const Ref<Animator>& ref : snapshot) {
        Animator* a = ref.get();
        // Checked at each turn, as an earlier handler may have destroyed or disabled this one.
        // Animators driven by a graph are left to that graph.
        if (!a || !a->isActiveAndEnabled() || PlayableGraph::Drives(a)) continue;
        a->Step(a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime
                                                                  : Time::deltaTime);
    }
}

} // namespace engine
