#pragma once
// Tweens of material and sprite renderer properties. Each tween's target is the material or renderer it
// animates: it dies with it (a renderer's own material copy dies with the renderer) and Tweens::Kill on
// it finds it. Start values are read when the tween starts.
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tweens.h"

#include <string>

namespace engine {

struct RenderTweens {
    static Tween Float(Material* material, const std::string& property, float end, float duration);
    // "_Color", the material's main colour.
    static Tween Color(Material* material, const engine::Color& end, float duration);
    static Tween Color(Material* material, const std::string& property, const engine::Color& end,
                       float duration);
    // The alpha of the main colour, or of a colour property.
    static Tween Fade(Material* material, float end, float duration);
    static Tween Fade(Material* material, const std::string& property, float end, float duration);
    static Tween Color(SpriteRenderer* renderer, const engine::Color& end, float duration);
    static Tween Fade(SpriteRenderer* renderer, float end, float duration);
};

} // namespace engine
