#pragma once
// A hit effect that goes back to the simple pool when its particle system stops (the system's stop
// action set to call back).
#include "engine/content/Registry.h"
#include "game/Common.h"

class AutoDisposeHitFx : public Behaviour, public engine::IParticleSystemStoppedHandler {
public:
    COMPONENT_TYPE(AutoDisposeHitFx)

    void OnParticleSystemStopped() override;

    void Visit(Archive&) override {}
};
