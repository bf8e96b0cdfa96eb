/*
 * Checks what happens when tweens are completed, killed, restarted or moved by hand, from outside
 * and from within their own callbacks. Most tests attach callbacks that append names to the
 * fixture's log, step a few frames and compare the log, so the order of the callbacks matters as
 * much as the final value. Take() empties the log, which lets a later check prove that nothing
 * more was fired. The last tests cover stale handles, an engine reset, the value types and
 * relative ends.
 */
#include "TweenFixture.h"

#include <stdexcept>

using namespace engine;

namespace {

using TweenControl = TweenTest;

class TweenEnds : public TweenTest {
protected:
    // Logs four callbacks under fixed names, so a test can compare the whole sequence at once.
    // OnUpdate is left out because it would add an entry for every frame.
    Tween Watched(float end = 10, float duration = 1) {
        return ValueTo(end, duration)
            .OnStart(Note("start"))
            .OnStepComplete(Note("step"))
            .OnComplete(Note("complete"))
            .OnKill(Note("kill"));
    }
};

TEST_F(TweenEnds, CompleteJumpsToTheEndAndFiresEachCallbackOnce) {
    Tween t = Watched();
    Frame(0.25f);
    t.Complete();
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(Take(), (Events{"start", "step", "complete", "kill"}));
    EXPECT_FALSE(t.IsActive());
    // The handle is dead by now, so a second Complete, a Kill that asks for completion and two
    // more seconds of frames must all leave the log empty.
    t.Complete();
    t.Kill(true);
    Frames(8, 0.25f);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Killed at a quarter of the way, the value stays at 2.5 for good. OnKill still fires, but neither
// the step nor the complete callback does.
TEST_F(TweenEnds, KillLeavesTheValueAndSkipsOnComplete) {
    Tween t = Watched();
    Frame(0.25f);
    t.Kill();
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_EQ(Take(), (Events{"start", "kill"}));
    Frames(8, 0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_TRUE(events.empty());
}

// Gives the same log as Complete(): the end value and its callbacks come first, the kill last.
TEST_F(TweenEnds, KillWithCompleteCompletesFirst) {
    Tween t = Watched();
    Frame(0.25f);
    t.Kill(true);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(Take(), (Events{"start", "step", "complete", "kill"}));
}

// The 1 s delay is still pending, so the tween has not started. Complete skips the delay, fires
// the start callback late and then runs one update that already sees the end value; std::to_string
// prints it with six decimals.
TEST_F(TweenEnds, CompleteBeforeTheFirstUpdateReadsTheStartValue) {
    value = 4;
    Tween t =
        Watched(10, 1).SetDelay(1).OnUpdate([this] { events.push_back("update@" + std::to_string(value)); });
    t.Complete();
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(Take(), (Events{"start", "update@10.000000", "step", "complete", "kill"}));
}

TEST_F(TweenEnds, EndingNormallyFiresCompleteThenKill) {
    Watched();
    Frames(4, 0.25f);
    EXPECT_EQ(Take(), (Events{"start", "step", "complete", "kill"}));
}

TEST_F(TweenEnds, WithoutAutoKillItStaysCompleteAndCanRestart) {
    value = 2;
    Tween t = Watched().SetAutoKill(false).SetDelay(0.5f);
    // Six quarter seconds cover the 0.5 s delay and the 1 s tween. No kill is logged, because the
    // finished tween is kept.
    Frames(6, 0.25f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(Take(), (Events{"start", "step", "complete"}));
    // The value is 10 at this point, so reading the start afresh would give 10. Getting 2 shows
    // that the remembered start is used, and it is written at once rather than on the next frame.
    t.Restart();
    EXPECT_EQ(value, 2.0f); // back at the start value read the first time
    Frames(2, 0.25f);       // the delay again
    EXPECT_EQ(value, 2.0f);
    Frames(4, 0.25f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(Take(), (Events{"step", "complete"})); // OnStart runs once
    t.Kill();
    EXPECT_EQ(Take(), Events{"kill"});
}

// Goto(1.5) lands halfway into the second loop without logging the loop end it crosses. The next
// quarter second gives 7.5, as loops restart by default, and going back to 0.25 s gives 2.5. Only
// reaching the full 2 s completes and kills the tween.
TEST_F(TweenEnds, GotoMovesWithoutCallbacksAndCompletesAtTheEnd) {
    Tween t = Watched(10, 1).SetLoops(2);
    t.Goto(1.5f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_TRUE(events.empty());
    Frame(0.25f);
    EXPECT_FLOAT_EQ(value, 7.5f);
    t.Goto(0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    t.Goto(2);
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Count("complete"), 1);
}

// Callbacks change tweens, their own included, while the stage runs.
// Killed by its own OnUpdate on its last frame: OnComplete must not follow.
TEST_F(TweenControl, ACallbackCanKillItsOwnTween) {
    // Declared before the tween is made, because the lambda captures the handle by reference. The
    // callback first runs in a later frame, when the handle has been assigned.
    Tween t;
    t = ValueTo(10, 1)
            .OnUpdate([&] {
                // The exact comparison works because the last frame writes the end value itself.
                if (value == 10) t.Kill();
            })
            .OnStepComplete(Note("step"))
            .OnComplete(Note("complete"))
            .OnKill(Note("kill"));
    Frames(4, 0.25f);
    EXPECT_EQ(Take(), Events{"kill"});
    Frames(4, 0.25f);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(t.IsActive());
}

// Completing can run OnUpdate again, so this callback may be re-entered. Even then the log must
// show one complete and one kill.
TEST_F(TweenControl, ACallbackCanCompleteItsOwnTween) {
    Tween t;
    t = ValueTo(10, 1).OnUpdate([&] { t.Complete(); }).OnComplete(Note("complete")).OnKill(Note("kill"));
    Frame(0.25f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(Take(), (Events{"complete", "kill"}));
}

// Restarting inside OnComplete has to hold off the automatic kill that would follow. Rounds 1 and
// 2 restart, round 3 lets the tween die: 3 x 4 = 12 frames.
TEST_F(TweenControl, ACallbackCanRestartItsTweenFromOnComplete) {
    int rounds = 0;
    Tween t;
    t = ValueTo(10, 1).OnComplete([&] {
        if (++rounds < 3) t.Restart();
    });
    Frames(12, 0.25f);
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(t.IsActive());
}

// The running function object must outlive its own replacement. A long captured string lives on
// the heap, so destroying the function too early would lose it before the push_back. The
// replacement takes over on the next frame, not within this one.
TEST_F(TweenControl, ACallbackCanReplaceItselfWhileItRuns) {
    Tween t;
    const std::string first = "a name long enough to live outside the small buffer of a function";
    t = ValueTo(10, 1).OnUpdate([this, &t, first] {
        t.OnUpdate(Note("second"));
        events.push_back(first); // its captures are still there
    });
    Frames(2, 0.25f);
    EXPECT_EQ(Take(), (Events{first, "second"}));
}

// The first tween is updated first and kills the second before its turn. The second setter must
// then never run, so its variable keeps the 0.
TEST_F(TweenControl, AKilledTweenLaterInTheFrameDoesNotMove) {
    float other = 0;
    Tween second;
    ValueTo(10, 1).OnUpdate([&] { second.Kill(); });
    second = Tweens::Float(0, 10, 1, [&](float v) { other = v; });
    Frame(0.25f);
    EXPECT_EQ(other, 0.0f);
    EXPECT_FALSE(second.IsActive());
}

// The second tween lasts 5 s and would still be running, so its kill entry can only come from
// KillAll called inside the first one's callback, while the stage is going through the tweens.
TEST_F(TweenControl, ACallbackCanKillEverything) {
    ValueTo(10, 1).OnComplete([] { Tweens::KillAll(); });
    Tweens::Float(0, 1, 5, {}).OnKill(Note("b.kill"));
    Frames(4, 0.25f);
    EXPECT_EQ(Take(), Events{"b.kill"});
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// The setter has written 2.5 before OnUpdate throws, and the value stays there because the tween
// is killed. Its OnKill still fires, and the other tween goes on moving in the same and the next
// frame.
TEST_F(TweenControl, AFailingCallbackIsLoggedAndKillsOnlyItsTween) {
    LogCapture log;
    float other = 0;
    Tween bad = ValueTo(10, 1).OnUpdate([] { throw std::runtime_error("boom"); }).OnKill(Note("bad.kill"));
    Tween good = Tweens::Float(0, 1, 1, [&](float v) { other = v; });
    Frame(0.25f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(Take(), Events{"bad.kill"});
    EXPECT_TRUE(good.IsActive());
    Frame(0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_GT(other, 0.25f);
}

// Here the callback runs inside a direct call to Complete, outside any frame, so the exception
// must be logged there and not reach the caller.
TEST_F(TweenControl, AFailingCallbackUnderCompleteIsCaughtThere) {
    LogCapture log;
    Tween t = ValueTo(10, 1).OnComplete([] { throw std::logic_error("late"); });
    t.Complete();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "late"));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenControl, StaleHandlesDoNothing) {
    Tween t = ValueTo(10, 1);
    t.Kill();
    Tween fresh = ValueTo(5, 1); // may reuse the slot once the stage frees it
    // The frame gives the stage a chance to free the killed slot, so that the next tween may take
    // it. If the old handle matched by slot alone, the calls below would complete or change a
    // tween that isn't its own.
    Frame(0.25f);
    Tween again = ValueTo(7, 1);
    EXPECT_FALSE(t.IsActive());
    t.Complete();
    t.SetLoops(3).OnComplete(Note("stale"));
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_TRUE(again.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 2);
    EXPECT_FALSE(Tween().IsActive());
    Frames(8, 0.25f);
    EXPECT_EQ(Count("stale"), 0);
}

// After a reset even OnKill stays silent, unlike after Kill or KillAll.
TEST_F(TweenControl, EngineResetDropsEveryTweenSilently) {
    Tween t = ValueTo(10, 1).OnKill(Note("kill"));
    Engine::Reset();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_TRUE(events.empty());
}

// Each type is read by a getter, blended and handed to a setter. Halfway, the int is 5 of 10, and
// the color is mid-grey with its alpha still 1, since black and white are both opaque. Rotations
// are compared by angle with a small tolerance.
TEST_F(TweenControl, ValueTypes) {
    Vector3 v3;
    Color color = Color::black;
    int count = 0;
    double d = 0;
    Quaternion q = Quaternion::identity;
    Tweens::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3(2, 4, 6), 1).SetEase(Ease::Linear);
    Tweens::To([&] { return color; }, [&](Color c) { color = c; }, Color::white, 1).SetEase(Ease::Linear);
    Tweens::To([&] { return count; }, [&](int c) { count = c; }, 10, 1).SetEase(Ease::Linear);
    Tweens::To<double>([&] { return d; }, [&](double x) { d = x; }, 1e10, 1).SetEase(Ease::Linear);
    Tweens::To<Quaternion>([&] { return q; }, [&](Quaternion x) { q = x; }, Quaternion::Euler(0, 90, 0), 1)
        .SetEase(Ease::Linear);
    Frames(2, 0.25f);
    EXPECT_EQ(v3, Vector3(1, 2, 3));
    EXPECT_EQ(color, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(count, 5);
    EXPECT_DOUBLE_EQ(d, 5e9);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, 45, 0)), 0.0f, 0.05f);
    Frames(2, 0.25f);
    EXPECT_EQ(count, 10);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, 90, 0)), 0.0f, 0.01f);
}

// From 3, an end of 2 means 3 + 2 = 5. The Float tween starts at the 1 it is given, so its
// relative end of 4 means 1 + 4 = 5.
TEST_F(TweenControl, RelativeEndsAreOffsetsFromTheStart) {
    value = 3;
    ValueTo(2, 1).SetRelative();
    Tweens::Float(1, 4, 1, [&](float v) { events.push_back(std::to_string(v)); }).SetRelative();
    Frames(4, 0.25f);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(events.back(), std::to_string(5.0f));
}

} // namespace
