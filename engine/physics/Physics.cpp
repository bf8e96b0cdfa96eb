/*
 * Implements the script-facing physics calls on top of PhysicsWorld and Bullet: spatial queries,
 * gravity, layer names and layer collisions. A spatial query builds a temporary Bullet shape where
 * it needs one, brings the world up to date through Synced, and searches with a QueryFilter made
 * from the layer mask and trigger option. First then reduces the hits to a yes or no with one hit,
 * and CopyOut fits a result list into the caller's span. Layer names live in one table that is
 * filled with defaults on first use.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <array>

namespace engine {

// Consulted by Filter when a query asks for UseGlobal; an explicit choice in the query overrides
// it.
bool Physics::queriesHitTriggers = true;

namespace {

// A static inside a function is built on the first call, so the table is usable even from other
// static initialisers. Layer 0 having an empty name marks it as not yet filled.
std::array<std::string, 32>& LayerNames() {
    static std::array<std::string, 32> names;
    return names;
}
// Clears all 32 entries before naming the built-in layers, so custom names are lost. Layers 3 and
// 6 to 31 end up unnamed.
void DefaultLayerNames() {
    auto& n = LayerNames();
    n.fill({});
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
}

StaticReset resetSettings([] {
    Physics::queriesHitTriggers = true;
    DefaultLayerNames();
});

// Queries go through here so that transforms and shapes changed since the last step are seen where
// they are now.
PhysicsWorld& Synced() {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Sync();
    return w;
}

QueryFilter Filter(int layerMask, QueryTriggerInteraction q) {
    QueryFilter f;
    f.layerMask = layerMask;
    // Collide includes triggers whatever the global setting says, UseGlobal follows that setting,
    // and any other value leaves them out.
    f.triggers = q == QueryTriggerInteraction::Collide ||
                 (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    return f;
}

// Copies as many results as fit and returns that number: 5 found with room for 3 gives 3. Entries
// beyond the returned count keep their old contents, and a full span doesn't tell whether more was
// found.
template <class T> int CopyOut(const std::vector<T>& found, std::span<T> results) {
    const std::size_t n = std::min(found.size(), results.size());
    std::copy_n(found.begin(), n, results.begin());
    return static_cast<int>(n);
}

// Leaves `hit` untouched when nothing was found, so callers must test the result before reading
// it.
bool First(const std::vector<RaycastHit>& hits, RaycastHit& hit) {
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

// A capsule between two points as a shape and a pose.
struct CapsuleProbe {
    std::unique_ptr<btCapsuleShape> shape;
    btTransform pose;
    // Bullet's capsule stands along y, and its height is the distance between the sphere centres,
    // without the caps. Points (0,0,0) and (0,0,3) with radius 0.5 give a height of 3, or 4 from
    // tip to tip, centred at (0,0,1.5) and turned from y to z.
    CapsuleProbe(const Vector3& p0, const Vector3& p1, float radius) {
        const Vector3 axis = p1 - p0;
        const float len = axis.magnitude();
        shape = std::make_unique<btCapsuleShape>(std::max(1e-4f, radius), len);
        // Points that nearly coincide give no direction, and dividing by their distance would blow
        // up. The capsule is then practically a sphere, so its rotation doesn't matter.
        const Quaternion q =
            len > 1e-6f ? Quaternion::FromToRotation(Vector3::up, axis / len) : Quaternion::identity;
        pose = btTransform(ToBt(q), ToBt((p0 + p1) * 0.5f));
    }
};

// Shared by the single and the multiple sphere cast; `nearest` chooses between them. A zero or
// negative radius is raised to 0.0001 so that the shape keeps some volume.
std::vector<RaycastHit> SphereHits(const Vector3& origin, float radius, const Vector3& direction,
                                   float maxDistance, int mask, QueryTriggerInteraction q, bool nearest) {
    std::vector<RaycastHit> hits;
    btSphereShape shape(std::max(1e-4f, radius));
    Synced().Cast(shape, btTransform(btQuaternion::getIdentity(), ToBt(origin)), direction, maxDistance,
                  Filter(mask, q), nearest, hits);
    return hits;
}

std::vector<RaycastHit> BoxHits(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                const Quaternion& orientation, float maxDistance, int mask,
                                QueryTriggerInteraction q, bool nearest) {
    std::vector<RaycastHit> hits;
    // Negative extents count as their size and flat ones get a little thickness: (-1, 0, 2)
    // becomes (1, 0.0001, 2).
    const Vector3 half =
        Vector3::Max(Vector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)),
                     Vector3(1e-4f, 1e-4f, 1e-4f));
    btBoxShape shape(ToBt(half));
    // Bullet counts the collision margin as part of the box, so a fixed 0.04 could be thicker than
    // a thin box itself. A smallest half extent of 0.1 gives a margin of 0.02, while 0.5 would
    // give 0.1 and is capped at 0.04. setMargin keeps the outer size.
    shape.setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    // The rotation is normalised because Bullet expects unit quaternions.
    Synced().Cast(shape, btTransform(ToBt(orientation.normalized()), ToBt(center)), direction, maxDistance,
                  Filter(mask, q), nearest, hits);
    return hits;
}

// `p1` and `p2` are the centres of the end spheres, not the tips, so the swept shape reaches
// `radius` beyond each.
std::vector<RaycastHit> CapsuleHits(const Vector3& p1, const Vector3& p2, float radius,
                                    const Vector3& direction, float maxDistance, int mask,
                                    QueryTriggerInteraction q, bool nearest) {
    std::vector<RaycastHit> hits;
    CapsuleProbe probe(p1, p2, radius);
    Synced().Cast(*probe.shape, probe.pose, direction, maxDistance, Filter(mask, q), nearest, hits);
    return hits;
}

} // namespace

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& n = LayerNames();
    if (n[0].empty()) DefaultLayerNames();
    // When two layers share a name, the lower number is returned.
    for (int i = 0; i < 32; ++i)
        if (n[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

// An empty result means either an unnamed layer or a number outside 0 to 31.
std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    if (LayerNames()[0].empty()) DefaultLayerNames();
    return LayerNames()[static_cast<std::size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) return;
    // The defaults must go in before the new name. Otherwise the next lookup would find layer 0
    // empty, fill the table and wipe the name just set.
    if (LayerNames()[0].empty()) DefaultLayerNames();
    LayerNames()[static_cast<std::size_t>(layer)] = std::move(name);
}

Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    return c ? c->transform() : nullptr;
}

// The body's object comes first: when the collider sits on a child of the body, the message names
// the body's object and not the child. transform() follows the same choice.
GameObject* Collision::gameObject() const {
    if (rigidbody) return rigidbody->gameObject();
    return collider ? collider->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    GameObject* go = gameObject();
    return go ? go->transform() : nullptr;
}

Vector3 Physics::gravity() {
    return FromBt(PhysicsWorld::Get().gravity);
}

// Bullet bodies carry their own copy of gravity, so changing the world's value alone doesn't reach
// sleeping ones. The loop updates each body that uses gravity and wakes it, so that one at rest
// starts to move under the new pull.
void Physics::SetGravity(const Vector3& g) {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.gravity = ToBt(g);
    w.World()->setGravity(w.gravity);
    // The world's list also holds collision objects that aren't rigid bodies; AsBody gives null
    // for those.
    for (int i = 0; i < w.World()->getNumCollisionObjects(); ++i)
        if (BodyProxy* b = AsBody(w.World()->getCollisionObjectArray()[i]))
            if (b->owner->useGravity()) {
                b->body->setGravity(w.gravity);
                b->body->activate(true);
            }
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // The world stores which layers collide, so the flag is inverted here and again in
    // GetIgnoreLayerCollision.
    PhysicsWorld::Get().SetLayersCollide(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // A layer outside 0 to 31 is reported as not ignored.
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return !PhysicsWorld::Get().LayersCollide(layer1, layer2);
}

void Physics::SyncTransforms() {
    PhysicsWorld::Get().Sync();
}

void Physics::Simulate(float step) {
    PhysicsWorld::Get().Step(step);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    // The true asks for the nearest hit only, which is all that First needs. RaycastAll passes
    // false to collect every hit.
    Synced().Ray(origin, direction, maxDistance, Filter(layerMask, q), true, hits);
    return First(hits, hit);
}

// For callers that only want to know whether something is in the way; the hit details are found
// and then dropped.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    Synced().Ray(origin, direction, maxDistance, Filter(layerMask, q), false, hits);
    return hits;
}

// The full list is built first and then cut to the span, so a small span saves no search work.
int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                             float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return CopyOut(RaycastAll(origin, direction, maxDistance, layerMask, q), results);
}

// Only the nearest hit is gathered, and `hit` keeps its old value on a miss.
bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return First(SphereHits(origin, radius, direction, maxDistance, layerMask, q, true), hit);
}

// Passes false for `nearest`, so the hits along the whole sweep are gathered before CopyOut trims
// them to the span.
int Physics::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                std::span<RaycastHit> results, float maxDistance, int layerMask,
                                QueryTriggerInteraction q) {
    return CopyOut(SphereHits(origin, radius, direction, maxDistance, layerMask, q, false), results);
}

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      RaycastHit& hit, const Quaternion& orientation, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    // Mind the order of arguments: `orientation` comes after `hit` in the public call but before
    // the distance in BoxHits.
    return First(BoxHits(center, halfExtents, direction, orientation, maxDistance, layerMask, q, true), hit);
}

int Physics::BoxCastNonAlloc(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                             std::span<RaycastHit> results, const Quaternion& orientation, float maxDistance,
                             int layerMask, QueryTriggerInteraction q) {
    return CopyOut(BoxHits(center, halfExtents, direction, orientation, maxDistance, layerMask, q, false),
                   results);
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                          QueryTriggerInteraction q) {
    return First(CapsuleHits(point1, point2, radius, direction, maxDistance, layerMask, q, true), hit);
}

int Physics::CapsuleCastNonAlloc(const Vector3& point1, const Vector3& point2, float radius,
                                 const Vector3& direction, std::span<RaycastHit> results, float maxDistance,
                                 int layerMask, QueryTriggerInteraction q) {
    return CopyOut(CapsuleHits(point1, point2, radius, direction, maxDistance, layerMask, q, false), results);
}

// Tests the sphere where it stands, without a sweep, so the answer is a list of colliders and not
// of hits with points and distances.
std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    btSphereShape shape(std::max(1e-4f, radius));
    Synced().Overlap(shape, btTransform(btQuaternion::getIdentity(), ToBt(position)), Filter(layerMask, q),
                     out);
    return out;
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                   int layerMask, QueryTriggerInteraction q) {
    return CopyOut(OverlapSphere(position, radius, layerMask, q), results);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    // The same treatment as in BoxHits, so an overlap and a cast with equal extents use the same
    // box. Change both together.
    const Vector3 half =
        Vector3::Max(Vector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)),
                     Vector3(1e-4f, 1e-4f, 1e-4f));
    btBoxShape shape(ToBt(half));
    shape.setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    Synced().Overlap(shape, btTransform(ToBt(orientation.normalized()), ToBt(center)), Filter(layerMask, q),
                     out);
    return out;
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                                std::span<Collider*> results, const Quaternion& orientation, int layerMask,
                                QueryTriggerInteraction q) {
    return CopyOut(OverlapBox(center, halfExtents, orientation, layerMask, q), results);
}

std::vector<Collider*> Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                               int layerMask, QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    // Uses the same probe as the capsule casts, so the points are again the centres of the end
    // spheres.
    CapsuleProbe probe(point0, point1, radius);
    Synced().Overlap(*probe.shape, probe.pose, Filter(layerMask, q), out);
    return out;
}

int Physics::OverlapCapsuleNonAlloc(const Vector3& point0, const Vector3& point1, float radius,
                                    std::span<Collider*> results, int layerMask, QueryTriggerInteraction q) {
    return CopyOut(OverlapCapsule(point0, point1, radius, layerMask, q), results);
}

// Measures the distance from a sphere of zero radius at `point` to the collider's shape with
// Bullet's GJK. The point itself comes back when it is inside, when the collider has no shape, and
// when the shape is not convex, as with a concave triangle mesh.
Vector3 Physics::ClosestPoint(const Vector3& point, const Collider* collider) {
    PhysicsWorld& w = Synced();
    btCollisionShape* shape = w.ShapeOf(collider);
    // GJK works on convex shapes only, and the cast to btConvexShape below is valid only after
    // this test.
    if (!shape || !shape->isConvex()) return point;
    btSphereShape dot(0);
    btVoronoiSimplexSolver simplex;
    // The order matters: the collector's point lies on the second shape, so the collider has to be
    // passed second. No penetration solver is given, since an overlap is answered with the point
    // itself.
    btGjkPairDetector gjk(&dot, static_cast<btConvexShape*>(shape), &simplex, nullptr);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = btTransform(btQuaternion::getIdentity(), ToBt(point));
    input.m_transformB = PhysicsWorld::PoseOf(collider);
    btPointCollector out;
    gjk.getClosestPoints(input, out, nullptr);
    // No result or a distance of zero or less means that the point touches the shape or is inside
    // it.
    if (!out.m_hasResult || out.m_distance <= 0) return point;
    return FromBt(out.m_pointInWorld);
}

// Takes only the shapes from the two colliders and places them at the given poses, so a position
// can be tried out without moving either object.
bool Physics::ComputePenetration(const Collider* colliderA, const Vector3& positionA,
                                 const Quaternion& rotationA, const Collider* colliderB,
                                 const Vector3& positionB, const Quaternion& rotationB, Vector3& direction,
                                 float& distance) {
    // Set first so that the outputs are defined even when a collider has no shape and the call
    // returns false early.
    direction = Vector3::zero;
    distance = 0;
    PhysicsWorld& w = Synced();
    btCollisionShape* a = w.ShapeOf(colliderA);
    btCollisionShape* b = w.ShapeOf(colliderB);
    if (!a || !b) return false;
    return w.Penetration(*a, PhysicsWorld::PoseOf(colliderA, positionA, rotationA), *b,
                         PhysicsWorld::PoseOf(colliderB, positionB, rotationB), direction, distance);
}

} // namespace engine
