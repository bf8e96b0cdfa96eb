#pragma once
// An on-screen stick driven by the pointer: pressing or dragging inside its background moves the handle
// and gives horizontal and vertical values in [-1, 1]; releasing brings both back to 0.
//
// The values are the pointer's offset from the background's centre over its radius (half the smaller
// side), at most 1 long and 0 inside the dead zone. An axis with snapping reads -1, 0 or 1: 0 when the
// stick leans toward the other axis by more than 67.5 degrees, so the two snapped axes give eight
// directions.
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

class Joystick : public UiBehaviour,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler,
                 public IInitializePotentialDragHandler {
public:
    COMPONENT_TYPE(Joystick)

    // Editor fields.
    Ref<RectTransform> background; // null: this object's rect
    Ref<RectTransform> handle;     // moved with the stick, optional
    float handleRange = 1;         // how far the handle travels, in background radii
    float deadZone = 0;            // input shorter than this reads 0
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;

    float Horizontal() const;
    float Vertical() const;
    Vector2 Direction() const { return Vector2(Horizontal(), Vertical()); }
    // The input before snapping.
    const Vector2& RawInput() const { return input; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void Visit(Archive& a) override;

protected:
    void OnDisable() override;

private:
    RectTransform* Area() const;
    void Release();
    float Snap(float value, float other) const;
    void PlaceHandle();

    Vector2 input;
};

} // namespace engine
