#include "game/flow/ClickBinding.h"

REGISTER_COMPONENT(ClickBinding);

void ClickBinding::OnEnable() {
    Unbind();
    Button* button = GetComponent<Button>();
    if (!button) return;
    bound = button;
    token = button->onClick.AddListener([this] { Call(); });
}

void ClickBinding::Call() {
    Behaviour* b = target.get();
    if (!b) return;
    if (!BehaviourMethods::Invoke(b, method))
        Log::Error("ClickBinding: \"" + method + "\" is not a method of " + b->TypeName());
}

void ClickBinding::Unbind() {
    if (Button* b = bound.get()) b->onClick.RemoveListener(token);
    bound = nullptr;
    token = 0;
}
