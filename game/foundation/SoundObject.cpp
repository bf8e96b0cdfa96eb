/*
 * Runs one clip on one audio source and times its end by the clip's length, not by asking the
 * source. The play methods go through Begin, which checks and starts the source, then they set the
 * volume and length and start a routine that ends the play. StopAudio is the common exit: it
 * clears IsPlaying and cancels the routines, and OnDisable runs it too.
 */
#include "game/foundation/SoundObject.h"

#include "game/foundation/HelperTool.h"

REGISTER_COMPONENT(SoundObject);

void SoundObject::Visit(Archive& a) { a("audioSource", audioSource); }

bool SoundObject::Begin(AudioClip* clip, bool loop, const char* what, bool despawnOnFail) {
    const char* missing = !clip ? "no clip" : (!audioSource ? "no audio source" : nullptr);
    if (missing) {
        Log::Warning(std::string("SoundObject.") + what + " on " + name() + ": " + missing + "; skipped");
        // Callers that keep the player out of the pool pass false, and then a failed start leaves
        // IsPlaying and the running routines as they were.
        if (despawnOnFail) {
            StopAudio();
            HelperTool::Despawn(gameObject());
        }
        return false;
    }
    IsPlaying = true;
    audioSource->SetClip(clip);
    audioSource->loop = loop;
    audioSource->Play();
    return true;
}

void SoundObject::PlayAudio(AudioClip* clip, float vol, bool loop) {
    if (!Begin(clip, loop, "PlayAudio", true)) return;
    audioSource->volume = vol;
    timeClip = clip->length();
    if (!loop) StartRoutine(StopAfter(timeClip, true));
}

void SoundObject::PlayAudioNotDepawn(AudioClip* clip, float vol, bool loop) {
    // A call during playback is dropped without a log. After a looping start this lasts until
    // StopAudio runs.
    if (IsPlaying) return;
    if (!Begin(clip, loop, "PlayAudioNotDepawn", false)) return;
    audioSource->volume = vol;
    timeClip = clip->length();
    if (!loop) StartRoutine(StopAfter(timeClip, false));
}

void SoundObject::PlayAudioFadeIn(AudioClip* clip, float vol, bool loop) {
    if (!Begin(clip, loop, "PlayAudioFadeIn", true)) return;
    timeClip = clip->length();
    // An earlier fade still running would go on writing its own volume beside the new one.
    fade.Kill();
    // The setter holds its own Ref and tests it at every update, so it doesn't depend on this
    // player.
    Ref<AudioSource> source = audioSource;
    fade = Tweens::Float(0.0f, vol, 2.0f,
                         [source](float v) {
                             if (source) source->volume = v;
                         })
               .SetUpdate(true)
               .SetLink(gameObject(), LinkBehaviour::KillOnDisable);
    if (!loop) StartRoutine(StopAfter(timeClip, true));
}

void SoundObject::PlayAudioLoopCount(AudioClip* clip, float vol, bool loop, int quantityLoop) {
    // The source's looping stays off even with `loop`, because RepeatClip restarts the clip
    // itself.
    if (!Begin(clip, false, "PlayAudioLoopCount", !loop)) return;
    audioSource->volume = vol;
    timeClip = clip->length();
    if (loop)
        StartRoutine(RepeatClip(quantityLoop));
    else
        StartRoutine(StopAfter(timeClip, true));
}

void SoundObject::StartAudio(bool loop) {
    if (!Begin(audioSource ? audioSource->clip() : nullptr, audioSource ? audioSource->loop : loop, "StartAudio",
               !loop))
        return;
    timeClip = audioSource->clip()->length();
    if (!loop) StartRoutine(StopAfter(timeClip, true));
}

void SoundObject::StopAudio() {
    if (audioSource) audioSource->Stop();
    IsPlaying = false;
    StopAllRoutines();
}

void SoundObject::SetVolume(float volume) {
    if (audioSource) audioSource->volume = volume;
}

void SoundObject::OnDisable() {
    // StopAudio cancels routines but not the tween, so the fade is ended separately.
    fade.Kill();
    StopAudio();
}

Routine SoundObject::StopAfter(float seconds, bool despawn) {
    co_await WaitForSeconds{seconds};
    // StopAudio cancels this player's routines, this one included, so a co_await added before the
    // despawn could leave the object undespawned.
    StopAudio();
    if (despawn) HelperTool::Despawn(gameObject());
}

// Begin has already started the first play. With quantityLoop 2 the clip is waited out, restarted,
// waited out and restarted again, then stopped in that same step: two full plays. With 0 or less
// it is stopped without any wait.
Routine SoundObject::RepeatClip(int quantityLoop) {
    const float length = audioSource && audioSource->clip() ? audioSource->clip()->length() : 0.0f;
    for (int restarts = 0;; ++restarts) {
        if (restarts >= quantityLoop) {
            StopAudio();
            co_return;
        }
        co_await WaitForSeconds{length};
        if (audioSource) audioSource->Play();
    }
}
