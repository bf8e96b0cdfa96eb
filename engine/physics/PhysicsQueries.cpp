/*
 * Answers ray, sweep, overlap and penetration queries through Bullet callbacks, and moves
 * character controllers with them. Each filtered query screens objects coarsely with MaySee, then
 * finds the collider behind each hit and asks QueryFilter::Accepts. Cast runs Overlap first for
 * what it starts inside, then sweeps for the rest. MoveController sweeps its capsule, slides along
 * what it hits, and finally uses Overlap and Penetration to push itself out of solids. Ray, Cast
 * and Overlap do not call Sync themselves; MoveController does so before and after its move.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Whether any part of the object could pass the filter (its layer and trigger flag are per collider).
bool MaySee(const QueryFilter& f, const btBroadphaseProxy* proxy) {
    // A body's object can hold several colliders with different layers and trigger flags, so it
    // passes here and is judged hit by hit. An object with a single collider is settled at once.
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == f.exclude) return false;
    if (ColliderProxy* p = AsCollider(o)) return f.Accepts(p->owner);
    return o->getUserIndex() == static_cast<int>(ProxyKind::Body);
}

// Keeps the nearest hit per collider.
void Keep(std::vector<RaycastHit>& out, Collider* c, const RaycastHit& hit) {
    // A mesh can report several triangles for one ray; only the nearest stays, and on a tie the
    // first found.
    for (RaycastHit& h : out)
        if (h.collider.get() == c) {
            if (hit.distance < h.distance) h = hit;
            return;
        }
    out.push_back(hit);
}

// A hit's normal in world space, unit length.
Vector3 WorldNormal(bool inWorldSpace, const btVector3& normal, const btCollisionObject* object) {
    // A zero normal is passed on as zero, since normalizing it would divide by zero.
    btVector3 n = inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
    if (n.length2() > 0) n.normalize();
    return FromBt(n);
}

// Keeps `hit`: as the only one when only the nearest is wanted (narrowing the search), else once per
// collider. Answers the search's new closest fraction.
btScalar Record(std::vector<RaycastHit>& out, bool nearestOnly, const RaycastHit& hit, btScalar fraction,
                btScalar closest) {
    // Returning `closest` unchanged keeps the search at full length, so colliders behind this hit
    // are still found. Returning the hit's fraction makes Bullet ignore whatever lies farther, so
    // a later hit may simply replace this one.
    if (!nearestOnly) {
        Keep(out, hit.collider.get(), hit);
        return closest;
    }
    out.assign(1, hit);
    return fraction;
}

// `length` must be the distance between `from` and `to`, because distances are fractions of it:
// fraction 0.25 of a 20 long ray is 5.
struct RayHits : btCollisionWorld::RayResultCallback {
    const QueryFilter* filter = nullptr;
    bool nearestOnly = false;
    btVector3 from, to;
    float length = 0;
    std::vector<RaycastHit>* out = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return MaySee(*filter, proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet passes the child's index in m_triangleIndex; -1 stands for no
        // part information.
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderOf(r.m_collisionObject, part);
        // A refused collider leaves the fraction alone, so it does not hide what is behind it.
        if (!filter->Accepts(c)) return m_closestHitFraction;
        RaycastHit hit;
        hit.collider = c;
        hit.distance = r.m_hitFraction * length;
        hit.point = FromBt(from.lerp(to, r.m_hitFraction));
        hit.normal = WorldNormal(normalInWorldSpace, r.m_hitNormalLocal, r.m_collisionObject);
        m_closestHitFraction = Record(*out, nearestOnly, hit, r.m_hitFraction, m_closestHitFraction);
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
};

// The sweep's counterpart of RayHits. `skip` is read without a null check, so a caller with
// nothing to skip passes an empty list.
struct CastHits : btCollisionWorld::ConvexResultCallback {
    const QueryFilter* filter = nullptr;
    bool nearestOnly = false;
    float length = 0;
    const std::vector<Collider*>* skip = nullptr;
    std::vector<RaycastHit>* out = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return MaySee(*filter, proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderOf(r.m_hitCollisionObject, part);
        if (!filter->Accepts(c)) return m_closestHitFraction;
        if (std::find(skip->begin(), skip->end(), c) != skip->end()) return m_closestHitFraction;
        RaycastHit hit;
        hit.collider = c;
        hit.distance = r.m_hitFraction * length;
        // Despite its name, Bullet gives this point in world space.
        hit.point = FromBt(r.m_hitPointLocal);
        hit.normal = WorldNormal(normalInWorldSpace, r.m_hitNormalLocal, r.m_hitCollisionObject);
        m_closestHitFraction = Record(*out, nearestOnly, hit, r.m_hitFraction, m_closestHitFraction);
        return m_closestHitFraction;
    }
};

// Collects each accepted collider once, however many contact points it has.
struct OverlapHits : btCollisionWorld::ContactResultCallback {
    const QueryFilter* filter = nullptr;
    const btCollisionObject* probe = nullptr;
    std::vector<Collider*>* out = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return MaySee(*filter, proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet can also report shapes that are near but apart; exact touching, at distance 0,
        // counts as overlap.
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand over the two objects in either order, so the probe is looked for and the
        // other side is the one found.
        const bool probeFirst = w0->getCollisionObject() == probe;
        Collider* c = probeFirst ? ColliderOf(w1->getCollisionObject(), index1)
                                 : ColliderOf(w0->getCollisionObject(), index0);
        if (filter->Accepts(c) && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
        return 0;
    }
};

// Keeps the deepest contact only: of distances -0.02 and -0.05 the second wins, giving depth 0.05.
// `a` must be set, as it decides the sign of the normal.
struct Deepest : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* a = nullptr;
    bool hit = false;
    float depth = 0;
    btVector3 normal{0, 0, 0};
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = cp.getDistance();
        if (d >= 0 || (hit && -d <= depth)) return 0;
        hit = true;
        depth = -d;
        // The normal points from the second object toward the first.
        normal = w0->getCollisionObject() == a ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        return 0;
    }
};

void SortHits(std::vector<RaycastHit>& hits) {
    // Stable, so hits at equal distance keep the order they were found in.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
}

} // namespace

bool QueryFilter::Accepts(const Collider* c) const {
    if (!c) return false;
    // Bit n of the mask stands for layer n: mask 5 accepts layers 0 and 2. The `& 31` keeps the
    // shift within the mask's bits.
    if (!((layerMask >> (c->gameObject()->layer() & 31)) & 1)) return false;
    if (c->isTrigger() && !triggers) return false;
    return true;
}

void PhysicsWorld::Ray(const Vector3& origin, const Vector3& direction, float maxDistance,
                       const QueryFilter& f, bool nearestOnly, std::vector<RaycastHit>& out) {
    out.clear();
    const float len = std::min(maxDistance, kMaxQueryDistance);
    // Written as a negation so that a NaN length is refused too. The direction may have any
    // length, but one near zero gives no hits.
    if (!(len > 0) || direction.sqrMagnitude() < 1e-12f) return;
    RayHits cb;
    cb.filter = &f;
    cb.nearestOnly = nearestOnly;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + direction.normalized() * len);
    cb.length = len;
    cb.out = &out;
    world->rayTest(cb.from, cb.to, cb);
    SortHits(out);
}

void PhysicsWorld::Cast(const btConvexShape& shape, const btTransform& start, const Vector3& direction,
                        float maxDistance, const QueryFilter& f, bool nearestOnly,
                        std::vector<RaycastHit>& out) {
    out.clear();
    if (direction.sqrMagnitude() < 1e-12f) return;
    const Vector3 dir = direction.normalized();
    // Shapes the cast starts inside: distance 0, point zero, facing back along the cast.
    std::vector<Collider*> inside;
    // A sweep is no dependable source for shapes already overlapping at its start, so they are
    // collected apart and then skipped by the sweep. This comes before the length test, so a cast
    // of length 0 still reports them.
    Overlap(shape, start, f, inside);
    for (Collider* c : inside) {
        RaycastHit hit;
        hit.collider = c;
        hit.distance = 0;
        hit.point = Vector3::zero;
        hit.normal = dir * -1.0f;
        out.push_back(hit);
    }
    // Nothing can be nearer than distance 0, so the sweep is spared. With several overlaps the
    // first one found is kept.
    if (nearestOnly && !out.empty()) {
        out.resize(1);
        return;
    }
    const float len = std::min(maxDistance, kMaxQueryDistance);
    if (!(len > 0)) return;
    std::vector<RaycastHit> swept;
    CastHits cb;
    cb.filter = &f;
    cb.nearestOnly = nearestOnly;
    cb.length = len;
    cb.skip = &inside;
    cb.out = &swept;
    btTransform end = start;
    // Only the origin changes: the shape keeps its rotation all the way.
    end.setOrigin(start.getOrigin() + ToBt(dir * len));
    world->convexSweepTest(&shape, start, end, cb, 0);
    SortHits(swept);
    // The overlaps, all at distance 0, stay in front of the sorted sweep hits, so the whole list
    // is in order of distance.
    out.insert(out.end(), swept.begin(), swept.end());
}

void PhysicsWorld::Overlap(const btCollisionShape& shape, const btTransform& pose, const QueryFilter& f,
                           std::vector<Collider*>& out) {
    // The probe is a temporary object that never joins the world. `out` is added to, not cleared,
    // and colliders already in it are not repeated.
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(pose);
    OverlapHits cb;
    cb.filter = &f;
    cb.probe = &probe;
    cb.out = &out;
    world->contactTest(&probe, cb);
}

bool PhysicsWorld::Penetration(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                               const btTransform& poseB, Vector3& direction, float& distance) {
    btCollisionObject oa, ob;
    oa.setCollisionShape(const_cast<btCollisionShape*>(&a));
    oa.setWorldTransform(poseA);
    ob.setCollisionShape(const_cast<btCollisionShape*>(&b));
    ob.setWorldTransform(poseB);
    Deepest cb;
    cb.a = &oa;
    world->contactPairTest(&oa, &ob, cb);
    // When the shapes do not overlap, both outputs are zero and the answer is false. Otherwise
    // moving `a` by `distance` along `direction` undoes the deepest contact.
    direction = Vector3::zero;
    distance = 0;
    if (!cb.hit) return false;
    direction = FromBt(cb.normal.length2() > 0 ? cb.normal.normalized() : cb.normal);
    distance = cb.depth;
    return true;
}

CollisionFlags PhysicsWorld::MoveController(CharacterController* cc, const Vector3& motion) {
    Sync();
    CollisionFlags flags = CollisionFlags::None;
    auto* shape = static_cast<btConvexShape*>(ShapeOf(cc));
    Transform* t = cc->transform();
    // Without a shape or an object in the world there is nothing to sweep, so the motion is
    // applied whole and no contact is flagged.
    if (!shape || !cc->proxy || !cc->proxy->object) {
        t->SetPosition(t->position() + motion);
        return flags;
    }
    constexpr float kSkin = 0.01f;
    // A surface is ground when its normal's y reaches this cosine. At 45 degrees that is about
    // 0.707: a 30 degree slope (0.866) is ground, a 60 degree one (0.5) a side.
    const float groundCos = std::cos(std::clamp(cc->slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad);
    const int layer = cc->gameObject()->layer();
    int mask = 0;
    for (int l = 0; l < 32; ++l)
        if (LayersCollide(layer, l)) mask |= 1 << l;
    QueryFilter f;
    f.layerMask = mask;
    f.triggers = false;
    // Its own object must be left out, or the capsule would hit itself at once.
    f.exclude = cc->proxy->object.get();
    const btQuaternion rot = ToBt(t->rotation());
    btTransform pose = PoseOf(cc);
    Vector3 center = FromBt(pose.getOrigin());
    const Vector3 start = center;
    Vector3 remaining = motion;
    std::vector<RaycastHit> hits;
    // Each pass goes up to one surface and turns the rest along it. Motion still left after five
    // passes is dropped.
    for (int i = 0; i < 5; ++i) {
        const float len = remaining.magnitude();
        if (len < 1e-6f) break;
        const Vector3 dir = remaining / len;
        hits.clear();
        CastHits cb;
        std::vector<Collider*> none;
        cb.filter = &f;
        cb.nearestOnly = true;
        // Sweeps kSkin farther than the motion, so the gap to a surface is kept even when the move
        // would end just short of it.
        cb.length = len + kSkin;
        cb.skip = &none;
        cb.out = &hits;
        const btTransform from(rot, ToBt(center));
        const btTransform to(rot, ToBt(center + dir * (len + kSkin)));
        world->convexSweepTest(shape, from, to, cb, 0);
        if (hits.empty()) {
            center += remaining;
            break;
        }
        const RaycastHit& hit = hits[0];
        // Clamped at 0, so a capsule already closer than the skin stays put and is not pulled
        // back.
        const float travel = std::max(0.0f, hit.distance - kSkin);
        center += dir * travel;
        const Vector3 n = hit.normal;
        if (n.y >= groundCos)
            flags = flags | CollisionFlags::Below;
        else if (n.y <= -groundCos)
            flags = flags | CollisionFlags::Above;
        else
            flags = flags | CollisionFlags::Sides;
        remaining = dir * (len - travel);
        // Takes out the part going into the surface. Motion (3, 0, 4) that has travelled 2.5
        // leaves (1.5, 0, 2); against a wall with normal (-1, 0, 0) that becomes (0, 0, 2).
        remaining -= n * Vector3::Dot(remaining, n);
    }
    // Out of anything the move left it inside.
    for (int i = 0; i < 3; ++i) {
        std::vector<Collider*> inside;
        Overlap(*shape, btTransform(rot, ToBt(center)), f, inside);
        bool moved = false;
        for (Collider* c : inside) {
            btCollisionShape* other = ShapeOf(c);
            if (!other) continue;
            Vector3 dir;
            float depth = 0;
            // The pose is made anew for each collider, because an earlier push in this round may
            // already have moved `center`.
            if (Penetration(*shape, btTransform(rot, ToBt(center)), *other, PoseOf(c), dir, depth) &&
                depth > 1e-5f) {
                // Half a skin is added, so the next round does not find the same contact again:
                // depth 0.02 moves it 0.025.
                center += dir * (depth + kSkin * 0.5f);
                if (dir.y >= groundCos) flags = flags | CollisionFlags::Below;
                moved = true;
            }
        }
        if (!moved) break;
    }
    // Only the difference is applied, because `center` is the capsule's middle and not the
    // object's position.
    t->SetPosition(t->position() + (center - start));
    Sync();
    return flags;
}

} // namespace engine
