/*
 * Checks which time drives a tween and on which frame it starts, moves and ends. The tests step
 * the engine by known amounts and compare the value with the linear progress expected for that
 * time, covering delays, time scale, pausing and delayed calls. Two of them pin down the place of
 * the tween stage within a frame: tweens made in Update move at once, while those made by a tween
 * callback wait for the next frame.
 */
#include "TweenFixture.h"

using namespace engine;

namespace {

using TweenTiming = TweenTest;

TEST_F(TweenTiming, ReachesItsEndOnTheFrameItsTimeReachesTheDuration) {
    Tween t = ValueTo(10, 1).OnComplete(Note("complete"));
    // 60 default frames make up the 1 s duration, so after 59 the tween must be close but neither
    // finished nor reported.
    Frames(59);
    EXPECT_LT(value, 10.0f);
    EXPECT_EQ(Count("complete"), 0);
    EXPECT_TRUE(t.IsActive());
    Frame();
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(Count("complete"), 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTiming, FollowsTheFrameTimeLinearly) {
    Tween t = ValueTo(10, 1);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(value, 7.5f);
}

TEST_F(TweenTiming, DelayRunsFirstAndTheStartValueIsReadWhenItEnds) {
    value = 1;
    Tween t = ValueTo(11, 1).SetDelay(0.5f).OnStart(Note("start")).OnComplete(Note("complete"));
    Frame(0.25f);
    value = 6; // changed during the delay: the tween starts from here
    // The delay ends exactly here with no time left over. OnStart fires, but the value stays at 6
    // and Elapsed, which leaves out the delay, is 0. Three more frames give 6 + 0.75 x (11 - 6) =
    // 9.75.
    Frame(0.25f);
    EXPECT_EQ(Take(), Events{"start"});
    EXPECT_FLOAT_EQ(value, 6.0f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.0f);
    Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(value, 9.75f);
    EXPECT_TRUE(events.empty());
    Frame(0.25f); // 0.5 s delay + 1 s
    EXPECT_EQ(value, 11.0f);
    EXPECT_EQ(Take(), Events{"complete"});
}

// 0.5 s minus the 0.3 s delay leaves 0.2 s, which moves the value to 2 in the same frame instead
// of being lost.
TEST_F(TweenTiming, TimeLeftOverFromTheDelayCountsTowardsTheTween) {
    ValueTo(10, 1).SetDelay(0.3f);
    Frame(0.5f);
    EXPECT_NEAR(value, 2.0f, 1e-5f);
}

struct ScaleCase {
    float timeScale;
    bool ignoreTimeScale;
    // With a linear 0 to 1 tween this equals the speed factor, so the test multiplies it by 0.75
    // for the value after three frames: at scale 0.25 that is 0.1875.
    float afterOneSecond; // progress after 1 s of real time
};

class TweenTimeScale : public TweenTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TweenTimeScale, ScaledTweensFollowTheTimeScaleAndUnscaledOnesIgnoreIt) {
    const ScaleCase& c = GetParam();
    Time::timeScale = c.timeScale;
    // Passing true makes the tween run on real time, so it finishes even at a time scale of 0.
    ValueTo(1, 1).SetUpdate(c.ignoreTimeScale);
    Frames(3, 0.25f);
    EXPECT_NEAR(value, 0.75f * c.afterOneSecond, 1e-6f);
    Frame(0.25f);
    EXPECT_NEAR(value, c.afterOneSecond, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, TweenTimeScale,
                         ::testing::Values(ScaleCase{0.0f, false, 0.0f}, ScaleCase{0.0f, true, 1.0f},
                                           ScaleCase{0.25f, false, 0.25f}, ScaleCase{0.25f, true, 1.0f},
                                           ScaleCase{1.0f, false, 1.0f}),
                         [](const auto& info) {
                             // Scales 0 and 0.25 both occur with and without the flag, so the name
                             // needs both parts to be unique, as in UnscaledAtScale25.
                             return std::string(info.param.ignoreTimeScale ? "Unscaled" : "Scaled") +
                                    "AtScale" + std::to_string(static_cast<int>(info.param.timeScale * 100));
                         });

// A tween made during the tween stage (here by a callback) waits for the next frame.
TEST_F(TweenTiming, ATweenMadeDuringTheStageStartsOnTheNextFrame) {
    // Declared outside the callback, so that the handle assigned during the stage can be examined
    // after the frame.
    Tween later;
    Tweens::DelayedCall(0.25f, [&] { later = ValueTo(10, 1); });
    Frame(0.25f);
    ASSERT_TRUE(later.IsActive());
    EXPECT_EQ(later.Elapsed(), 0.0f);
    EXPECT_EQ(value, 0.0f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
}

// The stage runs after Update: a tween made in Update moves in the same frame.
TEST_F(TweenTiming, ATweenMadeInUpdateMovesInTheSameFrame) {
    struct Starter : Behaviour {
        float* target = nullptr;
        void Update() override {
            // The flag limits this to one tween; without it every Update would start another one
            // on the same float.
            if (!made) Tweens::Float(0, 4, 1, [this](float v) { *target = v; }).SetEase(Ease::Linear);
            made = true;
        }
        bool made = false;
    };
    auto* s = GameObject::Create("starter")->AddComponent<Starter>();
    // Has to be set before the first frame, because the tween made there writes through this
    // pointer.
    s->target = &value;
    Frame(0.25f); // Start runs; Update makes the tween; the stage moves it
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTiming, DelayedCallFiresOnceItsDelayHasPassed) {
    int calls = 0;
    // The calls add 1 and 10, so a single counter tells which of them ran and whether either ran
    // twice. The time scale is set after both are made and still slows the scaled one.
    Tweens::DelayedCall(0.5f, [&] { ++calls; });
    Tweens::DelayedCall(
        0.5f, [&] { calls += 10; }, true);
    Time::timeScale = 0.5f;
    Frame(0.25f);
    EXPECT_EQ(calls, 0);
    Frame(0.25f);
    EXPECT_EQ(calls, 10); // unscaled: 0.5 s
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_EQ(calls, 11); // scaled: 4 x 0.125 s
    Frames(8, 0.25f);
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTiming, PausedTweensHoldStill) {
    Tween t = ValueTo(10, 1);
    Frame(0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // One second of frames would have finished the tween. After Play it continues from the 0.25 s
    // it had reached, so a single frame brings it to 5.
    Frames(4, 0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    t.Play();
    Frame(0.25f);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

} // namespace
