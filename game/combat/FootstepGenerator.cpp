/*
 * Derives speed from the change in position between frames, so it needs no body or agent, and uses
 * a countdown to space the step sounds.
 */
#include "game/combat/FootstepGenerator.h"

#include "game/foundation/FlowEvents.h"
#include "game/foundation/SoundManager.h"

REGISTER_COMPONENT(FootstepGenerator);

void FootstepGenerator::Visit(Archive& a) {
    a("footstepSounds", footstepSounds)("stepInterval", stepInterval)("moveThreshold", moveThreshold);
}

void FootstepGenerator::Start() {
    // Without this the first frame would measure the distance from the default position and could
    // sound a false step.
    _lastPosition = transform()->position();
}

void FootstepGenerator::Update() {
    HandleFootsteps();
}

void FootstepGenerator::HandleFootsteps() {
    const Vector3 here = transform()->position();
    const float dt = Time::deltaTime;
    // A paused frame moves nothing and has no speed.
    const float speed = dt > 0 ? Vector3::Distance(_lastPosition, here) / dt : 0;
    if (speed > moveThreshold) {
        _stepTimer -= dt;
        // At rest the timer is 0, so the first moving frame sounds at once; the next step waits
        // for stepInterval.
        if (_stepTimer <= 0) {
            PlayFootstepSound();
            _stepTimer = stepInterval;
        }
    } else {
        _stepTimer = 0;
    }
    // Stored in resting frames too, so that speed always covers a single frame.
    _lastPosition = here;
}

void FootstepGenerator::PlayFootstepSound() {
    if (footstepSounds.empty()) return;
    if (Manager::SoundManager* sound = FlowEvents::GameSoundManager())
        sound->PlayRandomSoundFX(footstepSounds);
}
