#pragma once
// The Bullet world behind the physics components (internal: only engine/physics includes this).
#include "engine/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

// What a Bullet collision object stands for: one collider (static, trigger or controller) or a body.
enum class ProxyKind { Collider = 1, Body = 2 };

struct ColliderProxy {
    Collider* owner = nullptr;
    bool enabled = false; // between OnEnable and OnDisable
    bool queued = false;
    // Starts true because shape is empty until the first build.
    bool shapeDirty = true;
    bool inWorld = false;
    bool child = false;        // a part of its body's compound shape
    Rigidbody* body = nullptr; // the attached body while in the world
    Vector3 builtScale;
    std::unique_ptr<btCollisionShape> shape;
    // Bullet's triangle array keeps pointers into these two vectors instead of copying them, so
    // they must not be resized or freed while meshArray is in use.
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    // Declared after shape so that it is destroyed first: a Bullet collision object holds a plain
    // pointer to its shape.
    std::unique_ptr<btCollisionObject> object; // when not a child
    Transform* watched = nullptr;
};

struct BodyProxy {
    Rigidbody* owner = nullptr;
    bool enabled = false;
    bool queued = false;
    bool teleport = true;
    bool massDirty = true;
    bool inWorld = false;
    // Targets left by MovePosition and MoveRotation. Each has its own flag, so one can be set
    // without the other, and a later call overwrites the earlier target.
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector3 movePosition;
    Quaternion moveRotation;
    float minExtent = 0; // smallest side of the shape's box
    btTransform previous;
    btVector3 previousVelocity{0, 0, 0};
    std::unique_ptr<btCompoundShape> compound;
    // Must stay below compound, so that the body goes before the shape it points to.
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> children;
    Transform* watched = nullptr;
};

struct JointProxy {
    CharacterJoint* owner = nullptr;
    bool enabled = false;
    bool queued = false;
    // A Bullet constraint refers to its two rigid bodies without owning them, so it has to be gone
    // before either body is destroyed.
    std::unique_ptr<btConeTwistConstraint> constraint;
    Rigidbody* bodyA = nullptr;
    Rigidbody* bodyB = nullptr;
};

// Which colliders a query sees.
struct QueryFilter {
    // -1 has all 32 bits set, one for each layer.
    int layerMask = -1;
    bool triggers = true;
    const btCollisionObject* exclude = nullptr;
    bool Accepts(const Collider* c) const;
};

// The engine's one physics world: made on first use, owned here, dropped by the engine's reset
// (through StaticReset). Only Get() makes one.
class PhysicsWorld {
public:
    static PhysicsWorld& Get();
    static void Reset();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Component lifecycle.
    void ColliderEnabled(Collider* c, bool enabled);
    void ColliderGone(Collider* c); // destructor: no messages
    void ColliderChanged(Collider* c, bool shape);
    void BodyEnabled(Rigidbody* rb, bool enabled);
    void BodyGone(Rigidbody* rb);
    void BodyChanged(Rigidbody* rb);
    void JointEnabled(CharacterJoint* j, bool enabled);
    void JointGone(CharacterJoint* j);

    // Rigidbody calls this before it looks up the Bullet body for a force, torque, sleep or wake,
    // so that queued changes count first.
    void Sync();
    void Step(float dt);

    // Queries (the caller has synced).
    void Ray(const Vector3& origin, const Vector3& direction, float maxDistance, const QueryFilter& f,
             bool nearestOnly, std::vector<RaycastHit>& out);
    void Cast(const btConvexShape& shape, const btTransform& start, const Vector3& direction,
              float maxDistance, const QueryFilter& f, bool nearestOnly, std::vector<RaycastHit>& out);
    void Overlap(const btCollisionShape& shape, const btTransform& pose, const QueryFilter& f,
                 std::vector<Collider*>& out);
    bool Penetration(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                     const btTransform& poseB, Vector3& direction, float& distance);
    CollisionFlags MoveController(CharacterController* cc, const Vector3& motion);

    // A collider's shape and world pose, built if needed (null when it has none).
    btCollisionShape* ShapeOf(const Collider* c);
    static btTransform PoseOf(const Collider* c, const Vector3& position, const Quaternion& rotation);
    static btTransform PoseOf(const Collider* c);

    // Row a, bit b: for layers 2 and 5 this reads bit 5 of layerBits[2]. The masks keep the index
    // and the shift below 32, so layer 33 reads as layer 1. Only one row is read, so the answer is
    // the same for (a, b) and (b, a) only while both rows agree.
    bool LayersCollide(int a, int b) const { return (layerBits[a & 31] >> (b & 31)) & 1u; }
    void SetLayersCollide(int a, int b, bool collide);
    btVector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;

    // Can be null, so callers need a fallback such as the pending velocity or the transform's
    // pose.
    btRigidBody* BtBody(const Rigidbody* rb) const;
    btDiscreteDynamicsWorld* World() { return world.get(); }

private:
    static void TransformChanged(Transform* t);
    void Watch(Transform* t);
    void Unwatch(Transform* t);
    void Queue(Collider* c);
    void Queue(Rigidbody* rb);
    void SyncBody(Rigidbody* rb);
    void SyncCollider(Collider* c);
    void SyncMass(BodyProxy& p);
    void SyncJoint(CharacterJoint* j);
    void Unregister(Collider* c);
    void RemoveBody(Rigidbody* rb);
    void DetachJoints(Rigidbody* rb);
    bool BuildShape(ColliderProxy& p);
    void ApplyProperties(BodyProxy& p);
    void CollectPairs();
    void SweepTriggers();
    void Deliver();
    void DropPairs(Collider* c, bool sendExits);
    void RefilterPairs();

    // The Bullet world holds plain pointers to the objects declared before it. Members are
    // destroyed in reverse order, so world goes first and config last; keep this order.
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::uint32_t layerBits[32];
    bool refilter = false;
    // Refs instead of plain pointers, so a component destroyed while it waits in a list reads as
    // null.
    std::vector<Ref<Collider>> dirtyColliders;
    std::vector<Ref<Rigidbody>> dirtyBodies;
    std::vector<Ref<CharacterJoint>> dirtyJoints;
    // Plain pointers: a Rigidbody owns its BodyProxy, so an entry has to leave this list before
    // the component frees it.
    std::vector<BodyProxy*> bodies;  // in the world
    std::vector<JointProxy*> joints; // enabled
    struct Watched {
        std::vector<Collider*> colliders;
        Rigidbody* body = nullptr;
    };
    // One transform can carry several colliders but at most one body, hence one entry with a list
    // and a single pointer.
    std::unordered_map<Transform*, Watched> watched;
    bool writingBack = false;

    struct Pair {
        Ref<Collider> a, b;
        const Collider* rawA = nullptr; // identity, even while a collider is being torn down
        const Collider* rawB = nullptr;
        bool trigger = false;
        std::vector<ContactPoint> contacts; // as seen by a
    };
    std::unordered_map<std::uint64_t, Pair> current, previous;
    std::vector<std::uint64_t> crossed; // trigger pairs crossed within the step
    friend struct PairCollector;
};

constexpr float kMaxQueryDistance = 1e4f; // casts of endless length stop here

// The user index is the tag that says what the untyped user pointer refers to, so it is checked
// before the cast. Bullet's default index is -1, which matches neither kind, so an untagged object
// gives null, as does a null one.
inline ColliderProxy* AsCollider(const btCollisionObject* o) {
    return o && o->getUserIndex() == static_cast<int>(ProxyKind::Collider)
               ? static_cast<ColliderProxy*>(o->getUserPointer())
               : nullptr;
}
// An object carries one tag, so at most one of AsCollider and AsBody gives a result for it.
inline BodyProxy* AsBody(const btCollisionObject* o) {
    return o && o->getUserIndex() == static_cast<int>(ProxyKind::Body)
               ? static_cast<BodyProxy*>(o->getUserPointer())
               : nullptr;
}
// The collider behind a part of a collision object (`child`: the compound child's index, or -1).
inline Collider* ColliderOf(const btCollisionObject* o, int child) {
    // The whole object belongs to one collider here, so the child index is ignored.
    if (ColliderProxy* p = AsCollider(o)) return p->owner;
    if (BodyProxy* b = AsBody(o)) {
        const btCompoundShape* s = b->compound.get();
        // Without a usable index the part is known only if there is just one: -1 on a single-part
        // body gives child 0, while -1 on a body of three parts gives null.
        if (child < 0 || child >= s->getNumChildShapes()) {
            if (s->getNumChildShapes() != 1) return nullptr;
            child = 0;
        }
        // A child shape's user pointer is the Collider itself, unlike that of a collision object,
        // which is the proxy. Whoever adds a child must set it that way.
        return static_cast<Collider*>(s->getChildShape(child)->getUserPointer());
    }
    return nullptr;
}

// Components cross in the same order with no axis flip or scaling, so both sides share one
// coordinate system.
inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.x(), q.y(), q.z(), q.w());
}

// Shared by the world's files.
int LayerOf(const btCollisionObject* o); // of the collider or the body behind it
inline bool IsController(const Collider* c) {
    return dynamic_cast<const CharacterController*>(c) != nullptr;
}
inline btTransform Pose(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}
inline Vector3 Abs(const Vector3& v) {
    return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

} // namespace engine
