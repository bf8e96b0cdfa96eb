#pragma once
// A component with a lifecycle: creation, enable, start, per-frame updates, disable, destroy, and
// routines.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    bool HasStarted() const { return started; }
    bool HasAwoken() const { return awoken; }

protected:
    Behaviour() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Physics messages, after the step that found them.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

private:
    friend class Engine;
    friend class GameObject;
    friend struct PhysicsDispatch;
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    bool enableNotified = false; // OnEnable ran and OnDisable has not yet
    int updateSlot = -1;         // place in the engine's creation-ordered update list
    long createdFrame = -1;
};

} // namespace engine
