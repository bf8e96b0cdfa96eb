#pragma once
// A box of `size` around `center`, in the object's space.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    COMPONENT_TYPE(BoxCollider)
    const Vector3& size() const { return boxSize; }
    void SetSize(const Vector3& s);
    void Visit(Archive& a) override;

private:
    Vector3 boxSize = Vector3::one;
};

} // namespace engine
