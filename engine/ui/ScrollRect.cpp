/*
 * Moves a content rect inside a view rect by rewriting the content's anchored position. Drag,
 * wheel and LateUpdate work out a wanted position, correct it with CalculateOffset according to
 * the movement type, and write it through SetContentAnchoredPosition, while the normalised setters
 * shift the content directly. Bounds are compared in the view's local space. The `dragging` flag,
 * set and cleared by the drag handlers, decides whether LateUpdate measures speed from the
 * content's movement or spends that speed on coasting and springing back.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/content/Archive.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

REGISTER_COMPONENT(ScrollRect);

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewRect.get()) return v;
    return rectTransform();
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* v = ViewRect();
    return v ? v->rect() : Rect();
}

// Takes the box around the four corners after bringing them from world into view space, so a
// rotated or scaled content is measured by its extent there.
Rect ScrollRect::ContentBounds() const {
    RectTransform* c = contentRect.get();
    RectTransform* v = ViewRect();
    if (!c || !v) return Rect();
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    Vector2 lo(Mathf::Infinity, Mathf::Infinity), hi(Mathf::NegativeInfinity, Mathf::NegativeInfinity);
    for (const Vector3& w : corners) {
        Vector3 p = v->InverseTransformPoint(w);
        lo = Vector2::Min(lo, Vector2(p.x, p.y));
        hi = Vector2::Max(hi, Vector2(p.x, p.y));
    }
    // Content smaller than the view counts as the view's size, grown around its pivot.
    Rect view = ViewBounds();
    Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // With a view 100 high, content 40 high and pivot y 1, the excess of 60 all goes below, so
        // short content rests at the top.
        float excess = view.size()[axis] - (hi[axis] - lo[axis]);
        if (excess > 0) {
            lo[axis] -= excess * pivot[axis];
            hi[axis] += excess * (1 - pivot[axis]);
        }
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

// The result is the correction to add, so its sign is opposite to the overshoot. With the view at
// 0..100 and content at 0..300, a delta of 20 puts the low edge at 20 and gives -20.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Rect cb = ContentBounds();
    Rect vb = ViewBounds();
    Vector2 lo = cb.min(), hi = cb.max();
    bool moves[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!moves[axis]) continue;
        lo[axis] += delta[axis];
        hi[axis] += delta[axis];
        if (lo[axis] > vb.min()[axis] + 0.001f)
            offset[axis] = vb.min()[axis] - lo[axis];
        else if (hi[axis] < vb.max()[axis] - 0.001f)
            offset[axis] = vb.max()[axis] - hi[axis];
    }
    return offset;
}

float ScrollRect::NormalizedOnAxis(int axis) const {
    Rect cb = ContentBounds();
    Rect vb = ViewBounds();
    float hidden = cb.size()[axis] - vb.size()[axis];
    // Nothing is hidden, so there is no range to divide by and the answer is one end or the other.
    if (hidden <= 0.001f) return vb.min()[axis] > cb.min()[axis] ? 1.0f : 0.0f;
    return (vb.min()[axis] - cb.min()[axis]) / hidden;
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
    RectTransform* c = contentRect.get();
    if (!c) return;
    Rect cb = ContentBounds();
    Rect vb = ViewBounds();
    float hidden = cb.size()[axis] - vb.size()[axis];
    // Inverse of NormalizedOnAxis: 0 lines up the low edges, 1 the high edges. With 200 hidden and
    // a view starting at -50, 0.5 asks for a content minimum of -150. The value isn't clamped
    // here.
    float wantedMin = vb.min()[axis] - value * hidden;
    float shift = wantedMin - cb.min()[axis];
    if (std::fabs(shift) <= 0.01f) return;
    Vector2 p = c->anchoredPosition();
    p[axis] += shift;
    c->SetAnchoredPosition(p);
    // Left-over speed would carry the content away from the position just set.
    speed[axis] = 0;
    ReportIfMoved();
}

void ScrollRect::SetNormalizedPosition(const Vector2& v) {
    // The axes are written and reported one after the other, so a move on both can raise
    // onValueChanged twice, the first time with the old y.
    SetNormalizedOnAxis(v.x, 0);
    SetNormalizedOnAxis(v.y, 1);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = contentRect.get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (!(position == now)) c->SetAnchoredPosition(position);
}

// Turns an overshoot into a smaller one that approaches viewSize but never reaches it. For 100
// past the edge of a view of 100: (1 - 1 / 1.55) * 100, about 35.5.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           Mathf::Sign(overStretching);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    speed = Vector2::zero;
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsActive()) return;
    RectTransform* v = ViewRect();
    RectTransform* c = contentRect.get();
    if (!v || !c) return;
    // These two starting points belong together: OnDrag adds the pointer's whole movement since
    // then to contentStart. If the conversion fails, `dragging` isn't set here.
    if (!v->ScreenPointToLocal(eventData.position, pointerStartLocal)) return;
    contentStart = c->anchoredPosition();
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging || eventData.button != PointerEventData::InputButton::Left || !IsActive()) return;
    RectTransform* v = ViewRect();
    RectTransform* c = contentRect.get();
    if (!v || !c) return;
    Vector2 local;
    if (!v->ScreenPointToLocal(eventData.position, local)) return;
    Vector2 position = contentStart + (local - pointerStartLocal);
    Vector2 offset = CalculateOffset(position - c->anchoredPosition());
    // Puts the content back at the edge; the elastic step then returns part of the overshoot. At
    // 20 past the low edge of a view of 100, offset is -20, RubberDelta gives about -9.9, and the
    // content stops 9.9 past the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Rect vb = ViewBounds();
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], vb.size()[axis]);
    }
    SetContentAnchoredPosition(position);
    ReportIfMoved();
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    // IsActive isn't asked here, so the flag is cleared even if the component went inactive during
    // the drag.
    if (eventData.button != PointerEventData::InputButton::Left) return;
    dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    RectTransform* c = contentRect.get();
    if (!IsActive() || !c) return;
    Vector2 delta = eventData.scrollDelta;
    delta.y *= -1; // wheel away from the user scrolls the content down
    // With one free axis the larger of the two deltas drives it: (3, -1) on a vertical view
    // becomes y = 3.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = c->anchoredPosition() + delta * scrollSensitivity;
    // Elastic content may overshoot here; LateUpdate springs it back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
    ReportIfMoved();
}

void ScrollRect::OnEnable() {
    UiBehaviour::OnEnable();
    if (RectTransform* c = contentRect.get()) prevPosition = c->anchoredPosition();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = contentRect.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime;
    Vector2 offset = CalculateOffset(Vector2::zero);
    if (!dragging && dt > 0 && (!(offset == Vector2::zero) || !(speed == Vector2::zero))) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float v = speed[axis];
                float smooth = elasticity;
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], v, smooth,
                                                   Mathf::Infinity, dt);
                if (std::fabs(v) < 1) v = 0;
                speed[axis] = v;
            } else if (inertia) {
                // Raising to dt makes the decay independent of frame rate: at 0.135, half a second
                // leaves about 0.37 of the speed, and two such steps leave 0.135.
                speed[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(speed[axis]) < 1) speed[axis] = 0;
                position[axis] += speed[axis] * dt;
            } else {
                speed[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging && inertia && dt > 0) {
        Vector2 newVelocity = (c->anchoredPosition() - prevPosition) / dt;
        // Blends towards the newest velocity, by a fifth at dt 0.02, so one uneven frame before
        // release doesn't decide the coasting speed.
        speed = Vector2::Lerp(speed, newVelocity, dt * 10);
    }
    // Must follow the velocity step, which needs last frame's position.
    prevPosition = c->anchoredPosition();
    ReportIfMoved();
}

void ScrollRect::ReportIfMoved() {
    RectTransform* c = contentRect.get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    if (reportedOnce && now == lastReported) return;
    bool first = !reportedOnce;
    // Stored before Invoke, so a listener that moves the content re-enters with an up-to-date
    // record. The first call just records the position and raises nothing.
    lastReported = now;
    reportedOnce = true;
    if (!first) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::Visit(Archive& a) {
    a("content", contentRect);
    a("viewport", viewRect);
    a("horizontal", horizontal);
    a("vertical", vertical);
    a("movementType", movementType);
    a("elasticity", elasticity);
    a("inertia", inertia);
    a("decelerationRate", decelerationRate);
    a("scrollSensitivity", scrollSensitivity);
}

} // namespace engine
