#pragma once
// A mesh bent by bones; nothing is animated, the mesh is drawn as it is.
#include "engine/content/Registry.h"
#include "engine/render/AssetSlot.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
    COMPONENT_TYPE(SkinnedMeshRenderer)

    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;
    bool updateWhenOffscreen = false;

    Mesh* sharedMesh() const { return meshSlot.get(); }
    void SetSharedMesh(Mesh* m) { meshSlot.Set(m); }

    Bounds bounds() const override;
    void Visit(Archive& a) override;

private:
    AssetSlot<Mesh> meshSlot;
};

} // namespace engine
