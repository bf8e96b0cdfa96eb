#pragma once
// Tweens of UI values. Each has its component as target: it dies with it and Tweens::Kill(component)
// finds it. Values are read when the tween starts.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Text;

struct UiTweens {
    static Tween Fade(CanvasGroup* group, float endAlpha, float duration);
    static Tween Fade(Graphic* graphic, float endAlpha, float duration);
    static Tween Fade(Image* image, float endAlpha, float duration);
    static Tween Fade(Text* text, float endAlpha, float duration);
    static Tween Color(Graphic* graphic, const engine::Color& end, float duration);
    static Tween Color(Image* image, const engine::Color& end, float duration);
    static Tween Color(Text* text, const engine::Color& end, float duration);
    static Tween FillAmount(Image* image, float end, float duration);
    static Tween AnchorPos(RectTransform* rt, const Vector2& end, float duration, bool snapping = false);
    static Tween AnchorPosX(RectTransform* rt, float end, float duration, bool snapping = false);
    static Tween AnchorPosY(RectTransform* rt, float end, float duration, bool snapping = false);
    static Tween AnchorPos3D(RectTransform* rt, const Vector3& end, float duration, bool snapping = false);
    static Tween SizeDelta(RectTransform* rt, const Vector2& end, float duration, bool snapping = false);
};

} // namespace engine
