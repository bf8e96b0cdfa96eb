#pragma once
// A scroll view: dragging moves `content` inside `viewport` (its own rect when none), with inertia
// after release and elastic or clamped edges. Positions are normalised: 0 shows the content's left
// (or bottom) edge, 1 its right (or top) edge.
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ScrollRect : public UiBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    COMPONENT_TYPE(ScrollRect)
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    using ScrollRectEvent = UiEvent<Vector2>;

    RectTransform* content() const { return contentRect.get(); }
    void SetContent(RectTransform* r) { contentRect = r; }
    RectTransform* viewport() const { return viewRect.get(); }
    void SetViewport(RectTransform* r) { viewRect = r; }
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f; // the share of velocity left after a second
    float scrollSensitivity = 1;
    ScrollRectEvent onValueChanged;

    const Vector2& velocity() const { return speed; }
    void SetVelocity(const Vector2& v) { speed = v; }
    void StopMovement() { speed = Vector2::zero; }
    bool IsDragging() const { return dragging; }

    Vector2 normalizedPosition() const {
        return Vector2(horizontalNormalizedPosition(), verticalNormalizedPosition());
    }
    void SetNormalizedPosition(const Vector2& v);
    float horizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 0); }
    float verticalNormalizedPosition() const { return NormalizedOnAxis(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 1); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void Visit(Archive& a) override;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    RectTransform* ViewRect() const;
    // The content's and the view's rects in the view's space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;
    // How far the content sits past the edges when moved by `delta` (zero when inside).
    Vector2 CalculateOffset(const Vector2& delta) const;
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(float value, int axis);
    void SetContentAnchoredPosition(Vector2 position);
    static float RubberDelta(float overStretching, float viewSize);
    void ReportIfMoved();

    Ref<RectTransform> contentRect;
    Ref<RectTransform> viewRect;
    Vector2 speed;
    bool dragging = false;
    Vector2 pointerStartLocal;
    Vector2 contentStart;
    Vector2 prevPosition;
    Vector2 lastReported;
    bool reportedOnce = false;
};

} // namespace engine
