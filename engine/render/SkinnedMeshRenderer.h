#pragma once
// A mesh bent by bones: each vertex follows its bones' poses (skinned by the driver).
#include "engine/content/Registry.h"
#include "engine/render/AssetSlot.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
    COMPONENT_TYPE(SkinnedMeshRenderer)
    SkinnedMeshRenderer() { proxy = RenderWorld::AddMesh(this, true); }

    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;
    bool updateWhenOffscreen = false;

    Mesh* sharedMesh() const { return meshSlot.get(); }
    void SetSharedMesh(Mesh* m) { meshSlot.Set(m); }
    const std::string& sharedMeshKey() const { return meshSlot.key(); }

    Bounds bounds() const override;
    void Visit(Archive& a) override;

private:
    AssetSlot<Mesh> meshSlot;
};

} // namespace engine
