/*
 * Keeps a Bullet world in step with the engine's colliders, bodies and joints, runs its steps and
 * sends the resulting messages. Changes are not applied at once: they mark a proxy and queue its
 * owner, and Sync works the queues off in the order bodies, colliders, masses, joints. Step syncs,
 * simulates, writes poses back to the transforms, syncs again, then gathers touching pairs and
 * delivers them. The pair tables current and previous tell enter, stay and exit apart. Solid
 * colliders under a body become children of its compound shape, while triggers, controllers and
 * colliders without a body get collision objects of their own.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {

// Delivers physics messages to a behaviour's hooks.
struct PhysicsDispatch {
    static void TriggerEnter(Behaviour* b, Collider* other) { b->OnTriggerEnter(other); }
    static void TriggerStay(Behaviour* b, Collider* other) { b->OnTriggerStay(other); }
    static void TriggerExit(Behaviour* b, Collider* other) { b->OnTriggerExit(other); }
    static void CollisionEnter(Behaviour* b, const Collision& c) { b->OnCollisionEnter(c); }
    static void CollisionStay(Behaviour* b, const Collision& c) { b->OnCollisionStay(c); }
    static void CollisionExit(Behaviour* b, const Collision& c) { b->OnCollisionExit(c); }
};

namespace {

constexpr float kContactOffset = 0.01f; // solids this close count as touching
// Colliders that cannot move go into the static group and their mask leaves that group out, so two
// of them never form a pair whatever their layers.
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;

// Null until Get is first called and again after Reset, which is why TransformChanged tests it.
PhysicsWorld* instance = nullptr;

StaticReset resetWorld([] { PhysicsWorld::Reset(); });

// Gives the same key whichever collider comes first: slots 7 and 3 both ways give 3 in the high
// half and 7 in the low half, or 12884901895. Deliver also sorts by it to get a stable order.
std::uint64_t PairKey(const Collider* a, const Collider* b) {
    std::uint64_t x = a->SlotIndex(), y = b->SlotIndex();
    if (x > y) std::swap(x, y);
    return (x << 32) | y;
}

// A body is filtered by the layer of its own object; the layers of its child colliders play no
// part here.
int LayerOf(const btCollisionObject* o) {
    if (ColliderProxy* p = AsCollider(o)) return p->owner->gameObject()->layer();
    if (BodyProxy* b = AsBody(o)) return b->owner->gameObject()->layer();
    return 0;
}
Rigidbody* BodyOf(const btCollisionObject* o) {
    if (ColliderProxy* p = AsCollider(o)) return p->body;
    if (BodyProxy* b = AsBody(o)) return b->owner;
    return nullptr;
}

bool IsController(const Collider* c) {
    return dynamic_cast<const CharacterController*>(c) != nullptr;
}

// Layer matrix and "never against its own body" on top of Bullet's group test.
struct LayerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both sides must accept each other's group, since the mask of only one of them may
        // exclude the pair.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        Rigidbody* ba = BodyOf(a);
        // The null test matters: static colliders have no body, and without it two objects with
        // none would count as belonging to the same one.
        if (ba && ba == BodyOf(b)) return false;
        return PhysicsWorld::Get().LayersCollide(LayerOf(a), LayerOf(b));
    }
};

btTransform Pose(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

Vector3 Abs(const Vector3& v) {
    return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

// Messages go to the collider's object and, when the body sits elsewhere, to the body's object.
template <class F> void SendTo(GameObject* go, F f) {
    // The behaviours are gathered before any hook runs, because a hook may add or destroy
    // components and upset the list being walked. Each is then looked up again and skipped if it
    // is gone or disabled by now.
    std::vector<Ref<Behaviour>> targets;
    for (auto& c : go->AllComponents())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) targets.emplace_back(b);
    for (auto& r : targets) {
        Behaviour* b = r.get();
        if (!b || !b->isActiveAndEnabled()) continue;
        // An exception from one hook is logged and stops there, so the remaining behaviours and
        // pairs still get their messages.
        try {
            f(b);
        } catch (const std::exception& e) {
            Log::Error(std::string("physics message to ") + go->name() + ": " + e.what());
        } catch (...) {
            Log::Error(std::string("physics message to ") + go->name() + " failed");
        }
    }
}
template <class F> void SendAround(Collider* c, F f) {
    GameObject* own = c->gameObject();
    Rigidbody* rb = c->attachedRigidbody();
    GameObject* bodyObject = rb ? rb->gameObject() : nullptr;
    SendTo(own, f);
    // The first round of hooks may have destroyed the collider, and then the body's object is not
    // told about it.
    if (bodyObject && bodyObject != own && Ref<Collider>(c)) SendTo(bodyObject, f);
}

bool WantsPair(const Collider* a, const Collider* b, bool trigger) {
    Rigidbody* ra = a->attachedRigidbody();
    Rigidbody* rb = b->attachedRigidbody();
    // A trigger pair needs a body of either kind or a controller on at least one side. Solid pairs
    // below need a body that is not kinematic: a kinematic door reports a trigger zone but not a
    // static wall.
    if (trigger) return ra || rb || IsController(a) || IsController(b);
    return (ra && !ra->isKinematic()) || (rb && !rb->isKinematic());
}

Vector3 VelocityAt(const Collider* c, const btVector3& point, bool before) {
    Rigidbody* rb = c->attachedRigidbody();
    const btRigidBody* body = rb ? PhysicsWorld::Get().BtBody(rb) : nullptr;
    if (!body) return Vector3::zero;
    // Uses the speed stored before the solver ran, because the impact has already changed the
    // current one. This is the linear velocity of the body as a whole; the other branch also
    // includes its spin at the point.
    if (before) return FromBt(static_cast<const BodyProxy*>(body->getUserPointer())->previousVelocity);
    return FromBt(body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition()));
}

} // namespace

bool QueryFilter::Accepts(const Collider* c) const {
    if (!c) return false;
    // Shifts the layer's bit down to the lowest place and tests it. With the default raycast mask,
    // layer 2 gives 0 and is refused.
    if (!((layerMask >> (c->gameObject()->layer() & 31)) & 1)) return false;
    if (c->isTrigger() && !triggers) return false;
    return true;
}

PhysicsWorld& PhysicsWorld::Get() {
    // Created on first use, so a program that never touches physics builds no world.
    if (!instance) instance = new PhysicsWorld();
    return *instance;
}

void PhysicsWorld::Reset() {
    // Components already dropped their proxies; what is left of the world goes with it.
    delete instance;
    instance = nullptr;
    Transform::changeListener = nullptr;
}

PhysicsWorld::PhysicsWorld() {
    // Bullet keeps plain pointers to these parts, so they are made before the world and have to
    // outlive it.
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      config.get());
    filter = std::make_unique<LayerFilter>();
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // Bullet then refreshes the bounds of active objects only. Code here that moves an inactive or
    // static object must call updateSingleAabb itself, or queries and pairs would use its old
    // place.
    world->setForceUpdateAllAabbs(false);
    world->setGravity(gravity);
    // All layers collide with each other until SetLayersCollide says otherwise.
    for (auto& bits : layerBits)
        bits = 0xffffffffu;
    Transform::changeListener = &PhysicsWorld::TransformChanged;
}

PhysicsWorld::~PhysicsWorld() {
    // Constraints refer to their bodies, so they leave the world first.
    for (JointProxy* j : joints)
        if (j->constraint) world->removeConstraint(j->constraint.get());
    for (BodyProxy* b : bodies)
        if (b->inWorld) world->removeRigidBody(b->body.get());
    // Runs backwards because each removal shortens the array that is being walked.
    for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i)
        world->removeCollisionObject(world->getCollisionObjectArray()[i]);
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    // Layers outside 0 to 31 are ignored, as shifting by them would be undefined.
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto set = [collide](std::uint32_t& bits, int layer) {
        if (collide)
            bits |= 1u << layer;
        else
            bits &= ~(1u << layer);
    };
    set(layerBits[a], b);
    set(layerBits[b], a);
    // Both rows were written, so turning off 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
    // Pairs Bullet has already formed are unaffected until the next Sync filters them again.
    refilter = true;
}

// Transform changes ------------------------------------------------------------------------------------

void PhysicsWorld::TransformChanged(Transform* t) {
    if (!instance) return;
    auto it = instance->watched.find(t);
    if (it == instance->watched.end()) return;
    for (Collider* c : it->second.colliders)
        instance->Queue(c);
    // While Step writes simulated poses to the transforms, the body is the source of the change
    // and must not be teleported to its own result. Its colliders are still queued, so that
    // triggers riding on it follow.
    if (it->second.body && !instance->writingBack) {
        it->second.body->proxy->teleport = true;
        instance->Queue(it->second.body);
    }
}

void PhysicsWorld::Watch(Transform* t) {
    t->notifyChange = true;
}

void PhysicsWorld::Unwatch(Transform* t) {
    // The entry may go only when neither a collider nor a body uses the transform, because several
    // can share one. Callers take themselves out of the entry first.
    auto it = watched.find(t);
    if (it == watched.end()) return;
    if (it->second.colliders.empty() && !it->second.body) {
        watched.erase(it);
        t->notifyChange = false;
    }
}

void PhysicsWorld::Queue(Collider* c) {
    // The queued flag keeps an owner from being listed twice however often it changes between
    // syncs. Without a proxy it has never been enabled, and there is nothing to update.
    if (!c->proxy || c->proxy->queued) return;
    c->proxy->queued = true;
    dirtyColliders.emplace_back(c);
}

void PhysicsWorld::Queue(Rigidbody* rb) {
    if (!rb->proxy || rb->proxy->queued) return;
    rb->proxy->queued = true;
    dirtyBodies.emplace_back(rb);
}

// Lifecycle --------------------------------------------------------------------------------------------

void PhysicsWorld::ColliderEnabled(Collider* c, bool enabled) {
    // The proxy is made on the first call and lives until ColliderGone. Enabling only queues the
    // collider, while disabling takes effect at once.
    if (!c->proxy) {
        c->proxy = std::make_unique<ColliderProxy>();
        c->proxy->owner = c;
    }
    ColliderProxy& p = *c->proxy;
    p.enabled = enabled;
    if (enabled) {
        // The transform stays watched while the collider is disabled, so enabling it again must
        // not list it a second time.
        if (!p.watched) {
            p.watched = c->transform();
            watched[p.watched].colliders.push_back(c);
            Watch(p.watched);
        }
        Queue(c);
    } else {
        // Leaves the world before the exit messages go out, so hooks that run a query no longer
        // find it.
        Unregister(c);
        DropPairs(c, true);
    }
}

void PhysicsWorld::ColliderGone(Collider* c) {
    if (!c->proxy) return;
    Unregister(c);
    // The collider is going away, so its pairs are forgotten without exit messages.
    DropPairs(c, false);
    if (Transform* t = c->proxy->watched) {
        auto it = watched.find(t);
        if (it != watched.end()) std::erase(it->second.colliders, c);
        Unwatch(t);
    }
    c->proxy.reset();
}

void PhysicsWorld::ColliderChanged(Collider* c, bool shape) {
    if (!c->proxy) return;
    // The flag forces a rebuild of the shape. Without it the collider is only placed again, unless
    // its scale, its body or its role as a child has changed.
    if (shape) c->proxy->shapeDirty = true;
    Queue(c);
}

void PhysicsWorld::BodyEnabled(Rigidbody* rb, bool enabled) {
    if (!rb->proxy) {
        rb->proxy = std::make_unique<BodyProxy>();
        rb->proxy->owner = rb;
    }
    BodyProxy& p = *rb->proxy;
    p.enabled = enabled;
    if (enabled && !p.watched) {
        p.watched = rb->transform();
        watched[p.watched].body = rb;
        Watch(p.watched);
    }
    // Removal happens at once and drops the Bullet body. Enabling again makes a new one at the
    // next Sync, with the velocities RemoveBody saved.
    if (!enabled) RemoveBody(rb);
    p.teleport = true;
    Queue(rb);
    // Colliders below may change hands.
    for (Collider* c : rb->GetComponentsInChildren<Collider>(true))
        Queue(c);
}

void PhysicsWorld::BodyGone(Rigidbody* rb) {
    if (!rb->proxy) return;
    RemoveBody(rb);
    if (Transform* t = rb->proxy->watched) {
        auto it = watched.find(t);
        if (it != watched.end()) it->second.body = nullptr;
        Unwatch(t);
    }
    // The list holds a plain pointer to the proxy, which must be out before the proxy is freed.
    std::erase(bodies, rb->proxy.get());
    rb->proxy.reset();
}

void PhysicsWorld::BodyChanged(Rigidbody* rb) {
    if (!rb->proxy) return;
    // Mass, damping, constraints, gravity and the kinematic state are all applied together by
    // ApplyProperties once this flag is set.
    rb->proxy->massDirty = true;
    Queue(rb);
}

void PhysicsWorld::JointEnabled(CharacterJoint* j, bool enabled) {
    if (!j->proxy) {
        j->proxy = std::make_unique<JointProxy>();
        j->proxy->owner = j;
    }
    JointProxy& p = *j->proxy;
    p.enabled = enabled;
    // A live constraint is dropped on every call, even when enabling, and Sync builds a new one
    // when the bodies are ready for it.
    if (p.constraint) {
        world->removeConstraint(p.constraint.get());
        p.constraint.reset();
    }
    // Erasing before adding keeps the joint in the list once, even when it is enabled twice in a
    // row.
    std::erase(joints, &p);
    if (enabled) {
        joints.push_back(&p);
        if (!p.queued) {
            p.queued = true;
            dirtyJoints.emplace_back(j);
        }
    }
}

void PhysicsWorld::JointGone(CharacterJoint* j) {
    if (!j->proxy) return;
    JointEnabled(j, false);
    j->proxy.reset();
}

// Null until the body has been synced while enabled, and again after RemoveBody, so callers must
// test the answer.
btRigidBody* PhysicsWorld::BtBody(const Rigidbody* rb) const {
    return rb->proxy && rb->proxy->body ? rb->proxy->body.get() : nullptr;
}

// Shapes -----------------------------------------------------------------------------------------------

bool PhysicsWorld::BuildShape(ColliderProxy& p) {
    Collider* c = p.owner;
    // The scale is remembered so SyncCollider can notice a change and rebuild.
    const Vector3 s = Abs(c->transform()->lossyScale());
    p.builtScale = s;
    p.shapeDirty = false;
    // A mesh shape points into meshArray, so the shape must go first.
    p.shape.reset();
    p.meshArray.reset();
    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        Vector3 half = Vector3::Scale(Abs(box->size()), s) * 0.5f;
        // A flat or zero-sized box keeps a small thickness, so the shape never degenerates.
        half = Vector3::Max(half, Vector3(1e-4f, 1e-4f, 1e-4f));
        auto shape = std::make_unique<btBoxShape>(ToBt(half));
        // Bullet's box keeps its collision margin inside the given size, so thin boxes need a
        // smaller one. A smallest half extent of 0.1 gets 0.02, and one of 0.5 is held to 0.04.
        shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
        p.shape = std::move(shape);
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
        // A sphere cannot be stretched, so the largest scale axis decides its radius.
        p.shape = std::make_unique<btSphereShape>(
            std::max(1e-4f, std::fabs(sphere->radius()) * std::max({s.x, s.y, s.z})));
    } else if (auto* cc = dynamic_cast<CharacterController*>(c)) {
        const float r = std::max(1e-4f, cc->radius() * std::max(s.x, s.z));
        // Bullet measures a capsule's height between the centres of its end spheres. A height of 2
        // with radius 0.5 becomes 1, and a height below twice the radius becomes 0, which is a
        // sphere.
        const float h = std::max(0.0f, cc->height() * s.y - 2 * r);
        p.shape = std::make_unique<btCapsuleShape>(r, h);
    } else if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
        // The direction picks the axis the capsule lies along: 0 is x, 1 is y, 2 is z, and other
        // values are clamped. The height takes the scale of that axis, the radius the larger scale
        // of the other two.
        const int d = std::clamp(cap->direction(), 0, 2);
        const float along = d == 0 ? s.x : (d == 1 ? s.y : s.z);
        const float across = d == 0 ? std::max(s.y, s.z) : (d == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
        const float r = std::max(1e-4f, std::fabs(cap->radius()) * across);
        const float h = std::max(0.0f, std::fabs(cap->height()) * along - 2 * r);
        if (d == 0)
            p.shape = std::make_unique<btCapsuleShapeX>(r, h);
        else if (d == 1)
            p.shape = std::make_unique<btCapsuleShape>(r, h);
        else
            p.shape = std::make_unique<btCapsuleShapeZ>(r, h);
    } else if (auto* mc = dynamic_cast<MeshCollider*>(c)) {
        const Mesh* mesh = mc->sharedMesh();
        if (!mesh || mesh->vertices.empty() || mesh->triangles.size() < 3) return false;
        p.meshVertices.clear();
        // Takes the signed scale, unlike the simple shapes above, so a mirrored object gets a
        // mirrored mesh.
        for (const Vector3& v : mesh->vertices)
            p.meshVertices.push_back(ToBt(Vector3::Scale(v, c->transform()->lossyScale())));
        // Bullet's triangle mesh shape is meant for objects that do not move, so a mesh on a body
        // becomes a convex hull even when it is not marked convex. This reads the body, so the
        // caller must set it before building.
        if (mc->convex() || p.body) {
            auto hull = std::make_unique<btConvexHullShape>();
            // The bounds are left alone for each point and worked out once after the last.
            for (const btVector3& v : p.meshVertices)
                hull->addPoint(v, false);
            hull->recalcLocalAabb();
            p.shape = std::move(hull);
        } else {
            p.meshIndices.clear();
            // Drops an incomplete last triangle: 8 indices give 6, which is two triangles.
            const std::size_t n = mesh->triangles.size() / 3 * 3;
            for (std::size_t i = 0; i < n; ++i) {
                const int index = mesh->triangles[i];
                // Bullet reads vertices by these indices without checking them, so one bad index
                // rejects the whole mesh.
                if (index < 0 || index >= mesh->vertexCount()) {
                    Log::Error("mesh collider " + c->gameObject()->name() + ": triangle index out of range");
                    return false;
                }
                p.meshIndices.push_back(index);
            }
            // This array stores pointers to the index and vertex lists, not copies. Both lists
            // live in the proxy and must not change while the shape exists.
            p.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(n / 3), p.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(p.meshVertices.size()), &p.meshVertices[0][0],
                static_cast<int>(sizeof(btVector3)));
            p.shape = std::make_unique<btBvhTriangleMeshShape>(p.meshArray.get(), true);
        }
    }
    // Lets code that holds only a compound's child shape find its collider, as SweepTriggers does.
    if (p.shape) p.shape->setUserPointer(c);
    return p.shape != nullptr;
}

btTransform PhysicsWorld::PoseOf(const Collider* c, const Vector3& position, const Quaternion& rotation) {
    // Scales the centre offset before rotating it. With centre (0, 1, 0), scale 2, no rotation and
    // position (5, 0, 0), the shape sits at (5, 2, 0).
    const Vector3 offset = Vector3::Scale(c->center(), c->transform()->lossyScale());
    return Pose(position + rotation * offset, rotation);
}

btTransform PhysicsWorld::PoseOf(const Collider* c) {
    const Transform* t = c->transform();
    return PoseOf(c, t->position(), t->rotation());
}

btCollisionShape* PhysicsWorld::ShapeOf(const Collider* c) {
    if (!c || !c->proxy) return nullptr;
    ColliderProxy& p = *c->proxy;
    if (!p.shape || p.shapeDirty) {
        // The world or a compound still points at this shape, so replacing it here would leave a
        // dangling pointer; the old one is answered instead. A collider outside the world can be
        // built on the spot.
        if (p.inWorld) return p.shape.get(); // rebuilt at the next sync
        BuildShape(p);
    }
    return p.shape.get();
}

// Sync -------------------------------------------------------------------------------------------------

void PhysicsWorld::Sync() {
    if (refilter) RefilterPairs();
    // Syncing one thing may queue another, such as a collider that changes its body's mass. Up to
    // four passes follow such chains, and whatever is left then waits for the next call.
    for (int pass = 0; pass < 4 && (!dirtyBodies.empty() || !dirtyColliders.empty() || !dirtyJoints.empty());
         ++pass) {
        // The list is moved out first because the calls below add to the queues while it is being
        // walked.
        auto bodiesNow = std::move(dirtyBodies);
        dirtyBodies.clear();
        for (auto& r : bodiesNow)
            if (Rigidbody* rb = r.get()) {
                // Cleared before the sync, so that a change made during it can queue the body
                // again.
                if (rb->proxy) rb->proxy->queued = false;
                SyncBody(rb);
            }
        auto collidersNow = std::move(dirtyColliders);
        dirtyColliders.clear();
        for (auto& r : collidersNow)
            if (Collider* c = r.get()) {
                if (c->proxy) c->proxy->queued = false;
                SyncCollider(c);
            }
        // Runs after the colliders because mass, inertia and presence in the world all depend on
        // the shapes now in the compound.
        for (auto& r : bodiesNow)
            if (Rigidbody* rb = r.get())
                if (rb->proxy) SyncMass(*rb->proxy);
        auto jointsNow = std::move(dirtyJoints);
        dirtyJoints.clear();
        // Joints come last, as they can be built only between bodies that are already in the
        // world.
        for (auto& r : jointsNow)
            if (CharacterJoint* j = r.get()) {
                if (j->proxy) j->proxy->queued = false;
                SyncJoint(j);
            }
    }
}

void PhysicsWorld::SyncBody(Rigidbody* rb) {
    BodyProxy& p = *rb->proxy;
    if (!p.enabled) return;
    // The body starts with an empty compound and stays outside the world. SyncMass adds it once a
    // collider has given it a shape.
    if (!p.body) {
        p.compound = std::make_unique<btCompoundShape>();
        btRigidBody::btRigidBodyConstructionInfo info(rb->mass(), nullptr, p.compound.get());
        p.body = std::make_unique<btRigidBody>(info);
        p.body->setUserIndex(static_cast<int>(ProxyKind::Body));
        p.body->setUserPointer(&p);
        p.body->setLinearVelocity(ToBt(rb->pendingVelocity));
        p.body->setAngularVelocity(ToBt(rb->pendingAngularVelocity));
        p.massDirty = true;
        p.teleport = true;
    }
    if (p.teleport) {
        p.teleport = false;
        const Transform* t = rb->transform();
        const btTransform pose = Pose(t->position(), t->rotation());
        p.body->setWorldTransform(pose);
        // Bullet works out a kinematic body's speed from the gap between these two poses. Setting
        // both makes a teleport a jump without speed.
        p.body->setInterpolationWorldTransform(pose);
        if (p.inWorld) world->updateSingleAabb(p.body.get());
        p.body->activate(true);
        // Child colliders keep their place on the body.
        for (Collider* c : p.children)
            Queue(c);
    }
}

void PhysicsWorld::ApplyProperties(BodyProxy& p) {
    Rigidbody* rb = p.owner;
    btRigidBody* b = p.body.get();
    const bool kinematic = rb->isKinematic();
    const float mass = kinematic ? 0.0f : std::max(1e-7f, rb->mass());
    btVector3 inertia(0, 0, 0);
    // An empty compound has no extent to work an inertia out from, so it stays zero.
    if (!kinematic && p.compound->getNumChildShapes() > 0) p.compound->calculateLocalInertia(mass, inertia);
    b->setMassProps(mass, inertia);
    b->updateInertiaTensor();
    // After the mass: a zero mass marks a body static, and a kinematic body must stay a moving one.
    int flags = b->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b->setCollisionFlags(flags);
    // Per-step damping that matches v / (1 + drag * dt).
    const float dt = std::max(1e-4f, Time::fixedDeltaTime);
    // Bullet scales the speed by (1 - damping) to the power dt, so this solves for the damping
    // that gives the wanted factor. With drag 1 and dt 0.02, damping is about 0.628 and each step
    // multiplies the speed by 1 / 1.02, about 0.98.
    auto damping = [dt](float drag) {
        if (drag <= 0) return 0.0f;
        return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
    };
    b->setDamping(damping(rb->drag()), damping(rb->angularDrag()));
    const auto c = rb->constraints();
    // A factor of 0 removes that axis from the body's motion, and 1 leaves it free.
    b->setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                 HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                 HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    b->setAngularFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                  HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                  HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
    if (rb->useGravity()) {
        b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(gravity);
    } else {
        // The flag also keeps the world from handing its own gravity to the body when it is added.
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(btVector3(0, 0, 0));
    }
    if (kinematic) {
        // A kinematic body must not fall asleep, or moves made by script would stop reaching the
        // simulation.
        b->setActivationState(DISABLE_DEACTIVATION);
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
    } else if (b->getActivationState() == DISABLE_DEACTIVATION) {
        // The ordinary setter refuses to leave the state that disables sleeping, so a body that
        // has stopped being kinematic has to be forced out of it.
        b->forceActivationState(ACTIVE_TAG);
        b->setDeactivationTime(0);
    }
    btVector3 lo, hi;
    if (p.compound->getNumChildShapes() > 0) {
        p.compound->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size = hi - lo;
        // The smallest side of the whole compound, used as the measure of how far the body can
        // move in a step before it may skip over something. SweepTriggers reads it too.
        p.minExtent = std::max(1e-3f, std::min({size.x(), size.y(), size.z()}));
    }
    if (rb->continuous()) {
        // For a smallest side of 0.4, continuous detection starts at 0.2 of movement in a step and
        // sweeps a sphere of radius 0.16, which is small enough to fit inside the body.
        b->setCcdMotionThreshold(p.minExtent * 0.5f);
        b->setCcdSweptSphereRadius(p.minExtent * 0.4f);
    } else {
        b->setCcdMotionThreshold(0);
    }
}

void PhysicsWorld::SyncMass(BodyProxy& p) {
    if (!p.body || !p.massDirty) return;
    p.massDirty = false;
    // A body without solid colliders stays out of the world, so it neither falls nor moves until
    // it gets one.
    const bool wanted = p.enabled && p.compound->getNumChildShapes() > 0;
    if (wanted) {
        ApplyProperties(p);
        if (!p.inWorld) {
            world->addRigidBody(p.body.get(), kDynamicGroup, btBroadphaseProxy::AllFilter);
            p.inWorld = true;
            bodies.push_back(&p);
            // Gravity is set again by the world: honour the body's own choice.
            ApplyProperties(p);
            // SyncJoint gives up when a body is not in the world yet. Joints still waiting are
            // queued again here, since this body may be the one they need.
            for (JointProxy* j : joints)
                if (!j->constraint && !j->queued) {
                    j->queued = true;
                    dirtyJoints.emplace_back(j->owner);
                }
        } else {
            world->updateSingleAabb(p.body.get());
        }
        // A requested sleep is put back after the property changes above, and Step clears the
        // request once the simulation has run.
        if (p.owner->sleepRequested) {
            p.body->setLinearVelocity(btVector3(0, 0, 0));
            p.body->setAngularVelocity(btVector3(0, 0, 0));
            p.body->forceActivationState(ISLAND_SLEEPING);
        } else {
            p.body->activate(true);
        }
    } else if (p.inWorld) {
        DetachJoints(p.owner); // rebuilt when the body is back
        world->removeRigidBody(p.body.get());
        p.inWorld = false;
        std::erase(bodies, &p);
    }
}

// Puts a collider in its proper place in the world or moves it there. It registers again when the
// body, the role as a child, the shape or the scale has changed; otherwise only the pose is
// updated.
void PhysicsWorld::SyncCollider(Collider* c) {
    ColliderProxy& p = *c->proxy;
    if (!p.enabled) {
        Unregister(c);
        return;
    }
    Rigidbody* body = nullptr;
    // Walks up from the collider's own object to the nearest one with an enabled, already built
    // body. This is why bodies are synced first. Controllers never join a body.
    if (!IsController(c))
        for (Transform* t = c->transform(); t && !body; t = t->parent())
            if (auto* rb = t->gameObject()->GetComponent<Rigidbody>())
                if (rb->proxy && rb->proxy->enabled && rb->proxy->body) body = rb;
    // Solids become part of the body's compound and so add to its mass. A trigger must touch
    // without pushing, so it gets its own object that follows the body.
    const bool child = body && !c->isTrigger();
    const Vector3 scale = Abs(c->transform()->lossyScale());
    if (p.inWorld && (body != p.body || child != p.child || p.shapeDirty || !(scale == p.builtScale)))
        Unregister(c);
    const btTransform pose = PoseOf(c);
    if (!p.inWorld) {
        // Must be set before BuildShape, which picks a hull or a triangle mesh by it.
        p.body = body;
        p.child = child;
        if (!BuildShape(p)) return;
        if (child) {
            BodyProxy& bp = *body->proxy;
            // A compound child is placed relative to its body, so the world pose is taken back
            // through the body's own.
            bp.compound->addChildShape(bp.body->getWorldTransform().inverse() * pose, p.shape.get());
            bp.children.push_back(c);
            bp.massDirty = true;
            Queue(body);
            // Contacts cached for the old set of children no longer fit the changed compound;
            // dropping them makes Bullet work them out anew.
            if (bp.inWorld && bp.body->getBroadphaseHandle())
                world->getPairCache()->cleanProxyFromPairs(bp.body->getBroadphaseHandle(), dispatcher.get());
        } else {
            p.object = std::make_unique<btCollisionObject>();
            p.object->setCollisionShape(p.shape.get());
            p.object->setUserIndex(static_cast<int>(ProxyKind::Collider));
            p.object->setUserPointer(&p);
            p.object->setWorldTransform(pose);
            p.object->setInterpolationWorldTransform(pose);
            // Triggers on a body and controllers are moved from outside the solver, so they count
            // as kinematic and may pair with static objects. The rest are static.
            const bool mobile = body || IsController(c);
            int flags = mobile ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            // Contacts are still found, which the trigger messages need, but nothing is pushed
            // apart.
            if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            p.object->setCollisionFlags(flags);
            p.object->setActivationState(mobile ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            if (mobile)
                world->addCollisionObject(p.object.get(), kDynamicGroup, btBroadphaseProxy::AllFilter);
            else
                world->addCollisionObject(p.object.get(), kStaticGroup,
                                          btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
        p.inWorld = true;
        return;
    }
    if (p.child) {
        BodyProxy& bp = *p.body->proxy;
        // The child is found by its shape because indices can change when another child is
        // removed.
        for (int i = 0; i < bp.compound->getNumChildShapes(); ++i)
            if (bp.compound->getChildShape(i) == p.shape.get()) {
                const btTransform local = bp.body->getWorldTransform().inverse() * pose;
                // The limits are about 0.0001 units of movement and a tiny turn. The rotation test
                // takes the absolute value because a quaternion and its negative describe the same
                // rotation.
                const btTransform& old = bp.compound->getChildTransform(i);
                // Write-backs round the pose a little: only a real move of the part counts.
                if ((old.getOrigin() - local.getOrigin()).length2() > 1e-8f ||
                    std::fabs(old.getRotation().dot(local.getRotation())) < 1.0f - 1e-6f) {
                    bp.compound->updateChildTransform(i, local, true);
                    bp.massDirty = true;
                    Queue(p.body);
                }
                break;
            }
    } else {
        p.object->setWorldTransform(pose);
        // Both poses are set, so Bullet sees no leftover movement between them.
        p.object->setInterpolationWorldTransform(pose);
        world->updateSingleAabb(p.object.get());
    }
}

void PhysicsWorld::Unregister(Collider* c) {
    // Calling this for a collider that is not in the world does nothing, so callers need not
    // check. The shape is kept and can still serve queries through ShapeOf.
    if (!c->proxy || !c->proxy->inWorld) return;
    ColliderProxy& p = *c->proxy;
    if (p.child) {
        if (p.body && p.body->proxy) {
            BodyProxy& bp = *p.body->proxy;
            bp.compound->removeChildShape(p.shape.get());
            std::erase(bp.children, c);
            bp.massDirty = true;
            if (bp.inWorld && bp.body->getBroadphaseHandle())
                world->getPairCache()->cleanProxyFromPairs(bp.body->getBroadphaseHandle(), dispatcher.get());
            Queue(p.body);
        }
    } else if (p.object) {
        world->removeCollisionObject(p.object.get());
        p.object.reset();
    }
    // Cleared last, because the branches above need the body and the child flag to know where to
    // remove the shape from.
    p.inWorld = false;
    p.child = false;
    p.body = nullptr;
}

void PhysicsWorld::DetachJoints(Rigidbody* rb) {
    // A constraint refers directly to the Bullet bodies, so it has to go before either of them
    // does. The joint itself stays listed and is queued to be built again.
    for (JointProxy* j : joints)
        if (j->constraint && (j->bodyA == rb || j->bodyB == rb)) {
            world->removeConstraint(j->constraint.get());
            j->constraint.reset();
            j->bodyA = j->bodyB = nullptr;
            if (!j->queued) {
                j->queued = true;
                dirtyJoints.emplace_back(j->owner);
            }
        }
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    if (!rb->proxy) return;
    BodyProxy& p = *rb->proxy;
    DetachJoints(rb);
    // Walks a copy, because Unregister takes each collider out of the original list. Queuing them
    // lets the next Sync find them another body or make them static.
    for (Collider* c : std::vector<Collider*>(p.children)) {
        Unregister(c);
        Queue(c);
    }
    // Triggers that rode on the body become static.
    for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i)
        if (ColliderProxy* cp = AsCollider(world->getCollisionObjectArray()[i]))
            if (cp->body == rb) {
                Unregister(cp->owner);
                Queue(cp->owner);
            }
    if (p.inWorld) {
        world->removeRigidBody(p.body.get());
        p.inWorld = false;
        std::erase(bodies, &p);
    }
    if (p.body) {
        // Saves the speeds so a body that is disabled and enabled again carries on with them when
        // SyncBody makes its new Bullet body.
        rb->pendingVelocity = FromBt(p.body->getLinearVelocity());
        rb->pendingAngularVelocity = FromBt(p.body->getAngularVelocity());
    }
    // The Bullet body points at the compound, so it is freed first.
    p.body.reset();
    p.compound.reset();
}

void PhysicsWorld::SyncJoint(CharacterJoint* j) {
    JointProxy& p = *j->proxy;
    if (!p.enabled) return;
    if (p.constraint) {
        world->removeConstraint(p.constraint.get());
        p.constraint.reset();
    }
    Rigidbody* own = j->GetComponent<Rigidbody>();
    Rigidbody* other = j->connectedBody.get();
    btRigidBody* a = own ? BtBody(own) : nullptr;
    // Leaving without a constraint is not final: SyncMass queues the joint again when a body
    // enters the world. The same holds for the connected body below.
    if (!a || !own->proxy->inWorld) return; // built when the body is
    btRigidBody* b = other ? BtBody(other) : nullptr;
    if (other && (!b || !other->proxy->inWorld)) return;
    // The joint frame: x along the twist axis, y along the swing axis, in this object's space.
    const Transform* t = j->transform();
    Vector3 x = j->axis.normalized();
    // A zero axis cannot give a direction, so the x axis stands in.
    if (x.sqrMagnitude() < 1e-8f) x = Vector3::right;
    Vector3 z = Vector3::Cross(x, j->swingAxis);
    // When the swing axis is missing or parallel to the twist axis, their cross product vanishes
    // and another helper is used. If x points nearly straight up, up would fail in the same way,
    // so right is taken.
    if (z.sqrMagnitude() < 1e-8f) z = Vector3::Cross(x, std::fabs(x.y) < 0.9f ? Vector3::up : Vector3::right);
    z = z.normalized();
    // Working y out again makes it exactly perpendicular to x, even if the swing axis given was
    // not.
    const Vector3 y = Vector3::Cross(z, x);
    // The arguments are rows, which puts x, y and z into the columns.
    const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    // The anchor is scaled by hand because the Bullet body's pose has no scale.
    const btTransform local(basis, ToBt(Vector3::Scale(j->anchor, t->lossyScale())));
    const btTransform worldFrame = a->getWorldTransform() * local;
    // The constraint has a single twist span that applies both ways, so the wider limit wins: -20
    // and 70 degrees allow 70 each way.
    const float twist =
        std::max(std::fabs(j->lowTwistLimit.limit), std::fabs(j->highTwistLimit.limit)) * Mathf::Deg2Rad;
    const float swing1 = std::max(0.01f, std::fabs(j->swing1Limit.limit) * Mathf::Deg2Rad);
    const float swing2 = std::max(0.01f, std::fabs(j->swing2Limit.limit) * Mathf::Deg2Rad);
    // The second frame is the same world frame seen from the other body, so the pose at build time
    // is the joint's rest pose. Without a connected body the joint is fixed to a point in the
    // world.
    if (b)
        p.constraint = std::make_unique<btConeTwistConstraint>(*a, *b, local,
                                                               b->getWorldTransform().inverse() * worldFrame);
    else
        p.constraint = std::make_unique<btConeTwistConstraint>(*a, local);
    p.constraint->setLimit(swing2, swing1, std::max(0.01f, twist));
    // The second argument turns off collisions between the linked bodies, hence the negation.
    world->addConstraint(p.constraint.get(), !j->enableCollision);
    p.bodyA = own;
    p.bodyB = other;
}

// Steps ------------------------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    if (dt <= 0) return;
    Sync();
    for (BodyProxy* p : bodies) {
        btRigidBody* b = p->body.get();
        // Pose and speed from before the step are kept for the write-back test, for SweepTriggers
        // and for the impact speed in enter messages.
        p->previous = b->getWorldTransform();
        p->previousVelocity = b->getLinearVelocity();
        if (p->hasMovePosition || p->hasMoveRotation) {
            btTransform target = b->getWorldTransform();
            if (p->hasMovePosition) target.setOrigin(ToBt(p->movePosition));
            if (p->hasMoveRotation) target.setRotation(ToBt(p->moveRotation));
            p->hasMovePosition = p->hasMoveRotation = false;
            // A kinematic body takes its speed from the move; a dynamic one is placed.
            if (!p->owner->isKinematic()) b->setInterpolationWorldTransform(target);
            b->setWorldTransform(target);
            world->updateSingleAabb(b);
            b->activate(true);
        }
    }
    // With zero substeps allowed, Bullet takes one step of exactly dt instead of collecting time
    // for fixed steps of its own.
    world->stepSimulation(dt, 0, dt);
    for (BodyProxy* p : bodies)
        p->owner->sleepRequested = false;
    // Tells TransformChanged that the moves below come from the simulation.
    writingBack = true;
    for (BodyProxy* p : bodies) {
        btRigidBody* b = p->body.get();
        // A sleeping body has not moved, and skipping equal poses below also avoids needless
        // change notices on resting objects.
        if (!b->isActive() && !p->owner->isKinematic()) continue;
        const btTransform& pose = b->getWorldTransform();
        if (pose == p->previous) continue;
        p->owner->transform()->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    }
    writingBack = false;
    world->updateAabbs();
    // The write-back has queued the colliders under moved bodies. This brings the triggers riding
    // on them to their new places before the sweep looks for triggers.
    Sync();
    CollectPairs();
    SweepTriggers();
    Deliver();
}

struct PairCollector {
    static void Add(PhysicsWorld& w, Collider* ca, Collider* cb, const btManifoldPoint* pt, bool aIsBody0) {
        const bool trigger = ca->isTrigger() || cb->isTrigger();
        if (!WantsPair(ca, cb, trigger)) return;
        const std::uint64_t key = PairKey(ca, cb);
        // A pair can come up for several contacts and with its colliders in either order. The
        // first one fixes which is a and which is b, and later ones are turned to match.
        auto [it, added] = w.current.try_emplace(key);
        PhysicsWorld::Pair& pair = it->second;
        if (added) {
            pair.a = ca;
            pair.b = cb;
            // Plain pointers used only for comparison in DropPairs; they are never followed.
            pair.rawA = ca;
            pair.rawB = cb;
            pair.trigger = trigger;
        }
        // Trigger pairs record only that they touch, so they carry no contact points.
        if (trigger || !pt) return;
        ContactPoint cp;
        const bool asA = pair.a.get() == ca;
        // Bullet's normal points from body 1 toward body 0.
        Vector3 normal = FromBt(pt->m_normalWorldOnB);
        // The flips leave the stored normal pointing toward pair.a. If a contact arrives with
        // pair.a as body 1, the second flip turns it round.
        if (!aIsBody0) normal = normal * -1.0f;
        if (!asA) normal = normal * -1.0f;
        cp.point = FromBt((pt->getPositionWorldOnA() + pt->getPositionWorldOnB()) * 0.5f);
        cp.normal = normal;
        cp.thisCollider = pair.a.get();
        cp.otherCollider = pair.b.get();
        cp.separation = pt->getDistance();
        pair.contacts.push_back(cp);
    }
};

void PhysicsWorld::CollectPairs() {
    current.clear();
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // The index picks the child collider when the object is a compound body, so one
            // manifold can yield several pairs.
            Collider* ca = ColliderOf(oa, pt.m_index0);
            Collider* cb = ColliderOf(ob, pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            const bool trigger = ca->isTrigger() || cb->isTrigger();
            // Solids resting with a gap of 0.005 still count as touching, which keeps them from
            // flickering between enter and exit. Triggers must really overlap.
            if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
            PairCollector::Add(*this, ca, cb, &pt, true);
        }
    }
}

namespace {
// Trigger colliders a moving shape passes on its way.
struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
    Rigidbody* self = nullptr;
    int layer = 0;
    std::vector<Collider*> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        ColliderProxy* p = AsCollider(o);
        // Only triggers that do not belong to the moving body count, and only on layers it
        // collides with.
        return p && p->owner->isTrigger() && p->body != self &&
               PhysicsWorld::Get().LayersCollide(layer, LayerOf(o));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        if (ColliderProxy* p = AsCollider(r.m_hitCollisionObject))
            if (std::find(hits.begin(), hits.end(), p->owner) == hits.end()) hits.push_back(p->owner);
        // Returned unchanged, so the sweep goes on past each trigger and finds all of them on the
        // path.
        return m_closestHitFraction;
    }
};

struct AnyContact : btCollisionWorld::ContactResultCallback {
    bool hit = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Records only whether the shapes touch at all; where and how deep does not matter here.
        if (cp.getDistance() <= 0) hit = true;
        return 0;
    }
};
} // namespace

// Finds triggers that a fast body passed through between two steps, which the contacts at single
// poses can miss. Those it has already left again are noted in crossed, so Deliver can send both
// an enter and an exit.
void PhysicsWorld::SweepTriggers() {
    crossed.clear();
    for (BodyProxy* p : bodies) {
        btRigidBody* b = p->body.get();
        if (p->owner->isKinematic() || !b->isActive()) continue;
        const btTransform& now = b->getWorldTransform();
        // Moving no more than half the smallest side is left to the ordinary contacts. A body 0.5
        // thick is swept only when it moved more than 0.25.
        if ((now.getOrigin() - p->previous.getOrigin()).length() <= 0.5f * p->minExtent) continue;
        for (int i = 0; i < p->compound->getNumChildShapes(); ++i) {
            auto* shape = p->compound->getChildShape(i);
            // Bullet can sweep convex shapes only.
            if (!shape->isConvex()) continue;
            auto* owner = static_cast<Collider*>(shape->getUserPointer());
            const btTransform& local = p->compound->getChildTransform(i);
            TriggerSweep sweep;
            sweep.self = p->owner;
            sweep.layer = owner->gameObject()->layer();
            world->convexSweepTest(static_cast<btConvexShape*>(shape), p->previous * local, now * local,
                                   sweep);
            for (Collider* t : sweep.hits) {
                if (!WantsPair(owner, t, true)) continue;
                const std::uint64_t key = PairKey(owner, t);
                // A pair found by contact now, or already touching in the last step, is handled by
                // the ordinary tables.
                if (current.count(key) || previous.count(key)) continue;
                btCollisionObject probe;
                probe.setCollisionShape(shape);
                probe.setWorldTransform(now * local);
                AnyContact contact;
                // Tests the pose at the end of the step. If the body is still inside the trigger,
                // the pair stays in the table like any other; if not, it has passed right through.
                world->contactPairTest(&probe, t->proxy->object.get(), contact);
                PairCollector::Add(*this, owner, t, nullptr, true);
                if (!contact.hit) crossed.push_back(key);
            }
        }
    }
}

// Compares the two tables and sends the messages. A pair only in previous has ended, one in both
// goes on, and one only in current is new.
void PhysicsWorld::Deliver() {
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        std::uint64_t key;
        Pair pair;
    };
    // Events hold copies of the pairs, because hooks may disable colliders and so change the
    // tables during delivery.
    std::vector<Event> events;
    for (auto& [key, pair] : previous)
        if (!current.count(key)) events.push_back({Kind::Exit, key, pair});
    for (auto& [key, pair] : current) {
        const bool known = previous.count(key) != 0;
        events.push_back({known ? Kind::Stay : Kind::Enter, key, pair});
    }
    // Exits first, then by pair, so delivery does not depend on the tables' order.
    std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        const int rx = x.kind == Kind::Exit ? 0 : 1, ry = y.kind == Kind::Exit ? 0 : 1;
        return rx != ry ? rx < ry : x.key < y.key;
    });
    // Done before any hook runs, so that DropPairs, when called from a hook, works on the pairs
    // that are now live.
    previous.swap(current);
    current.clear();
    for (std::uint64_t key : crossed) {
        auto it = previous.find(key);
        if (it == previous.end()) continue;
        // Added after the sort, so this exit comes behind the pair's own enter. Erasing the pair
        // keeps the next step from reporting the exit again.
        events.push_back({Kind::Exit, key, it->second});
        previous.erase(it);
    }
    for (Event& e : events) {
        Collider* a = e.pair.a.get();
        Collider* b = e.pair.b.get();
        // A collider destroyed since the pair was made can neither send nor be named in a message.
        if (!a || !b) continue;
        // A handler may have switched one of them off (its exit went out then).
        if (e.kind != Kind::Exit && !previous.count(e.key)) {
            const bool crossedExit = std::find(crossed.begin(), crossed.end(), e.key) != crossed.end();
            // Pairs that crossed a trigger were taken out of the table on purpose, so their enter
            // must still go through.
            if (!crossedExit) continue;
        }
        if (e.pair.trigger) {
            auto send = [&](Collider* self, Collider* other) {
                SendAround(self, [&](Behaviour* h) {
                    if (!Ref<Collider>(other)) return;
                    if (e.kind == Kind::Enter)
                        PhysicsDispatch::TriggerEnter(h, other);
                    else if (e.kind == Kind::Stay)
                        PhysicsDispatch::TriggerStay(h, other);
                    else
                        PhysicsDispatch::TriggerExit(h, other);
                });
            };
            send(a, b);
            // The first side's hooks may have destroyed either collider, so both are looked up
            // again before the second side is told.
            if (Ref<Collider>(a) && Ref<Collider>(b)) send(b, a);
            continue;
        }
        auto make = [&](Collider* self, Collider* other, bool flip) {
            Collision c;
            c.collider = other;
            c.rigidbody = other->attachedRigidbody();
            // One point stands for the whole contact when speeds are measured.
            btVector3 at = e.pair.contacts.empty() ? btVector3(0, 0, 0) : ToBt(e.pair.contacts[0].point);
            const bool before = e.kind == Kind::Enter;
            // The speed of the other as seen from self. A ball falling at (0, -5, 0) onto a static
            // floor gets (0, 5, 0), and the floor gets (0, -5, 0).
            c.relativeVelocity = VelocityAt(other, at, before) - VelocityAt(self, at, before);
            if (e.kind != Kind::Exit)
                for (ContactPoint cp : e.pair.contacts) {
                    // The pair is stored from a's side. For b the normal and the two colliders are
                    // swapped, so each receiver sees itself as thisCollider with the normal
                    // pointing toward it.
                    if (flip) {
                        cp.normal = cp.normal * -1.0f;
                        std::swap(cp.thisCollider, cp.otherCollider);
                    }
                    c.contacts.push_back(cp);
                }
            return c;
        };
        auto send = [&](Collider* self, Collider* other, bool flip) {
            const Collision c = make(self, other, flip);
            SendAround(self, [&](Behaviour* h) {
                if (e.kind == Kind::Enter)
                    PhysicsDispatch::CollisionEnter(h, c);
                else if (e.kind == Kind::Stay)
                    PhysicsDispatch::CollisionStay(h, c);
                else
                    PhysicsDispatch::CollisionExit(h, c);
            });
        };
        send(a, b, false);
        if (Ref<Collider>(a) && Ref<Collider>(b)) send(b, a, true);
    }
}

void PhysicsWorld::DropPairs(Collider* c, bool sendExits) {
    // Pairs are taken out of the table before any message is sent, because a hook may come back
    // here and change the table. It also lets Deliver see that their exits are done.
    std::vector<Pair> gone;
    for (auto it = previous.begin(); it != previous.end();) {
        if (it->second.rawA == c || it->second.rawB == c) {
            gone.push_back(it->second);
            it = previous.erase(it);
        } else {
            ++it;
        }
    }
    if (!sendExits) return;
    for (Pair& pair : gone) {
        Collider* a = pair.a.get();
        Collider* b = pair.b.get();
        if (!a || !b) continue;
        if (pair.trigger) {
            SendAround(a, [&](Behaviour* h) { PhysicsDispatch::TriggerExit(h, b); });
            if (Ref<Collider>(a) && Ref<Collider>(b))
                SendAround(b, [&](Behaviour* h) { PhysicsDispatch::TriggerExit(h, a); });
        } else {
            // These exits carry no contacts and no relative velocity, as no step has just measured
            // them.
            Collision ca, cb;
            ca.collider = b;
            ca.rigidbody = b->attachedRigidbody();
            cb.collider = a;
            cb.rigidbody = a->attachedRigidbody();
            SendAround(a, [&](Behaviour* h) { PhysicsDispatch::CollisionExit(h, ca); });
            if (Ref<Collider>(a) && Ref<Collider>(b))
                SendAround(b, [&](Behaviour* h) { PhysicsDispatch::CollisionExit(h, cb); });
        }
    }
}

void PhysicsWorld::RefilterPairs() {
    refilter = false;
    struct Remover : btOverlapCallback {
        const btOverlapFilterCallback* filter;
        bool processOverlap(btBroadphasePair& pair) override {
            // Answering true tells Bullet to remove the pair along with its cached contacts. The
            // next step then finds no contact, and colliders that were touching get their exit.
            return !filter->needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
        }
    } remover;
    remover.filter = filter.get();
    world->getPairCache()->processAllOverlappingPairs(&remover, dispatcher.get());
}

} // namespace engine
