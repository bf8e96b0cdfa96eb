// Ray casts, shape casts (start overlaps at distance 0), overlaps, masks and trigger choices, closest
// points, penetration, and colliders moved by script seen at once.
#include "PhysicsTestSupport.h"

#include <array>

using namespace engine;
using namespace physicstest;

namespace {

using PhysicsQueries = EngineTest;

// A weapon's hitbox moves between two frames straight through a unit's hurt box.
TEST_F(PhysicsQueries, BoxSweepThroughAHurtBoxReportsItOnce) {
    // The target is a trigger on layer 8, so the cast finds it only because the mask is 1 << 8 and
    // triggers are set to Collide. "Other" on layer 9 must stay out of the result.
    GameObject* hurt = Box("HurtBox", Vector3(0, 0, 0), Vector3(0.5f, 2, 0.5f), true, 8);
    Box("Other", Vector3(0, 0, 5), Vector3::one, false, 9);
    std::array<RaycastHit, 10> hits;
    const Vector3 last(-2, 0.5f, 0), now(2, 0.5f, 0);
    const Vector3 delta = now - last;
    // The size passed here is half extents, unlike the full size given to Box. The sweep runs from
    // x = -2 to x = 2, so the length is 4 and the start and end both lie outside the hurt box.
    const int n = Physics::BoxCastNonAlloc(last, Vector3(0.1f, 0.1f, 0.3f), delta.normalized(), hits,
                                           Quaternion::identity, delta.magnitude(), 1 << 8,
                                           QueryTriggerInteraction::Collide);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(hits[0].collider->gameObject(), hurt);
    // The cast centre travels from -2 until its leading face, 0.1 ahead, meets the hurt box face
    // at -0.25: 2 - 0.25 - 0.1 = 1.65.
    EXPECT_NEAR(hits[0].distance, 2 - 0.25f - 0.1f, 0.01f);
    // The normal points back against the sweep, out of the face that was struck.
    ExpectNear(hits[0].normal, Vector3(-1, 0, 0), 0.01f);
    EXPECT_NEAR(hits[0].point.x, -0.25f, 0.01f);
}

TEST_F(PhysicsQueries, ShapeCastsStartingInsideReportDistanceZeroAndPointZero) {
    GameObject* near = Box("Near", Vector3(0, 0, 0), Vector3::one);
    GameObject* far = Box("Far", Vector3(0, 0, 4), Vector3::one);
    std::array<RaycastHit, 4> hits;
    // The sphere's centre at z = 0.2 is already inside "Near", which spans -0.5 to 0.5, while
    // "Far" begins at 3.5 and is met on the way.
    const int n = Physics::SphereCastNonAlloc(Vector3(0, 0, 0.2f), 0.3f, Vector3::forward, hits, 10);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(hits[0].collider->gameObject(), near);
    EXPECT_EQ(hits[0].distance, 0.0f);
    // An overlap at the start has no contact point, so the point is exactly zero and not the
    // sphere's centre at z = 0.2. Code that reads hit points has to check for distance 0 first.
    EXPECT_EQ(hits[0].point, Vector3::zero);
    EXPECT_EQ(hits[1].collider->gameObject(), far);
    // Far's front face is at 4 - 0.5 = 3.5; less the start at 0.2 and the radius 0.3, the sphere
    // travels 3.0.
    EXPECT_NEAR(hits[1].distance, 3.5f - 0.2f - 0.3f, 0.01f);
    RaycastHit first;
    ASSERT_TRUE(
        Physics::CapsuleCast(Vector3(0, -0.2f, 0), Vector3(0, 0.2f, 0), 0.2f, Vector3::forward, first, 10));
    // The single-hit capsule cast follows the same rule: the collider it starts in wins over the
    // one further on.
    EXPECT_EQ(first.collider->gameObject(), near);
    EXPECT_EQ(first.distance, 0.0f);
}

// Five posts stand at z = 2, 4, 6, 8 and 10, all in the path of the cast. The return value is the
// number written, which stops at the buffer's size and does not tell how many there were;
// RaycastAll shows the full 5.
TEST_F(PhysicsQueries, NonAllocFillsAtMostTheBuffer) {
    for (int i = 0; i < 5; ++i)
        Box("Post" + std::to_string(i), Vector3(0, 0, 2.0f + 2 * i), Vector3(0.5f, 0.5f, 0.5f));
    std::array<RaycastHit, 3> hits;
    EXPECT_EQ(Physics::SphereCastNonAlloc(Vector3::zero, 0.1f, Vector3::forward, hits, 100), 3);
    EXPECT_EQ(Physics::RaycastAll(Vector3::zero, Vector3::forward).size(), 5u);
    std::array<Collider*, 2> found{};
    // Radius 3 around z = 4 reaches from 1 to 7, so the posts at 2, 4 and 6 overlap, but the
    // buffer has room for two.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0, 0, 4), 3, found), 2);
    // An empty span is a valid argument and gives 0, even though three posts are in reach.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0, 0, 4), 3, std::span<Collider*>()), 0);
}

// One row of the table: which layers and triggers the ray may see, and the name it should then
// report. The mask has one bit per layer.
struct MaskCase {
    const char* name;
    int mask;
    QueryTriggerInteraction triggers;
    bool globalHitsTriggers;
    const char* expected; // the nearest object hit, "" for none
};

class PhysicsQueryMasks : public EngineTest, public ::testing::WithParamInterface<MaskCase> {};

// Four boxes stand in line on the z axis: Hidden at 1, Sensor (a trigger) at 2, Crate at 4 and
// Wall at 6. The ray passes through all of them, so the name it reports shows which nearer ones
// the mask and the trigger setting filtered out.
TEST_P(PhysicsQueryMasks, RayTakesTheNearestColliderItMaySee) {
    const MaskCase& c = GetParam();
    Box("Sensor", Vector3(0, 0, 2), Vector3::one, true, 0);
    Box("Crate", Vector3(0, 0, 4), Vector3::one, false, 8);
    Box("Wall", Vector3(0, 0, 6), Vector3::one, false, 9);
    Box("Hidden", Vector3(0, 0, 1), Vector3(0.2f, 0.2f, 0.2f), false, 2); // "Ignore Raycast"
    // The global switch matters only for rows with UseGlobal; Collide and Ignore in the call take
    // precedence over it.
    Physics::queriesHitTriggers = c.globalHitsTriggers;
    RaycastHit hit;
    const bool got = Physics::Raycast(Vector3::zero, Vector3::forward, hit, 100, c.mask, c.triggers);
    // A miss becomes an empty string, so the row that expects nothing goes through the same
    // comparison, and the hit is not read when there is none.
    EXPECT_EQ(got ? hit.collider->gameObject()->name() : std::string(), c.expected);
    if (got) {
        // The boxes are not turned and the ray travels along +z, so it enters through a face whose
        // normal is -z.
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    }
}

// Hidden is nearest of all yet shows up only with AllLayers, because DefaultRaycastLayers leaves
// out layer 2. With 1 << 9 the ray goes past three boxes to Wall, and a mask of 0 sees nothing
// even when triggers are allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsQueryMasks,
    ::testing::Values(MaskCase{"DefaultSeesTriggers", Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::UseGlobal, true, "Sensor"},
                      MaskCase{"GlobalIgnoresTriggers", Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::UseGlobal, false, "Crate"},
                      MaskCase{"CollideOverridesGlobal", Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Collide, false, "Sensor"},
                      MaskCase{"IgnoreOverridesGlobal", Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore, true, "Crate"},
                      MaskCase{"OnlyLayerNine", 1 << 9, QueryTriggerInteraction::UseGlobal, true, "Wall"},
                      MaskCase{"AllLayers", Physics::AllLayers, QueryTriggerInteraction::Ignore, true,
                               "Hidden"},
                      MaskCase{"NoLayers", 0, QueryTriggerInteraction::Collide, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsQueries, ColliderMovedByScriptIsSeenByTheNextQuery) {
    GameObject* door = Box("Door", Vector3::zero, Vector3::one);
    // A kinematic body without gravity stays where the script puts it, so the door's position is
    // known exactly.
    AddBody(door, 1, false, true);
    GameObject* rock = Box("Rock", Vector3(0, 0, 10), Vector3::one);
    Frames(2);
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down, 10));
    // No frame runs between this move and the ray below, so the query itself has to pick up the
    // changed transform. A query that relied on the last physics step would still find the door at
    // x = 0.
    door->transform()->SetPosition(Vector3(3, 0, 0));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(3, 5, 0), Vector3::down, hit, 10));
    EXPECT_EQ(hit.collider->gameObject(), door);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    // The old place must be empty as well, or the door would be found in two spots.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down, 10));
    // A static collider moved by its parent, and one switched off.
    GameObject* holder = GameObject::Create("Holder");
    rock->transform()->SetParent(holder->transform());
    // The rock's own local position does not change; moving the parent by -10 carries it from z =
    // 10 to the origin. The door is away at x = 3, so the one overlap found is the rock.
    holder->transform()->SetPosition(Vector3(0, 0, -10));
    EXPECT_EQ(Physics::OverlapBox(Vector3::zero, Vector3(0.1f, 0.1f, 0.1f)).size(), 1u);
    // Switching the collider off has to take effect at once too, again with no frame in between.
    rock->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_TRUE(Physics::OverlapBox(Vector3::zero, Vector3(0.1f, 0.1f, 0.1f)).empty());
}

TEST_F(PhysicsQueries, OverlapsOfEachShape) {
    GameObject* a = Box("A", Vector3(0, 0, 0), Vector3::one);
    Box("B", Vector3(3, 0, 0), Vector3::one);
    GameObject* sphere = Ball("S", Vector3(0, 3, 0), 0.5f);
    // The sphere reaches back to x = 0.9 - 0.5 = 0.4, just inside A's face at 0.5, and forward to
    // 1.4, short of B's face at 2.5.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0.9f, 0, 0), 0.5f),
              (std::vector<Collider*>{a->GetComponent<Collider>()}));
    // From 1.1 to 2.1 the sphere lies in the gap between A, which ends at 0.5, and B, which begins
    // at 2.5.
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(1.6f, 0, 0), 0.5f).empty());
    // Half extents again: 1.5 plus and minus 1.6 covers -0.1 to 3.1, which reaches into both
    // boxes.
    EXPECT_EQ(Physics::OverlapBox(Vector3(1.5f, 0, 0), Vector3(1.6f, 0.1f, 0.1f)).size(), 2u);
    // A box turned 45 degrees reaches further along x.
    EXPECT_TRUE(Physics::OverlapBox(Vector3(1.15f, 0, 0), Vector3(0.5f, 0.5f, 0.5f)).empty());
    // Unturned, the box begins at 1.15 - 0.5 = 0.65 and misses A's face at 0.5. Turned about y,
    // its corner reaches 0.5 * 1.414 = 0.707, so it begins at about 0.443 and overlaps A.
    EXPECT_EQ(
        Physics::OverlapBox(Vector3(1.15f, 0, 0), Vector3(0.5f, 0.5f, 0.5f), Quaternion::Euler(0, 45, 0))
            .size(),
        1u);
    // The capsule runs up the y axis from A's centre to the sphere's centre, well away from B at x
    // = 3. The test searches the result for the sphere, so it does not depend on the order of the
    // hits.
    const auto hits = Physics::OverlapCapsule(Vector3(0, 0, 0), Vector3(0, 3, 0), 0.1f);
    EXPECT_EQ(hits.size(), 2u);
    EXPECT_NE(std::find(hits.begin(), hits.end(), sphere->GetComponent<Collider>()), hits.end());
}

TEST_F(PhysicsQueries, MeshColliderAnswersRaysOnItsTriangles) {
    GameObject* ground = GameObject::Create("Ground");
    auto* mc = ground->AddComponent<MeshCollider>();
    mc->SetSharedMesh(Mesh::Builtin("Plane"));
    // The plane is lifted to y = 1 after the mesh is set, so the ray from y = 5 travels 4 only if
    // the collider follows the transform.
    ground->transform()->SetPosition(Vector3(0, 1, 0));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.5f, 5, 0.5f), Vector3::down, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_EQ(hit.collider.get(), mc);
}

TEST_F(PhysicsQueries, ClosestPointAndPenetration) {
    GameObject* ball = Ball("Ball", Vector3(1, 0, 0), 0.5f);
    auto* sphere = ball->GetComponent<SphereCollider>();
    // Seen from x = 4, the nearest point of the surface is centre plus radius, 1 + 0.5 = 1.5.
    ExpectNear(sphere->ClosestPoint(Vector3(4, 0, 0)), Vector3(1.5f, 0, 0), 1e-3f);
    // A point already inside the collider comes back unchanged; it is not pushed out to the
    // surface.
    ExpectNear(Physics::ClosestPoint(Vector3(1.1f, 0, 0), sphere), Vector3(1.1f, 0, 0), 1e-5f);
    GameObject* crate = Box("Crate", Vector3::zero, Vector3::one);
    auto* box = crate->GetComponent<BoxCollider>();
    ExpectNear(box->ClosestPoint(Vector3(0, 3, 0)), Vector3(0, 0.5f, 0), 1e-3f);

    Vector3 dir;
    float depth = 0;
    // The poses in the arguments count, not those of the objects: the ball stands at x = 1 but is
    // tested at 0.8. Its left side is then at 0.3 and the box's face at 0.5, which gives a depth
    // of 0.2.
    ASSERT_TRUE(Physics::ComputePenetration(sphere, Vector3(0.8f, 0, 0), Quaternion::identity, box,
                                            Vector3::zero, Quaternion::identity, dir, depth));
    ExpectNear(dir, Vector3::right, 1e-3f);
    EXPECT_NEAR(depth, 0.2f, 1e-3f);
    // The direction is the way the first collider must move to leave the second, so swapping the
    // two turns it from right to left while the overlap stays the same.
    ASSERT_TRUE(Physics::ComputePenetration(box, Vector3::zero, Quaternion::identity, sphere,
                                            Vector3(0.8f, 0, 0), Quaternion::identity, dir, depth));
    ExpectNear(dir, Vector3::left, 1e-3f);
    EXPECT_FALSE(Physics::ComputePenetration(sphere, Vector3(2, 0, 0), Quaternion::identity, box,
                                             Vector3::zero, Quaternion::identity, dir, depth));
    // Depth still held 0.2 from the calls before, so a miss has to write 0 and not leave the
    // output as it was.
    EXPECT_EQ(depth, 0.0f);
}

} // namespace
