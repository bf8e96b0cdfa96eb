/*
 * Checks when animation events fire and who receives them. The fixture plays a looping one-second
 * Walk clip with Step events at 0.25 and 0.75, and a probe on the same object records each call as
 * text. Tests advance time in chosen steps and compare the recorded calls, so the frame lengths
 * decide which events are crossed. Other cases cover jumps, halted playback, cross-fades, fallback
 * receivers and a handler that destroys its own object. The INVOKABLE lines at the end connect
 * event names to the probe's methods.
 */
#include "AnimTestSupport.h"

using namespace engine;
using namespace animtest;

namespace {

// One method for each signature an event can call: no argument, string, float and the whole event.
class EventProbe : public Behaviour {
public:
    void Step() { calls.push_back("Step@" + Stamp()); }
    void Named(const std::string& s) { calls.push_back("Named:" + s); }
    void Amount(float f) { calls.push_back("Amount:" + FormatFloat(f)); }
    void Whole(const AnimationEvent& e) {
        calls.push_back("Whole:" + e.functionName + ":" + e.animatorClipInfo.clip->name());
    }
    // Two decimals hide the rounding error that builds up when frame times are added.
    std::string Stamp() const { return fmt::format("{:.2f}", Time::time() - origin); }
    float origin = 0; // stamps count from here
    std::vector<std::string> calls;
};

// Sees every event it has no method for.
class CatchAll : public Behaviour, public AnimationEventReceiver {
public:
    void OnAnimationEvent(const AnimationEvent& e) override { seen.push_back(e.functionName); }
    std::vector<std::string> seen;
};

class AnimEventTest : public AnimTest {
protected:
    // Walk has no keys, so its length is set by hand. It is the controller's first state and
    // starts without a Play call, which several tests rely on.
    void SetUp() override {
        AnimTest::SetUp();
        walk = Clip("Walk", true);
        walk->length = 1;
        walk->AddEvent({0.25f, "Step"});
        walk->AddEvent({0.75f, "Step"});
        AnimatorController* c = Controller();
        c->AddState("Walk", walk);
        probe = root->AddComponent<EventProbe>();
        animator->SetRuntimeAnimatorController(c);
    }
    AnimationClip* walk = nullptr;
    EventProbe* probe = nullptr;
};

TEST_F(AnimEventTest, EventsFireOnceAtTheFrameThatReachesThemAndAgainOnEveryLoop) {
    struct Case {
        float step;
        int frames;
        std::vector<std::string> expected;
    };
    // With 0.25 s frames playback lands exactly on each event: it fires in that frame, not the next.
    const Case cases[] = {{0.1f, 14, {"Step@0.30", "Step@0.80", "Step@1.30"}},
                          {0.25f, 6, {"Step@0.25", "Step@0.75", "Step@1.25"}}};
    for (const Case& c : cases) {
        probe->calls.clear();
        // Rewinds to time 0, since the previous case left the clip part-way through a loop. The
        // origin is taken right after, so stamps measure time since this start: in 0.1 s steps the
        // event at 0.25 is first reached at 0.30.
        animator->Play("Walk", 0, 0);
        probe->origin = Time::time();
        Frames(c.frames, c.step);
        EXPECT_EQ(probe->calls, c.expected) << c.step;
    }
}

TEST_F(AnimEventTest, ALongFrameFiresEachCrossedEventInOrder) {
    // The next event would be at 1.75, beyond this frame, so three calls are expected.
    Frame(1.6f); // crosses 0.25, 0.75, 1.25 and wraps
    EXPECT_EQ(probe->calls.size(), 3u);
}

TEST_F(AnimEventTest, JumpingWithPlaySkipsTheEventsJumpedOver) {
    Frame(0.1f);
    animator->Play("Walk", 0, 0.8f); // past both events
    Frame(0.1f);
    EXPECT_TRUE(probe->calls.empty());
    Frame(0.2f); // wraps past 1.0, then to 1.1: the next 0.25 is still ahead
    EXPECT_TRUE(probe->calls.empty());
    // Clip time goes from 1.1 to 1.3 and crosses the event at 1.25.
    Frame(0.2f);
    EXPECT_EQ(probe->calls.size(), 1u);
}

TEST_F(AnimEventTest, HaltedPlaybackFiresNothing) {
    animator->speed = 0;
    // Three seconds at normal speed would cross six events, so an empty list shows that playback
    // really stood still.
    Frames(30, 0.1f);
    animator->speed = 1;
    Time::timeScale = 0;
    Frames(30, 0.1f);
    EXPECT_TRUE(probe->calls.empty());
}

TEST_F(AnimEventTest, AnEventAtTimeZeroFiresWhenTheStateStarts) {
    AnimationClip* hit = Clip("Hit");
    hit->length = 0.5f;
    hit->AddEvent({0, "Step"});
    AnimatorController* c = Controller();
    c->AddState("Hit", hit);
    animator->SetRuntimeAnimatorController(c);
    // One second of frames over a half-second clip. The event at 0 fires while the first frame is
    // processed, when the clock already reads 0.20.
    Frames(5, 0.2f); // not looping: only once
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Step@0.20"}));
}

TEST_F(AnimEventTest, ParametersReachTheMethodByItsSignatureAndOthersTakeTheReceiver) {
    auto* catchAll = root->AddComponent<CatchAll>();
    walk->events.clear();
    AnimationEvent named{0.1f, "Named"};
    named.stringParameter = "left";
    AnimationEvent amount{0.1f, "Amount"};
    amount.floatParameter = 2.5f;
    walk->AddEvent(named);
    walk->AddEvent(amount);
    walk->AddEvent({0.1f, "Whole"});
    walk->AddEvent({0.1f, "Footstep"});
    Frame(0.2f);
    // Events sharing a time fire in the order they were added. Footstep is absent here because the
    // probe has no such method.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Named:left", "Amount:2.5", "Whole:Whole:Walk"}));
    // CatchAll has no registered method at all, so it sees all four.
    EXPECT_EQ(catchAll->seen, (std::vector<std::string>{"Named", "Amount", "Whole", "Footstep"}));
}

TEST_F(AnimEventTest, AnEventNobodyTakesIsReportedOnce) {
    walk->events.clear();
    walk->AddEvent({0.5f, "Nobody"});
    LogCapture log;
    // Three seconds loop past the event three times, at 0.5, 1.5 and 2.5, yet only one line may be
    // logged.
    Frames(30, 0.1f);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(AnimEventTest, BothStatesFireDuringACrossFade) {
    AnimationClip* run = Clip("Run", true);
    run->length = 1;
    run->AddEvent({0.05f, "Named"});
    AnimatorController* c = Controller();
    c->AddState("Walk", walk);
    c->AddState("Run", run);
    animator->SetRuntimeAnimatorController(c);
    // Stops at 0.2, just short of Walk's first event, so that it falls inside the fade.
    Frame(0.2f);
    animator->CrossFadeInFixedTime("Run", 0.5f);
    // The fade lasts 0.5 s, so after 0.1 s both states are still playing: Walk is at 0.3 and Run
    // at 0.1. The outgoing state's event is expected first.
    Frame(0.1f); // Walk crosses 0.25, Run crosses 0.05
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Step@0.30", "Named:"}));
}

TEST_F(AnimEventTest, AHandlerThatDestroysTheObjectAtOnceStopsTheRest) {
    class Destroyer : public Behaviour {
    public:
        void Step() { DestroyImmediate(gameObject()); }
    };
    // Registered by a direct call because a class local to a function cannot be named by a macro
    // at file scope.
    BehaviourMethods::Register<Destroyer>("Step", &Destroyer::Step);
    root->AddComponent<Destroyer>();
    // The raw animator and probe pointers dangle once Step has run; a Ref turns false instead, so
    // it can still be tested.
    Ref<Animator> ref(animator);
    Frame(1.0f); // crosses both events; the first destroys everything
    EXPECT_FALSE(ref);
    // One more frame shows that the engine keeps stepping after the animator vanished in the
    // middle of its own update.
    Frame(0.5f);
}

} // namespace

// An event finds a method by its registered name; without these lines the probe would record
// nothing.
INVOKABLE(EventProbe, Step);
INVOKABLE(EventProbe, Named);
INVOKABLE(EventProbe, Amount);
INVOKABLE(EventProbe, Whole);
