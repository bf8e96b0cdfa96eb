// The character controller on the ground and against walls, and physics components in documents.
#include "PhysicsTestSupport.h"
#include "engine/content/Instantiate.h"

using namespace engine;
using namespace physicstest;

namespace {

class PhysicsController : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Floor();
        Box("Wall", Vector3(2.5f, 1, 0), Vector3(1, 2, 10)); // its face at x = 2
        player = GameObject::Create("Player");
        // The player starts 0.2 above the floor, so a test has to move it down before it counts as
        // grounded.
        player->transform()->SetPosition(Vector3(0, 0.2f, 0));
        cc = player->AddComponent<CharacterController>();
        cc->SetCenter(Vector3(0, 1, 0)); // feet at the object's origin
        cc->SetRadius(0.5f);
        cc->SetHeight(2);
    }
    GameObject* player = nullptr;
    CharacterController* cc = nullptr;
};

TEST_F(PhysicsController, FallsToTheGroundAndIsGrounded) {
    // A drop of 0.1 from 0.2 still leaves air below. The next move asks for a whole unit and is
    // cut short at the floor.
    EXPECT_FALSE(HasFlag(cc->Move(Vector3(0, -0.1f, 0)), CollisionFlags::Below));
    EXPECT_FALSE(cc->isGrounded());
    cc->Move(Vector3(0, -1, 0));
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(player->transform()->position().y, 0.0f, 0.02f);
    // Standing still with a small pull keeps it grounded and in place.
    for (int i = 0; i < 10; ++i)
        cc->Move(Vector3(0, -0.03f, 0));
    // The grounded state follows the last Move, so the small downward pull is what keeps it true
    // while standing.
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(player->transform()->position().y, 0.0f, 0.02f);
}

TEST_F(PhysicsController, WallBlocksAndTheMoveSlidesAlongIt) {
    cc->Move(Vector3(0, -1, 0));
    // The wall's face at x = 2 less the radius of 0.5 stops the centre at 1.5, while the full 2
    // along z is kept. The slight downward part keeps it grounded during the slide.
    const CollisionFlags flags = cc->Move(Vector3(3, -0.05f, 2));
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
    EXPECT_TRUE(cc->isGrounded());
    const Vector3 p = player->transform()->position();
    EXPECT_NEAR(p.x, 1.5f, 0.03f);
    EXPECT_NEAR(p.z, 2.0f, 0.05f);
    // Pressing on: still outside the wall.
    for (int i = 0; i < 20; ++i)
        cc->Move(Vector3(0.5f, -0.05f, 0));
    // Twenty moves ask for 10 more units into the wall, so any small creep per move would add up
    // and show here.
    EXPECT_LE(player->transform()->position().x, 1.52f);
}

TEST_F(PhysicsController, TriggersSeeTheController) {
    auto* zoneLog = Box("Zone", Vector3(0, 1, 5), Vector3(2, 2, 2), true)->AddComponent<Recorder>();
    cc->Move(Vector3(0, -1, 0));
    cc->Move(Vector3(0, 0, 5));
    // Trigger messages arrive with the simulated frames, not during Move. A second frame inside
    // the zone must not add another enter to the log.
    Frames(2);
    EXPECT_EQ(zoneLog->log, (std::vector<std::string>{"enter Player"}));
    // A controller goes through triggers.
    EXPECT_NEAR(player->transform()->position().z, 5.0f, 0.02f);
}

// This uses no engine fixture, so the names must be registered without one being set up.
TEST(PhysicsContent, ComponentsAreRegisteredByName) {
    for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider", "Rigidbody",
                             "CharacterJoint", "CharacterController"})
        EXPECT_TRUE(ComponentRegistry::Has(name)) << name;
}

using PhysicsCopies = EngineTest;

TEST_F(PhysicsCopies, InstantiatedCopyKeepsFieldsAndItsJointPointsIntoTheCopy) {
    GameObject* root = GameObject::Create("Doll");
    auto* coreBody = root->AddComponent<Rigidbody>();
    coreBody->SetMass(3);
    coreBody->SetConstraints(RigidbodyConstraints::FreezeRotation);
    root->AddComponent<CapsuleCollider>()->SetDirection(2);
    GameObject* head = GameObject::Create("Head");
    head->transform()->SetParent(root->transform(), false);
    head->transform()->SetLocalPosition(Vector3(0, 1.5f, 0));
    auto* box = head->AddComponent<BoxCollider>();
    box->SetSize(Vector3(0.3f, 0.4f, 0.5f));
    box->SetIsTrigger(true);
    head->AddComponent<Rigidbody>();
    auto* joint = head->AddComponent<CharacterJoint>();
    // The joint refers to a body inside the tree being copied. The copy has to point at its own
    // body, or it would be tied to the original doll.
    joint->connectedBody = coreBody;
    joint->swing1Limit.limit = 25;

    GameObject* copy = Instantiate(root);
    auto* copyBody = copy->GetComponent<Rigidbody>();
    EXPECT_EQ(copyBody->mass(), 3.0f);
    EXPECT_EQ(copyBody->constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(copy->GetComponent<CapsuleCollider>()->direction(), 2);
    // The search starts from the copy because the original's head has the same name.
    GameObject* copyHead = copy->transform()->Find("Head")->gameObject();
    auto* copyBox = copyHead->GetComponent<BoxCollider>();
    EXPECT_EQ(copyBox->size(), Vector3(0.3f, 0.4f, 0.5f));
    EXPECT_TRUE(copyBox->isTrigger());
    auto* copyJoint = copyHead->GetComponent<CharacterJoint>();
    EXPECT_EQ(copyJoint->connectedBody.get(), copyBody);
    EXPECT_EQ(copyJoint->swing1Limit.limit, 25.0f);
    // The copy is simulated on its own.
    copy->transform()->SetPosition(Vector3(10, 0, 0));
    RaycastHit hit;
    // The box is a trigger, so the ray must be told to hit triggers. The head's box tops out at
    // 1.5 + 0.2 = 1.7, above the root's capsule, and the original stays at x = 0, out of the ray's
    // way.
    ASSERT_TRUE(Physics::Raycast(Vector3(10, 5, 0), Vector3::down, hit, 10, Physics::AllLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider.get(), copyBox);
}

} // namespace
