#pragma once
// A tactile press for a button: it shrinks while pressed and springs back when released, on unscaled
// time, so buttons answer while the game is paused.
#include "game/Common.h"

class UIButtonAnimator : public Behaviour,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
public:
    COMPONENT_TYPE(UIButtonAnimator)

    float pressedScale = 0.9f;
    float duration = 0.1f;
    Ease easeType = Ease::OutQuad;
    bool usePunchOnRelease = true;
    Vector3 punchAmount = Vector3(0.1f, 0.1f, 0);
    Vector3 originalScale = Vector3::one; // the rest scale, taken when the component wakes
    Tween currentTween;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    void Visit(Archive& a) override;

protected:
    void Awake() override;
    void OnDisable() override;
};
