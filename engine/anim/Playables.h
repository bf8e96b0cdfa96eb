#pragma once
// Playable graphs: a small tree of clip and mixer nodes, played by time and sampled onto an animator's
// transforms through an output, in place of the animator's controller.
//
//     PlayableGraph graph = PlayableGraph::Create("Unit_AnimGraph");
//     auto output = AnimationPlayableOutput::Create(graph, "Animation", animator);
//     auto mixer = AnimationMixerPlayable::Create(graph, 2);
//     output.SetSourcePlayable(mixer);
//     graph.Connect(AnimationClipPlayable::Create(graph, idle), 0, mixer, 0);
//     mixer.SetInputWeight(0, 1);
//     graph.Play();
//
// Handles are small values (index and generation): a handle to a destroyed graph or node is not valid,
// and calls on it do nothing. While a graph plays (GameTime: scaled time; UnscaledGameTime: unscaled;
// Manual: only Evaluate), each frame at the animation stage it advances every playing node reachable from
// its outputs (a node's delta is its parent's times its own speed), then samples: a clip node at weight w
// (the product of the input weights above it) adds its clip at its time; the share of weight below 1
// goes to the rest values. Clip nodes with weight above 0 fire the events their time crossed on the
// target animator's object. A graph that exists but does not play holds the pose.
#include "engine/anim/AnimationClip.h"

#include <cstdint>
#include <limits>
#include <string>

namespace engine {

class Animator;
class PlayableGraph;

enum class DirectorUpdateMode { DSPClock = 0, GameTime = 1, UnscaledGameTime = 2, Manual = 3 };
enum class PlayState { Paused = 0, Playing = 1 };

class Playable {
public:
    Playable() = default;
    static Playable Null() { return Playable(); }
    // A node that only passes on its inputs, weighted.
    static Playable Create(PlayableGraph graph, int inputCount = 0);

    bool IsValid() const;
    bool IsNull() const { return !IsValid(); }
    PlayableGraph GetGraph() const;
    // Destroys this node (not its inputs); connections to it are dropped.
    void Destroy();

    int GetInputCount() const;
    void SetInputCount(int count);
    Playable GetInput(int inputPort) const;
    // Connects `source` (which must feed nothing else) to `inputIndex`, which must be free.
    bool ConnectInput(int inputIndex, Playable source, int sourceOutputIndex = 0, float weight = 0);
    // Adds an input port fed by `source` and answers its index (-1 on failure).
    int AddInput(Playable source, int sourceOutputIndex = 0, float weight = 0);
    void DisconnectInput(int inputPort);
    void SetInputWeight(int inputIndex, float weight);
    void SetInputWeight(Playable input, float weight);
    float GetInputWeight(int inputIndex) const;

    void SetTime(double time); // a jump: no events
    double GetTime() const;
    double GetPreviousTime() const;
    void SetSpeed(double speed);
    double GetSpeed() const;
    void SetDuration(double duration);
    double GetDuration() const; // infinite unless set
    bool IsDone() const;        // the time reached the duration, or SetDone
    void SetDone(bool done);
    void Play();
    void Pause();
    PlayState GetPlayState() const;

    // The handle's parts: graph slot and generation, node slot and generation (0: null).
    struct Handle {
        std::uint32_t graph = 0, graphGeneration = 0, node = 0, nodeGeneration = 0;
        bool operator==(const Handle&) const = default;
    };
    Handle GetHandle() const { return handle; }
    bool operator==(const Playable& o) const { return handle == o.handle; }

protected:
    friend class PlayableGraph;
    friend class AnimationPlayableOutput;
    explicit Playable(Handle h) : handle(h) {}
    Handle handle;
};

class AnimationMixerPlayable : public Playable {
public:
    AnimationMixerPlayable() = default;
    explicit AnimationMixerPlayable(const Playable& p) : Playable(p) {}
    static AnimationMixerPlayable Create(PlayableGraph graph, int inputCount = 0);
};

class AnimationClipPlayable : public Playable {
public:
    AnimationClipPlayable() = default;
    explicit AnimationClipPlayable(const Playable& p) : Playable(p) {}
    static AnimationClipPlayable Create(PlayableGraph graph, AnimationClip* clip);
    AnimationClip* GetAnimationClip() const;
};

class PlayableGraph {
public:
    PlayableGraph() = default;
    static PlayableGraph Create(std::string name = "");

    bool IsValid() const;
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Destroys the graph with its nodes and outputs.
    void Destroy();
    // Advances by `deltaTime` (whatever the update mode) and samples now.
    void Evaluate(float deltaTime = 0);
    void SetTimeUpdateMode(DirectorUpdateMode mode);
    DirectorUpdateMode GetTimeUpdateMode() const;
    std::string GetEditorName() const;

    // Connects output `sourceOutputPort` (0) of `source` to input `destinationInputPort` of `destination`
    // (grown to fit); false when either is invalid, the source already feeds a node, the port is taken,
    // or the link would make a cycle.
    bool Connect(Playable source, int sourceOutputPort, Playable destination, int destinationInputPort);
    void Disconnect(Playable input, int inputPort);
    void DestroyPlayable(Playable playable);
    // Destroys the node and every node feeding it.
    void DestroySubgraph(Playable playable);
    int GetPlayableCount() const;
    int GetOutputCount() const;

    // Whether a graph (playing or not) has an output targeting `animator`.
    static bool Drives(const Animator* animator);
    // The animation stage: advances and samples every playing graph that is not manual.
    static void UpdateAll();
    // Destroys every graph (static reset).
    static void DestroyAll();

    bool operator==(const PlayableGraph& o) const { return index == o.index && generation == o.generation; }

private:
    friend class Playable;
    friend class AnimationMixerPlayable;
    friend class AnimationClipPlayable;
    friend class AnimationPlayableOutput;
    // Makes a node of `kind` (see Playables.cpp); a null playable when the graph is not valid.
    Playable MakeNode(int kind, int inputCount) const;
    std::uint32_t index = 0, generation = 0;
};

class AnimationPlayableOutput {
public:
    AnimationPlayableOutput() = default;
    static AnimationPlayableOutput Create(PlayableGraph graph, std::string name, Animator* target);

    bool IsOutputValid() const;
    bool IsOutputNull() const { return !IsOutputValid(); }
    void SetSourcePlayable(Playable source, int port = 0);
    Playable GetSourcePlayable() const;
    void SetTarget(Animator* target);
    Animator* GetTarget() const;
    void SetWeight(float weight);
    float GetWeight() const;

private:
    std::uint32_t graph = 0, graphGeneration = 0, output = 0, outputGeneration = 0;
};

} // namespace engine
