/*
 * Counts the enabled listeners and warns when a second one joins, without switching either off;
 * the count, volume and pause are shared statics that a static reset puts back to 0, 1 and false.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"

namespace engine {

REGISTER_COMPONENT(AudioListener);

namespace {
int activeListeners = 0;
StaticReset resetListener([] {
    AudioListener::volume = 1;
    AudioListener::pause = false;
    activeListeners = 0;
});
} // namespace

int AudioListener::ActiveCount() {
    return activeListeners;
}

void AudioListener::OnEnable() {
    if (++activeListeners > 1)
        Log::Warning("more than one audio listener is active (" + gameObject()->name() +
                     "); there should be exactly one");
}

void AudioListener::OnDisable() {
    // A listener enabled before a reset may be disabled after it, so the count stops at zero.
    if (activeListeners > 0) --activeListeners;
}

} // namespace engine
