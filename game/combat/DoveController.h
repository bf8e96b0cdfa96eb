#pragma once
// A dove that idles and pecks until a body moving at 0.1 units a second or more comes into its
// trigger; then it flies 20 units off, up and away, and is switched off when it gets there.
#include "engine/content/Registry.h"
#include "game/Common.h"

class DoveController : public Behaviour {
public:
    COMPONENT_TYPE(DoveController)

    static constexpr float kScareSpeed = 0.1f;
    static constexpr float kFlyDistance = 20;
    static constexpr float kTurnTime = 0.1f;

    Ref<Animator> anim;
    Ref<Collider> col; // a trigger
    Ref<Rigidbody> rb;
    float minIdleTime = 1;
    float maxIdleTime = 3;
    float transitionDuration = 0.25f;
    float speed = 1; // units a second
    bool isFlying = false;

    void Fly();
    Routine IdlePeckRoutine();

    void Visit(Archive& a) override;

protected:
    void Start() override;
    void OnTriggerEnter(Collider* other) override;

private:
    RoutineHandle idleRoutine;
};
