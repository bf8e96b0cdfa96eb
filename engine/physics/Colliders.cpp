/*
 * Implements the collider components as settings that report their changes to PhysicsWorld.
 * Setters and loading store the new value and then notify the world, which does so only for a
 * collider that already has a proxy. Bounds and closest-point queries go the other way and read
 * the shape the world has built.
 */
#include "engine/content/Archive.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

REGISTER_COMPONENT(BoxCollider);
REGISTER_COMPONENT(SphereCollider);
REGISTER_COMPONENT(CapsuleCollider);
REGISTER_COMPONENT(MeshCollider);

Collider::Collider() = default;
Collider::~Collider() {
    PhysicsWorld::Get().ColliderGone(this);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().ColliderEnabled(this, true);
}
void Collider::OnDisable() {
    PhysicsWorld::Get().ColliderEnabled(this, false);
}

void Collider::ShapeChanged() {
    if (proxy) PhysicsWorld::Get().ColliderChanged(this, true);
}

void Collider::SetIsTrigger(bool value) {
    // Setting the same value again would cost a needless rebuild.
    if (trigger == value) return;
    trigger = value;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& c) {
    centerOffset = c;
    // Passes false where ShapeChanged passes true: the offset moves the shape without changing its
    // form.
    if (proxy) PhysicsWorld::Get().ColliderChanged(this, false);
}

Rigidbody* Collider::attachedRigidbody() const {
    // In the world, the proxy knows the body the collider was really attached to. Before that, the
    // hierarchy is searched, except for a character controller, which belongs to no body.
    if (proxy && proxy->inWorld) return proxy->body;
    if (dynamic_cast<const CharacterController*>(this)) return nullptr;
    return GetComponentInParent<Rigidbody>(true);
}

Bounds Collider::bounds() const {
    PhysicsWorld& w = PhysicsWorld::Get();
    // Brings moved objects and changed shapes up to date before the box is read.
    w.Sync();
    // Stays a box of zero size at the object's position when the collider has no shape.
    Bounds b(transform()->position(), Vector3::zero);
    if (btCollisionShape* s = w.ShapeOf(this)) {
        btVector3 lo, hi;
        s->getAabb(PhysicsWorld::PoseOf(this), lo, hi);
        b.SetMinMax(FromBt(lo), FromBt(hi));
    }
    return b;
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    return Physics::ClosestPoint(position, this);
}

void Collider::Visit(Archive& a) {
    a("isTrigger", trigger);
    a("center", centerOffset);
    // The rebuild is put off, so the sizes a derived Visit reads after this call are still taken
    // into account.
    if (a.IsReading()) ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
    boxSize = s;
    ShapeChanged();
}

void BoxCollider::Visit(Archive& a) {
    Collider::Visit(a);
    a("size", boxSize);
}

void SphereCollider::SetRadius(float r) {
    sphereRadius = r;
    ShapeChanged();
}

void SphereCollider::Visit(Archive& a) {
    Collider::Visit(a);
    a("radius", sphereRadius);
}

void CapsuleCollider::SetRadius(float r) {
    capsuleRadius = r;
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float h) {
    capsuleHeight = h;
    ShapeChanged();
}
void CapsuleCollider::SetDirection(int d) {
    axis = d;
    ShapeChanged();
}

void CapsuleCollider::Visit(Archive& a) {
    Collider::Visit(a);
    a("radius", capsuleRadius);
    a("height", capsuleHeight);
    a("direction", axis);
}

void MeshCollider::SetSharedMesh(Mesh* m) {
    slot.Set(m);
    ShapeChanged();
}
void MeshCollider::SetConvex(bool value) {
    isConvex = value;
    ShapeChanged();
}

void MeshCollider::Visit(Archive& a) {
    Collider::Visit(a);
    slot.Visit(a, "sharedMesh");
    a("convex", isConvex);
}

} // namespace engine
