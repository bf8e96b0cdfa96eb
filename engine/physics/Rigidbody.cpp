/*
 * Keeps a body's settings and pending velocities in the component and passes them to Bullet while
 * a live body exists. Setters store the value first and then report the change to PhysicsWorld.
 * Reads of pose and velocity prefer the Bullet body and otherwise fall back on the transform or
 * the pending values. Forces, torques, Sleep and WakeUp call Sync before looking up the body,
 * whereas MovePosition and MoveRotation just leave a target in the proxy.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/content/Archive.h"

namespace engine {

REGISTER_COMPONENT(Rigidbody);

namespace {
// Null while the body is not in the Bullet world. It is looked up on each call, since syncing can
// change the answer.
btRigidBody* Live(const Rigidbody* rb) {
    return PhysicsWorld::Get().BtBody(rb);
}
} // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() {
    // Members are destroyed after this body runs, so the proxy still exists while PhysicsWorld
    // lets go of it.
    PhysicsWorld::Get().BodyGone(this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().BodyEnabled(this, true);
}
void Rigidbody::OnDisable() {
    PhysicsWorld::Get().BodyEnabled(this, false);
}

void Rigidbody::PropertiesChanged() {
    // Without a proxy there is nothing to update; the new value simply waits in its field.
    if (proxy) PhysicsWorld::Get().BodyChanged(this);
}

void Rigidbody::SetMass(float m) {
    bodyMass = m;
    PropertiesChanged();
}
void Rigidbody::SetDrag(float d) {
    linearDrag = d;
    PropertiesChanged();
}
void Rigidbody::SetAngularDrag(float d) {
    turnDrag = d;
    PropertiesChanged();
}
void Rigidbody::SetIsKinematic(bool value) {
    if (kinematic == value) return;
    kinematic = value;
    PropertiesChanged();
}
void Rigidbody::SetUseGravity(bool value) {
    gravity = value;
    PropertiesChanged();
}
void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    frozen = c;
    PropertiesChanged();
}
void Rigidbody::SetContinuous(bool value) {
    continuousDetection = value;
    PropertiesChanged();
}

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* b = Live(this)) return FromBt(b->getLinearVelocity());
    return pendingVelocity;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    // Stored before the kinematic check, so the value is kept even when the Bullet velocity is
    // left alone.
    pendingVelocity = v;
    if (btRigidBody* b = Live(this)) {
        if (kinematic) return;
        b->setLinearVelocity(ToBt(v));
        // Bullet does not move a sleeping body, so a new velocity would have no effect without
        // waking it.
        b->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = Live(this)) return FromBt(b->getAngularVelocity());
    return pendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    pendingAngularVelocity = w;
    if (btRigidBody* b = Live(this)) {
        if (kinematic) return;
        b->setAngularVelocity(ToBt(w));
        b->activate(true);
    }
}

Vector3 Rigidbody::position() const {
    if (btRigidBody* b = Live(this)) return FromBt(b->getWorldTransform().getOrigin());
    return transform()->position();
}

Quaternion Rigidbody::rotation() const {
    if (btRigidBody* b = Live(this)) return FromBt(b->getWorldTransform().getRotation());
    return transform()->rotation();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (kinematic) return;
    PhysicsWorld::Get().Sync();
    btRigidBody* b = Live(this);
    if (!b) {
        // Not simulated yet: only speed changes can be kept.
        if (mode == ForceMode::VelocityChange) pendingVelocity += force;
        // An impulse changes speed by impulse / mass: 10 on a mass of 2 adds 5. Force and
        // Acceleration act over a step, so without a body they are dropped.
        if (mode == ForceMode::Impulse && bodyMass > 0) pendingVelocity += force / bodyMass;
        return;
    }
    const btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        b->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Bullet divides force by mass, so multiplying first cancels that: an acceleration of 3 on
        // a mass of 2 becomes a force of 6.
        b->applyCentralForce(f * std::max(1e-7f, bodyMass));
        break;
    case ForceMode::Impulse:
        b->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        // Setting the velocity bypasses the linear factor that Bullet applies to forces and
        // impulses, so it is multiplied in here to keep locked axes still.
        b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
        break;
    }
    // Cancels an earlier Sleep that may not have taken effect yet.
    sleepRequested = false;
    b->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (kinematic) return;
    PhysicsWorld::Get().Sync();
    btRigidBody* b = Live(this);
    // Unlike in AddForce, nothing is kept for later.
    if (!b) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force:
        b->applyTorque(t);
        break;
    case ForceMode::Impulse:
        b->applyTorqueImpulse(t);
        break;
    case ForceMode::Acceleration:
        // Inverting the inverse inertia gives the world inertia tensor, and inertia times angular
        // acceleration is the torque needed.
        b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t);
        break;
    case ForceMode::VelocityChange:
        b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
        break;
    }
    b->activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& explosion, float radius, float upwardsModifier,
                                  ForceMode mode) {
    const Vector3 at = position();
    Vector3 origin = explosion;
    // The lowered origin bends only the direction; distance and fall-off use the real explosion
    // point. With force 100, radius 4 and a body 3 away, the fall-off is 1 - 3/4 = 0.25 and the
    // push is 25.
    origin.y -= upwardsModifier;
    Vector3 away = at - origin;
    const float distance = Vector3::Distance(at, explosion);
    if (radius > 0 && distance > radius) return;
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // A body right at the origin has no direction to be pushed in, so it goes up.
    away = away.sqrMagnitude() > 1e-12f ? away.normalized() : Vector3::up;
    AddForce(away * (force * falloff), mode);
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!proxy) {
        transform()->SetPosition(p);
        return;
    }
    // Only recorded: position() does not show the target yet.
    proxy->hasMovePosition = true;
    proxy->movePosition = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!proxy) {
        transform()->SetRotation(q);
        return;
    }
    proxy->hasMoveRotation = true;
    proxy->moveRotation = q.normalized();
}

void Rigidbody::Sleep() {
    if (kinematic) return;
    // Set before Sync and the lookup, so the request is remembered even if there is no Bullet
    // body.
    sleepRequested = true;
    PhysicsWorld::Get().Sync();
    if (btRigidBody* b = Live(this)) {
        // Cleared so that the body does not resume its old motion when it wakes.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->forceActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    sleepRequested = false;
    PhysicsWorld::Get().Sync();
    if (btRigidBody* b = Live(this)) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Live(this);
    // False without a Bullet body, even if sleep has been requested.
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Visit(Archive& a) {
    a("mass", bodyMass);
    a("drag", linearDrag);
    a("angularDrag", turnDrag);
    a("useGravity", gravity);
    a("isKinematic", kinematic);
    a("continuous", continuousDetection);
    a("constraints", frozen);
    // Reading fills the fields directly, past the setters, so one call reports them all.
    if (a.IsReading()) PropertiesChanged();
}

} // namespace engine
