#pragma once
// A sphere of `radius` around `center`; the object's largest scale axis scales it.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    COMPONENT_TYPE(SphereCollider)
    float radius() const { return sphereRadius; }
    void SetRadius(float r);
    void Visit(Archive& a) override;

private:
    float sphereRadius = 0.5f;
};

} // namespace engine
