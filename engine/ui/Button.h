#pragma once
// A button: a click on it (press and release on it) calls onClick, unless it is not interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    COMPONENT_TYPE(Button)
    using ButtonClickedEvent = UiEvent<>;
    ButtonClickedEvent onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

} // namespace engine
