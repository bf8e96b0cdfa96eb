/*
 * Checks how repeated tweens map time to a value, how often they report a finished loop and where
 * they stop. Tables of cases feed parameterized tests, which build a 0 to 10 tween of one second
 * per loop, step it in quarter seconds and compare the result with a number from the table.
 * Separate tests cover a delay before the loops, a step longer than one loop and loops without an
 * end.
 */
#include "TweenFixture.h"

using namespace engine;

namespace {

using TweenLoops = TweenTest;

struct LoopCase {
    const char* name;
    LoopType type;
    Ease ease;
    // Must be a multiple of 0.25, since the test turns it into a whole number of quarter-second
    // frames.
    float at;       // seconds into a 3-loop, 1 s tween of 0 -> 10
    float expected; // value there
};

// In the second yoyo loop, 0.25 s in means 0.75 of the way up, so 7.5 when linear and 10 x 0.75 x
// 0.75 = 5.625 with in-quad. Easing the way back afresh from 10 would give 9.375 instead.
// Incremental loops add 10 for each finished one: at 2.5 s with in-quad, 20 + 10 x 0.5 x 0.5 =
// 22.5.
const LoopCase kLoopCases[] = {
    {"RestartBeginsAgain", LoopType::Restart, Ease::Linear, 1.25f, 2.5f},
    {"RestartSecondLoop", LoopType::Restart, Ease::Linear, 1.75f, 7.5f},
    {"YoyoRunsBack", LoopType::Yoyo, Ease::Linear, 1.25f, 7.5f},
    {"YoyoThirdLoopForward", LoopType::Yoyo, Ease::Linear, 2.25f, 2.5f},
    // Backwards the eased curve plays back: in-quad at 0.75 of its way, not out-quad at 0.25.
    {"YoyoMirrorsTheEase", LoopType::Yoyo, Ease::InQuad, 1.25f, 5.625f},
    {"IncrementalAddsTheChange", LoopType::Incremental, Ease::Linear, 1.5f, 15.0f},
    {"IncrementalEasesEachLoop", LoopType::Incremental, Ease::InQuad, 2.5f, 22.5f},
};

class TweenLoopTable : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTable, ValueAtTime) {
    const LoopCase& c = GetParam();
    // SetEase replaces the linear ease that ValueTo has already set.
    ValueTo(10, 1).SetEase(c.ease).SetLoops(3, c.type);
    Frames(static_cast<int>(c.at / 0.25f), 0.25f);
    EXPECT_NEAR(value, c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Loops, TweenLoopTable, ::testing::ValuesIn(kLoopCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Builds the readable part of generated test names; anything other than Restart or Yoyo counts as
// Incremental.
const char* Name(LoopType t) {
    return t == LoopType::Restart ? "Restart" : (t == LoopType::Yoyo ? "Yoyo" : "Incremental");
}

struct EndCase {
    LoopType type;
    int loops;
    // Depends on the direction of the last loop: yoyo ends at 0 after two loops and at 10 after
    // three, while three incremental loops add up to 30.
    float end;
};

class TweenLoopEnds : public TweenTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TweenLoopEnds, CountsEveryLoopAndEndsOnTheLastOne) {
    const EndCase& c = GetParam();
    ValueTo(10, 1).SetLoops(c.loops, c.type).OnStepComplete(Note("step")).OnComplete(Note("complete"));
    // Four frames make a loop, so three loops stop after 11 frames with two steps logged. The
    // final frame must then fire both the last step and the single complete.
    Frames(4 * c.loops - 1, 0.25f);
    EXPECT_EQ(Count("step"), c.loops - 1);
    EXPECT_EQ(Count("complete"), 0);
    Frame(0.25f);
    EXPECT_EQ(Count("step"), c.loops);
    EXPECT_EQ(Count("complete"), 1);
    EXPECT_EQ(value, c.end);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Loops, TweenLoopEnds,
                         ::testing::Values(EndCase{LoopType::Restart, 3, 10}, EndCase{LoopType::Yoyo, 2, 0},
                                           EndCase{LoopType::Yoyo, 3, 10},
                                           EndCase{LoopType::Incremental, 3, 30}),
                         [](const auto& info) {
                             // The loop count is part of the name because Yoyo appears twice and
                             // test names must be unique.
                             return std::string(Name(info.param.type)) + std::to_string(info.param.loops);
                         });

// One delay and two loops take 3 s, or 4 + 5 + 3 = 12 frames. A delay repeated before the second
// loop would leave the value at 10 after nine frames, not 2.5.
TEST_F(TweenLoops, DelayComesOnceBeforeTheFirstLoop) {
    ValueTo(10, 1).SetDelay(1).SetLoops(2).OnComplete(Note("complete"));
    Frames(4, 0.25f);
    EXPECT_EQ(value, 0.0f);
    Frames(5, 0.25f); // first loop done, a quarter into the second
    EXPECT_FLOAT_EQ(value, 2.5f);
    Frames(3, 0.25f);
    EXPECT_EQ(Take(), Events{"complete"});
}

// A single 2.5 s step passes the loop ends at 1 s and 2 s, so it has to log two steps, not one,
// and stop halfway through the third loop at 5.
TEST_F(TweenLoops, LargeStepsFireEveryLoopTheyCross) {
    ValueTo(10, 1).SetLoops(5).OnStepComplete(Note("step"));
    Frame(2.5f);
    EXPECT_EQ(Count("step"), 2);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

struct InfiniteCase {
    LoopType type;
    float runFor;
    // The end of the loop running at runFor: at 1.5 s yoyo is on its way back to 0, at 2.5 s it is
    // going up to 10 again, and the third incremental loop ends at 30.
    float completesAt;
};

class TweenInfiniteComplete : public TweenTest, public ::testing::WithParamInterface<InfiniteCase> {};

// Complete on infinite loops ends the loop in progress.
TEST_P(TweenInfiniteComplete, EndsTheCurrentLoop) {
    const InfiniteCase& c = GetParam();
    Tween t = ValueTo(10, 1).SetLoops(-1, c.type).OnComplete(Note("complete"));
    // Endless loops report an infinite duration, so Complete cannot simply jump to the end of the
    // total time.
    EXPECT_TRUE(std::isinf(t.Duration()));
    Frames(static_cast<int>(c.runFor / 0.25f), 0.25f);
    EXPECT_TRUE(t.IsPlaying());
    t.Complete();
    EXPECT_EQ(value, c.completesAt);
    EXPECT_EQ(Take(), Events{"complete"});
    EXPECT_FALSE(t.IsActive());
    Frames(4, 0.25f);
    EXPECT_EQ(value, c.completesAt);
    EXPECT_TRUE(events.empty());
}

INSTANTIATE_TEST_SUITE_P(Loops, TweenInfiniteComplete,
                         ::testing::Values(InfiniteCase{LoopType::Restart, 2.5f, 10},
                                           InfiniteCase{LoopType::Yoyo, 1.5f, 0},
                                           InfiniteCase{LoopType::Yoyo, 2.5f, 10},
                                           InfiniteCase{LoopType::Incremental, 2.5f, 30}),
                         [](const auto& info) {
                             // Time goes into the name as whole hundredths of a second, because a
                             // decimal point is not allowed there: 1.5 becomes YoyoAfter150cs.
                             return std::string(Name(info.param.type)) + "After" +
                                    std::to_string(static_cast<int>(info.param.runFor * 100)) + "cs";
                         });

TEST_F(TweenLoops, InfiniteLoopsNeverCompleteOnTheirOwn) {
    Tween t = ValueTo(10, 1).SetLoops(-1, LoopType::Yoyo).OnComplete(Note("complete"));
    // 400 quarter seconds make 100 loops. An even number of yoyo loops ends where it began, hence
    // the exact 0 below.
    Frames(400, 0.25f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(Count("complete"), 0);
    EXPECT_EQ(value, 0.0f); // 100 loops: back at the start
}

} // namespace
