#pragma once
// Base of everything drawn: enabled flag, materials, sorting and a property block. Mesh and skinned
// renderers keep a proxy in the render world and mark it dirty when their materials or block change.
//
// Materials: `sharedMaterial` is the asset as given. The first `material()` call copies it into an
// instance owned by this renderer (destroyed with it) and puts the copy in its place, so later calls,
// and `sharedMaterial`, answer the same copy; other renderers keep the asset.
#include "engine/core/Component.h"
#include "engine/render/AssetSlot.h"
#include "engine/render/Bounds.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

class Renderer : public Component {
public:
    ~Renderer() override;

    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value) { isEnabled = value; }
    RenderHandle renderHandle() const { return proxy; }
    // Enabled on an active object (there is no culling).
    bool isVisible() const;

    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    int sortingLayerID = 0;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* m);
    // This renderer's own copy of the first material (made on first use; a default one when none).
    Material* material();
    void SetMaterial(Material* m) { SetSharedMaterial(m); }
    std::vector<Material*> sharedMaterials() const;
    void SetSharedMaterials(const std::vector<Material*>& list);
    std::vector<Material*> materials();
    void SetMaterials(const std::vector<Material*>& list) { SetSharedMaterials(list); }
    // Whether `m` is a copy this renderer made.
    bool OwnsMaterial(const Material* m) const;

    void SetPropertyBlock(const MaterialPropertyBlock& block);
    // Copies the renderer's block into `block` (empty when none was set).
    void GetPropertyBlock(MaterialPropertyBlock& block) const;
    bool HasPropertyBlock() const { return hasBlock; }
    void ClearPropertyBlock();

    // World-space box; a point at the object's position by default.
    virtual Bounds bounds() const;

    void Visit(Archive& a) override;

protected:
    Renderer() = default;
    Material* InstanceOf(std::size_t index);
    void MarkProxyDirty() const { RenderWorld::MarkDirty(proxy); }
    RenderHandle proxy;

private:
    bool isEnabled = true;
    std::vector<AssetSlot<Material>> slots;
    std::vector<std::unique_ptr<Material>> instances;
    MaterialPropertyBlock block;
    bool hasBlock = false;
};

} // namespace engine
