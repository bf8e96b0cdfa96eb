/*
 * Drives an animator from a playable graph in place of its controller. Clip playables feed mixers,
 * a mixer feeds the output, and the output writes the weighted pose to the animator, where X()
 * reads it. SetUp wires an idle and a moving clip into a two-input mixer; tests then change
 * weights, times or connections, and run either frames or Evaluate.
 */
#include "AnimTestSupport.h"

using namespace engine;
using namespace animtest;

namespace {

class GraphTest : public AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        idle = Slide("Idle", 0, 0, 1, true);   // x = 0
        move = Slide("Move", 10, 10, 1, true); // x = 10
        attack = Slide("Attack", 0, 4, 1);     // x = 0 .. 4
        AnimatorController* c = Controller();
        // No clip in the graph reaches -5, so this value shows that the controller has taken over
        // again.
        c->AddState("Ctrl", Slide("Ctrl", -5, -5));
        animator->SetRuntimeAnimatorController(c);
        graph = PlayableGraph::Create("Unit_AnimGraph");
        output = AnimationPlayableOutput::Create(graph, "Animation", animator);
        mixer = AnimationMixerPlayable::Create(graph, 2);
        output.SetSourcePlayable(mixer);
        graph.Connect(AnimationClipPlayable::Create(graph, idle), 0, mixer, 0);
        graph.Connect(AnimationClipPlayable::Create(graph, move), 0, mixer, 1);
        // Only idle gets weight; the moving clip stays silent until a test raises input 1.
        mixer.SetInputWeight(0, 1);
    }
    AnimationClip *idle = nullptr, *move = nullptr, *attack = nullptr;
    PlayableGraph graph;
    AnimationPlayableOutput output;
    AnimationMixerPlayable mixer;
};

TEST_F(GraphTest, MixerBlendsClipsByTheirInputWeightsInsteadOfTheController) {
    EXPECT_TRUE(animator->hasBoundPlayables());
    graph.Play();
    Frame();
    EXPECT_NEAR(X(), 0, 1e-5f);
    for (float blend : {0.25f, 0.5f, 1.0f}) {
        mixer.SetInputWeight(0, 1 - blend);
        mixer.SetInputWeight(1, blend);
        Frame();
        EXPECT_NEAR(X(), 10 * blend, 1e-4f) << blend;
    }
    EXPECT_FLOAT_EQ(mixer.GetInputWeight(1), 1);
}

TEST_F(GraphTest, NestedMixersMultiplyWeightsAndUnclaimedWeightGoesToRest) {
    auto root = AnimationMixerPlayable::Create(graph, 2);
    output.SetSourcePlayable(root);
    ASSERT_TRUE(graph.Connect(mixer, 0, root, 0));
    auto attackPlayable = AnimationClipPlayable::Create(graph, attack);
    // Connects and sets the weight in one call, unlike graph.Connect, after which the weight is
    // set separately.
    ASSERT_TRUE(root.ConnectInput(1, attackPlayable, 0, 0.5f));
    root.SetInputWeight(0, 0.5f);
    mixer.SetInputWeight(0, 0);
    mixer.SetInputWeight(1, 1);
    attackPlayable.SetTime(0.5); // x = 2
    graph.Evaluate();
    EXPECT_NEAR(X(), 0.5f * 10 + 0.5f * 2, 1e-4f);
    // The weights now add up to 0.5 only. They are not scaled up to 1, so x falls to 5 instead of
    // 10.
    root.SetInputWeight(1, 0);
    graph.Evaluate();
    EXPECT_NEAR(X(), 0.5f * 10, 1e-4f); // the other half is the rest value 0
}

TEST_F(GraphTest, PlayingGraphAdvancesClipTimesBySpeedAndStopHoldsThePose) {
    auto root = AnimationMixerPlayable::Create(graph, 2);
    output.SetSourcePlayable(root);
    graph.Connect(mixer, 0, root, 0);
    auto attackPlayable = AnimationClipPlayable::Create(graph, attack);
    root.ConnectInput(1, attackPlayable, 0, 1);
    root.SetInputWeight(0, 0);
    attackPlayable.SetSpeed(2);
    attackPlayable.SetDuration(1);
    graph.Play();
    Frame(0.25f);
    // A frame of 0.25 s at speed 2 moves the clip 0.5 s on, where x is 4 * 0.5 = 2. The second
    // frame reaches the duration of 1.
    EXPECT_DOUBLE_EQ(attackPlayable.GetTime(), 0.5);
    EXPECT_NEAR(X(), 2, 1e-4f);
    EXPECT_FALSE(attackPlayable.IsDone());
    Frame(0.25f);
    EXPECT_TRUE(attackPlayable.IsDone());
    graph.Stop();
    // Moved by hand after the stop: anything still sampling would overwrite the 42.
    hitbox->SetLocalPosition(Vector3(42, 0, 0));
    Frames(3);
    EXPECT_FLOAT_EQ(X(), 42); // neither the graph nor the controller samples
    EXPECT_DOUBLE_EQ(attackPlayable.GetTime(), 1.0);
}

TEST_F(GraphTest, ManualModeMovesOnlyWithEvaluateAndUnscaledModeIgnoresTimeScale) {
    auto clipPlayable = mixer.GetInput(0);
    graph.SetTimeUpdateMode(DirectorUpdateMode::Manual);
    graph.Play();
    Frames(3);
    EXPECT_DOUBLE_EQ(clipPlayable.GetTime(), 0);
    // In manual mode the argument is the step in seconds; the frames before it left the time at 0.
    graph.Evaluate(0.5f);
    EXPECT_DOUBLE_EQ(clipPlayable.GetTime(), 0.5);
    graph.SetTimeUpdateMode(DirectorUpdateMode::UnscaledGameTime);
    Time::timeScale = 0;
    Frame(0.25f);
    EXPECT_DOUBLE_EQ(clipPlayable.GetTime(), 0.75);
    graph.SetTimeUpdateMode(DirectorUpdateMode::GameTime);
    Frame(0.25f);
    EXPECT_DOUBLE_EQ(clipPlayable.GetTime(), 0.75);
}

TEST_F(GraphTest, ReplacingAnInputAndDestroyingTheGraphHandsTheAnimatorBack) {
    // As a unit swaps attacks: disconnect and destroy the old clip, connect a new one.
    auto first = AnimationClipPlayable::Create(graph, attack);
    // The mixer was made with two inputs, and connecting to port 2 makes it grow to three.
    ASSERT_TRUE(mixer.ConnectInput(2, first, 0, 1));
    EXPECT_EQ(mixer.GetInputCount(), 3);
    mixer.DisconnectInput(2);
    first.Destroy();
    EXPECT_FALSE(first.IsValid());
    // Idle, move and the mixer are left; destroying the first attack clip took it out of the
    // count.
    EXPECT_EQ(graph.GetPlayableCount(), 3);
    auto second = AnimationClipPlayable::Create(graph, attack);
    EXPECT_TRUE(mixer.ConnectInput(2, second, 0, 1));

    graph.Play();
    Frame();
    // Destroying the graph also invalidates its playables and its output, and unbinds the
    // animator, so the next frame samples the controller.
    graph.Destroy();
    EXPECT_FALSE(graph.IsValid());
    EXPECT_FALSE(mixer.IsValid());
    EXPECT_FALSE(output.IsOutputValid());
    EXPECT_FALSE(animator->hasBoundPlayables());
    Frame();
    EXPECT_NEAR(X(), -5, 1e-5f); // the controller plays again
    mixer.SetInputWeight(0, 1);  // stale handles are harmless
    EXPECT_EQ(mixer.GetInputCount(), 0);
}

TEST_F(GraphTest, ConnectRefusesTakenPortsSecondParentsCyclesAndForeignGraphs) {
    LogCapture log;
    auto extra = AnimationClipPlayable::Create(graph, attack);
    EXPECT_FALSE(graph.Connect(extra, 0, mixer, 0));             // port 0 is taken
    EXPECT_FALSE(graph.Connect(mixer.GetInput(0), 0, mixer, 3)); // already feeds the mixer
    auto inner = AnimationMixerPlayable::Create(graph, 1);
    ASSERT_TRUE(graph.Connect(inner, 0, mixer, 2));
    EXPECT_FALSE(graph.Connect(mixer, 0, inner, 0)); // a cycle
    PlayableGraph other = PlayableGraph::Create();
    // The source belongs to the other graph but the mixer does not, so the two cannot be joined.
    EXPECT_FALSE(other.Connect(AnimationClipPlayable::Create(other, idle), 0, mixer, 3));
    // One message for each of the four refused connections; the accepted one logs nothing.
    EXPECT_EQ(log.Lines().size(), 4u);
    other.Destroy();
}

TEST_F(GraphTest, ClipPlayablesWithWeightFireTheirEvents) {
    class Listener : public Behaviour {
    public:
        void Hit() { ++hits; }
        int hits = 0;
    };
    BehaviourMethods::Register<Listener>("Hit", &Listener::Hit);
    auto* listener = root->AddComponent<Listener>();
    idle->AddEvent({0.5f, "Hit"});
    move->AddEvent({0.5f, "Hit"}); // weight 0: silent
    graph.Play();
    Frames(5, 0.25f); // idle loops past 0.5 once (at 0.75 .. 1.25 it has not come round again)
    EXPECT_EQ(listener->hits, 1);
    // The jump passes over times without playing them, so the event at 0.5 does not fire again.
    mixer.GetInput(0).SetTime(0.9); // a jump
    graph.Evaluate(0);
    EXPECT_EQ(listener->hits, 1);
}

} // namespace
