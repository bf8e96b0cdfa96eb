#pragma once
// Position, rotation and scale in a parent-child hierarchy.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class Space { World = 0, Self = 1 };

class Transform : public Component {
public:
    const char* TypeName() const override { return "Transform"; }

    // Local pose.
    const Vector3& localPosition() const { return localPos; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRot; }
    void SetLocalRotation(const Quaternion& q);
    const Vector3& localScale() const { return localScl; }
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return localRot.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    // World pose.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulers, Space space = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up) {
        if (target) LookAt(target->position(), worldUp);
    }

    // Hierarchy.
    Transform* parent() const { return parentTransform; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    // Finds a descendant by a path of child names separated by '/'.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // Set on every change of this transform or an ancestor; whoever reads it clears it.
    bool hasChanged = true;
    // Grows on every change of this transform or an ancestor.
    std::uint32_t ChangeStamp() const { return changeStamp; }
    // A transform that a module mirrors (physics) sets `notifyChange`; the module hears of each change.
    bool notifyChange = false;
    static void (*changeListener)(Transform*);

protected:
    // Called once this transform has taken the place (pose, parent, children) of the object's plain one.
    virtual void TookOverPose() {}

private:
    friend class GameObject;
    friend class Engine;
    void MarkChanged();

    Vector3 localPos = Vector3::zero;
    Quaternion localRot = Quaternion::identity;
    Vector3 localScl = Vector3::one;
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;
    std::uint32_t changeStamp = 0;
};

} // namespace engine
