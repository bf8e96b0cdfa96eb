#pragma once
// A procedural slap of a hand model: the hand swings from a pivot at the camera across the line to its
// target, hits, follows through and shrinks away.
#include "engine/content/Registry.h"
#include "game/Common.h"

#include <functional>

class HandSlapController : public Behaviour {
public:
    COMPONENT_TYPE(HandSlapController)

    float armLength = 2.5f;
    float swingAngle = 100;  // degrees
    float timeToHit = 0.12f; // seconds
    float timeToFollowThrough = 0.15f;
    float fadeOutTime = 0.1f;
    Ref<GameObject> pivot; // the shoulder, made when the component is created

    void PlaySlap(Transform* hitTarget, float angleDegrees, std::function<void()> onHit,
                  std::function<void()> onComplete);

    void Visit(Archive& a) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Tween TurnPivot(float degrees, float duration);
    Sequence slap;
};
