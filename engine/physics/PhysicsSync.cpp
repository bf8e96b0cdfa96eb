/*
 * Turns queued component changes into Bullet state: solid colliders under a body become parts of
 * its compound shape, other colliders get collision objects of their own, and joints become
 * cone-twist constraints. Sync drains the queues in a fixed order, bodies, colliders, masses,
 * joints, because each stage reads what the earlier ones built. The proxies carry state between
 * stages: inWorld tells what has been registered, while massDirty and shapeDirty tell what must be
 * redone. Unregister, DetachJoints and RemoveBody undo the work and queue what depended on it, so
 * that a later pass can rebuild it.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

// Bringing moved and changed colliders, bodies and joints up to date before a step or a query.
namespace engine {

namespace {
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
} // namespace

// Sync -------------------------------------------------------------------------------------------------

void PhysicsWorld::Sync() {
    if (refilter) RefilterPairs();
    // Work done in one pass can queue more. When only a collider is dirty, pass one changes the
    // compound and queues its body, and pass two updates the mass. The cap of four stops
    // components that keep queueing each other from looping here; what is left waits for the next
    // Sync.
    for (int pass = 0; pass < 4 && (!dirtyBodies.empty() || !dirtyColliders.empty() || !dirtyJoints.empty());
         ++pass) {
        auto bodiesNow = std::move(dirtyBodies);
        dirtyBodies.clear();
        for (auto& r : bodiesNow)
            if (Rigidbody* rb = r.get()) {
                // Cleared before the work, so a change made while syncing can queue the body again
                // for the next pass.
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
        // Masses wait until the colliders are done, since inertia and the choice to be in the
        // world depend on the compound's final parts.
        for (auto& r : bodiesNow)
            if (Rigidbody* rb = r.get())
                if (rb->proxy) SyncMass(*rb->proxy);
        auto jointsNow = std::move(dirtyJoints);
        dirtyJoints.clear();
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
    // The body is built on first use and again after RemoveBody. It starts with an empty compound
    // and stays out of the world until SyncMass finds a shape in it. The pending velocities
    // restore the motion RemoveBody saved.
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
        // The interpolation pose is set as well, or Bullet would blend from the old place to the
        // new one.
        p.body->setInterpolationWorldTransform(pose);
        if (p.inWorld) world->updateSingleAabb(p.body.get());
        p.body->activate(true);
        // Child colliders keep their place on the body.
        for (Collider* c : p.children)
            Queue(c);
    }
}

// Copies the component's settings to the Bullet body. The mass has to come first: Bullet's
// setGravity scales by the mass already set, and setMassProps changes the static flag that is
// corrected below.
void PhysicsWorld::ApplyProperties(BodyProxy& p) {
    Rigidbody* rb = p.owner;
    btRigidBody* b = p.body.get();
    const bool kinematic = rb->isKinematic();
    // Bullet reads mass 0 as immovable, so a dynamic body gets at least 1e-7 and only a kinematic
    // one gets 0.
    const float mass = kinematic ? 0.0f : std::max(1e-7f, rb->mass());
    btVector3 inertia(0, 0, 0);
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
    auto damping = [dt](float drag) {
        if (drag <= 0) return 0.0f;
        // Bullet multiplies velocity by (1 - damping)^dt each step, so the exponent -1/dt cancels
        // out. With drag 1 and dt 0.02, damping is 1 - 1.02^-50, about 0.63, and one step scales
        // velocity by 0.37^0.02, about 0.98, which is 1 / 1.02.
        return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
    };
    b->setDamping(damping(rb->drag()), damping(rb->angularDrag()));
    const auto c = rb->constraints();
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
        // The flag keeps addRigidBody from giving the body the world's gravity.
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(btVector3(0, 0, 0));
    }
    if (kinematic) {
        b->setActivationState(DISABLE_DEACTIVATION);
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
    } else if (b->getActivationState() == DISABLE_DEACTIVATION) {
        b->forceActivationState(ACTIVE_TAG);
        b->setDeactivationTime(0);
    }
    btVector3 lo, hi;
    if (p.compound->getNumChildShapes() > 0) {
        // Measured with no rotation, so the box follows the body's own axes and its smallest side
        // does not change as the body turns.
        p.compound->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size = hi - lo;
        p.minExtent = std::max(1e-3f, std::min({size.x(), size.y(), size.z()}));
    }
    if (rb->continuous()) {
        // Continuous collision starts once a step moves the body more than half its thinnest side.
        // A side of 0.2 gives a threshold of 0.1 and a swept sphere of radius 0.08, which fits
        // inside the shape. A threshold of 0 turns it off.
        b->setCcdMotionThreshold(p.minExtent * 0.5f);
        b->setCcdSweptSphereRadius(p.minExtent * 0.4f);
    } else {
        b->setCcdMotionThreshold(0);
    }
}

// Decides whether the body belongs in the world: it must be enabled and have at least one solid
// part. Does nothing until SyncBody has made the body, and leaves massDirty set in that case.
void PhysicsWorld::SyncMass(BodyProxy& p) {
    if (!p.body || !p.massDirty) return;
    p.massDirty = false;
    const bool wanted = p.enabled && p.compound->getNumChildShapes() > 0;
    if (wanted) {
        ApplyProperties(p);
        if (!p.inWorld) {
            world->addRigidBody(p.body.get(), kDynamicGroup, btBroadphaseProxy::AllFilter);
            p.inWorld = true;
            bodies.push_back(&p);
            // Gravity is set again by the world: honour the body's own choice.
            ApplyProperties(p);
            // Joints that gave up in SyncJoint because a body was absent get another try. Sync
            // drains joints after masses, so they are built in this same pass.
            for (JointProxy* j : joints)
                if (!j->constraint && !j->queued) {
                    j->queued = true;
                    dirtyJoints.emplace_back(j->owner);
                }
        } else {
            world->updateSingleAabb(p.body.get());
        }
        if (p.owner->sleepRequested) {
            p.body->setLinearVelocity(btVector3(0, 0, 0));
            p.body->setAngularVelocity(btVector3(0, 0, 0));
            p.body->forceActivationState(ISLAND_SLEEPING);
        } else {
            p.body->activate(true);
        }
    } else if (p.inWorld) {
        // Constraints hold references to the body, so they go before it does.
        DetachJoints(p.owner); // rebuilt when the body is back
        world->removeRigidBody(p.body.get());
        p.inWorld = false;
        std::erase(bodies, &p);
    }
}

// Brings one collider's registration in line with its component. A change of body, role, shape or
// scale means taking it out and building it anew; a plain move only updates the pose.
void PhysicsWorld::SyncCollider(Collider* c) {
    ColliderProxy& p = *c->proxy;
    if (!p.enabled) {
        Unregister(c);
        return;
    }
    // The nearest enabled, already built body on this object or a parent wins; bodies that are
    // disabled are passed over. Controllers do not attach to a body.
    Rigidbody* body = nullptr;
    if (!IsController(c))
        for (Transform* t = c->transform(); t && !body; t = t->parent())
            if (auto* rb = t->gameObject()->GetComponent<Rigidbody>())
                if (rb->proxy && rb->proxy->enabled && rb->proxy->body) body = rb;
    // A trigger under a body stays out of the compound, because as a part it would push things and
    // add to the inertia.
    const bool child = body && !c->isTrigger();
    const Vector3 scale = Abs(c->transform()->lossyScale());
    if (p.inWorld && (body != p.body || child != p.child || p.shapeDirty || !(scale == p.builtScale)))
        Unregister(c);
    const btTransform pose = PoseOf(c);
    if (!p.inWorld) {
        p.body = body;
        p.child = child;
        if (!BuildShape(p)) return;
        if (child) {
            BodyProxy& bp = *body->proxy;
            // Compound parts are stored relative to the body. With an unrotated body at (10, 0, 0)
            // and a collider at (10, 1, 0), the part sits at (0, 1, 0).
            bp.compound->addChildShape(bp.body->getWorldTransform().inverse() * pose, p.shape.get());
            bp.children.push_back(c);
            bp.massDirty = true;
            Queue(body);
            // Cached pair data was made for the old list of parts, so it is dropped and Bullet
            // builds it again.
            if (bp.inWorld && bp.body->getBroadphaseHandle())
                world->getPairCache()->cleanProxyFromPairs(bp.body->getBroadphaseHandle(), dispatcher.get());
        } else {
            p.object = std::make_unique<btCollisionObject>();
            p.object->setCollisionShape(p.shape.get());
            p.object->setUserIndex(static_cast<int>(ProxyKind::Collider));
            p.object->setUserPointer(&p);
            p.object->setWorldTransform(pose);
            p.object->setInterpolationWorldTransform(pose);
            // Triggers on a body and controllers move, so they are kinematic and kept awake; the
            // rest are static and asleep. The static mask leaves out the static group, so two
            // static colliders do not form a pair.
            const bool mobile = body || IsController(c);
            int flags = mobile ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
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
        for (int i = 0; i < bp.compound->getNumChildShapes(); ++i)
            if (bp.compound->getChildShape(i) == p.shape.get()) {
                const btTransform local = bp.body->getWorldTransform().inverse() * pose;
                // Moves of up to 0.0001 are ignored (1e-8 is a squared length), so 0.00005 is
                // skipped and 0.001 counts. The absolute dot product treats q and -q as the same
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
        p.object->setInterpolationWorldTransform(pose);
        // Sleeping objects are left out of Bullet's regular box refresh, so a moved static
        // collider would be tested at its old place without this.
        world->updateSingleAabb(p.object.get());
    }
}

// Relies on what the proxy recorded at registration, not on the component's present state, which
// may already differ. A second call does nothing, and the shape itself is kept.
void PhysicsWorld::Unregister(Collider* c) {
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
    p.inWorld = false;
    p.child = false;
    p.body = nullptr;
}

// Removes the constraints that touch this body at either end and queues their joints, which
// SyncJoint builds again once the bodies they need are in the world.
void PhysicsWorld::DetachJoints(Rigidbody* rb) {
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
    // Iterates over a copy, because Unregister erases from children.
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
        rb->pendingVelocity = FromBt(p.body->getLinearVelocity());
        rb->pendingAngularVelocity = FromBt(p.body->getAngularVelocity());
    }
    // The body goes before the compound, since it points to that shape.
    p.body.reset();
    p.compound.reset();
}

// Rebuilds the constraint from scratch each time. If a needed body is not in the world it leaves
// the joint unbuilt, and SyncMass queues it again later. Without a connected body the joint is
// pinned to the world.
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
    if (!a || !own->proxy->inWorld) return; // built when the body is
    btRigidBody* b = other ? BtBody(other) : nullptr;
    if (other && (!b || !other->proxy->inWorld)) return;
    // The joint frame: x along the twist axis, y along the swing axis, in this object's space.
    const Transform* t = j->transform();
    Vector3 x = j->axis.normalized();
    if (x.sqrMagnitude() < 1e-8f) x = Vector3::right;
    Vector3 z = Vector3::Cross(x, j->swingAxis);
    // A swing axis parallel to the twist axis gives no plane, so another is picked. With both at
    // (1, 0, 0), up is used and z becomes (0, 0, 1), y (0, 1, 0).
    if (z.sqrMagnitude() < 1e-8f) z = Vector3::Cross(x, std::fabs(x.y) < 0.9f ? Vector3::up : Vector3::right);
    z = z.normalized();
    const Vector3 y = Vector3::Cross(z, x);
    // The constructor takes rows, so the three axes end up as columns.
    const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    const btTransform local(basis, ToBt(Vector3::Scale(j->anchor, t->lossyScale())));
    const btTransform worldFrame = a->getWorldTransform() * local;
    // The cone-twist limit is symmetric, so the wider side wins: limits of -20 and 70 allow 70
    // degrees both ways.
    const float twist =
        std::max(std::fabs(j->lowTwistLimit.limit), std::fabs(j->highTwistLimit.limit)) * Mathf::Deg2Rad;
    const float swing1 = std::max(0.01f, std::fabs(j->swing1Limit.limit) * Mathf::Deg2Rad);
    const float swing2 = std::max(0.01f, std::fabs(j->swing2Limit.limit) * Mathf::Deg2Rad);
    if (b)
        p.constraint = std::make_unique<btConeTwistConstraint>(*a, *b, local,
                                                               b->getWorldTransform().inverse() * worldFrame);
    else
        p.constraint = std::make_unique<btConeTwistConstraint>(*a, local);
    // Bullet takes the swing about z first and the one about y second. Since y is the swing axis,
    // swing1 goes second.
    p.constraint->setLimit(swing2, swing1, std::max(0.01f, twist));
    world->addConstraint(p.constraint.get(), !j->enableCollision);
    p.bodyA = own;
    p.bodyB = other;
}

} // namespace engine
