/*
 * Static helpers over UI rectangles, scroll views and animators that keep no state of their own.
 * The rectangle tests work from the four world corners, either as an enclosing box or as points
 * counted on the screen. ScrollTo works out a content position in the scroll view's local space
 * and applies it at once or by a tween. The animator helpers check their arguments and pass on to
 * the engine's fade and play calls.
 */
#include "game/foundation/UiExtensions.h"

#include "engine/input/Screen.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

void Missing(const char* what) { Log::Error(fmt::format("[{}] called without its object", what)); }

struct Box {
    float left, right, bottom, top;
};

// Takes the extremes over all four corners, so a rotated or mirrored rectangle still gives an
// ordered, axis-aligned box, which may be larger than the shape itself.
Box WorldBox(const RectTransform* rt) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    // Seeded with a real corner; starting from zeros would pull the box towards the world origin.
    Box b{c[0].x, c[0].x, c[0].y, c[0].y};
    for (const Vector3& p : c) {
        b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
        b.bottom = std::min(b.bottom, p.y), b.top = std::max(b.top, p.y);
    }
    return b;
}

} // namespace

// ---- MRectTransform

bool MRectTransform::IsOutOfScrollView(const RectTransform* scrollRectTransform, const RectTransform* target) {
    // The comma operator logs first and then yields the answer.
    if (!scrollRectTransform || !target) return Missing("MRectTransform::IsOutOfScrollView"), false;
    const Box view = WorldBox(scrollRectTransform);
    const Box item = WorldBox(target);
    // Being apart on one axis is enough. With a view from x 0 to 100, an item whose left edge is
    // at 100 still counts as inside; at 100.5 it is out.
    return item.bottom > view.top || item.top < view.bottom || item.left > view.right || item.right < view.left;
}

int MRectTransform::CountCornersVisibleFrom(const RectTransform* rectTransform, const Camera* camera) {
    if (!rectTransform) return Missing("MRectTransform::CountCornersVisibleFrom"), 0;
    Vector3 corners[4];
    rectTransform->GetWorldCorners(corners);
    const float width = static_cast<float>(Screen::width), height = static_cast<float>(Screen::height);
    int visible = 0;
    for (const Vector3& corner : corners) {
        const Vector3 p = camera ? camera->WorldToScreenPoint(corner) : corner;
        // On a screen 1080 pixels wide, x = 1079.5 counts and x = 1080 doesn't.
        if (p.x >= 0 && p.x < width && p.y >= 0 && p.y < height) ++visible;
    }
    return visible;
}

bool MRectTransform::IsFullyVisibleFrom(const RectTransform* rectTransform, const Camera* camera) {
    // Four corners on the screen prove the whole rectangle is on it, since the screen area is
    // convex.
    return CountCornersVisibleFrom(rectTransform, camera) == 4;
}

bool MRectTransform::IsVisibleFrom(const RectTransform* rectTransform, const Camera* camera) {
    return CountCornersVisibleFrom(rectTransform, camera) > 0;
}

// ---- MScrollRect

void MScrollRect::ScrollTo(ScrollRect* rect, const RectTransform* target, RectTransform::Axis axis, float timeAni,
                           Ease typeEase, std::function<void()> onScrollDone) {
    RectTransform* content = rect ? rect->content() : nullptr;
    if (!content || !target) return Missing("MScrollRect::ScrollTo");
    // Brings pending layout up to date before the positions and sizes below are read.
    Canvas::ForceUpdateCanvases();

    const Transform* view = rect->transform();
    const Vector3 contentAt = view->InverseTransformPoint(content->position());
    const Vector3 targetAt = view->InverseTransformPoint(target->position());
    // Both points are in the scroll view's local space, so its own placement and scale drop out.
    // Content at y 0 with the target at y -300 gives d.y = 300.
    const Vector2 d(contentAt.x - targetAt.x, contentAt.y - targetAt.y);

    // Starting from the current position keeps the axis that isn't scrolled unchanged.
    Vector2 goal = content->anchoredPosition();
    if (axis == RectTransform::Axis::Horizontal) {
        goal.x = d.x;
    } else {
        // Without a viewport, the scroll rect's own rectangle is measured.
        const RectTransform* viewport = rect->viewport() ? rect->viewport() : GetRectTransform(rect);
        const float viewHeight = viewport ? viewport->rect().height : 0;
        const float top = -(viewHeight * content->anchorMin().y);
        const float bottom = top - (content->rect().height - viewHeight);
        // Holds the goal between bottom and top. For a view height of 400, content height of 1000
        // and anchorMin().y of 0, the range is -600 to 0, so a d.y of -700 becomes -600.
        goal.y = d.y > top ? top : (d.y < bottom ? bottom : d.y);
    }

    // The default of -1 comes this way; a time of 0 still goes through the tween.
    if (timeAni < 0) {
        content->SetAnchoredPosition(goal);
        return;
    }
    Tween tween = UiTweens::AnchorPos(content, goal, timeAni).SetEase(typeEase);
    // An empty std::function isn't attached, because calling one throws.
    if (onScrollDone) tween.OnUpdate(std::move(onScrollDone));
}

void MScrollRect::ToTop(ScrollRect* scrollRect) {
    if (!scrollRect) return Missing("MScrollRect::ToTop");
    // The vertical scale runs from 0 at the bottom to 1 at the top, the horizontal one from 0 at
    // the left to 1 at the right.
    scrollRect->SetVerticalNormalizedPosition(1);
}

void MScrollRect::ToBottom(ScrollRect* scrollRect) {
    if (!scrollRect) return Missing("MScrollRect::ToBottom");
    scrollRect->SetVerticalNormalizedPosition(0);
}

void MScrollRect::ToLeft(ScrollRect* scrollRect) {
    if (!scrollRect) return Missing("MScrollRect::ToLeft");
    scrollRect->SetHorizontalNormalizedPosition(0);
}

void MScrollRect::ToRight(ScrollRect* scrollRect) {
    if (!scrollRect) return Missing("MScrollRect::ToRight");
    scrollRect->SetHorizontalNormalizedPosition(1);
}

// ---- MAnimator

void MAnimator::WaitPlay(Animator* animator, const std::string& animation, float speed, bool exitInTransition) {
    if (!animator) return Missing("MAnimator::WaitPlay");
    if (exitInTransition && animator->IsInTransition(0)) return;
    animator->CrossFade(animation, speed);
}

void MAnimator::ImmediatePlay(Animator* animator, const std::string& animation, float speed) {
    if (!animator) return Missing("MAnimator::ImmediatePlay");
    // A speed of 0.25 on a state 2 s long fades for 0.5 s here, but for 0.25 s in SamePlay.
    animator->CrossFade(animation, speed);
}

void MAnimator::SamePlay(Animator* animator, const std::string& animation, float speed) {
    if (!animator) return Missing("MAnimator::SamePlay");
    animator->CrossFadeInFixedTime(animation, speed);
}

void MAnimator::HarshPlay(Animator* animator, const std::string& animation, int layer) {
    if (!animator) return Missing("MAnimator::HarshPlay");
    animator->Play(animation, layer, 0);
}

// Unlike the methods above, this gives null without a log when the animator or its controller is
// absent.
AnimationClip* MAnimator::GetAnimationClip(const Animator* animator, const std::string& name) {
    const RuntimeAnimatorController* controller = animator ? animator->runtimeAnimatorController() : nullptr;
    if (!controller) return nullptr;
    for (AnimationClip* clip : controller->animationClips())
        if (clip && clip->name() == name) return clip;
    return nullptr;
}
