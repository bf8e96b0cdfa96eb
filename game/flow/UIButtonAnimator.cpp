/*
 * Scales the button on press and release. Both handlers replace currentTween, so one tween at a
 * time drives the scale, and both work from originalScale, not the current scale, so quick taps
 * cannot make the button drift in size.
 */
#include "game/flow/UIButtonAnimator.h"

REGISTER_COMPONENT(UIButtonAnimator);

void UIButtonAnimator::Visit(Archive& a) {
    a("pressedScale", pressedScale);
    a("duration", duration);
    a("easeType", easeType);
    a("usePunchOnRelease", usePunchOnRelease);
    a("punchAmount", punchAmount);
}

// A button at scale zero in the editor (shown later by an animation) still presses around scale one.
void UIButtonAnimator::Awake() {
    originalScale = transform()->localScale();
    if (originalScale.sqrMagnitude() < 1e-10f) originalScale = Vector3::one;
}

void UIButtonAnimator::OnPointerDown(PointerEventData&) {
    if (currentTween.IsActive()) currentTween.Kill();
    currentTween =
        Tweens::Scale(transform(), originalScale * pressedScale, duration).SetEase(easeType).SetUpdate(true);
}

void UIButtonAnimator::OnPointerUp(PointerEventData&) {
    if (currentTween.IsActive()) currentTween.Kill();
    if (usePunchOnRelease) {
        // The punch returns to the scale it began at: started from a pressed 0.9, it would leave
        // the button at 0.9.
        transform()->SetLocalScale(originalScale);
        currentTween = Tweens::PunchScale(transform(), punchAmount, 0.2f, 10, 1).SetUpdate(true);
    } else {
        currentTween = Tweens::Scale(transform(), originalScale, duration).SetEase(easeType).SetUpdate(true);
    }
}

void UIButtonAnimator::OnDisable() {
    if (currentTween.IsActive()) currentTween.Kill();
    // A killed tween stops halfway, so a button disabled while pressed is put back to its rest
    // scale by hand.
    transform()->SetLocalScale(originalScale);
}
