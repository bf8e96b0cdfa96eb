#pragma once
// A pooled effect player: plays one clip on its audio source and, unless asked otherwise, returns itself
// to the pool once the clip's length has passed in game time.
#include "engine/audio/Audio.h"
#include "engine/content/Registry.h"
#include "engine/tween/Tweens.h"
#include "game/Common.h"

class SoundObject : public Behaviour {
public:
    COMPONENT_TYPE(SoundObject)

    Ref<AudioSource> audioSource;
    float timeClip = 0; // seconds: the length of the clip being played
    bool IsPlaying = false;

    // Plays `clip` at `vol`; when not looping, stops and returns to the pool after the clip's length.
    // A missing clip (or source) is logged and the player goes back to the pool at once.
    void PlayAudio(AudioClip* clip, float vol, bool loop = false);
    // Nothing while playing; otherwise as PlayAudio, but the player only stops and stays out of the pool.
    void PlayAudioNotDepawn(AudioClip* clip, float vol, bool loop = false);
    // As PlayAudio, the volume rising from 0 to `vol` over 2 s of unscaled time.
    void PlayAudioFadeIn(AudioClip* clip, float vol, bool loop = false);
    // One play with the source's looping off; with `loop`, heard `quantityLoop` times in full and then
    // stopped (the player stays out of the pool); without it, stop and return as PlayAudio.
    void PlayAudioLoopCount(AudioClip* clip, float vol, bool loop = false, int quantityLoop = 0);
    // Restarts the clip the source has; when not looping, stops and returns after its length.
    void StartAudio(bool loop = false);
    // Stops the source and every timed routine of this player.
    void StopAudio();
    void SetVolume(float volume);

    void Visit(Archive& a) override;

protected:
    void OnDisable() override;

private:
    // False (logged, and returned to the pool when `despawnOnFail`) without a clip or a source.
    bool Begin(AudioClip* clip, bool loop, const char* what, bool despawnOnFail);
    Routine StopAfter(float seconds, bool despawn);
    Routine RepeatClip(int quantityLoop);

    Tween fade;
};
