/*
 * Runs graphs of playables that blend animation clips into animators' poses. Graphs, nodes and
 * outputs live in reusable slots, and the public handle classes hold only a slot index and a
 * generation, resolved again on each call. A step first advances the time of the nodes reachable
 * from the outputs, then walks the same links to add weighted clips to each active target's pose
 * and collect the events passed. Events are delivered last, since their handlers may change or
 * destroy graphs. UpdateAll steps the playing graphs, and Evaluate steps one on demand.
 */
#include "engine/anim/Playables.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Methods.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// The default duration: no finite time reaches it, so such a node is not marked done by advancing.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Gather treats Passthrough and Mixer alike, handing weighted inputs on; only Clip adds to the
// pose.
enum class Kind { Passthrough, Mixer, Clip };

struct Input {
    std::uint32_t node = 0, generation = 0; // generation 0: nothing connected
    float weight = 0;
};

// Links are kept at both ends: the parent's Input names the child, and the child names its parent
// and port. Whatever changes one end must change the other. previousTime follows each advance,
// while eventsFrom follows each gathering; they part when a graph advances while its animator is
// disabled.
struct Node {
    std::uint32_t generation = 0;
    bool alive = false;
    Kind kind = Kind::Passthrough;
    std::vector<Input> inputs;
    std::uint32_t parent = 0, parentGeneration = 0; // 0: feeds nothing
    int parentPort = -1;
    double time = 0, previousTime = 0, eventsFrom = 0, speed = 1, duration = kInfinity;
    bool eventsFromStart = true; // events at `eventsFrom` itself are still due
    bool done = false;
    PlayState state = PlayState::Playing;
    Ref<AnimationClip> clip;
    std::uint64_t advanced = 0;
};

struct Output {
    std::uint32_t generation = 0;
    bool alive = false;
    std::string name;
    Ref<Animator> target;
    std::uint32_t source = 0, sourceGeneration = 0;
    float weight = 1;
};

struct Graph {
    std::uint32_t generation = 0;
    bool alive = false;
    bool playing = false;
    std::string name;
    DirectorUpdateMode mode = DirectorUpdateMode::GameTime;
    std::vector<Node> nodes;
    std::vector<Output> outputs;
};

struct World {
    std::vector<Graph> graphs;
    std::uint64_t advanceStamp = 0;
};

World& Current() {
    static World w;
    return w;
}

StaticReset resetGraphs([] { PlayableGraph::DestroyAll(); });

// A slot can be reused, so the index alone proves nothing. If slot 3 was handed out as generation
// 1, destroyed and handed out again as generation 2, the old handle (3, 1) yields null. Generation
// 0 marks an empty handle.
Graph* GraphAt(std::uint32_t index, std::uint32_t generation) {
    auto& graphs = Current().graphs;
    if (generation == 0 || index >= graphs.size()) return nullptr;
    Graph& g = graphs[index];
    return g.alive && g.generation == generation ? &g : nullptr;
}

Node* NodeAt(Graph* g, std::uint32_t index, std::uint32_t generation) {
    if (!g || generation == 0 || index >= g->nodes.size()) return nullptr;
    Node& n = g->nodes[index];
    return n.alive && n.generation == generation ? &n : nullptr;
}

// Returns a free slot without claiming it: the caller must raise the generation and set `alive`.
// Growing the vector can move its elements, so pointers and references into it must be taken after
// this call.
template <class T> std::uint32_t Allocate(std::vector<T>& slots) {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (!slots[i].alive) return static_cast<std::uint32_t>(i);
    slots.emplace_back();
    return static_cast<std::uint32_t>(slots.size() - 1);
}

void DetachFromParent(Graph* g, Node& n) {
    if (Node* parent = NodeAt(g, n.parent, n.parentGeneration)) {
        if (n.parentPort >= 0 && n.parentPort < static_cast<int>(parent->inputs.size())) {
            // Only the link is cleared. The port and its weight stay, so the parent's other inputs
            // keep their numbers.
            Input& in = parent->inputs[n.parentPort];
            in.node = in.generation = 0;
        }
    }
    n.parent = n.parentGeneration = 0;
    n.parentPort = -1;
}

// The index must be that of a live node. Its inputs are not destroyed; they lose their parent and
// can be connected elsewhere.
void DestroyNode(Graph* g, std::uint32_t index) {
    Node& n = g->nodes[index];
    DetachFromParent(g, n);
    for (Input& in : n.inputs)
        if (Node* child = NodeAt(g, in.node, in.generation)) {
            child->parent = child->parentGeneration = 0;
            child->parentPort = -1;
        }
    for (Output& o : g->outputs)
        if (o.alive && o.source == index && o.sourceGeneration == n.generation)
            o.source = o.sourceGeneration = 0;
    // The generation outlives the reset, so the next use of the slot gets a higher one and old
    // handles stay invalid.
    const std::uint32_t generation = n.generation;
    n = Node{};
    n.generation = generation;
}

void AdvanceNode(Graph* g, Node* n, double delta, std::uint64_t stamp) {
    // Two outputs can share a source; the stamp keeps a node from advancing twice in one step.
    if (!n || n->advanced == stamp) return;
    n->advanced = stamp;
    // Returning here also holds back everything below a paused node.
    if (n->state == PlayState::Paused) return;
    // Speeds multiply down the tree. With a delta of 0.1, a mixer at speed 2 moves 0.2 and its
    // input at speed 0.5 moves 0.1.
    const double d = delta * n->speed;
    n->previousTime = n->time;
    n->time += d;
    // Reaching the duration only sets the flag; time goes on growing.
    if (n->time >= n->duration) n->done = true;
    for (const Input& in : n->inputs)
        AdvanceNode(g, NodeAt(g, in.node, in.generation), d, stamp);
}

// Time also moves for outputs whose animator is missing or disabled; only Sample skips those.
void Advance(Graph* g, double delta) {
    const std::uint64_t stamp = ++Current().advanceStamp;
    for (const Output& o : g->outputs)
        if (o.alive) AdvanceNode(g, NodeAt(g, o.source, o.sourceGeneration), delta, stamp);
}

struct Pending {
    Ref<Animator> target;
    AnimationEvent event;
};

// Weights multiply on the way down: an output weight of 1 through inputs of 0.5 and 0.25 gives the
// clip 0.125.
void Gather(Graph* g, Node* n, float weight, AnimationPose& pose, std::vector<AnimationEvent>& events) {
    if (!n) return;
    if (n->kind == Kind::Clip) {
        AnimationClip* clip = n->clip.get();
        // A clip waiting at its start with weight 0 has not moved, so its events at that time are
        // still due when it gains weight. Had it run on unheard, they would be dropped.
        const bool moved = n->time != n->eventsFrom;
        if (clip && weight > 0) {
            pose.AddClip(*clip, clip->WrapTime(n->time, clip->loop), weight);
            std::vector<const AnimationEvent*> crossed;
            // The span is given in unwrapped node time, unlike the pose time above, which is
            // wrapped to the clip.
            clip->CollectEvents(n->eventsFrom, n->time, clip->loop, crossed, n->eventsFromStart);
            for (const AnimationEvent* e : crossed) {
                events.push_back(*e);
                events.back().animatorClipInfo = {clip, weight};
            }
        }
        // Once played through (heard or not), the start time is behind.
        if (weight > 0 || moved) n->eventsFromStart = false;
        // Moved on even at weight 0, so events passed in silence do not fire in a burst once the
        // clip is blended in.
        n->eventsFrom = n->time;
        return;
    }
    n->eventsFrom = n->time;
    for (const Input& in : n->inputs)
        Gather(g, NodeAt(g, in.node, in.generation), weight * in.weight, pose, events);
}

// Samples every output of the graph; events are sent once the graph is no longer touched.
void Sample(Graph* g) {
    // Events are held as copies with a Ref to their animator, because a handler may destroy the
    // graph, the clip's node or another animator before its turn.
    std::vector<Pending> pending;
    for (Output& o : g->outputs) {
        Animator* a = o.target.get();
        if (!o.alive || !a || !a->isActiveAndEnabled()) continue;
        AnimationPose& pose = a->Pose();
        std::vector<AnimationEvent> events;
        pose.BeginFrame();
        pose.BeginLayer();
        // The output's own weight is the starting weight of the walk. Without a source nothing is
        // added, yet the pose is still written.
        Gather(g, NodeAt(g, o.source, o.sourceGeneration), o.weight, pose, events);
        pose.EndLayer(1, true);
        pose.Write();
        for (AnimationEvent& e : events)
            pending.push_back({o.target, std::move(e)});
    }
    // Checked again for each event, as an earlier handler may have destroyed this animator.
    for (const Pending& p : pending)
        if (Animator* a = p.target.get(); a && !a->IsDestroying())
            BehaviourMethods::SendAnimationEvent(a->gameObject(), p.event);
}

} // namespace

// ---- Playable

namespace {
// Resolves the graph first and the node within it, so a handle fails once either is destroyed. The
// pointer must not be kept across a call that may create nodes or graphs.
Node* NodeOf(const Playable& p) {
    const Playable::Handle h = p.GetHandle();
    return NodeAt(GraphAt(h.graph, h.graphGeneration), h.node, h.nodeGeneration);
}
} // namespace

bool Playable::IsValid() const {
    return NodeOf(*this) != nullptr;
}

PlayableGraph Playable::GetGraph() const {
    PlayableGraph g;
    if (IsValid()) {
        // Filled in only for a live playable, so Destroy and Disconnect through a stale handle
        // find no graph and do nothing.
        g.index = handle.graph;
        g.generation = handle.graphGeneration;
    }
    return g;
}

void Playable::Destroy() {
    GetGraph().DestroyPlayable(*this);
}

int Playable::GetInputCount() const {
    Node* n = NodeOf(*this);
    return n ? static_cast<int>(n->inputs.size()) : 0;
}

void Playable::SetInputCount(int count) {
    Node* n = NodeOf(*this);
    if (!n || count < 0) return;
    // Ports being cut off are disconnected first; otherwise their sources would still name this
    // node as parent. Going from 4 ports to 2 frees the sources at 2 and 3, which stay alive.
    for (int i = count; i < static_cast<int>(n->inputs.size()); ++i)
        DisconnectInput(i);
    n->inputs.resize(static_cast<std::size_t>(count));
}

Playable Playable::GetInput(int inputPort) const {
    Node* n = NodeOf(*this);
    Playable p;
    if (!n || inputPort < 0 || inputPort >= static_cast<int>(n->inputs.size())) return p;
    const Input& in = n->inputs[inputPort];
    if (in.generation == 0) return p;
    return Playable(Handle{handle.graph, handle.graphGeneration, in.node, in.generation});
}

bool Playable::ConnectInput(int inputIndex, Playable source, int sourceOutputIndex, float weight) {
    // The weight is written only after the link succeeds, so a refused connection leaves the
    // port's weight alone.
    if (!GetGraph().Connect(source, sourceOutputIndex, *this, inputIndex)) return false;
    SetInputWeight(inputIndex, weight);
    return true;
}

int Playable::AddInput(Playable source, int sourceOutputIndex, float weight) {
    // The current count is the index of the next port: with 2 inputs the source goes to port 2,
    // and Connect grows the list to 3.
    const int port = GetInputCount();
    if (!IsValid() || !ConnectInput(port, source, sourceOutputIndex, weight)) {
        if (IsValid()) SetInputCount(port);
        return -1;
    }
    return port;
}

void Playable::DisconnectInput(int inputPort) {
    GetGraph().Disconnect(*this, inputPort);
}

void Playable::SetInputWeight(int inputIndex, float weight) {
    Node* n = NodeOf(*this);
    if (!n || inputIndex < 0 || inputIndex >= static_cast<int>(n->inputs.size())) return;
    n->inputs[inputIndex].weight = weight;
}

void Playable::SetInputWeight(Playable input, float weight) {
    Node* n = NodeOf(*this);
    const Handle h = input.GetHandle();
    if (!n || h.graph != handle.graph || h.graphGeneration != handle.graphGeneration) return;
    // Matches by slot and generation; a source that is not connected here changes nothing.
    for (Input& in : n->inputs)
        if (in.node == h.node && in.generation == h.nodeGeneration && in.generation != 0) in.weight = weight;
}

float Playable::GetInputWeight(int inputIndex) const {
    Node* n = NodeOf(*this);
    if (!n || inputIndex < 0 || inputIndex >= static_cast<int>(n->inputs.size())) return 0;
    return n->inputs[inputIndex].weight;
}

void Playable::SetTime(double time) {
    if (Node* n = NodeOf(*this)) {
        // A jump fires nothing in between: going from 0.2 to 0.5 skips an event at 0.3, while one
        // at exactly 0.5 is still due. Inputs keep their own times.
        n->time = n->previousTime = n->eventsFrom = time;
        n->eventsFromStart = true;
        // Recomputed, so jumping back before the end clears the flag.
        n->done = time >= n->duration;
    }
}

double Playable::GetTime() const {
    Node* n = NodeOf(*this);
    return n ? n->time : 0;
}

double Playable::GetPreviousTime() const {
    Node* n = NodeOf(*this);
    return n ? n->previousTime : 0;
}

void Playable::SetSpeed(double speed) {
    if (Node* n = NodeOf(*this)) n->speed = speed;
}

double Playable::GetSpeed() const {
    Node* n = NodeOf(*this);
    return n ? n->speed : 0;
}

void Playable::SetDuration(double duration) {
    if (Node* n = NodeOf(*this)) {
        n->duration = duration;
        n->done = n->time >= duration;
    }
}

double Playable::GetDuration() const {
    Node* n = NodeOf(*this);
    return n ? n->duration : 0;
}

bool Playable::IsDone() const {
    Node* n = NodeOf(*this);
    return n && n->done;
}

void Playable::SetDone(bool done) {
    // Clearing the flag lasts only until the next advance if the time is still at or past the
    // duration.
    if (Node* n = NodeOf(*this)) n->done = done;
}

void Playable::Play() {
    if (Node* n = NodeOf(*this)) n->state = PlayState::Playing;
}

void Playable::Pause() {
    if (Node* n = NodeOf(*this)) n->state = PlayState::Paused;
}

PlayState Playable::GetPlayState() const {
    Node* n = NodeOf(*this);
    return n ? n->state : PlayState::Paused;
}

// The shared factory behind the Create functions; `kind` is a Kind passed as an int. On a dead
// graph it logs and returns an empty handle, on which later calls do nothing.
Playable PlayableGraph::MakeNode(int kind, int inputCount) const {
    Graph* g = GraphAt(index, generation);
    if (!g) {
        Log::Error("a playable needs a valid graph");
        return Playable();
    }
    const std::uint32_t slot = Allocate(g->nodes);
    Node& n = g->nodes[slot];
    // Read before the reset below, which would set it back to 0.
    const std::uint32_t nodeGeneration = n.generation + 1;
    n = Node{};
    n.generation = nodeGeneration;
    n.alive = true;
    n.kind = static_cast<Kind>(kind);
    n.inputs.resize(static_cast<std::size_t>(std::max(inputCount, 0)));
    return Playable(Playable::Handle{index, generation, slot, nodeGeneration});
}

Playable Playable::Create(PlayableGraph graph, int inputCount) {
    return graph.MakeNode(static_cast<int>(Kind::Passthrough), inputCount);
}

AnimationMixerPlayable AnimationMixerPlayable::Create(PlayableGraph graph, int inputCount) {
    return AnimationMixerPlayable(graph.MakeNode(static_cast<int>(Kind::Mixer), inputCount));
}

AnimationClipPlayable AnimationClipPlayable::Create(PlayableGraph graph, AnimationClip* clip) {
    AnimationClipPlayable p(graph.MakeNode(static_cast<int>(Kind::Clip), 0));
    // A null clip is accepted: the node keeps time but adds no pose and no events.
    if (Node* n = NodeOf(p)) n->clip = clip;
    return p;
}

AnimationClip* AnimationClipPlayable::GetAnimationClip() const {
    Node* n = NodeOf(*this);
    return n ? n->clip.get() : nullptr;
}

// ---- PlayableGraph

PlayableGraph PlayableGraph::Create(std::string name) {
    auto& graphs = Current().graphs;
    const std::uint32_t index = Allocate(graphs);
    // The new graph is not playing, so UpdateAll passes over it until Play is called.
    Graph& g = graphs[index];
    const std::uint32_t generation = g.generation + 1;
    g = Graph{};
    g.generation = generation;
    g.alive = true;
    g.name = std::move(name);
    PlayableGraph handle;
    handle.index = index;
    handle.generation = generation;
    return handle;
}

bool PlayableGraph::IsValid() const {
    return GraphAt(index, generation) != nullptr;
}

void PlayableGraph::Play() {
    if (Graph* g = GraphAt(index, generation)) g->playing = true;
}

void PlayableGraph::Stop() {
    if (Graph* g = GraphAt(index, generation)) g->playing = false;
}

bool PlayableGraph::IsPlaying() const {
    Graph* g = GraphAt(index, generation);
    return g && g->playing;
}

void PlayableGraph::Destroy() {
    Graph* g = GraphAt(index, generation);
    if (!g) return;
    // Nodes and outputs go with the graph, and their generations start over in the slot's next
    // graph. The graph generation kept here is what shuts out old playable handles.
    const std::uint32_t gen = g->generation;
    *g = Graph{};
    g->generation = gen;
}

void PlayableGraph::Evaluate(float deltaTime) {
    Graph* g = GraphAt(index, generation);
    if (!g) return;
    // Works whether or not the graph is playing and in any update mode. A delta of 0 samples the
    // pose at the current times.
    Advance(g, deltaTime);
    Sample(g);
}

void PlayableGraph::SetTimeUpdateMode(DirectorUpdateMode mode) {
    if (Graph* g = GraphAt(index, generation)) g->mode = mode;
}

DirectorUpdateMode PlayableGraph::GetTimeUpdateMode() const {
    Graph* g = GraphAt(index, generation);
    return g ? g->mode : DirectorUpdateMode::GameTime;
}

std::string PlayableGraph::GetEditorName() const {
    Graph* g = GraphAt(index, generation);
    return g ? g->name : std::string();
}

// Links `source` to one input port of `destination`. Each playable feeds at most one port, which
// keeps the links a tree. The checks come before the first change, apart from growing the port
// list.
bool PlayableGraph::Connect(Playable source, int sourceOutputPort, Playable destination, int port) {
    Graph* g = GraphAt(index, generation);
    const Playable::Handle sh = source.GetHandle(), dh = destination.GetHandle();
    Node* src = NodeAt(g, sh.node, sh.nodeGeneration);
    Node* dst = NodeAt(g, dh.node, dh.nodeGeneration);
    auto fail = [](const char* why) {
        Log::Error(std::string("PlayableGraph::Connect: ") + why);
        return false;
    };
    // The lookups above use slot numbers only within this graph, so a handle from another graph
    // could match by chance; comparing the graph parts rules that out.
    if (!src || !dst || sh.graph != index || sh.graphGeneration != generation || dh.graph != index ||
        dh.graphGeneration != generation)
        return fail("both playables must be valid and of this graph");
    if (sourceOutputPort != 0 || port < 0) return fail("no such port");
    if (src->parentGeneration != 0 && NodeAt(g, src->parent, src->parentGeneration))
        return fail("the source already feeds a playable");
    // A cycle: the source is the destination or one of its ancestors.
    for (Node* up = dst; up; up = NodeAt(g, up->parent, up->parentGeneration))
        if (up == src) return fail("the link would make a cycle");
    // Asking for port 3 on a node with 1 input makes 4 ports. New ports are empty and have weight
    // 0, so a source linked here stays silent until its weight is set, as ConnectInput does.
    if (port >= static_cast<int>(dst->inputs.size())) dst->inputs.resize(static_cast<std::size_t>(port) + 1);
    Input& in = dst->inputs[port];
    if (in.generation != 0 && NodeAt(g, in.node, in.generation)) return fail("the input port is taken");
    in.node = sh.node;
    in.generation = sh.nodeGeneration;
    src->parent = dh.node;
    src->parentGeneration = dh.nodeGeneration;
    src->parentPort = port;
    return true;
}

void PlayableGraph::Disconnect(Playable input, int inputPort) {
    Graph* g = GraphAt(index, generation);
    Node* dst = input.GetGraph() == *this ? NodeOf(input) : nullptr;
    if (!dst || inputPort < 0 || inputPort >= static_cast<int>(dst->inputs.size())) return;
    Input& in = dst->inputs[inputPort];
    // Frees both ends of the link. The source stays alive, and the port keeps its weight for
    // whatever is connected next.
    if (Node* child = NodeAt(g, in.node, in.generation)) {
        child->parent = child->parentGeneration = 0;
        child->parentPort = -1;
    }
    in.node = in.generation = 0;
}

void PlayableGraph::DestroyPlayable(Playable playable) {
    Graph* g = GraphAt(index, generation);
    if (!g || !(playable.GetGraph() == *this)) return;
    DestroyNode(g, playable.GetHandle().node);
}

void PlayableGraph::DestroySubgraph(Playable playable) {
    Graph* g = GraphAt(index, generation);
    Node* n = playable.GetGraph() == *this ? NodeOf(playable) : nullptr;
    if (!n) return;
    // Collected before the node is destroyed, since that clears its input list. The handles stay
    // valid because destroying a parent leaves its inputs' generations unchanged.
    std::vector<Playable> inputs;
    for (int i = 0; i < static_cast<int>(n->inputs.size()); ++i)
        if (Playable in = playable.GetInput(i); in.IsValid()) inputs.push_back(in);
    DestroyNode(g, playable.GetHandle().node);
    for (const Playable& in : inputs)
        DestroySubgraph(in);
}

int PlayableGraph::GetPlayableCount() const {
    Graph* g = GraphAt(index, generation);
    if (!g) return 0;
    // Counts live slots, as the vector also keeps destroyed ones for reuse.
    return static_cast<int>(
        std::count_if(g->nodes.begin(), g->nodes.end(), [](const Node& n) { return n.alive; }));
}

int PlayableGraph::GetOutputCount() const {
    Graph* g = GraphAt(index, generation);
    if (!g) return 0;
    return static_cast<int>(
        std::count_if(g->outputs.begin(), g->outputs.end(), [](const Output& o) { return o.alive; }));
}

// True for a graph that is stopped or in Manual mode too: having a live output aimed at the
// animator is enough.
bool PlayableGraph::Drives(const Animator* animator) {
    if (!animator) return false;
    for (const Graph& g : Current().graphs) {
        if (!g.alive) continue;
        for (const Output& o : g.outputs)
            if (o.alive && o.target.get() == animator) return true;
    }
    return false;
}

void PlayableGraph::UpdateAll() {
    auto& graphs = Current().graphs;
    // Goes by index and reads the size each time, because event handlers run in Sample can create
    // graphs and move the vector. A graph added at the end and already playing is stepped in this
    // same pass.
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        Graph& g = graphs[i];
        if (!g.alive || !g.playing || g.mode == DirectorUpdateMode::Manual) continue;
        const float dt = g.mode == DirectorUpdateMode::GameTime ? Time::deltaTime : Time::unscaledDeltaTime;
        Graph* graph = &g;
        Advance(graph, dt);
        Sample(graph); // may create graphs: `g` is not used after this
    }
}

// Slots are emptied but not removed. Clearing the vector would restart generations at 1, and
// handles held from before could then match new graphs.
void PlayableGraph::DestroyAll() {
    for (Graph& g : Current().graphs) {
        const std::uint32_t gen = g.generation;
        g = Graph{};
        g.generation = gen;
    }
}

// ---- AnimationPlayableOutput

AnimationPlayableOutput AnimationPlayableOutput::Create(PlayableGraph graph, std::string name,
                                                        Animator* target) {
    AnimationPlayableOutput out;
    Graph* g = GraphAt(graph.index, graph.generation);
    if (!g) {
        Log::Error("an animation output needs a valid graph");
        return out;
    }
    const std::uint32_t index = Allocate(g->outputs);
    Output& o = g->outputs[index];
    const std::uint32_t generation = o.generation + 1;
    o = Output{};
    o.generation = generation;
    o.alive = true;
    o.name = std::move(name);
    // The target may be null; Sample passes over the output until SetTarget gives it one.
    o.target = target;
    out.graph = graph.index;
    out.graphGeneration = graph.generation;
    out.output = index;
    out.outputGeneration = generation;
    return out;
}

namespace {
Output* OutputAt(std::uint32_t graph, std::uint32_t gg, std::uint32_t index, std::uint32_t generation) {
    Graph* g = GraphAt(graph, gg);
    if (!g || index >= g->outputs.size()) return nullptr;
    Output& o = g->outputs[index];
    // No separate test for generation 0 is needed, since a live output has at least 1.
    return o.alive && o.generation == generation ? &o : nullptr;
}
} // namespace

// Expands to a lookup by the four handle members, so it works only inside
// AnimationPlayableOutput's methods.
#define OUTPUT_OF() OutputAt(graph, graphGeneration, output, outputGeneration)

bool AnimationPlayableOutput::IsOutputValid() const {
    return OUTPUT_OF() != nullptr;
}

void AnimationPlayableOutput::SetSourcePlayable(Playable source, int port) {
    Output* o = OUTPUT_OF();
    if (!o) return;
    const Playable::Handle h = source.GetHandle();
    // A refused source leaves the previous one in place.
    if (port != 0 || !source.IsValid() || h.graph != graph || h.graphGeneration != graphGeneration) {
        Log::Error(
            "AnimationPlayableOutput::SetSourcePlayable: the source must be a valid playable of its graph");
        return;
    }
    // No parent link is set on the node, so the same playable may also feed another output or a
    // mixer.
    o->source = h.node;
    o->sourceGeneration = h.nodeGeneration;
}

Playable AnimationPlayableOutput::GetSourcePlayable() const {
    Output* o = OUTPUT_OF();
    if (!o || o->sourceGeneration == 0) return Playable();
    Playable p(Playable::Handle{graph, graphGeneration, o->source, o->sourceGeneration});
    return p.IsValid() ? p : Playable();
}

void AnimationPlayableOutput::SetTarget(Animator* target) {
    if (Output* o = OUTPUT_OF()) o->target = target;
}

Animator* AnimationPlayableOutput::GetTarget() const {
    Output* o = OUTPUT_OF();
    return o ? o->target.get() : nullptr;
}

void AnimationPlayableOutput::SetWeight(float weight) {
    if (Output* o = OUTPUT_OF()) o->weight = weight;
}

float AnimationPlayableOutput::GetWeight() const {
    Output* o = OUTPUT_OF();
    return o ? o->weight : 0;
}

} // namespace engine
