#pragma once
// Draws a sprite, tinted and optionally mirrored, from both sides, in the transparent pass. The sprite's
// texture replaces the material's; without a material it draws unlit.
#include "engine/content/Registry.h"
#include "engine/render/AssetSlot.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    COMPONENT_TYPE(SpriteRenderer)
    SpriteRenderer() { proxy = RenderWorld::AddRenderer(this, DrawKind::Sprite); }

    Color color = Color::white;
    bool flipX = false;
    bool flipY = false;

    Sprite* sprite() const { return spriteSlot.get(); }
    void SetSprite(Sprite* s) { spriteSlot.Set(s); }
    void SetSpriteKey(std::string key) { spriteSlot.SetKey(std::move(key)); }

    // The sprite's rectangle in world units around its pivot.
    Bounds bounds() const override;
    void Visit(Archive& a) override;

private:
    AssetSlot<Sprite> spriteSlot;
};

} // namespace engine
