/*
 * Passes enable switches to the engine and routine calls to Routines, with this behaviour as the
 * owner that StopAllRoutines later stops by.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Behaviour::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    Engine::Get().BehaviourEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const { return isEnabled && gameObject() && gameObject()->activeInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    // Only the object's activity is tested, so a disabled behaviour on an active object can still
    // start routines.
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Log::Warning("routine not started: " + name() + " is inactive");
        return {};
    }
    return Routines::Start(std::move(routine), this);
}

void Behaviour::StopRoutine(RoutineHandle handle) { Routines::Stop(handle); }

void Behaviour::StopAllRoutines() { Routines::StopAll(this); }

} // namespace engine
