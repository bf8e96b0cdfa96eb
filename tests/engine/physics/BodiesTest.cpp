// Bodies under gravity, contacts and their messages, force modes, joints and the pose write-back.
#include "PhysicsTestSupport.h"

using namespace engine;
using namespace physicstest;

namespace {

using PhysicsBodies = EngineTest;

TEST_F(PhysicsBodies, FallingBoxComesToRestOnTheFloorAndReportsTheHit) {
    Floor();
    GameObject* crate = Box("Crate", Vector3(0, 3, 0), Vector3::one);
    Rigidbody* rb = AddBody(crate);
    auto* rec = crate->AddComponent<Recorder>();
    Frames(60 * 4);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    // One enter and no exit over the 240 frames means that settling on the floor counts as a
    // single contact, not a series of bounces.
    EXPECT_EQ(rec->collisionEnters, 1);
    EXPECT_EQ(rec->collisionExits, 0);
    EXPECT_GT(rec->collisionStays, 0);
    ASSERT_GT(rec->lastCollision.contactCount(), 0);
    // The normal points from the other collider toward the object that receives the message, so
    // the crate sees up.
    ExpectNear(rec->lastCollision.GetContact(0).normal, Vector3::up, 0.05f);
    EXPECT_EQ(rec->lastCollision.gameObject()->name(), "Floor");
    // It hit the floor at speed: the floor is still, so the other's speed minus its own points up.
    EXPECT_GT(rec->lastCollision.relativeVelocity.y, 3.0f);
}

TEST_F(PhysicsBodies, SleepingBodyStaysUntilWoken) {
    GameObject* crate = Box("Crate", Vector3(0, 3, 0), Vector3::one);
    Rigidbody* rb = AddBody(crate);
    rb->Sleep();
    Frames(30);
    EXPECT_TRUE(rb->IsSleeping());
    // A sleeping body is not moved by the simulation, so its height is expected to be unchanged
    // rather than merely close.
    EXPECT_FLOAT_EQ(crate->transform()->position().y, 3.0f);
    rb->WakeUp();
    Frames(30);
    EXPECT_LT(crate->transform()->position().y, 2.5f);
}

// A resting prop puts its body to sleep as it is made, before its collider exists.
TEST_F(PhysicsBodies, BodyPutToSleepBeforeItIsSimulatedStartsAsleep) {
    GameObject* prop = GameObject::Create("Prop");
    prop->transform()->SetPosition(Vector3(0, 2, 0));
    Rigidbody* rb = prop->AddComponent<Rigidbody>();
    // There is no shape to simulate yet, so the request to sleep has to be remembered until the
    // collider is added.
    rb->Sleep();
    prop->AddComponent<BoxCollider>();
    Frames(30);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_FLOAT_EQ(prop->transform()->position().y, 2.0f);
    // Hit by something moving, it wakes and falls.
    GameObject* ball = Ball("Ball", Vector3(-3, 2, 0), 0.25f);
    // At 10 units per second the ball covers the gap of less than 3 units in under 0.3 seconds,
    // which leaves most of the 60 frames for the prop to fall.
    AddBody(ball, 1, false)->SetVelocity(Vector3(10, 0, 0));
    Frames(60);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(prop->transform()->position().y, 1.5f);
}

// A ragdoll's bones follow the animation while kinematic and fall once they are physical.
TEST_F(PhysicsBodies, KinematicBodyMadePhysicalFallsAndPushesWhileKinematic) {
    Floor();
    GameObject* bone = Box("Bone", Vector3(0, 3, 0), Vector3(0.5f, 0.5f, 0.5f));
    Rigidbody* rb = AddBody(bone, 1, true, true);
    GameObject* crate = Box("Crate", Vector3(2, 0.5f, 0), Vector3::one);
    Rigidbody* crateBody = AddBody(crate);
    Frames(30);
    EXPECT_FLOAT_EQ(bone->transform()->position().y, 3.0f);
    // Swept by script into the crate, it shoves it.
    for (int i = 1; i <= 30; ++i) {
        // The first target drops the bone to the crate's height at x = 0.1, well clear of the
        // crate's near face at 1.5. After that it advances 0.1 a frame. Its own face is 0.25 ahead
        // of its centre, so contact begins near x = 1.25, and the last target, x = 3, lies beyond
        // the crate's starting place.
        rb->MovePosition(Vector3(0.1f * i, 0.5f, 0));
        Frame();
    }
    EXPECT_GT(crateBody->transform()->position().x, 2.4f);
    rb->SetIsKinematic(false);
    // Placing it at x = -3 gives it open floor to fall on, away from the crate. It rests at half
    // its 0.5 height.
    bone->transform()->SetPosition(Vector3(-3, 3, 0));
    Frames(90);
    EXPECT_NEAR(bone->transform()->position().y, 0.25f, 0.05f);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedSpeed; // after one 0.02 s step, mass 2, push 1 along x
};

class PhysicsForceModes : public EngineTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(PhysicsForceModes, OneStepGivesTheExpectedSpeed) {
    const ForceCase& c = GetParam();
    GameObject* go = Ball("Ball", Vector3::zero, 0.5f);
    Rigidbody* rb = AddBody(go, 2, false);
    rb->SetAngularDrag(0);
    rb->AddForce(Vector3(1, 0, 0), c.mode);
    // Stepping the simulation directly gives exactly one step of a known length, which the
    // expected speeds depend on.
    Physics::Simulate(0.02f);
    EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f);
    // The distance is the speed after the push times the step, because speed is updated before
    // position. For Acceleration that is 0.02 * 0.02 = 0.0004; averaging the old and new speeds
    // would give 0.0002 and fail the tolerance.
    EXPECT_NEAR(go->transform()->position().x, c.expectedSpeed * 0.02f, 1e-4f);
    // A force lasts one step; speed changes stay.
    Physics::Simulate(0.02f);
    EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f);
}

// With push 1, mass 2 and a step of 0.02, Force gives 1 / 2 * 0.02 = 0.01 and Acceleration leaves
// out the mass for 0.02. Impulse leaves out the time for 1 / 2 = 0.5, and VelocityChange leaves
// out both for 1.
INSTANTIATE_TEST_SUITE_P(Modes, PhysicsForceModes,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 0.01f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 0.02f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 0.5f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsBodies, KinematicBodyIgnoresForcesAndFrozenAxesStayPut) {
    Rigidbody* still = AddBody(Ball("Still", Vector3::zero, 0.5f), 1, true, true);
    still->AddForce(Vector3(0, 100, 0), ForceMode::VelocityChange);
    Rigidbody* rail = AddBody(Ball("Rail", Vector3(5, 0, 0), 0.5f), 1, false);
    rail->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    // The push has equal parts along x and y, so the frozen y must be dropped while x carries on:
    // about half a unit in 30 frames, to roughly 5.5.
    rail->AddForce(Vector3(1, 1, 0), ForceMode::VelocityChange);
    Frames(30);
    ExpectNear(still->transform()->position(), Vector3::zero, 1e-5f);
    EXPECT_NEAR(rail->transform()->position().y, 0.0f, 1e-5f);
    EXPECT_GT(rail->transform()->position().x, 5.3f);
}

TEST_F(PhysicsBodies, ExplosionPushesAwayAndFallsOffWithDistance) {
    Rigidbody* nearBody = AddBody(Ball("Near", Vector3(1, 0, 0), 0.25f), 1, false);
    Rigidbody* farBody = AddBody(Ball("Far", Vector3(-3, 0, 0), 0.25f), 1, false);
    Rigidbody* outside = AddBody(Ball("Outside", Vector3(0, 0, 6), 0.25f), 1, false);
    for (Rigidbody* rb : {nearBody, farBody, outside})
        rb->AddExplosionForce(10, Vector3::zero, 5, 0, ForceMode::Impulse);
    // No step has run yet: an impulse changes the velocity at once, and with mass 1 the speed
    // equals the impulse. The third ball, 6 away, is outside the radius of 5 and gets nothing.
    EXPECT_NEAR(nearBody->velocity().x, 8.0f, 1e-3f); // 10 * (1 - 1/5)
    EXPECT_NEAR(farBody->velocity().x, -4.0f, 1e-3f); // 10 * (1 - 3/5), away from the centre
    EXPECT_EQ(outside->velocity(), Vector3::zero);
}

TEST_F(PhysicsBodies, MovePositionOfKinematicBodyArrivesAtTheNextStep) {
    Rigidbody* rb = AddBody(Box("Door", Vector3::zero, Vector3::one), 1, false, true);
    rb->MovePosition(Vector3(0, 0, 2));
    // MovePosition only sets a target. The transform keeps its old place until the next step
    // carries the body there.
    EXPECT_EQ(rb->transform()->position(), Vector3::zero);
    Physics::Simulate(0.02f);
    ExpectNear(rb->transform()->position(), Vector3(0, 0, 2), 1e-5f);
}

// A four-part chain like a ragdoll: core, upper and lower hanging off it, head on top.
struct Ragdoll {
    // The root has no body, and the four parts are siblings under it. What holds them together is
    // the joints, not the transform hierarchy.
    GameObject* root;
    Rigidbody* core;
    Rigidbody* upper;
    Rigidbody* lower;
    Rigidbody* head;
    // Kept so that a test can destroy this one joint and leave the others in place.
    CharacterJoint* headJoint;
};

Ragdoll MakeRagdoll(const Vector3& at) {
    Ragdoll r{};
    r.root = GameObject::Create("Ragdoll");
    r.root->transform()->SetPosition(at);
    auto part = [&](const char* name, const Vector3& local, const Vector3& size, Rigidbody* parent,
                    const Vector3& anchor) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(r.root->transform(), false);
        go->transform()->SetLocalPosition(local);
        go->AddComponent<BoxCollider>()->SetSize(size);
        Rigidbody* rb = go->AddComponent<Rigidbody>();
        // The core is made without a parent body, so it gets no joint and the rest hang from it. A
        // part's parent has to be built before the part, which fixes the order of the calls below.
        if (parent) {
            auto* joint = go->AddComponent<CharacterJoint>();
            joint->connectedBody = parent;
            joint->anchor = anchor;
            joint->axis = Vector3::up;
            joint->swingAxis = Vector3::right;
        }
        return rb;
    };
    r.core = part("Core", Vector3::zero, Vector3(0.4f, 0.4f, 0.3f), nullptr, Vector3::zero);
    // Anchors are in the part's own space and sit where two boxes meet. Here 0.45 - 0.225 = 0.225,
    // midway between the core's top at 0.2 and this part's bottom at 0.25. The lower part mirrors
    // this at -0.225, and the head's anchor is at the upper part's top, 0.85 - 0.2 = 0.65.
    r.upper = part("Upper", Vector3(0, 0.45f, 0), Vector3(0.4f, 0.4f, 0.3f), r.core, Vector3(0, -0.225f, 0));
    r.lower = part("Lower", Vector3(0, -0.55f, 0), Vector3(0.3f, 0.6f, 0.3f), r.core, Vector3(0, 0.325f, 0));
    r.head = part("Head", Vector3(0, 0.85f, 0), Vector3(0.3f, 0.3f, 0.3f), r.upper, Vector3(0, -0.2f, 0));
    r.headJoint = r.head->GetComponent<CharacterJoint>();
    return r;
}

TEST_F(PhysicsBodies, JointedChainFallsAndRestsOnTheFloorInOnePiece) {
    Floor();
    Ragdoll r = MakeRagdoll(Vector3(0, 3, 0));
    // The sideways push on the core alone topples the chain. Standing upright, the core's centre
    // would be about 0.85 above the floor and the head's 1.7, so the limit of 0.6 below requires
    // that it has lain down.
    r.core->AddForce(Vector3(1, 0, 0.5f), ForceMode::VelocityChange);
    Frames(60 * 6);
    for (Rigidbody* rb : {r.core, r.upper, r.lower, r.head}) {
        const Vector3 p = rb->transform()->position();
        EXPECT_GT(p.y, 0.05f) << rb->gameObject()->name();
        EXPECT_LT(p.y, 0.6f) << rb->gameObject()->name();
        EXPECT_LT(rb->velocity().magnitude(), 0.1f) << rb->gameObject()->name();
    }
    // Still joined: the head stays within reach of the upper part.
    EXPECT_LT(Vector3::Distance(r.head->position(), r.upper->position()), 0.6f);
}

TEST_F(PhysicsBodies, RagdollWithCollidersSwitchedOffAndOnAgainStaysJoined) {
    Floor();
    Ragdoll r = MakeRagdoll(Vector3(0, 2, 0));
    std::vector<Collider*> colliders = r.root->GetComponentsInChildren<Collider>();
    for (Collider* c : colliders)
        c->SetEnabled(false);
    // The lowest box starts 1.15 above the floor, so ten frames of falling without colliders do
    // not take it through the floor before they return.
    Frames(10);
    for (Collider* c : colliders)
        c->SetEnabled(true);
    Frames(60 * 3);
    EXPECT_LT(Vector3::Distance(r.head->position(), r.upper->position()), 0.6f);
    EXPECT_LT(Vector3::Distance(r.lower->position(), r.core->position()), 0.7f);
    // Staying above the floor shows that the colliders work again; the distances show that the
    // joints survived the switch.
    EXPECT_GT(r.core->position().y, 0.05f);
}

TEST_F(PhysicsBodies, DestroyingAJointFreesThePart) {
    Ragdoll r = MakeRagdoll(Vector3(0, 10, 0));
    // With gravity off and no floor, the joints are the only thing that can hold the parts back.
    for (Rigidbody* rb : {r.core, r.upper, r.lower, r.head})
        rb->SetUseGravity(false);
    Frames(2);
    Destroy(r.headJoint);
    // The joint has to be gone from the simulation before the push, or it would drag the rest of
    // the chain along.
    Frame();
    r.head->AddForce(Vector3(0, 5, 0), ForceMode::VelocityChange);
    Frames(30);
    // Joined, the two centres are at most about 0.4 apart. At 5 units per second the freed head
    // gains about 2.5 in 30 frames, while the lower part stays by the core.
    EXPECT_GT(Vector3::Distance(r.head->position(), r.upper->position()), 2.0f);
    EXPECT_LT(Vector3::Distance(r.lower->position(), r.core->position()), 0.7f);
}

} // namespace
