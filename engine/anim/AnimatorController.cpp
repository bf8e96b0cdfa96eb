/*
 * Builds controllers out of layers, states, parameters and transitions, and lets an override
 * controller wrap another controller and swap its clips by name. An override answers by asking its
 * base first: Controller() passes down the chain to the underlying AnimatorController, and
 * ResolveClip looks up its own replacement for whatever clip the base hands back. The add methods,
 * the override setters and document reading raise a version number, so a holder that remembers it
 * can notice a change. States are found by hash, either of the short name or of "Layer.State".
 */
#include "engine/anim/AnimatorController.h"

#include "engine/content/Archive.h"
#include "engine/content/Assets.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <array>

namespace engine {

REGISTER_DATA_ASSET(AnimatorController);
REGISTER_DATA_ASSET(AnimatorOverrideController);

namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        // Eight shifts, one per bit of the index, give the table entry that lets the hash consume
        // a whole byte at a time.
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

} // namespace

// Standard CRC-32 over the bytes, so it is case-sensitive. The cast keeps the bit pattern, so
// about half of all hashes are negative: "123456789" gives 0xCBF43926, which is -873187034 as an
// int. Don't test the sign to tell whether a hash is valid.
int AnimatorStringHash(std::string_view text) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char ch : text)
        c = kCrcTable[(c ^ ch) & 0xFF] ^ (c >> 8);
    return static_cast<int>(c ^ 0xFFFFFFFFu);
}

int AnimatorControllerParameter::nameHash() const {
    return AnimatorStringHash(name);
}

// In a layer "Base Layer", the state "Run" is found by the hash of "Run" or of "Base Layer.Run".
// The first match wins when names repeat, and -1 means no match.
int AnimatorControllerLayer::FindState(int hash) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string& n = states[i].name;
        if (AnimatorStringHash(n) == hash || AnimatorStringHash(name + "." + n) == hash)
            return static_cast<int>(i);
    }
    return -1;
}

// Gives -1 only for a layer without states. An unset or unmatched default name falls back to the
// first state.
int AnimatorControllerLayer::DefaultStateIndex() const {
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == defaultState) return static_cast<int>(i);
    return 0;
}

std::vector<AnimationClip*> RuntimeAnimatorController::animationClips() const {
    std::vector<AnimationClip*> out;
    const AnimatorController* c = Controller();
    if (!c) return out;
    for (const AnimatorControllerLayer& layer : c->layers)
        for (const AnimatorState& state : layer.states) {
            AnimationClip* clip = ResolveClip(state.Clip());
            // Compared after replacement, so two states sharing a clip, or two originals replaced
            // by the same clip, yield one entry.
            if (clip && std::find(out.begin(), out.end(), clip) == out.end()) out.push_back(clip);
        }
    return out;
}

// ---- AnimatorController

AnimatorControllerLayer& AnimatorController::AddLayer(const std::string& name) {
    layers.push_back(AnimatorControllerLayer{name});
    ++version;
    return layers.back();
}

// `layer` must not be negative, as it indexes directly. Missing layers are created on the way:
// layer 2 of an empty controller adds "Base Layer", "Layer 1" and "Layer 2".
AnimatorState& AnimatorController::AddState(const std::string& name, AnimationClip* clip, int layer) {
    while (static_cast<int>(layers.size()) <= layer)
        layers.push_back(AnimatorControllerLayer{layers.empty() ? "Base Layer"
                                                                : "Layer " + std::to_string(layers.size())});
    AnimatorState state;
    state.name = name;
    state.motion = clip;
    layers[layer].states.push_back(std::move(state));
    ++version;
    // Edits made through the returned reference come after the version was raised and do not raise
    // it again.
    return layers[layer].states.back();
}

AnimatorControllerParameter& AnimatorController::AddParameter(const std::string& name,
                                                              AnimatorControllerParameterType type) {
    AnimatorControllerParameter p;
    p.name = name;
    p.type = type;
    parameters.push_back(std::move(p));
    ++version;
    return parameters.back();
}

AnimatorStateTransition& AnimatorController::AddTransition(const std::string& from, const std::string& to,
                                                           int layer) {
    while (static_cast<int>(layers.size()) <= layer)
        layers.push_back(AnimatorControllerLayer{});
    // The names are not checked here, so a transition may be added before its states.
    AnimatorStateTransition t;
    t.from = from;
    t.to = to;
    layers[layer].transitions.push_back(std::move(t));
    ++version;
    return layers[layer].transitions.back();
}

void AnimatorController::Visit(Archive& a) {
    a("parameters", parameters)("layers", layers);
    // The checks below apply only to freshly read data; writing stops here.
    if (!a.IsReading() || a.Failed()) return;
    ++version;
    for (const AnimatorControllerLayer& layer : layers) {
        // An empty default name passes, because DefaultStateIndex then picks the first state.
        if (!layer.defaultState.empty() &&
            std::none_of(layer.states.begin(), layer.states.end(),
                         [&](const AnimatorState& s) { return s.name == layer.defaultState; }))
            return a.Fail("layer \"" + layer.name + "\" has no default state \"" + layer.defaultState + "\"");
        // Names are looked up within the same layer, so a document's transition cannot cross
        // layers. One from any state has no source to check.
        for (const AnimatorStateTransition& t : layer.transitions) {
            auto has = [&](const std::string& n) {
                return std::any_of(layer.states.begin(), layer.states.end(),
                                   [&](const AnimatorState& s) { return s.name == n; });
            };
            if (!has(t.to)) return a.Fail("a transition leads to \"" + t.to + "\", which is no state");
            if (!t.FromAnyState() && !has(t.from))
                return a.Fail("a transition leaves \"" + t.from + "\", which is no state");
        }
    }
}

// ---- AnimatorOverrideController

AnimatorOverrideController::AnimatorOverrideController(RuntimeAnimatorController* c) {
    SetRuntimeAnimatorController(c);
    if (c) SetName(c->name() + " (override)");
}

std::shared_ptr<AnimatorOverrideController> AnimatorOverrideController::Create(RuntimeAnimatorController* c) {
    return std::make_shared<AnimatorOverrideController>(c);
}

RuntimeAnimatorController* AnimatorOverrideController::runtimeAnimatorController() const {
    // A controller set in code wins over the document's key; setting null in code brings the key
    // back into use.
    RuntimeAnimatorController* base = controller ? controller.get() : controllerKey.get();
    // Without this test, an override naming itself as base would make Controller, ResolveClip and
    // Version call themselves without end.
    return base == this ? nullptr : base;
}

void AnimatorOverrideController::SetRuntimeAnimatorController(RuntimeAnimatorController* c) {
    controller = c == this ? nullptr : c;
    ++version;
}

const AnimatorController* AnimatorOverrideController::Controller() const {
    RuntimeAnimatorController* base = runtimeAnimatorController();
    return base ? base->Controller() : nullptr;
}

std::vector<AnimationClip*> AnimatorOverrideController::BaseClips() const {
    RuntimeAnimatorController* base = runtimeAnimatorController();
    return base ? base->animationClips() : std::vector<AnimationClip*>{};
}

AnimationClip* AnimatorOverrideController::Get(const std::string& originalName) const {
    // The document's clips are looked up on the first call after a read, not during the read.
    // Entries whose clip is null are skipped.
    if (!documentResolved) {
        documentResolved = true;
        auto* self = const_cast<AnimatorOverrideController*>(this);
        for (OverrideEntry& e : self->documentOverrides)
            if (AnimationClip* clip = e.clip.get()) self->overrides[e.original] = clip;
    }
    auto it = overrides.find(originalName);
    return it == overrides.end() ? nullptr : it->second.get();
}

void AnimatorOverrideController::Set(const std::string& originalName, AnimationClip* clip) {
    // Otherwise the first later Get would write the document's entry over the clip set here.
    Get(originalName); // resolves the document's overrides first
    // Names are those of the clips the base plays after its own replacements, which is also the
    // name ResolveClip looks up.
    const std::vector<AnimationClip*> originals = BaseClips();
    if (std::none_of(originals.begin(), originals.end(),
                     [&](const AnimationClip* c) { return c->name() == originalName; })) {
        Log::Warning("override controller " + name() + ": its controller plays no clip \"" + originalName +
                     "\"");
        return;
    }
    // A null clip removes the replacement, so the base's clip plays again.
    if (clip)
        overrides[originalName] = clip;
    else
        overrides.erase(originalName);
    ++version;
}

// Counts the clips that can be replaced, not those that are: a base with three clips and one
// replacement gives 3.
int AnimatorOverrideController::overridesCount() const {
    return static_cast<int>(BaseClips().size());
}

void AnimatorOverrideController::GetOverrides(
    std::vector<std::pair<AnimationClip*, AnimationClip*>>& out) const {
    out.clear();
    // A clip without a replacement is paired with null, which ApplyOverrides takes as "no
    // override", so the list can be edited and passed back.
    for (AnimationClip* original : BaseClips())
        out.emplace_back(original, Get(original->name()));
}

void AnimatorOverrideController::ApplyOverrides(
    const std::vector<std::pair<AnimationClip*, AnimationClip*>>& list) {
    for (const auto& [original, clip] : list)
        if (original) Set(original->name(), clip);
}

// If the base replaces "Walk" with "Jog" and this one maps "Jog" to "Sprint", a state with "Walk"
// plays "Sprint".
AnimationClip* AnimatorOverrideController::ResolveClip(AnimationClip* original) const {
    RuntimeAnimatorController* base = runtimeAnimatorController();
    AnimationClip* clip = base ? base->ResolveClip(original) : original;
    if (!clip) return nullptr;
    AnimationClip* replaced = Get(clip->name());
    return replaced ? replaced : clip;
}

std::uint64_t AnimatorOverrideController::Version() const {
    RuntimeAnimatorController* base = runtimeAnimatorController();
    // Summing lets a change in the base show through the override's number too.
    return version + (base ? base->Version() : 0);
}

void AnimatorOverrideController::Visit(Archive& a) {
    a("controller", controllerKey)("overrides", documentOverrides);
    if (a.IsReading() && !a.Failed()) {
        // Reading also drops replacements set in code; the next Get fills the map from the new
        // document.
        overrides.clear();
        documentResolved = false;
        ++version;
    }
}

} // namespace engine
