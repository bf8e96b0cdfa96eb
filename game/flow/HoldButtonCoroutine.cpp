/*
 * Times a press with one routine, which the release stops before it can raise the event.
 */
#include "game/flow/HoldButtonCoroutine.h"

REGISTER_COMPONENT(HoldButtonCoroutine);

void HoldButtonCoroutine::Visit(Archive& a) {
    a("requiredHoldTime", requiredHoldTime);
    a("target", target);
    a("method", method);
}

void HoldButtonCoroutine::OnPointerDown(PointerEventData&) {
    // A second press without a release starts the wait afresh instead of running two.
    StopRoutine(holdRoutine);
    holdRoutine = StartRoutine(HoldCheck());
}

void HoldButtonCoroutine::OnPointerUp(PointerEventData&) {
    StopRoutine(holdRoutine);
    holdRoutine = {};
}

Routine HoldButtonCoroutine::HoldCheck() {
    co_await WaitForSeconds{requiredHoldTime};
    holdRoutine = {};
    RaiseHold();
}

void HoldButtonCoroutine::RaiseHold() {
    onHold.Invoke();
    // An unset target is skipped silently; an unknown method name is logged.
    if (Behaviour* b = target.get(); b && !BehaviourMethods::Invoke(b, method))
        Log::Error("HoldButtonCoroutine: \"" + method + "\" is not a method of " + b->TypeName());
}
