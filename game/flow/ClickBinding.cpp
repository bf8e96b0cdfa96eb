/*
 * Binds the click while enabled and looks the method up by name at each click, logging unknown
 * names.
 */
#include "game/flow/ClickBinding.h"

REGISTER_COMPONENT(ClickBinding);

void ClickBinding::OnEnable() {
    click.Bind(GetComponent<Button>(), &Button::onClick, [this] { Call(); });
}

void ClickBinding::Call() {
    Behaviour* b = target.get();
    if (!b) return;
    if (!BehaviourMethods::Invoke(b, method))
        Log::Error("ClickBinding: \"" + method + "\" is not a method of " + b->TypeName());
}
