#pragma once
// Relays the events of a hand-animation scene to the boss room: the impact of each blow starts the
// room's step.
#include "engine/audio/Audio.h"
#include "engine/content/Registry.h"
#include "game/Common.h"

#include <functional>

class HandBossSceneController : public Behaviour {
public:
    COMPONENT_TYPE(HandBossSceneController)

    std::function<void()> onImpact; // set by the room
    std::function<void()> onHurt;   // kept; nothing sets it
    AssetRef<AudioClip> hurtClip;

    // Animation events.
    void OnImpact();
    void OnHurt();
    void PlayAutio(AudioClip* clip);

    void Visit(Archive& a) override { a("hurtClip", hurtClip); }
};
