#pragma once
// Animator controllers: named states playing clips, parameters, simple transitions; and override
// controllers that replace a controller's clips per instance. Document form:
//
//   {"type": "AnimatorController", "fields": {
//     "parameters": [{"name": "Moving", "type": "Bool"}, {"name": "Speed", "type": "Float", "defaultFloat":
//     1}], "layers": [{"name": "Base Layer", "defaultState": "Idle",
//       "states": [{"name": "Idle", "clip": "Idle Clip"},
//                  {"name": "Attack", "clip": "Attack Clip", "speed": 1.5, "loop": "Once", "tag": "Attack"}],
//       "transitions": [{"from": "Idle", "to": "Attack", "duration": 0.1,
//                        "conditions": [{"mode": "If", "parameter": "Moving"}]},
//                       {"from": "Attack", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}]}}
//
//   {"type": "AnimatorOverrideController", "fields": {"controller": "Unit Controller",
//     "overrides": [{"original": "Dummy Attack", "override": "Sword Swing"}]}}
//
// A transition from "" (or "Any State") leaves any state but the one it leads to. Its duration is a
// fraction of the source state's length unless hasFixedDuration (seconds); its offset is the normalised
// start time of the destination. It is taken when every condition holds and, with hasExitTime, once the
// source has played to exitTime (normalised; on every loop when below 1 and the state loops).
#include "engine/anim/AnimationClip.h"
#include "engine/content/AssetRef.h"
#include "engine/content/Assets.h"
#include "engine/content/DataAsset.h"
#include "engine/content/Registry.h"
#include "engine/core/Object.h"
#include "engine/core/Text.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class AnimatorController;

// The hash of state, tag and parameter names (CRC-32 of the UTF-8 bytes); Animator::StringToHash.
int AnimatorStringHash(std::string_view text);

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
template <> struct EnumNames<AnimatorControllerParameterType> {
    static constexpr std::pair<AnimatorControllerParameterType, const char*> table[] = {
        {AnimatorControllerParameterType::Float, "Float"},
        {AnimatorControllerParameterType::Int, "Int"},
        {AnimatorControllerParameterType::Bool, "Bool"},
        {AnimatorControllerParameterType::Trigger, "Trigger"}};
};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };
template <> struct EnumNames<AnimatorConditionMode> {
    static constexpr std::pair<AnimatorConditionMode, const char*> table[] = {
        {AnimatorConditionMode::If, "If"},           {AnimatorConditionMode::IfNot, "IfNot"},
        {AnimatorConditionMode::Greater, "Greater"}, {AnimatorConditionMode::Less, "Less"},
        {AnimatorConditionMode::Equals, "Equals"},   {AnimatorConditionMode::NotEqual, "NotEqual"}};
};

// Whether a state loops: as its clip says, or always, or never.
enum class StateLoop { FromClip = 0, Loop = 1, Once = 2 };
template <> struct EnumNames<StateLoop> {
    static constexpr std::pair<StateLoop, const char*> table[] = {
        {StateLoop::FromClip, "FromClip"}, {StateLoop::Loop, "Loop"}, {StateLoop::Once, "Once"}};
};

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;

    int nameHash() const;
    void Visit(Archive& a) {
        a("name", name)("type", type)("defaultFloat", defaultFloat)("defaultInt", defaultInt);
        a("defaultBool", defaultBool);
    }
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;

    void Visit(Archive& a) { a("mode", mode)("parameter", parameter)("threshold", threshold); }
};

struct AnimatorStateTransition {
    std::string from; // "" or "Any State": any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0.25f;
    bool hasFixedDuration = false;
    float offset = 0;

    bool FromAnyState() const { return from.empty() || from == "Any State"; }
    void Visit(Archive& a) {
        a("from", from)("to", to)("conditions", conditions)("hasExitTime", hasExitTime)("exitTime", exitTime);
        a("duration", duration)("hasFixedDuration", hasFixedDuration)("offset", offset);
    }
};

struct AnimatorState {
    std::string name;
    AssetRef<AnimationClip> clip; // by catalogue key
    Ref<AnimationClip> motion;    // set in code; wins over `clip`
    float speed = 1;
    std::string speedParameter; // a float parameter multiplying speed, when named
    std::string timeParameter;  // a float parameter giving the normalised time, when named
    StateLoop loop = StateLoop::FromClip;
    std::string tag;

    // The clip of the state before overrides; null for an empty state.
    AnimationClip* Clip() const { return motion ? motion.get() : clip.get(); }
    void Visit(Archive& a) {
        a("name", name)("clip", clip)("speed", speed)("speedParameter", speedParameter);
        a("timeParameter", timeParameter)("loop", loop)("tag", tag);
    }
};

struct AnimatorControllerLayer {
    std::string name = "Base Layer";
    std::string defaultState; // empty: the first state
    float defaultWeight = 1;  // the weight of layers above the first (the first always weighs 1)
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> transitions;

    // Index of the state whose name, or full path "Layer.State", hashes to `hash`; -1 when none does.
    int FindState(int hash) const;
    int DefaultStateIndex() const;
    void Visit(Archive& a) {
        a("name", name)("defaultState", defaultState)("defaultWeight", defaultWeight)("states", states);
        a("transitions", transitions);
    }
};

// What an animator plays: a controller, or an override of one.
class RuntimeAnimatorController : public DataAsset {
public:
    // The clips of every state, each once, in layer and state order, with overrides applied.
    std::vector<AnimationClip*> animationClips() const;
    // The controller that holds the states and parameters; null when there is none.
    virtual const AnimatorController* Controller() const = 0;
    // The clip playing in place of a state's `original` clip.
    virtual AnimationClip* ResolveClip(AnimationClip* original) const { return original; }
    // Changes whenever a state's clip may have changed.
    virtual std::uint64_t Version() const { return version; }

protected:
    std::uint64_t version = 1;
};

class AnimatorController : public RuntimeAnimatorController {
public:
    DATA_ASSET_TYPE(AnimatorController)

    std::vector<AnimatorControllerLayer> layers;
    std::vector<AnimatorControllerParameter> parameters;

    const AnimatorController* Controller() const override { return this; }

    // Building in code. AddState makes layer 0 when there is none; the first state of a layer is its
    // default until another is chosen.
    AnimatorState& AddState(const std::string& name, AnimationClip* clip, int layer = 0);
    AnimatorControllerParameter& AddParameter(const std::string& name, AnimatorControllerParameterType type);
    AnimatorStateTransition& AddTransition(const std::string& from, const std::string& to, int layer = 0);
    AnimatorControllerLayer& AddLayer(const std::string& name);
    // Call after editing states or clips directly.
    void Changed() { ++version; }

    void Visit(Archive& a) override;
};

class AnimatorOverrideController : public RuntimeAnimatorController {
public:
    DATA_ASSET_TYPE(AnimatorOverrideController)

    AnimatorOverrideController() = default;
    // Overrides `controller`, which must outlive this one (assets do).
    explicit AnimatorOverrideController(RuntimeAnimatorController* controller);
    static std::shared_ptr<AnimatorOverrideController> Create(RuntimeAnimatorController* controller);

    RuntimeAnimatorController* runtimeAnimatorController() const;
    void SetRuntimeAnimatorController(RuntimeAnimatorController* controller);

    // The override of the clip named `originalName` (null when it has none); assigning null removes it.
    class Slot {
    public:
        operator AnimationClip*() const { return owner->Get(original); }
        Slot& operator=(AnimationClip* clip) {
            owner->Set(original, clip);
            return *this;
        }
        Slot& operator=(const AssetRef<AnimationClip>& clip) { return *this = clip.get(); }

    private:
        friend class AnimatorOverrideController;
        Slot(AnimatorOverrideController* o, std::string n) : owner(o), original(std::move(n)) {}
        AnimatorOverrideController* owner;
        std::string original;
    };
    Slot operator[](const std::string& originalName) { return Slot(this, originalName); }
    Slot operator[](const AnimationClip* original) { return Slot(this, original ? original->name() : ""); }
    Slot operator[](const AssetRef<AnimationClip>& original) { return (*this)[original.get()]; }
    AnimationClip* operator[](const std::string& originalName) const { return Get(originalName); }

    AnimationClip* Get(const std::string& originalName) const;
    // Sets the override of a clip the controller plays; an unknown name is reported and ignored.
    void Set(const std::string& originalName, AnimationClip* clip);

    int overridesCount() const;
    // Each clip of the controller with its override (null when not overridden).
    void GetOverrides(std::vector<std::pair<AnimationClip*, AnimationClip*>>& out) const;
    void ApplyOverrides(const std::vector<std::pair<AnimationClip*, AnimationClip*>>& overrides);

    const AnimatorController* Controller() const override;
    AnimationClip* ResolveClip(AnimationClip* original) const override;
    std::uint64_t Version() const override;

    void Visit(Archive& a) override;

private:
    struct OverrideEntry {
        std::string original;
        AssetRef<AnimationClip> clip;
        void Visit(Archive& a) { a("original", original)("override", clip); }
    };
    std::vector<AnimationClip*> BaseClips() const;

    AssetRef<RuntimeAnimatorController> controllerKey;
    Ref<RuntimeAnimatorController> controller;
    std::map<std::string, Ref<AnimationClip>> overrides; // original clip name to override
    std::vector<OverrideEntry> documentOverrides;        // read from a document, resolved on use
    mutable bool documentResolved = true;
};

} // namespace engine
