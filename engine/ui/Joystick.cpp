/*
 * Turns pointer presses and drags into a stick vector and keeps the handle in step with it. A
 * press is handled as a drag, so both store a new input and then place the handle; release and
 * disabling zero the input the same way. Snapping happens only when an axis is read, so the stored
 * input stays raw.
 */
#include "engine/ui/Joystick.h"

#include "engine/content/Archive.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

REGISTER_COMPONENT(Joystick);

namespace {
// sin(22.5 degrees): below this share of the input's length an axis snaps to 0.
constexpr float kSnapShare = 0.38268343f;
} // namespace

RectTransform* Joystick::Area() const {
    if (RectTransform* b = background.get()) return b;
    return rectTransform();
}

// For input (0.9, 0.3) the length is about 0.95 and the threshold about 0.36, so x reads 1 and y
// reads 0.
float Joystick::Snap(float value, float other) const {
    if (value == 0) return 0;
    const float length = std::sqrt(value * value + other * other);
    if (std::fabs(value) <= length * kSnapShare) return 0;
    return value > 0 ? 1.0f : -1.0f;
}

float Joystick::Horizontal() const {
    return snapX ? Snap(input.x, input.y) : input.x;
}

float Joystick::Vertical() const {
    return snapY ? Snap(input.y, input.x) : input.y;
}

void Joystick::OnPointerDown(PointerEventData& eventData) {
    OnDrag(eventData);
}

void Joystick::OnDrag(PointerEventData& eventData) {
    RectTransform* area = Area();
    if (!area) return;
    Vector2 local;
    if (!area->ScreenPointToLocal(eventData.position, local)) return;
    const Rect r = area->rect();
    const float radius = std::min(r.width, r.height) * 0.5f;
    if (radius <= 0) return;
    Vector2 v = (local - r.center()) / radius;
    if (axisOptions == AxisOptions::Horizontal) v.y = 0;
    if (axisOptions == AxisOptions::Vertical) v.x = 0;
    // Measured after the unused axis is dropped, so sideways movement cannot lift a one-axis stick
    // out of the dead zone.
    const float length = v.magnitude();
    if (length > 1) v = v / length;
    if (length < deadZone) v = Vector2::zero;
    input = v;
    PlaceHandle();
}

void Joystick::OnPointerUp(PointerEventData&) {
    Release();
}

void Joystick::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Joystick::OnDisable() {
    // Without this, a stick disabled while held would keep reporting its last input.
    Release();
    UiBehaviour::OnDisable();
}

void Joystick::Release() {
    input = Vector2::zero;
    PlaceHandle();
}

void Joystick::PlaceHandle() {
    RectTransform* h = handle.get();
    RectTransform* area = Area();
    if (!h || !area) return;
    const Rect r = area->rect();
    const float radius = std::min(r.width, r.height) * 0.5f;
    h->SetAnchoredPosition(input * radius * handleRange);
}

void Joystick::Visit(Archive& a) {
    a("background", background)("handle", handle)("handleRange", handleRange)("deadZone", deadZone);
    a("axisOptions", axisOptions)("snapX", snapX)("snapY", snapY);
}

} // namespace engine
