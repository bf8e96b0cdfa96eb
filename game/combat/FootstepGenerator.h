#pragma once
// Footsteps for anything that moves: a step sounds as soon as the object starts moving, then every
// stepInterval while it moves faster than moveThreshold.
#include "engine/content/Registry.h"
#include "game/Common.h"

#include <vector>

class FootstepGenerator : public Behaviour {
public:
    COMPONENT_TYPE(FootstepGenerator)

    std::vector<AssetRef<AudioClip>> footstepSounds;
    float stepInterval = 0.5f;
    float moveThreshold = 0.05f; // units a second
    float _stepTimer = 0;
    Vector3 _lastPosition;

    void HandleFootsteps();
    void PlayFootstepSound();

    void Visit(Archive& a) override;

protected:
    void Start() override;
    void Update() override;
};
