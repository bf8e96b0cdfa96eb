/*
 * Builds tweens for UI components out of a getter, a setter, an end value and a duration, which go
 * to Tweens::ToTarget with the component as target. A null component is logged and gives back an
 * empty Tween instead. The lambdas hold the component as a raw pointer, so they depend on the
 * tween ending together with its target. Overloads for Image and Text forward to the Graphic
 * versions, and the position and size tweens can round what they write to whole units.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace engine {

namespace {
// True when the caller must give up; `what` is the function name that appears in the log line.
bool Missing(const void* target, const char* what) {
    if (target) return false;
    Log::Error(std::string("UiTweens::") + what + ": the target is null");
    return true;
}
// Rounds to the nearest whole number with halves away from zero: 2.5 gives 3 and -2.5 gives -3.
float Snap(float v, bool snapping) {
    return snapping ? std::round(v) : v;
}
} // namespace

Tween UiTweens::Fade(CanvasGroup* g, float endAlpha, float duration) {
    if (Missing(g, "Fade")) return {};
    return Tweens::ToTarget<float>(
        g, [g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, endAlpha, duration);
}

Tween UiTweens::Fade(Graphic* gr, float endAlpha, float duration) {
    if (Missing(gr, "Fade")) return {};
    return Tweens::ToTarget<float>(
        gr, [gr] { return gr->color().a; },
        [gr](float a) {
            // Reads the whole colour afresh on each write and replaces only alpha, so a colour
            // tween can change r, g and b meanwhile. The engine:: is needed because
            // UiTweens::Color hides the type's name here.
            engine::Color c = gr->color();
            c.a = a;
            gr->SetColor(c);
        },
        endAlpha, duration);
}

Tween UiTweens::Fade(Image* image, float endAlpha, float duration) {
    // The cast picks the Graphic overload, without which this would call itself; a null stays null
    // and is reported there.
    return Fade(static_cast<Graphic*>(image), endAlpha, duration);
}

Tween UiTweens::Fade(Text* text, float endAlpha, float duration) {
    return Fade(static_cast<Graphic*>(text), endAlpha, duration);
}

Tween UiTweens::Color(Graphic* gr, const engine::Color& end, float duration) {
    if (Missing(gr, "Color")) return {};
    return Tweens::ToTarget<engine::Color>(
        gr, [gr] { return gr->color(); }, [gr](engine::Color c) { gr->SetColor(c); }, end, duration);
}

Tween UiTweens::Color(Image* image, const engine::Color& end, float duration) {
    return Color(static_cast<Graphic*>(image), end, duration);
}

Tween UiTweens::Color(Text* text, const engine::Color& end, float duration) {
    return Color(static_cast<Graphic*>(text), end, duration);
}

Tween UiTweens::FillAmount(Image* image, float end, float duration) {
    if (Missing(image, "FillAmount")) return {};
    // Only the end is limited to 0..1, so asking for 1.5 fills to 1.
    return Tweens::ToTarget<float>(
        image, [image] { return image->fillAmount(); }, [image](float v) { image->SetFillAmount(v); },
        Mathf::Clamp01(end), duration);
}

Tween UiTweens::AnchorPos(RectTransform* rt, const Vector2& end, float duration, bool snapping) {
    if (Missing(rt, "AnchorPos")) return {};
    return Tweens::ToTarget<Vector2>(
        rt, [rt] { return rt->anchoredPosition(); },
        [rt, snapping](Vector2 v) {
            // Rounding is applied to the value written, not to the end passed on: with snapping an
            // end of 10.4 is written as 10.
            rt->SetAnchoredPosition(Vector2(Snap(v.x, snapping), Snap(v.y, snapping)));
        },
        end, duration);
}

Tween UiTweens::AnchorPosX(RectTransform* rt, float end, float duration, bool snapping) {
    if (Missing(rt, "AnchorPosX")) return {};
    return Tweens::ToTarget<float>(
        rt, [rt] { return rt->anchoredPosition().x; },
        [rt, snapping](float x) {
            // The current y is read at each write, so a tween of y can run on the same rect at the
            // same time.
            rt->SetAnchoredPosition(Vector2(Snap(x, snapping), rt->anchoredPosition().y));
        },
        end, duration);
}

Tween UiTweens::AnchorPosY(RectTransform* rt, float end, float duration, bool snapping) {
    if (Missing(rt, "AnchorPosY")) return {};
    return Tweens::ToTarget<float>(
        rt, [rt] { return rt->anchoredPosition().y; },
        [rt, snapping](float y) {
            // The mirror of AnchorPosX: x is kept as it stands at the moment of the write.
            rt->SetAnchoredPosition(Vector2(rt->anchoredPosition().x, Snap(y, snapping)));
        },
        end, duration);
}

Tween UiTweens::AnchorPos3D(RectTransform* rt, const Vector3& end, float duration, bool snapping) {
    if (Missing(rt, "AnchorPos3D")) return {};
    return Tweens::ToTarget<Vector3>(
        rt, [rt] { return rt->anchoredPosition3D(); },
        [rt, snapping](Vector3 v) {
            rt->SetAnchoredPosition3D(Vector3(Snap(v.x, snapping), Snap(v.y, snapping), Snap(v.z, snapping)));
        },
        end, duration);
}

Tween UiTweens::SizeDelta(RectTransform* rt, const Vector2& end, float duration, bool snapping) {
    if (Missing(rt, "SizeDelta")) return {};
    return Tweens::ToTarget<Vector2>(
        rt, [rt] { return rt->sizeDelta(); },
        [rt, snapping](Vector2 v) { rt->SetSizeDelta(Vector2(Snap(v.x, snapping), Snap(v.y, snapping))); },
        end, duration);
}

} // namespace engine
