/*
 * Gives colliders, bodies and joints a proxy when first enabled, keeps it while they are disabled,
 * and frees it when they go. Enabling or changing a component mostly queues it for later work,
 * while leaving acts at once, because Bullet holds raw pointers to what the proxies own. The
 * watched table leads from a transform to its colliders and body, so ColliderGone and BodyGone
 * clear their entry there before Unwatch and reset the proxy last. BuildShape turns a collider's
 * fields and world scale into a Bullet shape, and ShapeOf calls it on demand.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

// Components joining and leaving the world, and the Bullet shapes of colliders.
namespace engine {

// Lifecycle --------------------------------------------------------------------------------------------

void PhysicsWorld::ColliderEnabled(Collider* c, bool enabled) {
    if (!c->proxy) {
        c->proxy = std::make_unique<ColliderProxy>();
        c->proxy->owner = c;
    }
    ColliderProxy& p = *c->proxy;
    p.enabled = enabled;
    if (enabled) {
        if (!p.watched) {
            p.watched = c->transform();
            watched[p.watched].colliders.push_back(c);
            Watch(p.watched);
        }
        Queue(c);
    } else {
        // Out of the world first, then the touching pairs go, with exit messages. The watched
        // entry stays, so enabling again does not list the collider twice.
        Unregister(c);
        DropPairs(c, true);
    }
}

void PhysicsWorld::ColliderGone(Collider* c) {
    if (!c->proxy) return;
    Unregister(c);
    // No exits are sent for a collider that is going away, unlike one merely disabled.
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
    std::erase(bodies, rb->proxy.get());
    rb->proxy.reset();
}

void PhysicsWorld::BodyChanged(Rigidbody* rb) {
    if (!rb->proxy) return;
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
    // Enabling and disabling both drop the old constraint. The world keeps a raw pointer to it, so
    // it is removed there before it is freed.
    if (p.constraint) {
        world->removeConstraint(p.constraint.get());
        p.constraint.reset();
    }
    // Erased before it is added, so enabling twice in a row leaves one entry; the queued flag does
    // the same for dirtyJoints.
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

btRigidBody* PhysicsWorld::BtBody(const Rigidbody* rb) const {
    return rb->proxy && rb->proxy->body ? rb->proxy->body.get() : nullptr;
}

// Shapes -----------------------------------------------------------------------------------------------

bool PhysicsWorld::BuildShape(ColliderProxy& p) {
    // Answers false, leaving no shape, when a mesh has no usable triangles. Scale is baked into
    // the dimensions, so a change of scale needs a rebuild.
    Collider* c = p.owner;
    const Vector3 s = Abs(c->transform()->lossyScale());
    p.builtScale = s;
    p.shapeDirty = false;
    // The triangle shape points into meshArray, which points into meshVertices and meshIndices, so
    // the shape is freed first.
    p.shape.reset();
    p.meshArray.reset();
    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        Vector3 half = Vector3::Scale(Abs(box->size()), s) * 0.5f;
        half = Vector3::Max(half, Vector3(1e-4f, 1e-4f, 1e-4f));
        auto shape = std::make_unique<btBoxShape>(ToBt(half));
        // The margin shrinks with thin boxes: a smallest half extent of 0.5 gives 0.04, one of
        // 0.05 gives 0.01.
        shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
        p.shape = std::move(shape);
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
        // A sphere cannot stretch, so the largest axis scale wins.
        p.shape = std::make_unique<btSphereShape>(
            std::max(1e-4f, std::fabs(sphere->radius()) * std::max({s.x, s.y, s.z})));
    } else if (auto* cc = dynamic_cast<CharacterController*>(c)) {
        const float r = std::max(1e-4f, cc->radius() * std::max(s.x, s.z));
        // Bullet's capsule height leaves out the two caps: radius 0.5 and height 2 at scale 1 give
        // 1. A height below the diameter gives 0, a plain ball.
        const float h = std::max(0.0f, cc->height() * s.y - 2 * r);
        p.shape = std::make_unique<btCapsuleShape>(r, h);
    } else if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
        const int d = std::clamp(cap->direction(), 0, 2);
        // Length follows the scale of the capsule's own axis, radius the larger of the other two.
        // Scale (2, 1, 1) along y turns radius 0.5 and height 2 into r = 1, h = 0.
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
        // Uses the signed scale, not `s`, so a mirrored object gets a mirrored mesh.
        for (const Vector3& v : mesh->vertices)
            p.meshVertices.push_back(ToBt(Vector3::Scale(v, c->transform()->lossyScale())));
        // Bullet's triangle mesh shape is for static objects only, so a collider with a body gets
        // the hull even when not marked convex.
        if (mc->convex() || p.body) {
            auto hull = std::make_unique<btConvexHullShape>();
            for (const btVector3& v : p.meshVertices)
                hull->addPoint(v, false);
            // Adding points with false put off the bounds, which are worked out once here.
            hull->recalcLocalAabb();
            p.shape = std::move(hull);
        } else {
            p.meshIndices.clear();
            // Drops a trailing partial triangle: 7 indices become 6.
            const std::size_t n = mesh->triangles.size() / 3 * 3;
            for (std::size_t i = 0; i < n; ++i) {
                const int index = mesh->triangles[i];
                // Bullet reads vertices by these indices unchecked, so one bad index refuses the
                // whole mesh.
                if (index < 0 || index >= mesh->vertexCount()) {
                    Log::Error("mesh collider " + c->gameObject()->name() + ": triangle index out of range");
                    return false;
                }
                p.meshIndices.push_back(index);
            }
            p.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(n / 3), p.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(p.meshVertices.size()), &p.meshVertices[0][0],
                static_cast<int>(sizeof(btVector3)));
            p.shape = std::make_unique<btBvhTriangleMeshShape>(p.meshArray.get(), true);
        }
    }
    // Leads from a shape back to its collider; SweepTriggers relies on it for the children of a
    // compound.
    if (p.shape) p.shape->setUserPointer(c);
    return p.shape != nullptr;
}

btTransform PhysicsWorld::PoseOf(const Collider* c, const Vector3& position, const Quaternion& rotation) {
    // The offset is scaled, then rotated. A center of (0, 1, 0) at scale 2 on an unrotated object
    // at (5, 0, 0) lands at (5, 2, 0).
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
        // A shape in the world may still be in use by Bullet, and BuildShape would free it, so the
        // old one is answered until then.
        if (p.inWorld) return p.shape.get(); // rebuilt at the next sync
        BuildShape(p);
    }
    return p.shape.get();
}

} // namespace engine
