#pragma once
// A collider made of a mesh's triangles. A convex one (or one on a moving body) uses the mesh's hull.
#include "engine/physics/Collider.h"
#include "engine/render/AssetSlot.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshCollider : public Collider {
public:
    COMPONENT_TYPE(MeshCollider)
    Mesh* sharedMesh() const { return slot.get(); }
    void SetSharedMesh(Mesh* m);
    bool convex() const { return isConvex; }
    void SetConvex(bool value);
    void Visit(Archive& a) override;

private:
    AssetSlot<Mesh> slot;
    bool isConvex = false;
};

} // namespace engine
