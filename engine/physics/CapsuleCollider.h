#pragma once
// A capsule of `radius` and end-to-end `height` around `center`, along `direction` (0 x, 1 y, 2 z).
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    COMPONENT_TYPE(CapsuleCollider)
    float radius() const { return capsuleRadius; }
    void SetRadius(float r);
    float height() const { return capsuleHeight; }
    void SetHeight(float h);
    int direction() const { return axis; }
    void SetDirection(int d);
    void Visit(Archive& a) override;

private:
    float capsuleRadius = 0.5f;
    float capsuleHeight = 2;
    int axis = 1;
};

} // namespace engine
