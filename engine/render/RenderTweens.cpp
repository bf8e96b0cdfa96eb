/*
 * Checks the object to animate, then hands Tweens::ToTarget a getter and a setter for one of its
 * values. The raw pointer goes in as the tween's target, while the lambdas capture a Ref to the
 * same object by value and read or write through it. The overloads without a property name forward
 * to the named ones with the main colour.
 */
#include "engine/render/RenderTweens.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr const char* kMainColor = "_Color";

// True when `target` is null, after logging a warning with `what` in it; callers then return a
// default Tween and never reach ToTarget.
bool Missing(const void* target, const char* what) {
    if (target) return false;
    Log::Warning(std::string("RenderTweens: no ") + what + " to tween");
    return true;
}
} // namespace

Tween RenderTweens::Float(Material* material, const std::string& property, float end, float duration) {
    if (Missing(material, "material")) return {};
    Ref<Material> m(material);
    return Tweens::ToTarget<float>(
        material, [m, property] { return m->GetFloat(property); },
        [m, property](float v) { m->SetFloat(property, v); }, end, duration);
}

Tween RenderTweens::Color(Material* material, const engine::Color& end, float duration) {
    return Color(material, kMainColor, end, duration);
}

Tween RenderTweens::Color(Material* material, const std::string& property, const engine::Color& end,
                          float duration) {
    if (Missing(material, "material")) return {};
    Ref<Material> m(material);
    return Tweens::ToTarget<engine::Color>(
        material, [m, property] { return m->GetColor(property); },
        [m, property](engine::Color v) { m->SetColor(property, v); }, end, duration);
}

Tween RenderTweens::Fade(Material* material, float end, float duration) {
    return Fade(material, kMainColor, end, duration);
}

Tween RenderTweens::Fade(Material* material, const std::string& property, float end, float duration) {
    if (Missing(material, "material")) return {};
    Ref<Material> m(material);
    return Tweens::ToTarget<float>(
        material, [m, property] { return m->GetColor(property).a; },
        [m, property](float a) {
            // The whole colour is read again at each step and just its alpha replaced, so red,
            // green and blue changed by other code while the fade runs are kept.
            engine::Color c = m->GetColor(property);
            c.a = a;
            m->SetColor(property, c);
        },
        end, duration);
}

Tween RenderTweens::Color(SpriteRenderer* renderer, const engine::Color& end, float duration) {
    if (Missing(renderer, "sprite renderer")) return {};
    Ref<SpriteRenderer> r(renderer);
    return Tweens::ToTarget<engine::Color>(
        renderer, [r] { return r->color; }, [r](engine::Color v) { r->color = v; }, end, duration);
}

Tween RenderTweens::Fade(SpriteRenderer* renderer, float end, float duration) {
    if (Missing(renderer, "sprite renderer")) return {};
    Ref<SpriteRenderer> r(renderer);
    return Tweens::ToTarget<float>(
        renderer, [r] { return r->color.a; }, [r](float a) { r->color.a = a; }, end, duration);
}

} // namespace engine
