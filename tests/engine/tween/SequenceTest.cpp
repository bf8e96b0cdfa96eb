/*
 * Checks how a sequence lays tweens, pauses and callbacks on one timeline and drives them. Tests
 * build a sequence, step the clock in quarter seconds, and then compare the animated value or the
 * list of logged events with what the timeline predicts. The log is emptied when it is taken, so a
 * later check sees only newer events. Loops, easing, nesting, killing and refused additions are
 * covered as well, since each changes who moves a part and when.
 */
#include "TweenFixture.h"

#include <cmath>

using namespace engine;

namespace {

// Sequences driven in steps of 0.25 s; events are stamped with the sequence time.
class Sequences : public TweenTest {
protected:
    // A tween with no setter: it animates nothing and only logs when it starts and ends, so a test
    // can read its place on the timeline.
    Tween Part(const std::string& name, float duration) {
        return Tweens::Float(0, 1, duration, {})
            .OnStart(Stamp(name + ".start"))
            .OnComplete(Stamp(name + ".end"));
    }
    // The time is read when the callback fires, not when it is made. The name is captured by value
    // because callers pass temporaries such as name + ".start".
    TweenCallback Stamp(const std::string& name) {
        return [this, name] { events.push_back(name + "@" + Now()); };
    }
    // Two decimals show quarter seconds in full, so the stamps can be compared as text.
    std::string Now() const {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", Time::time());
        return text;
    }
};

TEST_F(Sequences, AppendJoinInsertIntervalAndCallbackPlaceTheirParts) {
    // `a` fills 0 to 1 and `b` is joined to its start. The interval moves the end to 1.5, where
    // the callback and then `d` go, up to 2.0. `c` is inserted at 0.5 and ends at 0.75, so it
    // lengthens nothing. Parts placed at 0 are stamped 0.25 because the first frame is the first
    // to reach them.
    Sequence s = Tweens::Sequence()
                     .Append(Part("a", 1))
                     .Join(Part("b", 0.5f))
                     .AppendInterval(0.5f)
                     .AppendCallback(Stamp("call"))
                     .Insert(0.5f, Part("c", 0.25f))
                     .Append(Part("d", 0.5f))
                     .OnComplete(Stamp("seq.end"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Frames(8, 0.25f);
    EXPECT_EQ(Take(), (Events{"a.start@0.25", "b.start@0.25", "b.end@0.50", "c.start@0.50", "c.end@0.75",
                              "a.end@1.00", "call@1.50", "d.start@1.50", "d.end@2.00", "seq.end@2.00"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, PartsFollowTheSequenceTime) {
    // The interval put in front shifts everything behind it by 0.5 s: the first tween runs from
    // 1.0 to 2.0 and the second from 2.0 to 2.5. At 1.25 s the value is therefore 2.5, and at 2.25
    // s it is 5 on the way down.
    Tweens::Sequence()
        .AppendInterval(0.5f)
        .Append(ValueTo(10, 1))
        .Append(ValueTo(0, 0.5f)) // starts from where the first one ended
        .PrependInterval(0.5f);
    Frames(4, 0.25f);
    EXPECT_EQ(value, 0.0f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    Frames(3, 0.25f);
    EXPECT_EQ(value, 10.0f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    Frame(0.25f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Sequences, APartsOwnDelayAndLoopsTakeTimeInTheSequence) {
    Sequence s = Tweens::Sequence()
                     .Append(ValueTo(10, 0.5f).SetDelay(0.5f).SetLoops(2, LoopType::Yoyo))
                     .AppendCallback(Stamp("after"));
    // The delay of 0.5 s and two loops of 0.5 s each make 1.5 s, and the callback appended behind
    // them has to wait for all of it.
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Frames(2, 0.25f);
    EXPECT_EQ(value, 0.0f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(value, 5.0f); // on its way back
    Frame(0.25f);
    EXPECT_EQ(Take(), Events{"after@1.50"});
    EXPECT_EQ(value, 0.0f);
}

TEST_F(Sequences, PrependPutsATweenFirst) {
    // Prepending moves `b` back to 0.5. The callback is inserted afterwards, so its 0.25 counts
    // from the new start and falls in the middle of `a`.
    Tweens::Sequence().Append(Part("b", 0.5f)).Prepend(Part("a", 0.5f)).InsertCallback(0.25f, Stamp("call"));
    Frames(4, 0.25f);
    EXPECT_EQ(Take(), (Events{"a.start@0.25", "call@0.25", "a.end@0.50", "b.start@0.50", "b.end@1.00"}));
}

TEST_F(Sequences, CallbacksAtTheStartAndEndFireOncePerPass) {
    Tweens::Sequence()
        .AppendCallback(Stamp("first"))
        .AppendInterval(1)
        .AppendCallback(Stamp("last"))
        .SetLoops(2)
        .OnStepComplete(Stamp("step"));
    Frames(8, 0.25f);
    // The frame at 1.00 ends the first pass and does not yet begin the second, so "first" comes
    // again only at 1.25. At the end of a pass its last callback runs before the step callback.
    EXPECT_EQ(Take(),
              (Events{"first@0.25", "last@1.00", "step@1.00", "first@1.25", "last@2.00", "step@2.00"}));
}

TEST_F(Sequences, YoyoPlaysThePartsBackwards) {
    // The second pass runs from 1 back to 0, so the callback at 0.5 is met again at 2 - 0.5 = 1.5
    // s, and the value at 1.25 s is 7.5.
    Tweens::Sequence().Append(ValueTo(10, 1)).InsertCallback(0.5f, Stamp("mid")).SetLoops(2, LoopType::Yoyo);
    Frames(5, 0.25f);
    EXPECT_FLOAT_EQ(value, 7.5f);
    Frames(3, 0.25f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(Take(), (Events{"mid@0.50", "mid@1.50"}));
}

TEST_F(Sequences, RestartLoopsRewindEveryPart) {
    value = 1;
    Tweens::Sequence().AppendInterval(0.5f).Append(ValueTo(5, 1)).Append(ValueTo(9, 1)).SetLoops(2);
    Frames(10, 0.25f);
    EXPECT_EQ(value, 9.0f);
    Frame(0.25f); // into the second loop's interval: back at the first part's start value
    // One pass lasts 2.5 s, and this is 0.25 s into the next. Both tweens write the same value, so
    // the rewind has to finish with the first one's start, 1, and not with the second one's, 5.
    EXPECT_EQ(value, 1.0f);
    Frames(2, 0.25f);
    // At 0.75 s into the pass the first tween has run a quarter of the way from 1 to 5.
    EXPECT_FLOAT_EQ(value, 2.0f);
    Frames(7, 0.25f);
    EXPECT_EQ(value, 9.0f);
}

TEST_F(Sequences, TheSequenceEaseWarpsItsTime) {
    Tweens::Sequence().Append(ValueTo(10, 1)).SetEase(Ease::InQuad);
    Frames(2, 0.25f);
    // At half time InQuad gives 0.25, so the part is placed at 0.25 s of its second and the value
    // is 2.5 instead of 5.
    EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(Sequences, OwnedTweensOnlyMoveWithTheirSequence) {
    Tween part = ValueTo(10, 1).OnKill(Note("part.kill"));
    Sequence s = Tweens::Sequence().AppendInterval(1).Append(part).OnKill(Note("seq.kill"));
    // A tween inside a sequence is no longer counted by itself; only the sequence is active on its
    // own.
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    Frames(2, 0.25f);
    EXPECT_EQ(value, 0.0f);
    {
        LogCapture log;
        // Both calls are refused with a warning, because ending one part alone would break the
        // timeline its sequence relies on.
        part.Kill();
        part.Complete();
        EXPECT_TRUE(part.IsActive());
        EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    }
    s.Pause();
    Frames(8, 0.25f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(part.IsPlaying());
    // Killing the sequence takes its parts along, and their kill callbacks come before its own.
    s.Kill();
    EXPECT_EQ(Take(), (Events{"part.kill", "seq.kill"}));
    EXPECT_FALSE(part.IsActive());
}

TEST_F(Sequences, CompleteRunsEveryPartAndCallbackToTheEndOnce) {
    float other = 0;
    Sequence s = Tweens::Sequence()
                     .Append(ValueTo(10, 1).OnComplete(Note("a.end")))
                     .AppendCallback(Note("call"))
                     .Append(Tweens::Float(0, 3, 1, [&](float v) { other = v; }).OnComplete(Note("b.end")))
                     .OnComplete(Note("seq.end"));
    Frame(0.25f);
    // Called while the first tween is still running: the rest is carried out within this call, in
    // timeline order. The frames afterwards prove that nothing fires a second time.
    s.Complete();
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(other, 3.0f);
    EXPECT_EQ(Take(), (Events{"a.end", "call", "b.end", "seq.end"}));
    Frames(8, 0.25f);
    EXPECT_TRUE(events.empty());
}

TEST_F(Sequences, NestedSequencesRunInsideTheirParent) {
    Sequence inner = Tweens::Sequence().Append(ValueTo(10, 1)).AppendCallback(Stamp("inner.call"));
    // The inner sequence takes up 0.5 to 1.5 s of the outer one. Both callbacks fall on 1.5 s, and
    // the inner one must come first.
    Tweens::Sequence().AppendInterval(0.5f).Append(inner).AppendCallback(Stamp("outer.call"));
    Frames(4, 0.25f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    Frames(2, 0.25f);
    EXPECT_EQ(Take(), (Events{"inner.call@1.50", "outer.call@1.50"}));
}

TEST_F(Sequences, ADeadPartLeavesTheSequenceWhichGoesOn) {
    GameObject* go = GameObject::Create("part");
    int writesAfterDeath = 0;
    bool dead = false;
    Tweens::Sequence()
        .Append(Tweens::ToTarget<float>(
            go, [] { return 0.0f; }, [&](float) { writesAfterDeath += dead; }, 1, 1))
        .Join(ValueTo(10, 1))
        .OnComplete(Note("seq.end"));
    Frame(0.25f);
    Destroy(go);
    dead = true;
    Frames(3, 0.25f);
    EXPECT_EQ(writesAfterDeath, 0);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(Take(), Events{"seq.end"});
}

TEST_F(Sequences, ASequenceDiesWithItsTarget) {
    GameObject* go = GameObject::Create("owner");
    Sequence s = Tweens::Sequence().Append(ValueTo(10, 1).OnKill(Note("part.kill"))).SetLink(go);
    Frame(0.25f);
    Destroy(go);
    Frame(0.25f);
    // Death of the linked object ends the sequence without any kill callback, unlike Kill(), and
    // the value stays where the last frame before it left it.
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(Sequences, AStartedSequenceOrTweenCannotBeAddedTo) {
    LogCapture log;
    Tween started = ValueTo(10, 1);
    Sequence s = Tweens::Sequence().Append(Tweens::Float(0, 1, 1, {}));
    // This frame starts both the tween and the sequence; before it, either could still be put
    // together.
    Frame(0.25f);
    Tweens::Sequence().Append(started);
    s.Append(ValueTo(3, 1));
    s.Append(s);
    // One warning each for adding a started tween, adding to a started sequence, and adding a
    // sequence to itself. The refused tween goes on playing by itself and the duration stays 1.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    EXPECT_TRUE(started.IsPlaying());
}

TEST_F(Sequences, ADelayedCallInsideFiresWithTheSequence) {
    int calls = 0;
    // The delayed call fills 0.5 s of the timeline after the interval, so it fires at 1.0 s and
    // not when its turn begins.
    Tweens::Sequence().AppendInterval(0.5f).Append(Tweens::DelayedCall(0.5f, [&] { ++calls; }));
    Frames(3, 0.25f);
    EXPECT_EQ(calls, 0);
    Frame(0.25f);
    EXPECT_EQ(calls, 1);
}

} // namespace
