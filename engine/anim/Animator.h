#pragma once
// The animator: plays the states of a controller (or of an override of one) on its object and the
// object's descendants, blends cross-fades, and fires the clips' events.
//
// Each frame, at the animation stage (FrameStage::Tweens, after tweens: after Update and routines,
// before LateUpdate), an enabled animator on an active object advances by the frame's delta
// (Time::deltaTime, or Time::unscaledDeltaTime with AnimatorUpdateMode::UnscaledTime) times `speed`
// times the state's speed, samples its states onto the transforms (headless too), then sends the events
// playback crossed, by name, to the behaviours of its object (Methods.h). Play and CrossFade take effect
// at once for the state queries; the pose follows at the next sample. A playable graph whose output
// targets the animator replaces its controller for as long as the graph exists.
//
// Normalised times count loops: 1.5 is halfway through the second loop. A cross-fade's normalised
// duration is a fraction of the source state's length (seconds of its clip at its speed); the weight of
// the destination grows linearly over the transition's seconds, which run at the animator's speed.
#include "engine/anim/AnimationPose.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/AssetRef.h"
#include "engine/content/Registry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Text.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };
template <> struct EnumNames<AnimatorUpdateMode> {
    static constexpr std::pair<AnimatorUpdateMode, const char*> table[] = {
        {AnimatorUpdateMode::Normal, "Normal"},
        {AnimatorUpdateMode::AnimatePhysics, "AnimatePhysics"},
        {AnimatorUpdateMode::UnscaledTime, "UnscaledTime"}};
};

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0; // of "Layer.State"
    int tagHash = 0;
    float normalizedTime = 0;
    float length = 0; // seconds of one loop at the state's speed
    float speed = 1;  // the state's speed
    float speedMultiplier = 1;
    bool loop = false;

    // True for the state's own name or its full path.
    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};

class Animator : public Behaviour {
public:
    COMPONENT_TYPE(Animator)

    static int StringToHash(std::string_view name) { return AnimatorStringHash(name); }

    // Editor fields.
    AssetRef<RuntimeAnimatorController> controller; // by catalogue key
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool applyRootMotion = false; // kept; there is no root motion
    bool keepAnimatorStateOnDisable = false;

    // The controller in use: the one set in code, else `controller`. Setting one starts it afresh
    // (default states, default parameter values). The shared form keeps a controller made in code
    // alive as long as the animator uses it; the plain form does not own it.
    RuntimeAnimatorController* runtimeAnimatorController() const;
    void SetRuntimeAnimatorController(RuntimeAnimatorController* c);
    void SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> c);

    // Jumps to a state (layer -1: the first layer that has it). normalizedTime -infinity keeps the
    // time when the state is already playing and starts others at 0. Events are not fired for the jump.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = Mathf::NegativeInfinity);
    void Play(int stateNameHash, int layer = -1, float normalizedTime = Mathf::NegativeInfinity);
    void PlayInFixedTime(const std::string& stateName, int layer = -1,
                         float fixedTime = Mathf::NegativeInfinity);
    void PlayInFixedTime(int stateNameHash, int layer = -1, float fixedTime = Mathf::NegativeInfinity);
    // Fades from the playing state to another, which starts at normalizedTimeOffset (-infinity: 0);
    // normalizedTransitionTime starts the fade partway. A fade to the state already being faded into is
    // ignored; a fade that interrupts another, or that restarts the playing state, fades out of the
    // pose of the moment.
    void CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = Mathf::NegativeInfinity, float normalizedTransitionTime = 0);
    void CrossFade(int stateNameHash, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = Mathf::NegativeInfinity, float normalizedTransitionTime = 0);
    void CrossFadeInFixedTime(const std::string& stateName, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0, float normalizedTransitionTime = 0);
    void CrossFadeInFixedTime(int stateNameHash, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0, float normalizedTransitionTime = 0);

    // Parameters, by name or by StringToHash(name). An unknown name is reported once and ignored.
    void SetFloat(const std::string& name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(const std::string& name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    void SetInteger(const std::string& name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int id, int value);
    int GetInteger(const std::string& name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int id) const;
    void SetBool(const std::string& name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    bool GetBool(const std::string& name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(const std::string& name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    int parameterCount() const;
    std::vector<AnimatorControllerParameter> parameters() const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state being faded into; all zero when there is no transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int layer) const;
    bool HasState(int layer, int stateID) const;

    int layerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(const std::string& layerName) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Binds the transforms again, taking their present local values as rest values, and restarts the
    // controller.
    void Rebind();
    // Advances by `deltaTime` (times `speed`) and samples now, enabled or not (manual stepping).
    void Update(float deltaTime);
    bool isInitialized() const;
    // Whether a playable graph drives this animator instead of its controller.
    bool hasBoundPlayables() const;

    // The transforms this animator moves (playable graphs sample onto them).
    AnimationPose& Pose();

    void Visit(Archive& a) override;

    // The animation stage: advances and samples every enabled animator not driven by a graph.
    static void UpdateAll();
    // Forgets every animator (static reset).
    static void ClearAll();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    struct Playback {
        int state = -1;
        double time = 0; // seconds of clip time, loops counted
        double previousTime = 0;
        bool entered = true;    // not advanced since it started: its start time's events are still due
        bool fireStart = false; // the last advance was the first
    };
    struct Layer {
        Playback current, next;
        bool inTransition = false;
        float elapsed = 0, duration = 0;
        bool fromSnapshot = false;
        AnimationPose::Snapshot snapshot;
        float weight = 1;
    };
    struct Parameter {
        int hash = 0;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Fired {
        AnimationEvent event;
    };

    // Binds and starts the controller when it changed; false when there is nothing to play.
    bool Ready() const;
    void Restart() const;
    void Step(float deltaTime);
    void Advance(int layerIndex, float delta);
    void CheckTransitions(int layerIndex);
    void Sample();
    void Dispatch();
    void StartFade(int layerIndex, int state, float seconds, double startTime, float transitionTime);
    void Jump(int layerIndex, int state, double time);
    // Layer index for a call: `layer`, or with -1 the first layer that has the state; -1 when none.
    bool Resolve(int stateHash, int& layer, int& state, const char* what) const;
    const AnimatorControllerLayer* ControllerLayer(int layer) const;
    const AnimatorState* State(int layer, int state) const;
    AnimationClip* ClipOf(int layer, int state) const;
    bool Loops(int layer, int state) const;
    double ClipLength(int layer, int state) const; // seconds of clip time of one loop (1 when empty)
    float SpeedOf(int layer, int state) const;
    float StateSeconds(int layer, int state) const;
    AnimatorStateInfo Info(int layer, const Playback& p) const;
    void CollectEvents(int layer, const Playback& p, float weight);
    Parameter* FindParameter(int id, const char* what) const;
    float ParameterFloat(const std::string& name) const;
    bool TransitionHolds(const AnimatorStateTransition& t, int layer) const;

    std::shared_ptr<RuntimeAnimatorController> ownedController;
    Ref<RuntimeAnimatorController> codeController;
    bool controllerSetInCode = false;

    // Runtime state, rebuilt lazily (queries may start the controller, so it is mutable).
    mutable Ref<RuntimeAnimatorController> bound;
    mutable bool boundOnce = false;
    mutable std::uint64_t boundVersion = 0;
    mutable bool restartPending = true;
    mutable std::vector<Layer> layers;
    mutable std::vector<Parameter> params;
    mutable std::vector<int> reportedParameters;
    mutable AnimationPose pose;
    std::vector<Fired> fired;
};

} // namespace engine
