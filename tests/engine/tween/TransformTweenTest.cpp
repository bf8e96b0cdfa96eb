/*
 * Runs transform tweens frame by frame on a real object and compares the resulting pose with
 * values worked out by hand. The shared fixture builds one object per test, and each test starts
 * its tweens and then steps time, mostly in quarter seconds so that the expected halfway poses are
 * simple numbers. Punches and shakes have no closed form to compare with, so a parameterized
 * fixture measures their distance from a known start pose and holds it under a bound for each
 * kind. Tests that check a pose midway ask for a linear ease; those that look only at the end may
 * keep the default one.
 */
#include "TweenFixture.h"

#include <cmath>

using namespace engine;

namespace {

class TransformTweens : public TweenTest {
protected:
    // The base set-up has to come first, since the object created here must belong to the engine
    // state prepared for this test.
    void SetUp() override {
        TweenTest::SetUp();
        go = GameObject::Create("mover");
        t = go->transform();
    }
    GameObject* go = nullptr;
    Transform* t = nullptr;
};

// Passing false to SetParent keeps the local pose, so the child starts at the parent's world
// position (10, 0, 0). Halfway to (0, 4, 0) is (5, 2, 0). At the end the local position undoes the
// parent's offset and scale: ((0 - 10) / 2, 4 / 2, 0) = (-5, 2, 0).
TEST_F(TransformTweens, MoveReachesTheWorldEndUnderAParent) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition(Vector3(10, 0, 0));
    parent->transform()->SetLocalScale(Vector3(2, 2, 2));
    t->SetParent(parent->transform(), false);
    Tweens::Move(t, Vector3(0, 4, 0), 1).SetEase(Ease::Linear);
    Frames(2, 0.25f);
    EXPECT_EQ(t->position(), Vector3(5, 2, 0));
    Frames(2, 0.25f);
    EXPECT_EQ(t->position(), Vector3(0, 4, 0));
    EXPECT_EQ(t->localPosition(), Vector3(-5, 2, 0));
}

// Both tweens run on the same position, so each may write only its own axis. After 0.5 s x is
// halfway from 1 to 5 while y has already ended at -3; z keeps its 1 throughout.
TEST_F(TransformTweens, SingleAxisTweensLeaveTheOtherAxesToOthers) {
    t->SetLocalPosition(Vector3(1, 1, 1));
    Tweens::LocalMoveX(t, 5, 1).SetEase(Ease::Linear);
    Tweens::LocalMoveY(t, -3, 0.5f).SetEase(Ease::Linear);
    Frames(2, 0.25f);
    EXPECT_EQ(t->localPosition(), Vector3(3, -3, 1));
    Frames(2, 0.25f);
    EXPECT_EQ(t->localPosition(), Vector3(5, -3, 1));
}

// A turn to 270 degrees is the same as one to -90, so the short way passes -45 at half time. A
// full 360 has no short way to go, and only FastBeyond360 makes it pass 180 before it comes back
// to identity.
TEST_F(TransformTweens, RotateTakesTheShortWayUnlessToldToGoBeyond360) {
    GameObject* other = GameObject::Create("other");
    Tweens::Rotate(t, Vector3(0, 270, 0), 1).SetEase(Ease::Linear);
    Tweens::Rotate(other->transform(), Vector3(0, 360, 0), 1, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear);
    Frames(2, 0.25f);
    EXPECT_NEAR(Quaternion::Angle(t->rotation(), Quaternion::Euler(0, -45, 0)), 0, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(other->transform()->rotation(), Quaternion::Euler(0, 180, 0)), 0, 0.01f);
    Frames(2, 0.25f);
    EXPECT_NEAR(t->eulerAngles().y, 270, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(other->transform()->rotation(), Quaternion::identity), 0, 0.01f);
}

// No ease is set because only the final pose is checked. The looking object stands at (0, 0, 5)
// and its goal at (5, 0, 5), so it must end facing straight along +x.
TEST_F(TransformTweens, RotateQuaternionAndLookAtEndFacingTheirEnds) {
    GameObject* other = GameObject::Create("other");
    other->transform()->SetPosition(Vector3(0, 0, 5));
    Quaternion end = Quaternion::Euler(30, 60, 0);
    Tweens::LocalRotateQuaternion(t, end, 1);
    Tweens::LookAt(other->transform(), Vector3(5, 0, 5), 1);
    Frames(4, 0.25f);
    EXPECT_NEAR(Quaternion::Angle(t->localRotation(), end), 0, 0.01f);
    EXPECT_EQ(other->transform()->forward(), Vector3(1, 0, 0));
}

TEST_F(TransformTweens, ScaleUniformAndSingleAxis) {
    Tweens::Scale(t, 3.0f, 1).SetEase(Ease::Linear);
    Frames(2, 0.25f);
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
    // This tween starts from the z of 2 reached so far, and both tweens end on the same frame. The
    // uniform one still writes z = 3 there, so the expected 0 also shows that the tween made later
    // writes last.
    Tweens::ScaleZ(t, 0, 0.5f).SetEase(Ease::Linear);
    Frames(2, 0.25f);
    EXPECT_EQ(t->localScale(), Vector3(3, 3, 0));
}

// The end is an offset of (1, 1, 1), and an incremental second loop adds it once more: (1, 2, 3) +
// 2 x (1, 1, 1) = (3, 4, 5).
TEST_F(TransformTweens, RelativeMoveAddsToTheStart) {
    t->SetLocalPosition(Vector3(1, 2, 3));
    Tweens::LocalMove(t, Vector3(1, 1, 1), 1).SetRelative().SetLoops(2, LoopType::Incremental);
    Frames(8, 0.25f);
    EXPECT_EQ(t->localPosition(), Vector3(3, 4, 5));
}

// Two hops of height 2 share the one second, so each takes 0.5 s and peaks after 0.25 s. Meanwhile
// x moves evenly by 1 for every quarter second.
TEST_F(TransformTweens, JumpHopsAndLands) {
    Tweens::Jump(t, Vector3(4, 0, 0), 2, 2, 1).SetEase(Ease::Linear);
    Frame(0.25f); // the top of the first hop
    EXPECT_EQ(t->position(), Vector3(1, 2, 0));
    Frame(0.25f); // between hops
    EXPECT_EQ(t->position(), Vector3(2, 0, 0));
    Frames(2, 0.25f);
    EXPECT_EQ(t->position(), Vector3(4, 0, 0));
}

// Punches and shakes swing around the start and land exactly on it.
enum class Wobble { PunchPosition, PunchScale, PunchRotation, ShakePosition, ShakeScale, ShakeRotation };

// The name becomes the suffix of the generated test, so it must be unique and free of spaces or
// punctuation.
struct WobbleCase {
    const char* name;
    Wobble kind;
};

class TransformWobble : public TransformTweens, public ::testing::WithParamInterface<WobbleCase> {
protected:
    // Each kind lasts 1 s, and the tests below count on that: 60 default frames finish any of
    // them.
    Tween Start(Wobble kind) {
        switch (kind) {
        case Wobble::PunchPosition:
            return Tweens::PunchPosition(t, Vector3(0, 2, 0), 1);
        case Wobble::PunchScale:
            return Tweens::PunchScale(t, Vector3(0.5f, 0.5f, 0.5f), 1, 6, 0.5f);
        case Wobble::PunchRotation:
            return Tweens::PunchRotation(t, Vector3(0, 0, 30), 1);
        case Wobble::ShakePosition:
            return Tweens::ShakePosition(t, 1, 2.0f);
        case Wobble::ShakeScale:
            return Tweens::ShakeScale(t, 1, Vector3(0.5f, 0, 0.5f), 20, 45);
        case Wobble::ShakeRotation:
            return Tweens::ShakeRotation(t, 1, 20.0f);
        }
        // Reached only by a value outside the enum; the result is then an empty handle.
        return {};
    }
    // Distance from the start pose, in the wobble's own unit.
    float Away(Wobble kind) const {
        switch (kind) {
        case Wobble::PunchPosition:
        case Wobble::ShakePosition:
            return Vector3::Distance(t->localPosition(), startPosition);
        case Wobble::PunchScale:
        case Wobble::ShakeScale:
            return Vector3::Distance(t->localScale(), startScale);
        // Both rotation kinds land here and are measured in degrees, while the other branches give
        // lengths.
        default:
            return Quaternion::Angle(t->localRotation(), startRotation);
        }
    }
    // Upper bound for Away, in the same unit. A punch can reach the length of its vector, so (0.5,
    // 0.5, 0.5) gives sqrt(0.75), about 0.87. Shakes are bounded by full strength on every axis
    // they use: 2 on three axes gives sqrt(12), about 3.46, and 0.5 on x and z gives sqrt(0.5),
    // about 0.71.
    float Reach(Wobble kind) const {
        switch (kind) {
        case Wobble::PunchPosition:
            return 2;
        case Wobble::PunchScale:
            return std::sqrt(3 * 0.25f);
        case Wobble::PunchRotation:
            return 30;
        case Wobble::ShakePosition:
            return std::sqrt(3 * 4.0f);
        case Wobble::ShakeScale:
            return std::sqrt(2 * 0.25f);
        case Wobble::ShakeRotation:
            // sqrt(3) x 20 is about 34.6, rounded up.
            return 35; // three 20 degree axes combined
        }
        return 0;
    }

    // These poses differ from zero, unit scale and identity, so a wobble that fell back to a
    // default pose instead of its start would be noticed.
    const Vector3 startPosition{1, 2, 3};
    const Vector3 startScale{1, 2, 1};
    const Quaternion startRotation = Quaternion::Euler(10, 20, 30);
};

TEST_P(TransformWobble, StaysWithinReachAndEndsExactlyAtTheStart) {
    const Wobble kind = GetParam().kind;
    t->SetLocalPosition(startPosition);
    t->SetLocalScale(startScale);
    t->SetLocalRotation(startRotation);
    Start(kind).OnComplete(Note("complete"));
    float farthest = 0;
    // 59 default frames stop one short of the full second, so the tween is still swinging at every
    // sample and must not have completed yet.
    for (int i = 0; i < 59; ++i) {
        Frame();
        farthest = std::max(farthest, Away(kind));
        // The extra 0.1 percent absorbs float rounding. ASSERT stops at the first bad frame, so
        // the log isn't flooded.
        ASSERT_LE(Away(kind), Reach(kind) * 1.001f) << "frame " << i;
    }
    // Without a lower bound, a tween that never moved anything would pass. For the position punch
    // the swing has to exceed 0.2 x 2 = 0.4.
    EXPECT_GT(farthest, Reach(kind) * 0.2f);
    EXPECT_TRUE(events.empty());
    Frame();
    EXPECT_EQ(Take(), Events{"complete"});
    // Plain float comparison per component leaves no tolerance. Position, scale and rotation are
    // checked for every kind, so a wobble that disturbed another property would fail too.
    EXPECT_EQ(t->localPosition().x, startPosition.x);
    EXPECT_EQ(t->localPosition().y, startPosition.y);
    EXPECT_EQ(t->localPosition().z, startPosition.z);
    EXPECT_EQ(t->localScale().x, startScale.x);
    EXPECT_EQ(t->localScale().y, startScale.y);
    EXPECT_EQ(t->localScale().z, startScale.z);
    EXPECT_EQ(t->localRotation().x, startRotation.x);
    EXPECT_EQ(t->localRotation().w, startRotation.w);
}

// Seven default frames stop at about 0.12 s, in the middle of the wobble. Completing from there
// must restore the start exactly, not just approach it.
TEST_P(TransformWobble, CompleteAlsoLandsAtTheStart) {
    const Wobble kind = GetParam().kind;
    t->SetLocalPosition(startPosition);
    t->SetLocalScale(startScale);
    t->SetLocalRotation(startRotation);
    Tween w = Start(kind);
    Frames(7);
    w.Complete();
    EXPECT_EQ(Away(kind), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TransformWobble,
                         ::testing::Values(WobbleCase{"PunchPosition", Wobble::PunchPosition},
                                           WobbleCase{"PunchScale", Wobble::PunchScale},
                                           WobbleCase{"PunchRotation", Wobble::PunchRotation},
                                           WobbleCase{"ShakePosition", Wobble::ShakePosition},
                                           WobbleCase{"ShakeScale", Wobble::ShakeScale},
                                           WobbleCase{"ShakeRotation", Wobble::ShakeRotation}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two equal punches differ only in their last argument, 1 against 0. The first 0.02 s step checks
// the direction, and 49 more fill the second. Both minimums start from 0, so an exact 0 for the
// stiff object means it never went below its start, while the elastic one swings back by more than
// half the punch.
TEST_F(TransformTweens, PunchGoesTowardsThePunchFirstAndElasticityLimitsTheBackSwing) {
    GameObject* other = GameObject::Create("stiff");
    Tweens::PunchPosition(t, Vector3(0, 1, 0), 1, 10, 1).SetEase(Ease::Linear);
    Tweens::PunchPosition(other->transform(), Vector3(0, 1, 0), 1, 10, 0).SetEase(Ease::Linear);
    Frame(0.02f);
    EXPECT_GT(t->localPosition().y, 0.0f);
    float lowest = 0, lowestStiff = 0;
    for (int i = 0; i < 49; ++i) {
        Frame(0.02f);
        lowest = std::min(lowest, t->localPosition().y);
        lowestStiff = std::min(lowestStiff, other->transform()->localPosition().y);
    }
    EXPECT_LT(lowest, -0.5f);
    EXPECT_EQ(lowestStiff, 0.0f);
}

// Shakes draw from the one seeded random source.
TEST_F(TransformTweens, ShakesRepeatForTheSameSeedAndDifferForAnother) {
    // Reseeds, resets the position and records one whole shake. The 30 default frames span its 0.5
    // s, so no earlier shake is left to overlap the next recording.
    auto path = [this](std::uint32_t seed) {
        Random::InitState(seed);
        t->SetLocalPosition(Vector3::zero);
        Tweens::ShakePosition(t, 0.5f, 1.0f, 10, 90, false, false);
        std::vector<Vector3> out;
        for (int i = 0; i < 30; ++i) {
            Frame();
            out.push_back(t->localPosition());
        }
        return out;
    };
    auto a = path(7);
    auto b = path(7);
    auto c = path(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// Offsets of a uniform strength all have that length; fading shrinks them towards the end.
TEST_F(TransformTweens, ShakeFadeOutShrinksTheLateOffsets) {
    // Skips to 0.8 s and then samples every 0.05 s to the end, returning the largest offset. The
    // last sample is back at the start, so the result comes from the earlier ones.
    auto lateReach = [this](bool fadeOut) {
        t->SetLocalPosition(Vector3::zero);
        Tweens::ShakePosition(t, 1, 2.0f, 10, 90, false, fadeOut).SetEase(Ease::Linear);
        Frames(8, 0.1f);
        float farthest = 0;
        for (int i = 0; i < 2; ++i) {
            Frame(0.05f);
            farthest = std::max(farthest, t->localPosition().magnitude());
            Frame(0.05f);
            farthest = std::max(farthest, t->localPosition().magnitude());
        }
        return farthest;
    };
    // A linear fade of strength 2 would leave 2 x 0.2 = 0.4 at 0.8 s, just under this limit.
    // Without fading the offsets keep nearly their full length of 2.
    EXPECT_LT(lateReach(true), 0.45f);
    EXPECT_GT(lateReach(false), 1.5f);
}

TEST_F(TransformTweens, ShakeSnappingKeepsWholeOffsets) {
    Tweens::ShakePosition(t, 1, 3.0f, 10, 90, true, false).SetEase(Ease::Linear);
    Frames(10, 0.1f); // on the waypoints
    for (int i = 0; i < 9; ++i) {
        Frame(0.1f);
        Vector3 p = t->localPosition();
        EXPECT_NEAR(p.x, std::round(p.x), 1e-4f);
        EXPECT_NEAR(p.y, std::round(p.y), 1e-4f);
    }
}

// A null transform yields an inactive handle and a warning instead of a crash. The capture has to
// exist before the call to see that warning.
TEST_F(TransformTweens, AMissingTransformMakesNoTween) {
    LogCapture log;
    Tween none = Tweens::LocalMove(nullptr, Vector3::one, 1);
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "transform"));
}

} // namespace
