#pragma once
// A value between minValue and maxValue, set by pressing or dragging along the slider; the fill rect
// grows to the value and the handle sits at it.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    COMPONENT_TYPE(Slider)
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    using SliderEvent = UiEvent<float>;

    float value() const { return current; }
    // Clamped (and rounded with wholeNumbers); calls onValueChanged when the value changes.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float minValue() const { return minimum; }
    void SetMinValue(float v);
    float maxValue() const { return maximum; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return whole; }
    void SetWholeNumbers(bool v);
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    Direction direction() const { return dir; }
    void SetDirection(Direction d);
    RectTransform* fillRect() const { return fill.get(); }
    void SetFillRect(RectTransform* r);
    RectTransform* handleRect() const { return handle.get(); }
    void SetHandleRect(RectTransform* r);
    SliderEvent onValueChanged;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void Visit(Archive& a) override;

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    int axis() const { return (dir == Direction::LeftToRight || dir == Direction::RightToLeft) ? 0 : 1; }
    bool reversed() const { return dir == Direction::RightToLeft || dir == Direction::TopToBottom; }

    float minimum = 0;
    float maximum = 1;
    bool whole = false;
    float current = 0;
    Direction dir = Direction::LeftToRight;
    Ref<RectTransform> fill;
    Ref<RectTransform> handle;
};

} // namespace engine
