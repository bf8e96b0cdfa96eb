#pragma once
// One bone of a jiggle chain: after the animation it springs toward where it sits on the bone before
// it (damped), while its rotation follows that bone rigidly.
#include "engine/content/Registry.h"
#include "game/Common.h"

class JiggleNode : public Behaviour {
public:
    COMPONENT_TYPE(JiggleNode)

    // Longest step the spring takes: a longer frame (a hitch, a pause) is taken as this long, since the
    // explicit spring grows without bound once damping × step passes 1.
    static constexpr float kMaxStep = 1.0f / 30.0f;

    Ref<Transform> target; // the bone it follows
    float stiffness = 100;
    float damping = 10;
    Vector3 velocity;
    Vector3 localOffset;
    Quaternion localRotationOffset;

    void Setup(Transform* targetBone);
    void Step(float dt);

    void Visit(Archive& a) override;

protected:
    void LateUpdate() override;
};
