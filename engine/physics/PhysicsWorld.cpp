/*
 * Owns the single physics world and routes transform changes into its dirty queues. Get builds the
 * Bullet objects and installs the transform listener; Reset tears both down. From then on a moved
 * transform is looked up among the watched ones and its colliders and body are queued for Sync.
 * The overlap filter decides, from layers and shared bodies, which pairs Bullet may consider at
 * all.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"

#include <memory>

// The world itself: its Bullet objects, the layer matrix, and the transforms it watches.
namespace engine {

namespace {

std::unique_ptr<PhysicsWorld> instance;

StaticReset resetWorld([] { PhysicsWorld::Reset(); });

// A collider object yields the body it is attached to, which is null for static colliders; a body
// object yields its own component.
Rigidbody* BodyOf(const btCollisionObject* o) {
    if (ColliderProxy* p = AsCollider(o)) return p->body;
    if (BodyProxy* b = AsBody(o)) return b->owner;
    return nullptr;
}

// Layer matrix and "never against its own body" on top of Bullet's group test.
struct LayerFilter : btOverlapFilterCallback {
    explicit LayerFilter(const PhysicsWorld* world) : world(world) {}
    const PhysicsWorld* world;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both sides must accept each other, as in Bullet's default test, which this callback
        // replaces.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        Rigidbody* ba = BodyOf(a);
        // The null check matters: two colliders without a body would otherwise count as sharing
        // one.
        if (ba && ba == BodyOf(b)) return false;
        return world->LayersCollide(LayerOf(a), LayerOf(b));
    }
};

} // namespace

int LayerOf(const btCollisionObject* o) {
    if (ColliderProxy* p = AsCollider(o)) return p->owner->gameObject()->layer();
    if (BodyProxy* b = AsBody(o)) return b->owner->gameObject()->layer();
    return 0;
}

PhysicsWorld& PhysicsWorld::Get() {
    if (!instance) instance = std::make_unique<PhysicsWorld>();
    return *instance;
}

void PhysicsWorld::Reset() {
    // Components already dropped their proxies; what is left of the world goes with it.
    instance.reset();
    // Transforms can outlive the world, so the listener is unhooked; the next Get installs it
    // again.
    Transform::changeListener = nullptr;
}

PhysicsWorld::PhysicsWorld() {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      config.get());
    filter = std::make_unique<LayerFilter>(this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // Only active objects get their boxes refreshed each step, so code that moves a sleeping one
    // must call updateSingleAabb.
    world->setForceUpdateAllAabbs(false);
    world->setGravity(gravity);
    for (auto& bits : layerBits)
        bits = 0xffffffffu;
    Transform::changeListener = &PhysicsWorld::TransformChanged;
}

// Constraints leave first because they refer to bodies, then bodies, then the remaining collision
// objects, from the back as the array shrinks. The members are destroyed in reverse order of
// declaration, so the world goes before the solver, broadphase and dispatcher it uses.
PhysicsWorld::~PhysicsWorld() {
    for (JointProxy* j : joints)
        if (j->constraint) world->removeConstraint(j->constraint.get());
    for (BodyProxy* b : bodies)
        if (b->inWorld) world->removeRigidBody(b->body.get());
    for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i)
        world->removeCollisionObject(world->getCollisionObjectArray()[i]);
}

// Writes both halves of the matrix so the order of layers does not matter: for 3 and 5, bit 5 of
// row 3 and bit 3 of row 5. Layers outside 0 to 31 are ignored. Existing pairs are dealt with at
// the next Sync.
void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto set = [collide](std::uint32_t& bits, int layer) {
        if (collide)
            bits |= 1u << layer;
        else
            bits &= ~(1u << layer);
    };
    set(layerBits[a], b);
    set(layerBits[b], a);
    refilter = true;
}

// Transform changes ------------------------------------------------------------------------------------

void PhysicsWorld::TransformChanged(Transform* t) {
    if (!instance) return;
    auto it = instance->watched.find(t);
    if (it == instance->watched.end()) return;
    for (Collider* c : it->second.colliders)
        instance->Queue(c);
    // While writingBack is set, a change does not teleport the body, but the colliders are still
    // queued so that triggers follow it.
    if (it->second.body && !instance->writingBack) {
        it->second.body->proxy->teleport = true;
        instance->Queue(it->second.body);
    }
}

void PhysicsWorld::Watch(Transform* t) {
    t->notifyChange = true;
}

// The entry stays while a collider or a body still uses the transform, so clear the caller's own
// part first.
void PhysicsWorld::Unwatch(Transform* t) {
    auto it = watched.find(t);
    if (it == watched.end()) return;
    if (it->second.colliders.empty() && !it->second.body) {
        watched.erase(it);
        t->notifyChange = false;
    }
}

// The queued flag keeps a collider from being listed twice; Sync clears it just before handling
// the entry.
void PhysicsWorld::Queue(Collider* c) {
    if (!c->proxy || c->proxy->queued) return;
    c->proxy->queued = true;
    dirtyColliders.emplace_back(c);
}

void PhysicsWorld::Queue(Rigidbody* rb) {
    if (!rb->proxy || rb->proxy->queued) return;
    rb->proxy->queued = true;
    dirtyBodies.emplace_back(rb);
}

} // namespace engine
