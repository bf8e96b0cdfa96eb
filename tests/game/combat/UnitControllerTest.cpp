// Hits, knock-back, death and the forces that throw a dead body.
#include "UnitTestSupport.h"

#include <cmath>
#include <limits>

namespace combattest {
namespace {

// One row of the hit table. Rows fill the fields by position, so a field added in the middle
// shifts the values of the rows below.
struct HitCase {
    const char* name;
    float amount;
    bool dead = false;
    bool knockedDown = false;
    float hp;       // after the hit
    bool diesNow;   // OnDieEvent raised
    int takeEvents; // OnTakeDameEvent raised
    bool hurtBoxOn; // right after the hit
};

class UnitHit : public UnitTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(UnitHit, AppliesOrIgnoresTheHit) {
    const HitCase& c = GetParam();
    UnitController* unit = MakeUnit("Unit", Vector3::zero, false);
    ASSERT_FLOAT_EQ(unit->CurrentHp(), 100);
    // The flags are set directly and not by an earlier hit, so the unit still has its full 100 hit
    // points and a change in them can come from this hit alone.
    unit->isDead = c.dead;
    unit->isKnockedDown = c.knockedDown;
    int takes = 0, dies = 0;
    unit->OnTakeDameEvent.Add([&] { ++takes; });
    unit->OnDieEvent.Add([&](UnitController*) { ++dies; });

    LogCapture log;
    unit->TakeDamage(c.amount, Vector3::forward, false);

    EXPECT_FLOAT_EQ(unit->CurrentHp(), c.hp);
    EXPECT_EQ(takes, c.takeEvents);
    EXPECT_EQ(dies, c.diesNow ? 1 : 0);
    EXPECT_EQ(unit->isDead, c.dead || c.diesNow);
    EXPECT_EQ(HurtBoxOn(unit), c.hurtBoxOn);
}

// NaN compares false with everything, so a test for amounts below zero would let it through and
// spoil the hit points.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Hit points are not held at zero: 100 - 250 leaves -150. A hit that counts, even one of 0, raises
// the damage event and switches the hurt box off; an ignored one does neither.
INSTANTIATE_TEST_SUITE_P(
    Table, UnitHit,
    ::testing::Values(HitCase{"NonLethal", 30, false, false, 70, false, 1, false},
                      HitCase{"ExactlyLethal", 100, false, false, 0, true, 1, false},
                      HitCase{"Overkill", 250, false, false, -150, true, 1, false},
                      HitCase{"ZeroIsStillAHit", 0, false, false, 100, false, 1, false},
                      HitCase{"NegativeNeverHeals", -20, false, false, 100, false, 0, true},
                      HitCase{"NotANumberIsIgnored", kNaN, false, false, 100, false, 0, true},
                      HitCase{"DeadIgnores", 30, true, false, 100, false, 0, true},
                      HitCase{"KnockedDownIgnores", 30, false, true, 100, false, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnitTest, KillingHitRaisesTheDamageEventBeforeTheDeathEvent) {
    UnitController* unit = MakeUnit();
    std::vector<std::string> order;
    UnitController* reported = nullptr;
    unit->OnTakeDameEvent.Add([&] { order.push_back("take"); });
    unit->OnDieEvent.Add([&](UnitController* u) {
        order.push_back("die");
        reported = u;
    });
    // 40 leaves 60 hit points, which the second hit takes exactly. That gives two damage events
    // and then one death event.
    unit->TakeDamage(40, Vector3::forward, false);
    unit->TakeDamage(60, Vector3::forward, false); // direct hits ignore the hurt box being off
    EXPECT_EQ(order, (std::vector<std::string>{"take", "take", "die"}));
    EXPECT_EQ(reported, unit);
    EXPECT_TRUE(unit->IsDead());
    unit->TakeDamage(10, Vector3::forward, false);
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(UnitTest, NonLethalHitJoltsTheUnitAndKeepsTheHurtBoxOffForTheKnockdownTime) {
    UnitController* unit = MakeUnit("Unit", Vector3(1, 0, 1));
    // With the height dropped, (3, 5, 0) points along x. Its length does not scale the push: the
    // unit moves 0.05, from 1 to 1.05.
    unit->TakeDamage(10, Vector3(3, 5, 0), false); // height is ignored: pushed along +x
    EXPECT_FALSE(HurtBoxOn(unit));
    Seconds(0.2f);
    EXPECT_NEAR(unit->transform()->position().x, 1.05f, 1e-4f);
    EXPECT_NEAR(unit->transform()->position().z, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(unit->transform()->position().y, 0);
    // The clock reaches 1.9 s here and 2.1 s after the next wait, so the hurt box must come back
    // at about 2 s.
    Seconds(1.7f);
    EXPECT_FALSE(HurtBoxOn(unit));
    Seconds(0.2f);
    EXPECT_TRUE(HurtBoxOn(unit));
    EXPECT_FALSE(unit->IsDead());
}

TEST_F(UnitTest, UnitKilledDuringItsPushKeepsTheHurtBoxOff) {
    UnitController* unit = MakeUnit();
    unit->TakeDamage(10, Vector3::right, false);
    Frame();
    unit->TakeDamage(200, Vector3::right, false);
    // Three seconds is past the moment when the first hit would have switched the hurt box on
    // again. Death has to prevent that.
    Seconds(3);
    EXPECT_TRUE(unit->IsDead());
    EXPECT_FALSE(HurtBoxOn(unit));
}

TEST_F(UnitTest, HitClosesTheHitboxesAndPlaysHurt) {
    UnitController* unit = MakeUnit();
    // Opens the hitbox as in the middle of an attack, so that the hit has something to close.
    unit->StartWeaponCollider();
    ASSERT_TRUE(unit->hitboxes[0]->isAttacking);
    unit->TakeDamage(10, Vector3::right, false);
    EXPECT_FALSE(unit->hitboxes[0]->isAttacking);
    Frame();
    // Hurt is read as the next state because the animator is still blending into it one frame
    // after the hit.
    EXPECT_TRUE(unit->UnitAnim()->animator->GetNextAnimatorStateInfo(0).IsName("Hurt"));
}

TEST_F(UnitTest, StartGivesHitboxesTheUnitAndItsDamage) {
    UnitController* unit = MakeUnit();
    EXPECT_EQ(unit->hitboxes[0]->owner.get(), unit);
    EXPECT_FLOAT_EQ(unit->hitboxes[0]->currentDamage, 10);
}

TEST_F(UnitTest, UnitWithoutStatsHasNoHitPointsAndDiesAtTheFirstHit) {
    GameObject* go = GameObject::Create("Bare");
    auto* unit = go->AddComponent<UnitController>();
    Frame();
    EXPECT_FLOAT_EQ(unit->CurrentHp(), 0);
    // A hit of 0 still counts, and 0 hit points left means death. This unit has no hurt box,
    // hitboxes or ragdoll set up, so the hit must also cope without them.
    unit->TakeDamage(0, Vector3::forward, false);
    EXPECT_TRUE(unit->IsDead());
}

// ---- death forces on a ragdoll: core with lower, upper and head parts jointed to it, no gravity.

class RagdollDeath : public UnitTest {
protected:
    // Builds the body before the first frame, so the ragdoll starts with its parts and meshes
    // already assigned. The ragdoll component comes before the bones because Bone adds each one to
    // its lists.
    void SetUp() override {
        UnitTest::SetUp();
        unit = MakeUnit("Unit", Vector3::zero, false);
        ragdoll = unit->gameObject()->AddComponent<UnitRagdoll>();
        core = Bone("Core", Vector3(0, 1, 0), unit->transform());
        lower = Bone("Lower", Vector3(0, 0.5f, 0), core->transform());
        upper = Bone("Upper", Vector3(0, 1.5f, 0), core->transform());
        head = Bone("Head", Vector3(0, 2, 0), upper->transform());
        // The three parts are jointed straight to the core, the head too, although its transform
        // hangs under the upper part.
        for (Rigidbody* part : {lower, upper, head})
            part->gameObject()->AddComponent<CharacterJoint>()->connectedBody = core;
        ragdoll->coreBone = core;
        ragdoll->lowerPart = lower;
        ragdoll->upperPart = upper;
        ragdoll->headPart = head;
        normal = Child(unit->gameObject(), "Normal", Vector3::zero);
        split = Child(unit->gameObject(), "Split", Vector3::zero);
        ragdoll->normalMesh = normal;
        ragdoll->splitMesh = split;
        unit->unitRagdoll = ragdoll;
        Frame();
        // The new bodies are put into the living state, kinematic and with colliders off, so that
        // the tests see what a death changes.
        ragdoll->SetRagdoll(false);
    }

    Rigidbody* Bone(const std::string& name, Vector3 at, Transform* parent) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent, true);
        // Set after the parent and in world space, so the given point means the same whichever
        // bone is the parent.
        go->transform()->SetPosition(at);
        auto* c = go->AddComponent<SphereCollider>();
        c->SetRadius(0.2f);
        auto* rb = go->AddComponent<Rigidbody>();
        // Without gravity, a velocity seen after a death comes from the throw and not from
        // falling.
        rb->SetUseGravity(false);
        rb->SetMass(2);
        ragdoll->ragdollBones.emplace_back(rb);
        ragdoll->ragdollColliders.emplace_back(c);
        return rb;
    }

    UnitController* unit = nullptr;
    UnitRagdoll* ragdoll = nullptr;
    Rigidbody *core = nullptr, *lower = nullptr, *upper = nullptr, *head = nullptr;
    GameObject *normal = nullptr, *split = nullptr;
};

TEST_F(RagdollDeath, StartShowsTheWholeBodyAndTheRagdollIsOff) {
    EXPECT_TRUE(normal->activeSelf());
    EXPECT_FALSE(split->activeSelf());
    for (Rigidbody* b : {core, lower, upper, head}) {
        EXPECT_TRUE(b->isKinematic());
        EXPECT_FALSE(b->GetComponent<Collider>()->enabled());
    }
}

TEST_F(RagdollDeath, PlainDeathThrowsTheCoreWithTheHitTimesTwoToThreeHundred) {
    unit->TakeDamage(500, Vector3::forward, false);
    for (Rigidbody* b : {core, lower, upper, head}) {
        EXPECT_FALSE(b->isKinematic());
        EXPECT_TRUE(b->GetComponent<Collider>()->enabled());
    }
    // Velocity times mass gives back the impulse. With a mass of 2, an impulse of 200 to 300 is a
    // speed of 100 to 150. The damage of 500 does not scale it.
    const Vector3 v = core->velocity() * core->mass(); // impulse
    EXPECT_NEAR(v.x, 0, 1e-3f);
    EXPECT_GE(v.z, 200 - 1e-2f);
    EXPECT_LE(v.z, 300 + 1e-2f);
    EXPECT_TRUE(normal->activeSelf());
}

TEST_F(RagdollDeath, SplitDeathCutsTheBodyIntoThreeFreeParts) {
    unit->TakeDamage(500, Vector3::right, true);
    // The ranges below are speeds, so the mass of 2 plays no part: 10 to 20 for the upper part, 5
    // to 10 for the head, and none for the lower part or the core.
    const float force = 20;
    EXPECT_NEAR(lower->velocity().magnitude(), 0, 1e-4f);
    EXPECT_GE(upper->velocity().x, force / 2 - 1e-3f);
    EXPECT_LE(upper->velocity().x, force + 1e-3f);
    EXPECT_GE(head->velocity().x, force / 4 - 1e-3f);
    EXPECT_LE(head->velocity().x, force / 2 + 1e-3f);
    EXPECT_NEAR(core->velocity().magnitude(), 0, 1e-4f);
    // The parts hang directly under the ragdoll now, so the head no longer follows the upper part,
    // nor the others the core.
    for (Rigidbody* part : {lower, upper, head})
        EXPECT_EQ(part->transform()->parent(), ragdoll->transform());
    EXPECT_FALSE(normal->activeSelf());
    EXPECT_TRUE(split->activeSelf());
    // The joints are checked after a frame because a destroyed component is removed at the end of
    // the frame.
    Frame();
    for (Rigidbody* part : {lower, upper, head})
        EXPECT_EQ(part->GetComponent<CharacterJoint>(), nullptr);
}

} // namespace
} // namespace combattest

namespace combattest {
namespace {

// Three units on layer 8: the nearest living one is chosen, the unit's own hurt box and the dead are not.
TEST_F(UnitTest, FindNearestTargetSkipsItselfAndTheDead) {
    UnitController* self = MakeUnit("Self", Vector3::zero, false);
    UnitController* dead = MakeUnit("Dead", Vector3(1, 0, 0), false);
    UnitController* near = MakeUnit("Near", Vector3(0, 0, 3), false);
    UnitController* far = MakeUnit("Far", Vector3(-5, 0, 0), false);
    for (UnitController* u : {self, dead, near, far})
        u->HurtBox()->gameObject()->SetLayer(8);
    // A mask has one bit per layer, so 1 shifted by 8 selects layer 8 alone, where the four hurt
    // boxes were put.
    self->enemyLayer = LayerMask(1 << 8);
    dead->isDead = true;
    // The distances are 0 for the unit itself, 1 for the dead one, 3 and 5 for the others.
    // Skipping the first two leaves the one at 3, and the target kept is its hurt box.
    self->FindNearestTarget();
    EXPECT_EQ(self->currentTarget.get(), near->HurtBox());
    near->isDead = true;
    self->FindNearestTarget();
    EXPECT_EQ(self->currentTarget.get(), far->HurtBox());
    // No hurt box is on layer 9, so the search must clear the earlier target instead of keeping
    // it.
    self->enemyLayer = LayerMask(1 << 9);
    self->FindNearestTarget();
    EXPECT_EQ(self->currentTarget.get(), nullptr);
}

} // namespace
} // namespace combattest
