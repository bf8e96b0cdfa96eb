// Particle system stand-in: play state, emission and lifetime timing, the stopped callback, start on
// activation, time scale, children.
#include "engine/render/ParticleSystem.h"
#include "EngineFixture.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kStep = 0.25f; // exact in binary, so stop times land on frame boundaries

// Records the game time of every stopped callback.
class StopListener : public Behaviour, public IParticleSystemStoppedHandler {
public:
    std::vector<double> stoppedAt;
    void OnParticleSystemStopped() override { stoppedAt.push_back(Time::timeAsDouble); }
};

class ParticleTest : public EngineTest {
protected:
    // Builds a system that starts only when told to, emits ten particles a second and reports its
    // stop through the callback. Without an object it makes its own. Each call points `listener`
    // at the latest system's object, so a test with two systems must save the first one's pointer
    // if it needs it.
    ParticleSystem* MakeSystem(bool loop, float duration, float lifetime, GameObject* go = nullptr) {
        if (!go) go = GameObject::Create("fx");
        ParticleSystem* ps = go->AddComponent<ParticleSystem>();
        ps->main.loop = loop;
        ps->main.duration = duration;
        ps->main.startLifetime = lifetime;
        ps->main.playOnAwake = false;
        ps->main.stopAction = ParticleSystemStopAction::Callback;
        ps->emission.rateOverTime = 10;
        // An object that already has a listener keeps it, so one stop is not recorded twice.
        listener = go->GetComponent<StopListener>() ? go->GetComponent<StopListener>()
                                                    : go->AddComponent<StopListener>();
        return ps;
    }
    // Steps until game time reaches `t`.
    void RunUntil(double t) {
        // The small slack keeps a rounding error from adding a frame. Times between steps are
        // passed, not hit: 0.3 ends at 0.5. The loop ends only if frames move game time on.
        while (Time::timeAsDouble + 1e-9 < t)
            Frame(kStep);
    }
    StopListener* listener = nullptr;
};

struct StopCase {
    std::string name;
    bool loop;
    double stopAt; // game time of Stop(); negative: never called
    ParticleSystemStopBehavior behavior;
    // Empty means that the callback never comes and the system is still alive at the end.
    std::vector<double> expected; // game times of the callback
};

class ParticleStopTiming : public ParticleTest, public ::testing::WithParamInterface<StopCase> {};

// Duration 1 s, particles live 0.5 s, played at time 0.
TEST_P(ParticleStopTiming, StoppedCallbackComesOnceWhenTheLastParticleIsGone) {
    const StopCase& c = GetParam();
    ParticleSystem* ps = MakeSystem(c.loop, 1, 0.5f);
    ps->Play();
    if (c.stopAt >= 0) {
        RunUntil(c.stopAt);
        ps->Stop(true, c.behavior);
    }
    // Runs well past the latest expected stop, so a second callback would be recorded too.
    RunUntil(5);
    EXPECT_EQ(listener->stoppedAt, c.expected);
    EXPECT_EQ(ps->IsAlive(), c.expected.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleStopTiming,
    ::testing::Values(
        StopCase{
            "OnceDurationAndLifetimeHavePassed", false, -1, ParticleSystemStopBehavior::StopEmitting, {1.5}},
        StopCase{
            "StopEmittingLetsParticlesLiveOut", false, 0.5, ParticleSystemStopBehavior::StopEmitting, {1.0}},
        StopCase{"StopAfterEmissionEndedChangesNothing",
                 false,
                 1.25,
                 ParticleSystemStopBehavior::StopEmitting,
                 {1.5}},
        StopCase{"LoopingNeverStopsByItself", true, -1, ParticleSystemStopBehavior::StopEmitting, {}},
        StopCase{"LoopingStopEmitting", true, 2, ParticleSystemStopBehavior::StopEmitting, {2.5}},
        StopCase{"LoopingStopAndClearStopsAtOnce",
                 true,
                 2,
                 ParticleSystemStopBehavior::StopEmittingAndClear,
                 {2.0}},
        StopCase{"StopAndClearAfterEmissionEnded",
                 false,
                 1.25,
                 ParticleSystemStopBehavior::StopEmittingAndClear,
                 {1.25}}),
    [](const auto& info) { return info.param.name; });

TEST_F(ParticleTest, StatesAndCountThroughANonLoopingRun) {
    ParticleSystem* ps = MakeSystem(false, 1, 0.5f);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    RunUntil(0.75);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_FALSE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 5); // 10 a second, living 0.5 s
    EXPECT_FLOAT_EQ(ps->time(), 0.75f);

    RunUntil(1.25); // emission over, the last particles still alive
    // When the duration runs out by itself, the system counts as playing until its last particle
    // is gone; only emission has ended.
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_GT(ps->particleCount(), 0);
    // Particles born by 0.75 s have died and no new ones follow, so fewer than the steady five
    // remain.
    EXPECT_LT(ps->particleCount(), 5);
    // The system's own clock stays at the duration while the last particles live out, then returns
    // to 0 at the stop.
    EXPECT_FLOAT_EQ(ps->time(), 1);

    RunUntil(1.5);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FLOAT_EQ(ps->time(), 0);
}

TEST_F(ParticleTest, StopEmittingKeepsParticlesWhileClearRemovesThem) {
    ParticleSystem* ps = MakeSystem(true, 1, 2);
    ps->Play();
    RunUntil(1);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmitting);
    // After an explicit Stop the system is no longer playing, even though its particles live on;
    // IsAlive is what tells the two apart.
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isStopped());
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_EQ(ps->particleCount(), 10);
    RunUntil(2.5);
    // With a life of 2 s, those born in the first half second are gone at 2.5, which leaves five
    // of the ten.
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_TRUE(listener->stoppedAt.empty());

    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    // No frame has run since Clear, so the callback comes from within that call.
    EXPECT_EQ(listener->stoppedAt, std::vector<double>{2.5}) << "nothing left to wait for";
}

TEST_F(ParticleTest, BurstsCountPerCycleAndLiveTheirLifetime) {
    ParticleSystem* ps = MakeSystem(true, 1, 0.5f);
    // With the steady rate off, each count below comes from bursts alone.
    ps->emission.rateOverTime = 0;
    // Thirty particles at time 0 of each one-second cycle. They live half a second, so the first
    // group is gone by 0.75 and the next appears at 1.
    ps->emission.bursts = {{0, 30}};
    ps->Play();
    RunUntil(0.25);
    EXPECT_EQ(ps->particleCount(), 30);
    RunUntil(0.75);
    EXPECT_EQ(ps->particleCount(), 0);
    RunUntil(1.25);
    EXPECT_EQ(ps->particleCount(), 30) << "the next cycle bursts again";
    ps->Stop();
    RunUntil(1.5);
    // The burst at 1 lives until 1.5, and the stop at 1.25 waits for it.
    EXPECT_EQ(listener->stoppedAt, std::vector<double>{1.5});
}

TEST_F(ParticleTest, PauseHoldsTimeAndPlayResumes) {
    ParticleSystem* ps = MakeSystem(false, 1, 0.5f);
    ps->Play();
    RunUntil(0.5);
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    EXPECT_FALSE(ps->isPlaying());
    RunUntil(3);
    EXPECT_FLOAT_EQ(ps->time(), 0.5f);
    EXPECT_TRUE(listener->stoppedAt.empty());
    ps->Play();
    RunUntil(4);
    // Half a second of the 1.5 s run was done before the pause, so one second remains after
    // resuming at 3.
    EXPECT_EQ(listener->stoppedAt, std::vector<double>{4});
}

TEST_F(ParticleTest, TimeScaleZeroHaltsItUnlessItRunsOnUnscaledTime) {
    ParticleSystem* scaled = MakeSystem(false, 1, 0.5f);
    ParticleSystem* unscaled = MakeSystem(false, 1, 0.5f);
    // Taken right after the second MakeSystem call, when `listener` belongs to the unscaled
    // system.
    StopListener* unscaledListener = listener;
    unscaled->main.useUnscaledTime = true;
    scaled->Play();
    unscaled->Play();
    Frames(2, kStep);
    Time::timeScale = 0;
    // Frames are counted because game time stands still at scale 0 and RunUntil would not return.
    // Twenty frames are 5 s of unscaled time, more than the other system's whole run.
    Frames(20, kStep);
    EXPECT_FLOAT_EQ(scaled->time(), 0.5f);
    EXPECT_TRUE(scaled->isPlaying());
    EXPECT_TRUE(unscaled->isStopped());
    EXPECT_EQ(unscaledListener->stoppedAt.size(), 1u);

    Time::timeScale = 2;
    Frame(kStep);
    // One frame of 0.25 s at scale 2 adds 0.5 to the 0.5 already played.
    EXPECT_FLOAT_EQ(scaled->time(), 1);
}

TEST_F(ParticleTest, StartsOnActivationAndAgainOnEachReactivation) {
    GameObject* go = GameObject::Create("fx");
    // Switched off before the component is added, so that playOnAwake can be set before the first
    // activation.
    go->SetActive(false);
    ParticleSystem* ps = MakeSystem(false, 1, 0.5f, go);
    ps->main.playOnAwake = true;
    EXPECT_FALSE(ps->isPlaying());

    go->SetActive(true);
    Frame(kStep);
    EXPECT_TRUE(ps->isPlaying());
    RunUntil(3);
    EXPECT_EQ(listener->stoppedAt.size(), 1u);

    // Switched off halfway: stopped and cleared without a callback; on again, it starts over.
    go->SetActive(false);
    go->SetActive(true);
    Frame(kStep);
    // With the frame before it, this makes about half of the 1.5 s run.
    RunUntil(Time::timeAsDouble + 0.5);
    go->SetActive(false);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(ps->particleCount(), 0);
    // Two seconds, longer than a full run, so a callback still pending from the interrupted run
    // would have had time to come.
    Frames(8, kStep);
    go->SetActive(true);
    const double startedAt = Time::timeAsDouble;
    RunUntil(startedAt + 3);
    // Fatal on failure, because the next check reads the second element.
    ASSERT_EQ(listener->stoppedAt.size(), 2u);
    // A full 1.5 s after reactivation: the interrupted run neither shortens the new one nor adds a
    // callback.
    EXPECT_DOUBLE_EQ(listener->stoppedAt[1], startedAt + 1.5);
}

// A creation handler of the same object may turn start-on-activation off before it takes effect.
TEST_F(ParticleTest, ACreationHandlerCanTurnOffStartOnActivation) {
    struct TurnsItOff : Behaviour {
        void Awake() override { GetComponent<ParticleSystem>()->main.playOnAwake = false; }
    };
    GameObject* go = GameObject::Create("fx");
    // Both components are added while the object is off, so Awake waits for the activation and
    // finds the flag still true.
    go->SetActive(false);
    go->AddComponent<ParticleSystem>()->main.playOnAwake = true;
    go->AddComponent<TurnsItOff>();
    go->SetActive(true);
    Frames(3, kStep);
    EXPECT_FALSE(go->GetComponent<ParticleSystem>()->isPlaying());
}

TEST_F(ParticleTest, ChildrenFollowPlayAndStopWhenAsked) {
    ParticleSystem* parent = MakeSystem(true, 1, 0.5f);
    GameObject* childObject = GameObject::Create("child");
    childObject->transform()->SetParent(parent->transform());
    ParticleSystem* child = MakeSystem(true, 1, 0.5f, childObject);

    parent->Play(false);
    EXPECT_FALSE(child->isPlaying());
    // By default Play takes the children along; passing false, as above, leaves them alone.
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    RunUntil(1);
    parent->Stop(false);
    EXPECT_TRUE(child->isPlaying());
    // The parent counts as alive as long as a system below it does.
    EXPECT_TRUE(parent->IsAlive()) << "the child still plays";
    parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    // Clearing with children ends both at once, with no frame in between.
    EXPECT_FALSE(parent->IsAlive());
}

// The callback may switch the object off (returning it to a pool); the Event hears it too.
TEST_F(ParticleTest, CallbackMaySwitchItsObjectOff) {
    struct Despawner : Behaviour, IParticleSystemStoppedHandler {
        void OnParticleSystemStopped() override { gameObject()->SetActive(false); }
    };
    ParticleSystem* ps = MakeSystem(false, 1, 0.5f);
    // Added after the listener on the same object. Switching the object off during the callbacks
    // must not lose or repeat a call, so the listener and the event are each checked for exactly
    // one.
    ps->gameObject()->AddComponent<Despawner>();
    int events = 0;
    ps->onStopped.Add([&] { ++events; });
    ps->Play();
    RunUntil(3);
    EXPECT_FALSE(ps->gameObject()->activeSelf());
    EXPECT_EQ(listener->stoppedAt.size(), 1u);
    EXPECT_EQ(events, 1);
}

TEST_F(ParticleTest, StopActionsDisableOrDestroyTheObject) {
    ParticleSystem* disables = MakeSystem(false, 1, 0.5f);
    disables->main.stopAction = ParticleSystemStopAction::Disable;
    StopListener* disabledListener = listener;
    ParticleSystem* destroys = MakeSystem(false, 1, 0.5f);
    destroys->main.stopAction = ParticleSystemStopAction::Destroy;
    // A Ref tests false once its object is destroyed, where a raw pointer could not be checked at
    // all.
    Ref<GameObject> destroyed = destroys->gameObject();
    disables->Play();
    destroys->Play();
    // Both runs end at 1.5, so both actions have taken effect by now.
    RunUntil(2);
    EXPECT_FALSE(disables->gameObject()->activeSelf());
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(disabledListener->stoppedAt.empty()) << "only the Callback action calls back";
}

TEST_F(ParticleTest, DrawnParticlesAreTheOnesTheTimingCountsAtTheirStartSpeed) {
    ParticleSystem* ps = MakeSystem(false, 1, 0.5f);
    // Away from the origin, so that positions which ignored the object's place would fail.
    ps->transform()->SetPosition(Vector3(3, 0, 0));
    ps->main.startSpeed = 2;
    ps->Play();
    RunUntil(0.75);
    std::vector<ParticleSystem::Particle> particles;
    ps->GetParticles(particles);
    ASSERT_EQ(static_cast<int>(particles.size()), ps->particleCount());
    // Left at 0.3, 0.4, ... 0.7 s, oldest first.
    const float expected[] = {0.9f, 0.7f, 0.5f, 0.3f, 0.1f};
    // Distance is age times speed: the oldest left at 0.3 s, is 0.45 s old at 0.75 and has gone
    // 0.9 at speed 2. The direction is left open.
    for (std::size_t i = 0; i < particles.size(); ++i)
        EXPECT_NEAR(Vector3::Distance(particles[i].position, Vector3(3, 0, 0)), expected[i], 1e-4f) << i;

    const Vector3 oldest = particles[0].position;
    // Changed with no frame in between: positions are worked out when asked for, so the new
    // gravity applies to the particle's whole age. After 0.45 s that is a drop of about 0.99.
    ps->main.gravityModifier = 1;
    ps->GetParticles(particles);
    EXPECT_NEAR(particles[0].position.y, oldest.y - 0.5f * 9.81f * 0.45f * 0.45f, 1e-4f)
        << "gravity pulls it down";
    // Gravity acts on y alone, so x comes out exactly the same.
    EXPECT_EQ(particles[0].position.x, oldest.x);

    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->GetParticles(particles);
    EXPECT_TRUE(particles.empty());
}

TEST_F(ParticleTest, ZeroOrNegativeLifetimeEmitsNothingAndStillStops) {
    // The last curve ranges from -2 to 0, so even its largest value gives no life.
    for (MinMaxCurve lifetime : {MinMaxCurve(0), MinMaxCurve(-1), MinMaxCurve(-2, 0)}) {
        SCOPED_TRACE(lifetime.Max());
        // Puts game time back to the start for each round, as the expected stop time is absolute.
        Engine::Reset();
        ParticleSystem* ps = MakeSystem(false, 1, 0);
        ps->main.startLifetime = lifetime;
        // Bursts at 0 and 0.5 join the steady rate, so both ways of emitting are tried with no
        // lifetime.
        ps->emission.bursts = {{0, 5}, {0.5f, 5}};
        ps->Play();
        std::vector<ParticleSystem::Particle> particles;
        for (double t : {0.25, 0.5, 0.75}) {
            RunUntil(t);
            ps->GetParticles(particles);
            EXPECT_EQ(ps->particleCount(), 0);
            EXPECT_TRUE(particles.empty());
        }
        RunUntil(2);
        // With no particle to wait for, the stop comes as soon as the duration of 1 s is over.
        EXPECT_EQ(listener->stoppedAt, std::vector<double>{1.0});
    }
}

} // namespace
