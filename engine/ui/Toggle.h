#pragma once
// An on/off switch: a click flips it; its graphic (a check mark) shows when on.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    COMPONENT_TYPE(Toggle)
    enum class ToggleTransition { None = 0, Fade = 1 };
    using ToggleEvent = UiEvent<bool>;

    bool isOn() const { return on; }
    // Calls onValueChanged when the value changes.
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* group() const { return toggleGroup.get(); }
    void SetGroup(ToggleGroup* g);
    Graphic* graphic() const { return checkmark.get(); }
    void SetGraphic(Graphic* g);
    ToggleTransition toggleTransition = ToggleTransition::Fade;
    ToggleEvent onValueChanged;

    void OnPointerClick(PointerEventData& eventData) override;
    void Visit(Archive& a) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();
    bool on = true;
    Ref<ToggleGroup> toggleGroup;
    Ref<Graphic> checkmark;
};

} // namespace engine
