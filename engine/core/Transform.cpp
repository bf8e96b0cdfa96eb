/*
 * Stores only local position, rotation and scale, and works out world values on demand by walking
 * up the parent links, so no cached world pose can go stale. World setters convert their argument
 * into the parent's space and pass it to the local setters, which end in MarkChanged, where a
 * change is stamped and sent down the subtree. A link has two sides, the parent's children list
 * and the child's parentTransform, and SetParent changes both together.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

void (*Transform::changeListener)(Transform*) = nullptr;

// The listener runs before the children are marked, so during the callback their stamps are still
// the old ones. The cost grows with the whole subtree. The stamp is unsigned and wraps, so compare
// it for inequality, not for size.
void Transform::MarkChanged() {
    hasChanged = true;
    ++changeStamp;
    if (notifyChange && changeListener) changeListener(this);
    for (Transform* c : children) c->MarkChanged();
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPos = p;
    MarkChanged();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRot = q;
    MarkChanged();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScl = s;
    MarkChanged();
}

Vector3 Transform::position() const {
    return parentTransform ? parentTransform->TransformPoint(localPos) : localPos;
}

// Under an unrotated root parent at (10, 0, 0) with scale 2, world (14, 0, 0) becomes (14 - 10) /
// 2, so local x is 2.
void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parentTransform ? parentTransform->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    return parentTransform ? parentTransform->rotation() * localRot : localRot;
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parentTransform ? Quaternion::Inverse(parentTransform->rotation()) * q : q);
}

// The order does not matter, since each conversion depends on the parent alone, but the change is
// marked twice.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

// Multiplies the scales axis by axis and ignores rotations, so under a rotated parent with uneven
// scale it only approximates the true world scale.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScl;
    for (Transform* t = parentTransform; t; t = t->parentTransform) s = Vector3::Scale(s, t->localScl);
    return s;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 m = Matrix4x4::TRS(localPos, localRot, localScl);
    return parentTransform ? parentTransform->localToWorldMatrix() * m : m;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 local = localRot * Vector3::Scale(p, localScl) + localPos;
    return parentTransform ? parentTransform->TransformPoint(local) : local;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 local = localRot * Vector3::Scale(v, localScl);
    return parentTransform ? parentTransform->TransformVector(local) : local;
}

namespace {
// An axis scaled to zero has no inverse; giving 0 collapses it instead of spreading infinities
// into the pose.
float SafeInverse(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }
Vector3 InverseScale(const Vector3& v, const Vector3& s) {
    return Vector3(v.x * SafeInverse(s.x), v.y * SafeInverse(s.y), v.z * SafeInverse(s.z));
}
} // namespace

// Undoes the outermost ancestor first, then this transform's move, rotation and scale, the reverse
// order of TransformPoint.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 inParent = parentTransform ? parentTransform->InverseTransformPoint(p) : p;
    return InverseScale(Quaternion::Inverse(localRot) * (inParent - localPos), localScl);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 inParent = parentTransform ? parentTransform->InverseTransformVector(v) : v;
    return InverseScale(Quaternion::Inverse(localRot) * inParent, localScl);
}

// In Self space the delta is turned by the world rotation but not scaled, so its length stays in
// world units.
void Transform::Translate(const Vector3& delta, Space space) {
    if (space == Space::World)
        SetPosition(position() + delta);
    else
        SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vector3& eulers, Space space) {
    Quaternion q = Quaternion::Euler(eulers);
    if (space == Space::Self)
        SetLocalRotation(localRot * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
    if (space == Space::Self)
        SetLocalRotation(localRot * Quaternion::AngleAxis(angle, axis));
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 dir = worldPosition - position();
    // Closer than 1e-6 units there is no usable direction, so the rotation is left alone.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) return; // no cycles
    GameObject* go = gameObject();
    // Activity, world pose and scene are all read here, while the old parent link still stands;
    // after the relink they could give different answers.
    bool wasActive = go->activeInHierarchy();
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    Scene* oldScene = go->scene();

    if (parentTransform) std::erase(parentTransform->children, this);
    parentTransform = newParent;
    if (newParent) {
        newParent->children.push_back(this);
        // Only a root keeps its own scene pointer: it is cleared under a parent and filled with
        // the remembered scene on becoming a root.
        go->ownScene = nullptr;
    } else {
        go->ownScene = oldScene;
    }

    if (worldPositionStays) {
        // These setters already convert through the new parent. The scale is divided by the
        // parent's: world scale 6 under a parent of 2 gives local 3.
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one;
        SetLocalScale(InverseScale(worldScale, ps));
    } else {
        MarkChanged();
    }
    Engine::Get().HierarchyActivityChanged(go, wasActive);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children[static_cast<std::size_t>(index)];
}

// "Arm/Hand" looks for "Arm" among the children, then for "Hand" below it. The first living match
// at each level is final, so a later sibling of the same name is not tried. An empty part matches
// only a child with an empty name.
Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    std::size_t start = 0;
    while (current && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : current->children)
            if (!c->gameObject()->IsDestroying() && c->gameObject()->name() == part) {
                next = c;
                break;
            }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current);
}

// A transform counts as a child of itself; null gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform) return 0;
    auto& sib = parentTransform->children;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parentTransform) return;
    auto& sib = parentTransform->children;
    // Removing first means the index counts the other siblings: moving A to 2 in A, B, C leaves B,
    // C and inserts at the end. Larger indices are clamped there too.
    std::erase(sib, this);
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parentTransform) SetSiblingIndex(static_cast<int>(parentTransform->children.size()));
}

void Transform::DetachChildren() {
    // SetParent erases each child from the live list, which would break a loop running over it.
    auto copy = children;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

} // namespace engine
