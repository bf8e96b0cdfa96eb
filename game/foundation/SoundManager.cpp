/*
 * Plays effects and music, and keeps the volume and vibration settings as preferences that are
 * read again at each use. Effects go through PlaySoundFX, which reads the volume, spawns a player
 * under this object and hands it the clip. Music runs on the single audioSource1: InitSoundBG
 * starts it, and while IsPlaying is set further calls only fade the volume up. SettingFxSound and
 * SettingMusic save the value first, then pass it to the players already registered.
 */
#include "game/foundation/SoundManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/foundation/HelperTool.h"
#include "platform/haptics/Haptics.h"

namespace Manager {

REGISTER_COMPONENT(SoundManager);

void SoundManager::Visit(Archive& a) {
    a("objectSound", objectSound)("SoundBG", SoundBG)("SoundButton", SoundButton);
    a("SoundBackHome", SoundBackHome)("hitSfx", hitSfx)("audioSource1", audioSource1);
}

float SoundManager::ValueFXSound() { return PlayerPrefs::GetFloat(kFXSoundKey, 1.0f); }
void SoundManager::SetValueFXSound(float value) { PlayerPrefs::SetFloat(kFXSoundKey, value); }
float SoundManager::ValueBGMusic() { return PlayerPrefs::GetFloat(kBGMusicKey, 0.0f); }
void SoundManager::SetValueBGMusic(float value) { PlayerPrefs::SetFloat(kBGMusicKey, value); }
float SoundManager::ValueVibration() { return PlayerPrefs::GetFloat(kVibrationKey, 1.0f); }
void SoundManager::SetValueVibration(float value) { PlayerPrefs::SetFloat(kVibrationKey, value); }

void SoundManager::LoadData() {
    platform::Haptics::Instance().Init();
    // SettingMusic writes back the value just read, so on a first run the default 0 becomes a
    // stored preference.
    SettingMusic(ValueBGMusic());
}

void SoundManager::LoadDataSetting() { SettingMusic(ValueBGMusic()); }

void SoundManager::SettingFxSound(float _value) {
    SetValueFXSound(_value);
    for (auto& s : lstSound)
        if (s) s->SetVolume(_value);
}

void SoundManager::SettingMusic(float _value) {
    SetValueBGMusic(_value);
    for (auto& s : lstMusic)
        if (s) s->SetVolume(_value);
    if (audioSource1) audioSource1->volume = _value;
}

void SoundManager::SettingVirbration(float _value) { SetValueVibration(_value); }

void SoundManager::PlaySoundFX(AudioClip* audioClip) {
    const float volume = ValueFXSound();
    // Tested before the clip and the template, so muted effects log no warnings about missing
    // assets.
    if (volume == 0.0f) return;
    if (!audioClip) {
        Log::Warning("SoundManager.PlaySoundFX: no clip; skipped");
        return;
    }
    SoundObject* prototype = objectSound.get();
    if (!prototype) {
        Log::Warning("SoundManager.PlaySoundFX: no player template '" + objectSound.key() + "'; skipped");
        return;
    }
    auto* player =
        HelperTool::Spawn<SoundObject>(prototype->transform(), Vector3::zero, Quaternion::identity, transform());
    if (!player) {
        Log::Warning("SoundManager.PlaySoundFX: no player could be spawned; skipped");
        return;
    }
    player->PlayAudio(audioClip, volume, false);
}

void SoundManager::PlaySoundButton() { PlaySoundFX(SoundButton.get()); }
void SoundManager::PlaySoundButtonNew() { PlaySoundFX(SoundButton.get()); }
void SoundManager::PlaySoundBackHome() { PlaySoundFX(SoundBackHome.get()); }

void SoundManager::PlayRandomSoundFX(const std::vector<AssetRef<AudioClip>>* audioClips) {
    if (!audioClips || audioClips->empty() || ValueFXSound() == 0.0f) return;
    // The index is used unchecked, which relies on Range leaving out its upper bound: three clips
    // give 0, 1 or 2.
    const int index = Random::Range(0, static_cast<int>(audioClips->size()));
    PlaySoundFX((*audioClips)[static_cast<std::size_t>(index)].get());
}

void SoundManager::PlayRandomSoundFX(const std::vector<AudioClip*>* audioClips) {
    if (!audioClips || audioClips->empty() || ValueFXSound() == 0.0f) return;
    const int index = Random::Range(0, static_cast<int>(audioClips->size()));
    PlaySoundFX((*audioClips)[static_cast<std::size_t>(index)]);
}

void SoundManager::PlayRandomHitSfx() {
    if (hitSfx.empty()) return;
    const int index = Random::Range(0, static_cast<int>(hitSfx.size()));
    PlaySoundFX(hitSfx[static_cast<std::size_t>(index)].get());
}

void SoundManager::PlayVibration(long milisecond) {
    if (ValueVibration() == 1.0f) platform::Haptics::Instance().Vibrate(milisecond);
}

void SoundManager::PlaySoundInGameNormal() {
    if (SoundBG.empty()) return;
    const int index = Random::Range(0, static_cast<int>(SoundBG.size()));
    // A stored music volume of 0.5 starts the track at 0.4. The factor applies to the start only,
    // since a later fade climbs to the full 0.5.
    InitSoundBG(SoundBG[static_cast<std::size_t>(index)].get(), ValueBGMusic() * 0.8f, true);
}

void SoundManager::InitSoundBG(AudioClip* clip1, float vol, bool loop) {
    if (IsPlaying) {
        FadeInBGVolume();
        return;
    }
    if (!audioSource1 || !clip1) {
        Log::Warning(std::string("SoundManager.InitSoundBG: ") + (!clip1 ? "no clip" : "no music player") +
                     "; skipped");
        return;
    }
    // Set only after both checks, so a call without a clip or music player leaves the next call
    // able to start the music.
    IsPlaying = true;
    audioSource1->SetClip(clip1);
    audioSource1->loop = loop;
    audioSource1->Play();
    audioSource1->volume = vol;
}

void SoundManager::FadeInBGVolume() {
    // The old fade has to stop before tmpValue returns to 0, or two tweens would write the same
    // field. The new tween takes its starting point from tmpValue through the getter.
    tweener.Kill();
    tmpValue = 0;
    // The callbacks hold a Ref and test it, because they may run after the component is gone.
    Ref<SoundManager> self(this);
    tweener = Tweens::To<float>(
                  [self] { return self ? self->tmpValue : 0.0f; },
                  [self](float v) {
                      if (!self) return;
                      self->tmpValue = v;
                      if (self->audioSource1) self->audioSource1->volume = v;
                  },
                  ValueBGMusic(), 1.0f)
                  .SetLink(gameObject())
                  .OnComplete([self] {
                      if (self) self->tmpValue = ValueBGMusic();
                  });
}

// Leaves the stored preference alone, so the next SettingMusic call overrides this volume.
void SoundManager::SetVolumeIngame(float volume) {
    if (audioSource1) audioSource1->volume = volume;
}

// A fade cut off here leaves the music volume wherever it had got to.
void SoundManager::OnDisable() { tweener.Kill(false); }
void SoundManager::OnDestroy() { tweener.Kill(false); }

} // namespace Manager
