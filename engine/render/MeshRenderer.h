#pragma once
// Draws the mesh of the object's MeshFilter with the renderer's materials.
#include "engine/content/Registry.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    COMPONENT_TYPE(MeshRenderer)
    MeshRenderer() { proxy = RenderWorld::AddMesh(this, false); }
    // The filter's mesh bounds in world space.
    Bounds bounds() const override;
};

} // namespace engine
