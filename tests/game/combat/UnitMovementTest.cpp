// Walking by hand on the agent's path, turning, the movement block of attacks, and the animation states.
#include "UnitTestSupport.h"
#include "engine/nav/NavTestSupport.h"
#include "engine/physics/PhysicsTestSupport.h"

// The swing clip's event names its callback only as the text "OnSwingHit", so the method is listed
// here under that same name. Renaming one means renaming the other.
INVOKABLE(combattest::SwingListener, OnSwingHit);

namespace combattest {
namespace {

// One frame at 60 frames per second, the same rate the fixture's Seconds() uses to turn seconds
// into frames.
constexpr float kDt = 1.0f / 60.0f;

// While a crossfade runs, the current state is still the one being left, so the state being
// entered is checked instead. That lets a test look right after a call, with no frames in between.
// The unit must have been made with its animator.
bool NextStateIs(UnitController* u, const char* state) {
    Animator* a = u->UnitAnim()->animator;
    return a->IsInTransition(0) ? a->GetNextAnimatorStateInfo(0).IsName(state)
                                : a->GetCurrentAnimatorStateInfo(0).IsName(state);
}

// Two ways for a unit to be off the mesh: it has no agent, or it has one but no NavMesh was baked.
struct OffMeshCase {
    const char* name;
    bool withAgent;
};

class StraightLine : public UnitTest, public ::testing::WithParamInterface<OffMeshCase> {};

TEST_P(StraightLine, OffTheMeshTheUnitWalksStraightAtItsGoal) {
    UnitController* unit = MakeUnit("Unit", Vector3::zero, true, GetParam().withAgent);
    // MoveTo moves the unit inside the call: one call is one frame's step, so the position is read
    // below without a Frame() in between.
    unit->MoveTo(Vector3(10, 3, 0)); // the goal's height is dropped after normalising
    // The unit vector is about (0.958, 0.287, 0), so at speed 5 one step covers 0.958 * 5 / 60 =
    // 0.0798 in x. Dropping the height before normalising would give 0.0833, far outside the 1e-5
    // tolerance.
    const Vector3 dir = Vector3(10, 3, 0).normalized();
    const Vector3 p = unit->transform()->position();
    EXPECT_NEAR(p.x, dir.x * 5 * kDt, 1e-5f);
    EXPECT_FLOAT_EQ(p.y, 0);
    EXPECT_FLOAT_EQ(p.z, 0);
    EXPECT_GT(unit->VisualTrs()->rotation().eulerAngles().y, 0.1f); // turning toward +x
    EXPECT_TRUE(NextStateIs(unit, "Moving"));
    // A stopped unit goes to PreHit, not back to the controller's default state Idle.
    unit->StopMoving();
    EXPECT_TRUE(NextStateIs(unit, "PreHit"));
}

INSTANTIATE_TEST_SUITE_P(Units, StraightLine,
                         ::testing::Values(OffMeshCase{"NoAgent", false}, OffMeshCase{"NothingBaked", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The goal is moved by `shift` in x; `replans` tells whether the agent should then get the new
// destination.
struct RepathCase {
    const char* name;
    float shift;
    bool replans;
};

class Repath : public UnitTest, public ::testing::WithParamInterface<RepathCase> {};

TEST_P(Repath, AGoalThatMovedHalfAUnitOrLessKeepsThePath) {
    navtest::Floor();
    ASSERT_TRUE(NavMesh::Bake());
    UnitController* unit = MakeUnit("Unit", Vector3(0, 0, -4), true, true);
    NavMeshAgent* agent = unit->UnitMovement()->agent;
    // Off the mesh the unit would walk straight at its goal, and the agent's destination would
    // prove nothing.
    ASSERT_TRUE(agent->isOnNavMesh());
    // The agent plans but does not write the transform. MoveTo moves the unit itself, and two
    // writers would fight over the position.
    EXPECT_FALSE(agent->updatePosition);
    EXPECT_FLOAT_EQ(agent->speed, 5);
    const Vector3 goal(4, 0, 4);
    unit->MoveTo(goal);
    ASSERT_EQ(agent->destination(), goal);
    Frame();
    // From x = 4 the new goals are 4.3, 4.5 and 4.6. Both 4 and 4.5 are exact in binary, so the
    // middle case tests the limit itself, which still keeps the path.
    const Vector3 moved = goal + Vector3(GetParam().shift, 0, 0);
    unit->MoveTo(moved);
    EXPECT_EQ(agent->destination(), GetParam().replans ? moved : goal);
}

INSTANTIATE_TEST_SUITE_P(Shifts, Repath,
                         ::testing::Values(RepathCase{"Small", 0.3f, false},
                                           RepathCase{"HalfAUnit", 0.5f, false},
                                           RepathCase{"Beyond", 0.6f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnitTest, UnitReachesAGoalAroundAWallWithItsAgentAlongside) {
    navtest::Floor();
    // The wall spans x from -6 to 6 and z from -0.5 to 0.5, right across the straight line from
    // start to goal.
    navtest::Wall(Vector3(0, 1, 0), Vector3(12, 2, 1));
    ASSERT_TRUE(NavMesh::Bake());
    UnitController* unit = MakeUnit("Unit", Vector3(0, 0, -4), true, true);
    NavMeshAgent* agent = unit->UnitMovement()->agent;
    const Vector3 goal(0, 0, 4);
    // minAbsX starts above any x expected here, so the first sample inside the wall's z band
    // replaces it. A step is about 0.08 long and the band is 1 wide, so a unit that reaches the
    // goal cannot skip it.
    float worstGap = 0, minAbsX = 100;
    int frames = 0;
    // 900 frames are 15 seconds, or 75 units at speed 5. The way round is roughly 16 units, so the
    // limit only stops a unit that is stuck.
    for (; frames < 900 && navtest::Flat(unit->transform()->position(), goal) > 0.3f; ++frames) {
        Frame();
        // Each call walks one step, so the order is repeated every frame. The goal stays the same,
        // so the repeats do not cause a new path.
        unit->MoveTo(goal);
        const Vector3 p = unit->transform()->position();
        worstGap = std::max(worstGap, navtest::Flat(p, agent->nextPosition()));
        if (std::abs(p.z) < 0.5f) minAbsX = std::min(minAbsX, std::abs(p.x));
    }
    EXPECT_LT(navtest::Flat(unit->transform()->position(), goal), 0.3f) << frames << " frames";
    EXPECT_LT(worstGap, 0.1f); // corners near the wall: the agent slides along the mesh edge
    EXPECT_GT(minAbsX, 6.0f);  // went round the wall's end, not through it
}

TEST_F(UnitTest, AttackingUnitCannotMoveUntilTheClipEndsOrAHurtEndsIt) {
    UnitController* unit = MakeUnit();
    EXPECT_FLOAT_EQ(unit->PlayAction(Clip("Swing")), 1.0f);
    EXPECT_TRUE(unit->IsAttacking());
    EXPECT_TRUE(NextStateIs(unit, "Attack"));
    // All three calls must be ignored during the attack. A StopMoving that got through would show
    // as PreHit in the state check below.
    unit->MoveTo(Vector3(0, 0, 10));
    unit->Move(Vector3::forward, true);
    unit->StopMoving();
    EXPECT_EQ(unit->transform()->position(), Vector3::zero);
    EXPECT_TRUE(NextStateIs(unit, "Attack"));

    // 1.05 seconds become 63 frames, just past the end of the one-second clip.
    Seconds(1.05f);
    EXPECT_FALSE(unit->IsAttacking());
    EXPECT_TRUE(NextStateIs(unit, "PreHit"));
    unit->MoveTo(Vector3(0, 0, 10));
    EXPECT_GT(unit->transform()->position().z, 0);

    unit->PlayAction(Clip("Swing"));
    // The new swing has only just begun, so it is the hurt, not the clip's end, that lifts the
    // block.
    unit->UnitAnim()->PlayHurt();
    EXPECT_FALSE(unit->IsAttacking());
    EXPECT_FLOAT_EQ(unit->PlayAction(nullptr), 0);
    EXPECT_FALSE(unit->IsAttacking());
}

struct TurnCase {
    const char* name;
    float offDegrees;
    bool facing;
};

class RotateTo : public UnitTest, public ::testing::WithParamInterface<TurnCase> {};

// The cosine is about 0.9999985 at 0.1 degrees and 0.9999863 at 0.3, so the answer has to change
// within a very narrow range close to 1.
TEST_P(RotateTo, ReportsFacingOnlyWithinTheDotThreshold) {
    UnitController* unit = MakeUnit("Unit", Vector3::zero, false);
    // Only the visual is turned. The root still faces forward, so a check that read the root would
    // wrongly pass the 90-degree case.
    unit->VisualTrs()->SetRotation(Quaternion::Euler(0, GetParam().offDegrees, 0));
    EXPECT_EQ(unit->RotateTo(Vector3::forward), GetParam().facing);
}

INSTANTIATE_TEST_SUITE_P(Angles, RotateTo,
                         ::testing::Values(TurnCase{"Facing", 0, true},
                                           TurnCase{"TenthOfADegree", 0.1f, true},
                                           TurnCase{"ThreeTenths", 0.3f, false},
                                           TurnCase{"Quarter", 90, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnitTest, RotateToWithoutVisualOrMovementAnswersFalse) {
    UnitController* unit = MakeUnit("Unit", Vector3::zero, false);
    // Only the movement's own reference is cleared; the controller keeps its visualTrs. The second
    // half then takes away the movement component itself.
    unit->UnitMovement()->visualTrs = nullptr;
    EXPECT_FALSE(unit->RotateTo(Vector3::forward));
    unit->unitMovement = nullptr;
    EXPECT_FALSE(unit->RotateTo(Vector3::forward));
}

TEST_F(UnitTest, AttackClipSwingsTheHitboxAndFiresItsEventOnTime) {
    UnitController* unit = MakeUnit();
    auto* listener = unit->gameObject()->AddComponent<SwingListener>();
    Transform* hitbox = unit->hitboxes[0]->transform();
    const float start = Time::time();
    // Swing is the only entry in attackClips, so the timings below are fixed.
    unit->PlayAnimAttack();
    EXPECT_TRUE(unit->hitboxes[0]->isAttacking);
    EXPECT_TRUE(unit->IsAttacking());
    // 27 frames, or 0.45 seconds: the event at 0.5 must not have fired yet.
    Seconds(0.45f);
    EXPECT_EQ(listener->hits, 0);
    // 18 more frames bring the clip to 0.75 seconds, where the curve gives x = 2 * 0.75 = 1.5. One
    // frame moves the hitbox by 0.033, so the 0.05 tolerance allows for a single frame of offset.
    Seconds(0.3f);
    EXPECT_NEAR(hitbox->localPosition().x, 1.5f, 0.05f);
    ASSERT_EQ(listener->hits, 1);
    // An event fires on the first frame at or after its time, so it may come up to one frame late
    // but not early. The 1e-4 absorbs rounding in the summed frame times.
    EXPECT_GE(listener->at - start, 0.5f - 1e-4f);
    EXPECT_LE(listener->at - start, 0.5f + kDt + 1e-4f);
    Seconds(0.3f);
    EXPECT_FALSE(unit->hitboxes[0]->isAttacking);
    EXPECT_FALSE(unit->IsAttacking());
    EXPECT_EQ(listener->hits, 1);
}

TEST_F(UnitTest, PlayIdleSwapsTheIdleClipOnlyForAListedIndex) {
    UnitController* unit = MakeUnit();
    UnitAnimation* anim = unit->UnitAnim();
    ASSERT_TRUE(anim->overrideController);
    anim->PlayIdle(1);
    EXPECT_EQ(anim->overrideController->Get("Dummy Idle"), Clip("Idle B"));
    // With two idle clips, 2 is one past the end and -1 is before the start. Idle B is in place
    // beforehand, so falling back to the first clip would be noticed.
    for (int index : {2, -1}) {
        anim->PlayIdle(index);
        EXPECT_EQ(anim->overrideController->Get("Dummy Idle"), Clip("Idle B")) << index;
    }
    anim->PlayIdle(0);
    EXPECT_EQ(anim->overrideController->Get("Dummy Idle"), Clip("Idle A"));
}

// ---- ragdoll on a floor

TEST_F(UnitTest, RagdollFallsAndRestsOnTheFloor) {
    physicstest::Floor();
    GameObject* root = GameObject::Create("Body");
    auto* ragdoll = root->AddComponent<UnitRagdoll>();
    GameObject* coreGo = physicstest::Box("Core", Vector3(0, 2, 0), Vector3(0.4f, 0.6f, 0.3f));
    // Passing true keeps the world position while parenting, so the core stays at height 2.
    coreGo->transform()->SetParent(root->transform(), true);
    GameObject* headGo = physicstest::Ball("Head", Vector3(0, 2.5f, 0), 0.15f);
    headGo->transform()->SetParent(coreGo->transform(), true);
    Rigidbody* core = physicstest::AddBody(coreGo, 3);
    Rigidbody* headBody = physicstest::AddBody(headGo, 1);
    auto* joint = headGo->AddComponent<CharacterJoint>();
    // The joint ties the head to the core; without it the two bodies would fall separately.
    joint->connectedBody = core;
    ragdoll->ragdollBones = {core, headBody};
    ragdoll->ragdollColliders = {coreGo->GetComponent<Collider>(), headGo->GetComponent<Collider>()};
    ragdoll->coreBone = core;
    ragdoll->SetRagdoll(false);
    // Half a second of free fall would drop the core by about 1.2 units, so an unchanged height
    // shows that gravity has no hold on it.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(core->transform()->position().y, 2); // kinematic: held by the animation

    ragdoll->SetRagdoll(true);
    // The push comes after the switch to ragdoll, because a kinematic body does not respond to
    // impulses.
    ragdoll->ApplyImpact(Vector3(3, 0, 0));
    Seconds(4);
    // The core's half sizes are 0.2, 0.3 and 0.15, so its centre rests between these bounds
    // whichever face it lands on. The lower bound also catches a body sinking through the floor.
    EXPECT_LT(core->transform()->position().y, 0.5f);
    EXPECT_GT(core->transform()->position().y, 0.1f);
    EXPECT_GT(headGo->transform()->position().y, 0.1f);
    EXPECT_LT(core->velocity().magnitude(), 0.05f);
    EXPECT_GT(core->transform()->position().x, 0.2f);
}

// ---- face

TEST_F(UnitTest, FaceShowsARandomFaceAndItsAfterFaceWhenListed) {
    GameObject* go = GameObject::Create("Face");
    // Kept inactive while the lists are filled, so the face controller does not start with empty
    // ones.
    go->SetActive(false);
    auto* renderer = go->AddComponent<SkinnedMeshRenderer>();
    auto* face = go->AddComponent<UnitFaceController>();
    face->m_Renderers = {renderer};
    face->faceTexs = {AssetRef<Texture>("Face A"), AssetRef<Texture>("Face B")};
    face->faceAfterTexs = {AssetRef<Texture>("After A")};
    go->SetActive(true);
    Frame();
    MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    Texture* shown = block.GetTexture("_BaseMap");
    ASSERT_NE(shown, nullptr);
    // The pick is random, so the shown texture is compared with the entry at the index the
    // controller recorded.
    EXPECT_EQ(shown, face->faceTexs[static_cast<std::size_t>(face->indexFace)].get());

    // An index the after list lacks is reported and leaves the face as it is.
    face->indexFace = 1;
    // Emptying the block first makes any write by ChangeAfterFace visible: the texture must still
    // be null afterwards.
    renderer->SetPropertyBlock(MaterialPropertyBlock());
    {
        LogCapture log;
        face->ChangeAfterFace();
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "no after face 1"));
    }
    renderer->GetPropertyBlock(block);
    EXPECT_EQ(block.GetTexture("_BaseMap"), nullptr);

    face->indexFace = 0;
    face->ChangeAfterFace();
    renderer->GetPropertyBlock(block);
    EXPECT_EQ(block.GetTexture("_BaseMap"), Assets::Load<Texture>("After A"));
}

} // namespace
} // namespace combattest
