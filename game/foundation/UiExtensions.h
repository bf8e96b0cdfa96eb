#pragma once
// Convenience operations on UI rectangles, scroll views and animators. A null argument is logged and
// does nothing (or answers false / 0); GetAnimationClip answers null.
#include "game/Common.h"

#include <functional>
#include <string>

class MRectTransform {
public:
    // Whether `target` lies wholly outside the scroll view's rectangle (touching edges count as inside).
    static bool IsOutOfScrollView(const RectTransform* scrollRectTransform, const RectTransform* target);
    // How many world corners, in `camera`'s screen pixels, lie in [0, Screen::width) x [0, Screen::height).
    // A null camera takes the corners as screen points (an overlay canvas).
    static int CountCornersVisibleFrom(const RectTransform* rectTransform, const Camera* camera);
    static bool IsFullyVisibleFrom(const RectTransform* rectTransform, const Camera* camera);
    static bool IsVisibleFrom(const RectTransform* rectTransform, const Camera* camera);
};

class MScrollRect {
public:
    // Moves the content so that `target` comes into view: at once when timeAni is below 0 (onScrollDone is
    // not called), else by a tween of timeAni seconds that calls onScrollDone at every update.
    static void ScrollTo(ScrollRect* rect, const RectTransform* target,
                         RectTransform::Axis axis = RectTransform::Axis::Horizontal, float timeAni = -1,
                         Ease typeEase = Ease::InSine, std::function<void()> onScrollDone = nullptr);
    static void ToTop(ScrollRect* scrollRect);
    static void ToBottom(ScrollRect* scrollRect);
    static void ToLeft(ScrollRect* scrollRect);
    static void ToRight(ScrollRect* scrollRect);
};

class MAnimator {
public:
    // Cross-fades (speed relative to the state's length) unless exitInTransition and layer 0 is in a
    // transition, which is left to run.
    static void WaitPlay(Animator* animator, const std::string& animation, float speed, bool exitInTransition = true);
    // Cross-fades at once, speed relative to the state's length.
    static void ImmediatePlay(Animator* animator, const std::string& animation, float speed);
    // Cross-fades at once, speed in seconds.
    static void SamePlay(Animator* animator, const std::string& animation, float speed);
    // Jumps to the state's start without a transition (layer -1: the first layer holding it).
    static void HarshPlay(Animator* animator, const std::string& animation, int layer = -1);
    // The first clip of the animator's controller named `name`; null when none is.
    static AnimationClip* GetAnimationClip(const Animator* animator, const std::string& name);
};
