/*
 * Drives an Animator in frames of chosen length and reads the outcome back, mostly as the hitbox's
 * local x through X(). The usual path is to build clips, add them to a controller as states, hand
 * that to the animator, call Play, CrossFade or a parameter setter, then run Frame and compare the
 * pose and state info. The first state added is the one that plays at the start. Many clips hold a
 * constant x, so that the value alone tells which state, or what mix of two, is showing.
 */
#include "AnimTestSupport.h"

#include "engine/content/Catalog.h"

#include <cmath>
#include <limits>

using namespace engine;
using namespace animtest;

namespace {

// ---- sampling

TEST_F(AnimTest, ClipMovesAChildAtFrameTimesAndHoldsItsLastKey) {
    AnimationClip* swing = Clip("Swing");
    // Curves are addressed by a path of child names below the animated root, so "Arm" and
    // "Arm/Hitbox" are moved separately by the same clip.
    swing->AddPositionKey("Arm/Hitbox", 0, Vector3(0, 1, 0));
    swing->AddPositionKey("Arm/Hitbox", 1, Vector3(4, 1, 0));
    swing->AddEulerKey("Arm/Hitbox", 0, Vector3(0, 0, 0));
    swing->AddEulerKey("Arm/Hitbox", 1, Vector3(0, 360, 0)); // euler keys turn the whole way round
    swing->AddScaleKey("Arm", 0, Vector3(1, 1, 1));
    swing->AddScaleKey("Arm", 1, Vector3(3, 3, 3));
    AnimatorController* c = Controller();
    c->AddState("Swing", swing);
    animator->SetRuntimeAnimatorController(c);

    struct Expect {
        float x, yaw, scale;
    };
    // One row for each quarter second of a one second clip. At 0.25 s x is 4 * 0.25 = 1, yaw 360 *
    // 0.25 = 90 and scale 1 + 2 * 0.25 = 1.5. The last row falls at 1.25 s and repeats the one
    // before it, because the clip does not loop.
    const Expect frames[] = {{1, 90, 1.5f}, {2, 180, 2}, {3, 270, 2.5f}, {4, 0, 3}, {4, 0, 3}};
    for (const Expect& e : frames) {
        Frame(0.25f);
        EXPECT_NEAR(X(), e.x, 1e-4f);
        // Compares by the angle between the rotations, so a yaw of 360 at the last key matches the
        // 0 in the table.
        EXPECT_NEAR(Quaternion::Angle(hitbox->localRotation(), Quaternion::Euler(0, e.yaw, 0)), 0, 0.05f);
        EXPECT_NEAR(hitbox->parent()->localScale().y, e.scale, 1e-4f);
    }
    // Normalized time runs on past the end of a clip that holds its last key: five frames of 0.25
    // s over 1 s give 1.25.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f, 1e-5f);
}

TEST_F(AnimTest, LoopingClipWrapsAndTangentsBendTheCurve) {
    AnimationClip* bob = Clip("Bob", true);
    Vector3Key a{0, Vector3(0, 0, 0)}, b{1, Vector3(2, 0, 0)};
    a.hasTangents = b.hasTangents = true; // flat ends: an ease in and out
    bob->Curve("Arm/Hitbox").position = {a, b};
    // The keys are written straight into the curve here, so the length is set by hand.
    bob->length = 1;
    AnimatorController* c = Controller();
    c->AddState("Bob", bob);
    animator->SetRuntimeAnimatorController(c);
    Frame(0.25f);
    // The eased value is 2 * (0.1875 - 0.03125) = 0.3125. Straight interpolation would give 0.5,
    // so this tells whether the tangents are used.
    EXPECT_NEAR(X(), 2 * (3 * 0.0625f - 2 * 0.015625f), 1e-4f); // smoothstep(0.25) * 2
    Frames(4, 0.25f);                                           // 1.25 s: a quarter into the second loop
    EXPECT_NEAR(X(), 0.3125f, 1e-4f);
    // The time of a looping state is not wrapped either: the whole part counts finished loops and
    // the fraction is the place in the current one.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f, 1e-5f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).loop);
}

TEST_F(AnimTest, ChildOnlyAnotherClipMovesReturnsToRestWhenThatClipStops) {
    // Placed before the controller is given, so 7 is the rest value expected back once no playing
    // clip moves the hitbox.
    hitbox->SetLocalPosition(Vector3(7, 0, 0));
    AnimatorController* c = Controller();
    c->AddState("Idle", Clip("Idle"));
    c->AddState("Attack", Slide("Attack", 0, 1));
    animator->SetRuntimeAnimatorController(c);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(X(), 7); // Idle leaves it where it was
    animator->Play("Attack");
    Frame(0.5f);
    EXPECT_NEAR(X(), 0.5f, 1e-5f);
    animator->Play("Idle");
    Frame(0.1f);
    EXPECT_FLOAT_EQ(X(), 7);
}

// ---- state changes

TEST_F(AnimTest, PlayJumpsToANormalizedTimeOrKeepsTheTimeOfThePlayingState) {
    AnimatorController* c = Controller();
    // Slide takes the x at the start, the x at the end and the length in seconds; without a length
    // the clip lasts one second. A therefore shows 7.5 at normalized time 0.75.
    c->AddState("A", Slide("A", 0, 10, 2));
    c->AddState("B", Slide("B", 100, 110, 2));
    animator->SetRuntimeAnimatorController(c);
    Frame(0.5f);
    animator->Play("A", 0, 0.75f);
    // The state info reports the new time at once, before a frame has sampled the pose.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
    // A frame of zero seconds samples the pose without moving time on, so the value belongs
    // exactly to the requested time.
    Frame(0);
    EXPECT_NEAR(X(), 7.5f, 1e-4f);
    animator->Play("A"); // -infinity: the playing state keeps its time
    Frame(0);
    EXPECT_NEAR(X(), 7.5f, 1e-4f);
    animator->Play("B"); // another state starts at 0
    Frame(0);
    EXPECT_NEAR(X(), 100, 1e-4f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
    // IsName accepts the bare state name as well as the one prefixed with its layer, while
    // shortNameHash is the hash of the bare name.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.B"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortNameHash, Animator::StringToHash("B"));
}

TEST_F(AnimTest, PlayOfAnUnknownStateIsReportedAndChangesNothing) {
    AnimatorController* c = Controller();
    c->AddState("A", Slide("A", 0, 1));
    animator->SetRuntimeAnimatorController(c);
    LogCapture log;
    animator->Play("Nope");
    animator->CrossFade("Nope", 0.2f);
    // One message for Play and one for CrossFade; both leave the animator in A with no fade
    // started.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("A"));
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_FALSE(animator->HasState(0, Animator::StringToHash("Nope")));
    EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("A")));
}

// One way of asking for a fade. The flag picks CrossFadeInFixedTime over CrossFade, and with it
// the unit of the duration.
struct FadeCase {
    const char* name;
    bool fixed;
    float duration; // normalised (of the 2 s source) or seconds
    // How long the fade must really take: 0.25 of the 2 s source is 0.5 s, while a fixed duration
    // is already in seconds.
    float expectedSeconds;
};

// AnimTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class CrossFadeTiming : public AnimTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(CrossFadeTiming, BlendsLinearlyThenTheNextStateIsCurrent) {
    const FadeCase& fc = GetParam();
    AnimatorController* c = Controller();
    // With x held at 0 and 8, x is 8 times the weight of B. The two lengths differ on purpose for
    // the normalised case: measured against B's 4 s, a duration of 0.25 would take 1 s instead of
    // 0.5 s.
    c->AddState("A", Slide("A", 0, 0, 2)); // holds x = 0
    c->AddState("B", Slide("B", 8, 8, 4)); // holds x = 8
    animator->SetRuntimeAnimatorController(c);
    Frame(0.1f);
    if (fc.fixed)
        animator->CrossFadeInFixedTime("B", fc.duration, 0);
    else
        animator->CrossFade("B", fc.duration, 0, 0);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("B"));

    const float half = fc.expectedSeconds / 2;
    Frame(half);
    EXPECT_TRUE(animator->IsInTransition(0));
    // During the fade the source stays the current state and the target is the next one. They swap
    // roles only when the fade is complete.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("A"));
    EXPECT_NEAR(X(), 4, 1e-3f);
    auto current = animator->GetCurrentAnimatorClipInfo(0);
    auto next = animator->GetNextAnimatorClipInfo(0);
    ASSERT_EQ(current.size(), 1u);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_NEAR(current[0].weight, 0.5f, 1e-4f);
    EXPECT_NEAR(next[0].weight, 0.5f, 1e-4f);
    EXPECT_EQ(next[0].clip->name(), "B");

    // Nine tenths of the second half bring the weight of B to 0.5 + 0.45 = 0.95, so x is 7.6.
    Frame(half * 0.9f);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_NEAR(X(), 8 * 0.95f, 1e-3f);
    // The remaining tenth, plus 0.1 ms so that rounding cannot leave the fade just short of its
    // end.
    Frame(half * 0.1f + 1e-4f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
    // B has been running since the fade began, not since it ended: 0.5 s of its 4 s gives 0.125,
    // and 1.5 s gives 0.375.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, fc.expectedSeconds / 4, 1e-3f);
    EXPECT_NEAR(X(), 8, 1e-4f);
    // Without a fade there is no next state, and its info has a zero hash.
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).fullPathHash, 0);
}

INSTANTIATE_TEST_SUITE_P(Anim, CrossFadeTiming,
                         ::testing::Values(FadeCase{"Normalized", false, 0.25f, 0.5f},
                                           FadeCase{"Fixed", true, 0.5f, 0.5f},
                                           FadeCase{"FixedLong", true, 1.5f, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimTest, CrossFadeToTheStateAlreadyFadedIntoIsIgnoredAndAZeroFadeJumps) {
    AnimatorController* c = Controller();
    c->AddState("A", Slide("A", 0, 0, 1));
    c->AddState("B", Slide("B", 8, 8, 1));
    animator->SetRuntimeAnimatorController(c);
    animator->CrossFade("B", 0.5f, 0);
    Frame(0.25f);
    animator->CrossFade("B", 0.5f, 0); // would restart the fade
    Frame(0.25f);
    // Two frames of 0.25 s finish the first fade of 0.5 s. Had the second request restarted it,
    // the fade would be only half done here.
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_NEAR(X(), 8, 1e-4f);
    // A zero duration changes the state inside the call; no frame runs before the checks.
    animator->CrossFade("A", 0, 0);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("A"));
}

TEST_F(AnimTest, InterruptedFadeStartsFromThePoseOfTheMoment) {
    AnimatorController* c = Controller();
    c->AddState("A", Slide("A", 0, 0, 1));
    c->AddState("B", Slide("B", 8, 8, 1));
    c->AddState("C", Slide("C", -8, -8, 1));
    animator->SetRuntimeAnimatorController(c);
    animator->CrossFadeInFixedTime("B", 1);
    Frame(0.5f);
    EXPECT_NEAR(X(), 4, 1e-3f);
    // The pose at this moment, x = 4, becomes the start of the new fade: 4 + (-8 - 4) / 2 = -2.
    // Starting from A would give -4, and starting from B would give 0.
    animator->CrossFadeInFixedTime("C", 1);
    Frame(0.5f); // halfway from 4 to -8
    EXPECT_NEAR(X(), -2, 1e-3f);
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("C"));
}

// ---- overrides

TEST_F(AnimTest, OverrideReplacesTheClipOfAStateByTheOriginalName) {
    // The dummy holds 0 while the swing reaches 4, so any movement proves that the replacement is
    // playing.
    AnimationClip* dummy = Slide("Dummy Attack", 0, 0);
    AnimationClip* swing = Slide("Swing", 0, 4);
    AnimatorController* c = Controller();
    c->AddState("Idle", Clip("Idle"));
    c->AddState("Attack", dummy);
    animator->SetRuntimeAnimatorController(c);

    auto overrides = AnimatorOverrideController::Create(animator->runtimeAnimatorController());
    // The override controller is in use before the swap is written below, so the change has to
    // reach an animator that already holds it.
    animator->SetRuntimeAnimatorController(overrides);
    (*overrides)[dummy] = swing;
    // The entry was written by clip pointer and is read back by the name of the original clip;
    // both lead to the same entry.
    EXPECT_EQ(static_cast<AnimationClip*>((*overrides)["Dummy Attack"]), swing);
    animator->CrossFade("Attack", 0, 0, 0);
    Frame(0.5f);
    EXPECT_NEAR(X(), 2, 1e-4f);

    std::vector<std::pair<AnimationClip*, AnimationClip*>> pairs;
    // Gives a pair for each clip of the wrapped controller, here in the order the states were
    // added. A null second member means that the clip is not replaced.
    overrides->GetOverrides(pairs);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[1].first, dummy);
    EXPECT_EQ(pairs[1].second, swing);
    EXPECT_EQ(pairs[0].second, nullptr);
    // The list seen through the animator holds the clips that really play, so the swing stands in
    // for the dummy.
    auto played = animator->runtimeAnimatorController()->animationClips();
    EXPECT_NE(std::find(played.begin(), played.end(), swing), played.end());
    EXPECT_EQ(std::find(played.begin(), played.end(), dummy), played.end());
    EXPECT_EQ(c->animationClips().size(), 2u); // the controller itself is untouched

    // Replacing the clip of the playing state takes effect at once; null restores the original.
    pairs[1].second = nullptr;
    overrides->ApplyOverrides(pairs);
    // Zero seconds pass, so the state is still halfway through; the dummy shows 0 there where the
    // swing showed 2.
    Frame(0);
    EXPECT_NEAR(X(), 0, 1e-4f);
    LogCapture log;
    (*overrides)["No Such Clip"] = swing;
    EXPECT_EQ(log.Lines().size(), 1u);
}

// ---- time

struct TimeCase {
    const char* name;
    float speed;
    float timeScale;
    AnimatorUpdateMode mode;
    // The state's own speed, which multiplies with the speed of the animator.
    float stateSpeed;
    float expectedX; // after 0.5 s of frames
};

class AnimatorTime : public AnimTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(AnimatorTime, AdvancesByDeltaTimesSpeeds) {
    const TimeCase& tc = GetParam();
    AnimatorController* c = Controller();
    // Ten units in ten seconds make x equal to the animated seconds. "Doubled" gives 0.5 * 2 * 1.5
    // = 1.5, and "HalfTimeScale" gives 0.5 * 0.5 = 0.25.
    c->AddState("Go", Slide("Go", 0, 10, 10)).speed = tc.stateSpeed;
    animator->SetRuntimeAnimatorController(c);
    animator->speed = tc.speed;
    animator->updateMode = tc.mode;
    // Unscaled mode leaves this factor out of the product but keeps both speeds, which the last
    // two cases tell apart.
    Time::timeScale = tc.timeScale;
    Frames(2, 0.25f);
    EXPECT_NEAR(X(), tc.expectedX, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Anim, AnimatorTime,
    ::testing::Values(TimeCase{"Normal", 1, 1, AnimatorUpdateMode::Normal, 1, 0.5f},
                      TimeCase{"Doubled", 2, 1, AnimatorUpdateMode::Normal, 1.5f, 1.5f},
                      TimeCase{"SpeedZero", 0, 1, AnimatorUpdateMode::Normal, 1, 0},
                      TimeCase{"TimeScaleZero", 1, 0, AnimatorUpdateMode::Normal, 1, 0},
                      TimeCase{"HalfTimeScale", 1, 0.5f, AnimatorUpdateMode::Normal, 1, 0.25f},
                      TimeCase{"UnscaledIgnoresTimeScale", 1, 0, AnimatorUpdateMode::UnscaledTime, 1, 0.5f},
                      TimeCase{"UnscaledStillHonoursSpeed", 0, 1, AnimatorUpdateMode::UnscaledTime, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimTest, SpeedZeroStillShowsAPlayedFrame) {
    AnimatorController* c = Controller();
    c->AddState("Idle", Clip("Idle"));
    c->AddState("Action", Slide("Action", 0, 10, 1));
    animator->SetRuntimeAnimatorController(c);
    animator->speed = 0;
    // Speed 0 stops time but not sampling. Time stays at the 0.3 asked for, so x is 0.3 * 10 = 3
    // after any of the three frames.
    animator->Play("Action", 0, 0.3f);
    Frames(3);
    EXPECT_NEAR(X(), 3, 1e-4f);
}

TEST_F(AnimTest, DisabledAnimatorHoldsItsPoseAndRestartsUnlessToldToKeepItsState) {
    AnimatorController* c = Controller();
    c->AddState("Idle", Slide("Idle", 0, 0));
    c->AddState("Walk", Slide("Walk", 5, 5));
    c->AddParameter("Moving", AnimatorControllerParameterType::Bool);
    animator->SetRuntimeAnimatorController(c);
    // Without the flag, enabling again goes back to Idle and resets Moving to false; with it, both
    // Walk and the parameter survive. That is why the checks below compare with the flag itself.
    for (bool keep : {false, true}) {
        animator->keepAnimatorStateOnDisable = keep;
        animator->Play("Walk");
        animator->SetBool("Moving", true);
        Frame(0.1f);
        animator->SetEnabled(false);
        Frame(0.1f);
        // Switching the animator off leaves the last pose in place; the hitbox does not fall back
        // to its rest position.
        EXPECT_NEAR(X(), 5, 1e-5f);
        animator->SetEnabled(true);
        Frame(0.1f);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"), keep);
        EXPECT_EQ(animator->GetBool("Moving"), keep);
    }
}

TEST_F(AnimTest, ManualUpdateStepsADisabledAnimator) {
    AnimatorController* c = Controller();
    c->AddState("Go", Slide("Go", 0, 10, 10));
    animator->SetRuntimeAnimatorController(c);
    animator->SetEnabled(false);
    Frames(3);
    EXPECT_FLOAT_EQ(X(), 0);
    // Update steps by the given seconds even though frames pass the disabled animator by: 2 s at
    // one unit a second give x = 2.
    animator->Update(2);
    EXPECT_NEAR(X(), 2, 1e-5f);
}

// ---- parameters and transitions

TEST_F(AnimTest, TransitionsFollowParametersAndTriggersAreSpentOnce) {
    AnimatorController* c = Controller();
    c->AddState("Idle", Slide("Idle", 0, 0, 1, true));
    c->AddState("Walk", Slide("Walk", 5, 5, 1, true));
    c->AddState("Jump", Slide("Jump", 9, 9, 0.5f));
    c->AddParameter("Speed", AnimatorControllerParameterType::Float);
    c->AddParameter("Jump", AnimatorControllerParameterType::Trigger);
    // Each transition is filled in before the next one is added, so no returned reference is used
    // after a later AddTransition.
    auto& walk = c->AddTransition("Idle", "Walk");
    walk.conditions.push_back({AnimatorConditionMode::Greater, "Speed", 0.1f});
    walk.duration = 0;
    // "Any State" stands for whichever state is playing; here the jump is taken out of Walk.
    auto& jump = c->AddTransition("Any State", "Jump");
    jump.conditions.push_back({AnimatorConditionMode::If, "Jump", 0});
    jump.hasFixedDuration = true;
    jump.duration = 0;
    auto& land = c->AddTransition("Jump", "Idle");
    // There is no condition on this one: reaching exit time 1, the end of the 0.5 s clip, is
    // enough to leave Jump.
    land.hasExitTime = true;
    land.exitTime = 1;
    land.duration = 0;
    animator->SetRuntimeAnimatorController(c);

    // Speed is still at its default of 0, which is not greater than 0.1, so Idle goes on.
    Frame(0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    animator->SetFloat("Speed", 1);
    Frame(0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    animator->SetTrigger("Jump");
    Frame(0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    // GetBool reads a trigger too. Taking the transition cleared it, so "Any State" cannot fire
    // again from the same SetTrigger.
    EXPECT_FALSE(animator->GetBool("Jump")); // spent
    // These frames add 0.4 s, less than the 0.5 s that Jump lasts, and the 0.15 s after them
    // carries it over the end.
    Frames(4, 0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    Frame(0.15f); // past its end: exit time reached
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimTest, UnknownParametersAreReportedOnceAndReadAsDefaults) {
    AnimatorController* c = Controller();
    c->AddState("Idle", Clip("Idle"));
    c->AddParameter("Count", AnimatorControllerParameterType::Int).defaultInt = 3;
    animator->SetRuntimeAnimatorController(c);
    EXPECT_EQ(animator->GetInteger("Count"), 3);
    LogCapture log;
    // Three writes and the read below them give a single message for the same missing name.
    for (int i = 0; i < 3; ++i)
        animator->SetBool("Missing", true);
    EXPECT_FALSE(animator->GetBool("Missing"));
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(AnimTest, TimeParameterSetsTheNormalizedTime) {
    AnimatorController* c = Controller();
    auto& state = c->AddState("Scrub", Slide("Scrub", 0, 10, 2));
    // The place in the clip now comes from the parameter instead of the clock: 0.4 * 10 = 4, where
    // half a second of a 2 s clip would have given 2.5.
    state.timeParameter = "AnimTime";
    c->AddParameter("AnimTime", AnimatorControllerParameterType::Float);
    animator->SetRuntimeAnimatorController(c);
    animator->SetFloat("AnimTime", 0.4f);
    Frame(0.5f);
    EXPECT_NEAR(X(), 4, 1e-4f);
}

// ---- content

class AnimContent : public AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so a catalogue that does not
        // load shows up once, with the loader's own message.
        ASSERT_TRUE(Catalog::Load(Catalog::DefaultRoot(), &error)) << error;
    }
};

// Sits on the animator's object and records each OnAttackHit call it receives, with its argument
// and the game time.
class AttackProbe : public Behaviour {
public:
    void OnAttackHit(int which) { hits.push_back({which, Time::time()}); }
    struct Hit {
        int which;
        float at;
    };
    std::vector<Hit> hits;
};

TEST_F(AnimContent, ExampleControllerSwingsTheHitboxAndReturnsToIdle) {
    root->SetName("Enemy");
    GameObject* box = hitbox->gameObject();
    box->transform()->SetParent(root->transform(), false); // the example animates "Hitbox"
    animator->controller = AssetRef<RuntimeAnimatorController>("Example Controller");
    auto* probe = root->AddComponent<AttackProbe>();
    Frame(0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // Taken while Idle plays, as the reference for how far the attack turns the hitbox.
    const Quaternion rest = hitbox->localRotation();
    animator->SetTrigger("Attack");
    Frames(3, 0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsTag("Attack"));
    EXPECT_GT(Quaternion::Angle(hitbox->localRotation(), rest), 10);
    // One second after the trigger the attack is over, and the state has returned to Idle without
    // further input.
    Frames(7, 0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    ASSERT_EQ(probe->hits.size(), 1u);
    EXPECT_EQ(probe->hits[0].which, 1);
}

} // namespace

// Makes the method reachable by its name, which is how the call arrives.
INVOKABLE(AttackProbe, OnAttackHit);
