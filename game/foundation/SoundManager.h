#pragma once
// The sound, music and vibration settings (plain float preferences, read on every use) and one-shot
// effects played by pooled SoundObject players.
#include "engine/audio/Audio.h"
#include "engine/content/Registry.h"
#include "engine/tween/Tweens.h"
#include "game/Common.h"
#include "game/foundation/SoundObject.h"

#include <string>
#include <vector>

namespace Manager {

class SoundManager : public Behaviour {
public:
    COMPONENT_TYPE(SoundManager)

    static constexpr const char* kFXSoundKey = "FXSound_Vol";
    static constexpr const char* kBGMusicKey = "BGMusic_Vol";
    static constexpr const char* kVibrationKey = "Virbration_Vol";

    // Editor fields.
    AssetRef<SoundObject> objectSound; // template of the pooled player
    std::vector<AssetRef<AudioClip>> SoundBG;
    AssetRef<AudioClip> SoundButton;
    AssetRef<AudioClip> SoundBackHome;
    std::vector<AssetRef<AudioClip>> hitSfx;
    Ref<AudioSource> audioSource1; // the music player

    // Players whose volume follows the effect and music settings.
    std::vector<Ref<SoundObject>> lstSound;
    std::vector<Ref<SoundObject>> lstMusic;

    bool IsPlaying = false; // music has been started
    Tween tweener;          // the music fade-in
    float tmpValue = 0;     // the fade-in's current value
    bool IsMuteSound = false;
    bool IsMuteMusic = false;
    bool IsMuteVibration = false;

    // Effect volume (default 1): exactly 0 silences every effect.
    static float ValueFXSound();
    static void SetValueFXSound(float value);
    // Music volume (default 0).
    static float ValueBGMusic();
    static void SetValueBGMusic(float value);
    // Vibration switch (default 1): only exactly 1 vibrates.
    static float ValueVibration();
    static void SetValueVibration(float value);

    // Initialises haptics, then applies the stored music volume.
    void LoadData();
    void LoadDataSetting();
    void SettingFxSound(float _value);
    void SettingMusic(float _value);
    void SettingVirbration(float _value);

    // A pooled one-shot at the effect volume, under this object. Nothing at volume 0; a missing clip is
    // logged and no player is spawned.
    void PlaySoundFX(AudioClip* audioClip);
    void PlaySoundFX(const AssetRef<AudioClip>& audioClip) { PlaySoundFX(audioClip.get()); }
    void PlaySoundButton();
    void PlaySoundButtonNew();
    void PlaySoundBackHome();
    // A uniformly random entry; nothing for a missing or empty list or at effect volume 0.
    void PlayRandomSoundFX(const std::vector<AssetRef<AudioClip>>* audioClips);
    void PlayRandomSoundFX(const std::vector<AssetRef<AudioClip>>& audioClips) { PlayRandomSoundFX(&audioClips); }
    void PlayRandomSoundFX(const std::vector<AudioClip*>* audioClips);
    void PlayRandomHitSfx();
    // Vibrates for `milisecond` ms when the vibration value is exactly 1.
    void PlayVibration(long milisecond);

    void PlaySoundInGame() {}
    void PlaySoundInGameNormal();
    // Starts the music once; later calls only fade the volume in again.
    void InitSoundBG(AudioClip* clip1, float vol, bool loop = false);
    // The music volume from 0 to the stored value over 1 s.
    void FadeInBGVolume();
    void SetVolumeIngame(float volume);

    void Visit(Archive& a) override;

protected:
    void OnDisable() override;
    void OnDestroy() override;
};

} // namespace Manager
