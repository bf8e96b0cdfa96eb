#pragma once
// The ear of the scene: one active listener, and the volume and pause switch of all audio.
#include "engine/content/Registry.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    COMPONENT_TYPE(AudioListener)
    // Scales every source (clamped to [0, 1] when mixed).
    static inline float volume = 1;
    // Holds every source that does not ignore it: no sound and no progress, isPlaying unchanged.
    static inline bool pause = false;

    // Listeners that are active and enabled.
    static int ActiveCount();

    void Visit(Archive&) override {}

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
