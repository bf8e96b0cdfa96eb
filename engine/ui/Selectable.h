/*
 * Holds what the pointer-operated widgets share: the interactable flag, the pressed, hovered and
 * selected flags, and the graphic and colours that show the state. Pointer and selection events
 * come in through the handler interfaces, and currentSelectionState() gives the outcome as one
 * SelectionState. ApplyState is protected, so derived widgets such as Slider and Toggle can reach
 * it too.
 */
#pragma once
// Base of the widgets the pointer operates: interactable (and within interactable canvas groups), with a
// transition of its target graphic's tint between states.
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A forward declaration is enough here, as image() only returns a pointer.
class Image;

struct ColorBlock {
    Color normalColor = Color::white;
    // The tints are 8-bit steps divided by 255: 245/255 = 0.9607843 here, 200/255 = 0.7843137 for
    // pressed, and 128/255 = 0.5019608 for the disabled alpha.
    Color highlightedColor = Color(0.9607843f, 0.9607843f, 0.9607843f, 1);
    Color pressedColor = Color(0.7843137f, 0.7843137f, 0.7843137f, 1);
    Color selectedColor = Color(0.9607843f, 0.9607843f, 0.9607843f, 1);
    Color disabledColor = Color(0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f);
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    void Visit(Archive& a);
};

class Selectable : public UiBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    COMPONENT_TYPE(Selectable)

    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    // The widget's own flag alone; use IsInteractable() where the canvas groups must count as
    // well.
    bool interactable() const { return isInteractable; }
    void SetInteractable(bool value);
    // Interactable itself, and no enabled canvas group above says otherwise.
    bool IsInteractable() const;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Graphic* targetGraphic() const { return target.get(); }
    // Only stores the reference; no tint is applied to the new graphic or taken off the old one
    // here.
    void SetTargetGraphic(Graphic* g) { target = g; }
    Image* image() const;

    SelectionState currentSelectionState() const;
    // The raw flag, without regard to whether the widget is interactable.
    bool IsPressed() const { return pressed; }
    bool IsHighlighted() const { return hovered; }
    void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void Visit(Archive& a) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void ApplyState(bool instant);

private:
    bool isInteractable = true;
    Ref<Graphic> target;
    bool pressed = false;
    bool hovered = false;
    bool selected = false;
};

} // namespace engine
