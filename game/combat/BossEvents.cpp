/*
 * Runs a scene hook's calls in list order, each one switching its object first and then invoking
 * its method by name.
 */
#include "game/combat/BossEvents.h"

void SceneCall::Invoke() const {
    if (GameObject* go = object.get()) go->SetActive(active);
    Behaviour* b = target.get();
    if (!b || method.empty()) return;
    if (!BehaviourMethods::Invoke(b, method))
        Log::Error("SceneCall: \"" + method + "\" is not a method of " + b->TypeName());
}

void SceneEvent::Invoke() const {
    // Iterates over a copy, so a call that edits this event's list cannot invalidate the loop.
    const std::vector<SceneCall> snapshot = calls;
    for (const SceneCall& call : snapshot)
        call.Invoke();
}
