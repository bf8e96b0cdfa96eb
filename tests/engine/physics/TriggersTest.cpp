// Trigger and collision messages: once per overlap, again after re-enabling, exits on disable and
// destroy, fast bodies against thin triggers, and the layer matrix.
#include "PhysicsTestSupport.h"

using namespace engine;
using namespace physicstest;

namespace {

class PhysicsTriggers : public EngineTest {
protected:
    // The zone spans -1 to 1 on each axis and the mover waits outside it at x = -5. The mover has
    // the only body, and it is kinematic and without gravity, so an overlap begins or ends only
    // when a test moves, switches or destroys something.
    void SetUp() override {
        EngineTest::SetUp();
        zone = Box("Zone", Vector3::zero, Vector3(2, 2, 2), true);
        zoneLog = zone->AddComponent<Recorder>();
        mover = Ball("Mover", Vector3(-5, 0, 0), 0.5f);
        AddBody(mover, 1, false, true);
        moverLog = mover->AddComponent<Recorder>();
    }
    // Places the mover directly, without sweeping it there, then runs three frames so that the
    // physics can notice the new overlap and send its messages before the test looks at the logs.
    void MoveTo(float x) {
        mover->transform()->SetPosition(Vector3(x, 0, 0));
        Frames(3);
    }
    GameObject* zone = nullptr;
    GameObject* mover = nullptr;
    Recorder* zoneLog = nullptr;
    Recorder* moverLog = nullptr;
};

TEST_F(PhysicsTriggers, EnterAndExitOncePerOverlapOnBothSides) {
    MoveTo(0);
    // The mover is still inside the zone at 0.2, so this move must add stays but no second enter.
    MoveTo(0.2f);
    EXPECT_EQ(zoneLog->log, (std::vector<std::string>{"enter Mover"}));
    EXPECT_EQ(moverLog->log, (std::vector<std::string>{"enter Zone"}));
    EXPECT_GT(zoneLog->triggerStays, 2);
    // With radius 0.5 the mover spans 4.5 to 5.5 here, clear of the zone, which ends at 1. Coming
    // back then counts as a new overlap with its own enter.
    MoveTo(5);
    MoveTo(0);
    EXPECT_EQ(zoneLog->log, (std::vector<std::string>{"enter Mover", "exit Mover", "enter Mover"}));
    EXPECT_EQ(moverLog->triggerExits, 1);
}

TEST_F(PhysicsTriggers, DisablingExitsAtOnceAndReEnablingEntersAgain) {
    MoveTo(0);
    auto* box = zone->GetComponent<BoxCollider>();
    // The log is read right after this call with no frame in between, so the exit has to be sent
    // from within SetEnabled.
    box->SetEnabled(false);
    EXPECT_EQ(moverLog->log, (std::vector<std::string>{"enter Zone", "exit Zone"}));
    Frames(3);
    EXPECT_EQ(moverLog->triggerEnters, 1);
    box->SetEnabled(true);
    Frames(3);
    EXPECT_EQ(moverLog->log, (std::vector<std::string>{"enter Zone", "exit Zone", "enter Zone"}));
    // Switching the object off counts the same.
    mover->SetActive(false);
    EXPECT_EQ(zoneLog->log,
              (std::vector<std::string>{"enter Mover", "exit Mover", "enter Mover", "exit Mover"}));
}

TEST_F(PhysicsTriggers, DestroyedColliderExitsWhileStillAlive) {
    MoveTo(0);
    // The recorder reads the name through the other collider and its object, so the exit must
    // arrive while both still exist. The frames that follow check that it is not sent a second
    // time.
    Destroy(mover);
    Frame();
    EXPECT_EQ(zoneLog->log, (std::vector<std::string>{"enter Mover", "exit Mover"}));
    Frames(3);
    EXPECT_EQ(zoneLog->triggerExits, 1);
}

TEST_F(PhysicsTriggers, StaticCollidersAloneSendNothing) {
    // The wall spans 0 to 1 and overlaps the zone, but neither of them has a body, so the pair
    // stays silent. The mover is still far away at x = -5.
    Box("Wall", Vector3(0.5f, 0, 0), Vector3::one);
    Frames(3);
    EXPECT_TRUE(zoneLog->log.empty());
}

TEST_F(PhysicsTriggers, ChildColliderMessagesReachTheBodyObjectToo) {
    GameObject* part = Ball("Part", Vector3::zero, 0.2f);
    // Passing false keeps the local position of zero, so the part moves from the origin to the
    // mover's centre. It is never in the zone while a frame runs before MoveTo(0).
    part->transform()->SetParent(mover->transform(), false);
    part->GetComponent<SphereCollider>()->SetIsTrigger(true);
    auto* partLog = part->AddComponent<Recorder>();
    Frames(2);
    ASSERT_EQ(part->GetComponent<SphereCollider>()->attachedRigidbody(), mover->GetComponent<Rigidbody>());
    MoveTo(0);
    EXPECT_EQ(partLog->triggerEnters, 1);
    // The body's object hears of both colliders entering the zone, while the part hears only of
    // its own. The part also overlaps the mover's own sphere, but that adds nothing, as both
    // belong to one body.
    EXPECT_EQ(moverLog->triggerEnters, 2); // its own sphere and its child's
}

// A body at 40 units a second moves 0.8 a step: far more than the trigger is thick.
using PhysicsFastBodies = EngineTest;

TEST_F(PhysicsFastBodies, ThinTriggerSeesAFastBodyPassOnce) {
    // The ball touches the gate only while its centre is within 0.025 + 0.1 = 0.125 of x = 0.
    // Steps of 0.8 from -3 land at -0.6 and then 0.2, so checking the end positions alone would
    // miss the gate.
    GameObject* gate = Box("Gate", Vector3::zero, Vector3(0.05f, 4, 4), true);
    auto* gateLog = gate->AddComponent<Recorder>();
    GameObject* shot = Ball("Shot", Vector3(-3, 0, 0), 0.1f);
    Rigidbody* rb = AddBody(shot, 1, false);
    rb->SetVelocity(Vector3(40, 0, 0));
    auto* shotLog = shot->AddComponent<Recorder>();
    Frames(30);
    EXPECT_GT(shot->transform()->position().x, 5.0f);
    // Both messages are expected, in this order and on both sides, although no step ends inside
    // the gate.
    EXPECT_EQ(gateLog->log, (std::vector<std::string>{"enter Shot", "exit Shot"}));
    EXPECT_EQ(shotLog->log, (std::vector<std::string>{"enter Gate", "exit Gate"}));
}

TEST_F(PhysicsTriggers, FastBodyEndingInsideATriggerEntersOnceAndStays) {
    GameObject* shot = Ball("Shot", Vector3(-20, 0, 0), 0.1f);
    Rigidbody* rb = AddBody(shot, 1, false);
    rb->SetDrag(0);
    rb->SetVelocity(Vector3(40, 0, 0));
    // Stopped by script the moment it is inside.
    struct Stopper : Behaviour {
        Rigidbody* body = nullptr;
        void OnTriggerEnter(Collider*) override { body->SetVelocity(Vector3::zero); }
    };
    // The body is set before any frame runs, because the handler uses it without a null check.
    shot->AddComponent<Stopper>()->body = rb;
    Frames(60);
    EXPECT_EQ(zoneLog->log, (std::vector<std::string>{"enter Shot"}));
    // The ball touches the zone while its centre is within 1 + 0.1 = 1.1 of the middle; the bound
    // leaves 0.1 to spare. It has to come to rest there, or an exit would follow in the log.
    EXPECT_LT(std::fabs(shot->transform()->position().x), 1.2f);
}

TEST_F(PhysicsTriggers, IgnoredLayersNeitherTouchNorReport) {
    zone->SetLayer(9);
    mover->SetLayer(8);
    Physics::IgnoreLayerCollision(8, 9);
    // The pair is read in the opposite order to the one it was set in, because the rule holds for
    // both directions.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    MoveTo(0);
    EXPECT_TRUE(zoneLog->log.empty());
    Physics::IgnoreLayerCollision(8, 9, false);
    // The mover was already inside the zone while the layers were ignored, so the enter comes from
    // lifting the rule and not from crossing the edge.
    MoveTo(0.1f);
    EXPECT_EQ(zoneLog->triggerEnters, 1);
    // Ignoring again drops the overlap that exists.
    Physics::IgnoreLayerCollision(8, 9);
    // The position is still inside, so only the layer rule can cause this exit.
    MoveTo(0.2f);
    EXPECT_EQ(zoneLog->triggerExits, 1);
}

TEST_F(PhysicsFastBodies, BodyFallsThroughAFloorOnAnIgnoredLayer) {
    Floor(9);
    GameObject* crate = Box("Crate", Vector3(0, 2, 0), Vector3::one, false, 8);
    AddBody(crate);
    Physics::IgnoreLayerCollision(8, 9);
    Frames(90);
    // Resting on the floor would leave the crate's centre at 0.5. The floor's underside is at -1,
    // so a centre below -2 means that the crate has passed through completely.
    EXPECT_LT(crate->transform()->position().y, -2.0f);
}

} // namespace
