#pragma once
// The shape of an object for physics: solid (it collides) or a trigger (it only reports overlaps).
// A collider belongs to the nearest rigid body on its object or a parent; without one it is static.
// Its layer is its object's layer.
#include "engine/content/Registry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

#include <memory>

namespace engine {

class Rigidbody;
struct ColliderProxy;

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return trigger; }
    void SetIsTrigger(bool value);
    const Vector3& center() const { return centerOffset; }
    void SetCenter(const Vector3& c);

    // The body this collider moves with (null for a static collider).
    Rigidbody* attachedRigidbody() const;
    // World bounds of the shape as it stands now.
    Bounds bounds() const;
    // The point of this collider nearest to `position` (the position itself when inside).
    Vector3 ClosestPoint(const Vector3& position) const;

    void Visit(Archive& a) override;

protected:
    Collider();
    void OnEnable() override;
    void OnDisable() override;
    // The shape changed: it is rebuilt before the next step or query.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    bool trigger = false;
    Vector3 centerOffset = Vector3::zero;
    std::unique_ptr<ColliderProxy> proxy;
};

} // namespace engine
