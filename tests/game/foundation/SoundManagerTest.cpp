// The sound manager: settings in the plain store, pooled one-shot players that return after their clip's
// game-time length, vibration and the music fade-in.
#include "EngineFixture.h"
#include "engine/audio/Audio.h"
#include "engine/content/Catalog.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/foundation/HelperTool.h"
#include "game/foundation/ObjectPooler.h"
#include "game/foundation/SoundManager.h"
#include "platform/haptics/Haptics.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Manager::SoundManager;

// Places the pooler on an object of its own, and the music source and the manager together on
// another. A player's parent therefore shows where it is: under the manager while handed out,
// under the pooler once returned.
class SoundManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        // The keys set below name catalog content. If loading fails, the fatal assertion ends
        // SetUp() and the test body is not run.
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        pooler = GameObject::Create("Pooler")->AddComponent<ObjectPooler>();
        GameObject* host = GameObject::Create("GameManager");
        music = host->AddComponent<AudioSource>();
        // Keeps the music source from starting by itself, which would add an entry to the
        // AudioDevice::Played() list that the tests count.
        music->playOnAwake = false;
        sound = host->AddComponent<SoundManager>();
        sound->audioSource1 = music;
        sound->objectSound.SetKey("SoundObject");
        sound->SoundButton.SetKey("Sound Click");
        // Tests check the exact number of recorded haptic calls, so none may be left from an
        // earlier one.
        platform::Haptics::Reset();
    }

    // A silent mono clip of `seconds`.
    AudioClip* Clip(const std::string& name, float seconds) {
        // Adding 0.5 rounds to the nearest sample; a plain cast would drop one whenever the float
        // product falls just short. 0.4 s gives 17640 samples.
        clips.push_back(AudioClip::Create(name, static_cast<int>(seconds * 44100 + 0.5f), 1, 44100));
        return clips.back().get();
    }
    // Pooled players now handed out.
    static std::vector<SoundObject*> Busy() {
        // A returned player is inactive but still exists, so being active in the hierarchy is what
        // marks one as in use.
        std::vector<SoundObject*> out;
        for (auto& go : Engine::Get().Objects())
            if (go->name() == "SoundObject(Clone)" && go->activeInHierarchy())
                out.push_back(go->GetComponent<SoundObject>());
        return out;
    }
    // Counts idle players as well as busy ones, so an unchanged number proves that a player was
    // reused and not created.
    static int Copies() {
        int n = 0;
        for (auto& go : Engine::Get().Objects())
            if (go->name() == "SoundObject(Clone)" && !go->IsDestroying()) ++n;
        return n;
    }
    // Runs frames until `seconds` of game time have passed at the current time scale.
    void GameSeconds(float seconds, float gameStep = 0.02f) {
        const double end = Time::timeAsDouble + seconds;
        while (Time::timeAsDouble + 1e-4 < end) // float steps: stop within a step of the end
            Frame(gameStep / Time::timeScale);
    }

    ObjectPooler* pooler = nullptr;
    AudioSource* music = nullptr;
    SoundManager* sound = nullptr;
    // Owns the clips for the whole test. Holding them by pointer keeps the addresses given out by
    // Clip() valid when the vector grows.
    std::vector<std::unique_ptr<AudioClip>> clips;
};

struct ScaleCase {
    float timeScale;
    std::optional<float> storedFx; // "FXSound_Vol"; absent when empty
    float expectedVolume;
};

std::string ScaleName(const ::testing::TestParamInfo<ScaleCase>& info) {
    // Picked by position, so the names must stay in the order of the values given to the suite
    // below, one for each case.
    const char* names[] = {"Scale1FxAbsent", "Scale025Fx05", "Scale0Fx03"};
    return names[info.index];
}

class SoundAtTimeScale : public SoundManagerTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(SoundAtTimeScale, PlaysAtTheEffectVolumeAndReturnsAfterTheClipsGameTime) {
    const ScaleCase c = GetParam();
    // With nothing stored the effect volume is expected to be 1, not 0.
    if (c.storedFx) PlayerPrefs::SetFloat("FXSound_Vol", *c.storedFx);
    Time::timeScale = c.timeScale;
    AudioClip* clip = Clip("Zap", 0.4f);

    sound->PlaySoundFX(clip);
    Frame();
    ASSERT_EQ(Busy().size(), 1u);
    SoundObject* player = Busy().front();
    EXPECT_EQ(player->transform()->parent(), sound->transform());
    EXPECT_EQ(player->transform()->position(), Vector3::zero);
    EXPECT_TRUE(player->IsPlaying);
    EXPECT_FLOAT_EQ(player->timeClip, 0.4f);
    ASSERT_EQ(AudioDevice::Played().size(), 1u);
    EXPECT_EQ(AudioDevice::Played().front().clip, "Zap");
    EXPECT_FLOAT_EQ(AudioDevice::Played().front().volume, c.expectedVolume);
    EXPECT_FALSE(AudioDevice::Played().front().loop);

    // Leaves before GameSeconds(), which cannot finish at scale 0. The clip's end is measured in
    // game time, so the player must still be out.
    if (c.timeScale == 0) {
        Frames(600, 1.0f / 60.0f); // ten real seconds, no game time
        EXPECT_EQ(Busy().size(), 1u);
        EXPECT_TRUE(player->IsPlaying);
        return;
    }
    // The two waits fall on either side of the clip's 0.4 s: 0.36 s is too early for the return,
    // and 0.42 s is past it.
    GameSeconds(0.36f);
    EXPECT_EQ(Busy().size(), 1u) << "returned before its clip ended";
    GameSeconds(0.06f);
    EXPECT_TRUE(Busy().empty()) << "not returned once its clip ended";
    EXPECT_FALSE(player->IsPlaying);
    EXPECT_EQ(player->transform()->parent(), pooler->transform());

    // Back in the pool: the next effect reuses it.
    sound->PlaySoundFX(clip);
    ASSERT_EQ(Busy().size(), 1u);
    EXPECT_EQ(Busy().front(), player);
    EXPECT_EQ(Copies(), 1);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, SoundAtTimeScale,
                         ::testing::Values(ScaleCase{1.0f, std::nullopt, 1.0f}, ScaleCase{0.25f, 0.5f, 0.5f},
                                           ScaleCase{0.0f, 0.3f, 0.3f}),
                         ScaleName);

TEST_F(SoundManagerTest, EffectVolumeZeroSpawnsNothingAndTheNextWriteAppliesAtOnce) {
    AudioClip* clip = Clip("Zap", 0.4f);
    sound->SettingFxSound(0);
    // The fallback of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(PlayerPrefs::GetFloat("FXSound_Vol", -1), 0.0f);
    sound->PlaySoundFX(clip);
    sound->PlaySoundButton();
    sound->PlayRandomHitSfx();
    std::vector<AudioClip*> list{clip};
    sound->PlayRandomSoundFX(&list);
    Frame();
    // Copies() rather than Busy(), so that a player spawned and returned straight away would be
    // noticed too.
    EXPECT_EQ(Copies(), 0);
    EXPECT_TRUE(AudioDevice::Played().empty());

    sound->SettingFxSound(0.7f);
    sound->PlaySoundFX(clip);
    Frame();
    ASSERT_EQ(AudioDevice::Played().size(), 1u);
    EXPECT_FLOAT_EQ(AudioDevice::Played().front().volume, 0.7f);
}

TEST_F(SoundManagerTest, EffectsInOneFrameUseTheirOwnPlayers) {
    AudioClip* shortClip = Clip("Short", 0.2f);
    AudioClip* longClip = Clip("Long", 0.6f);
    // The long clip goes first, so the player handed out first is not the first to return. After
    // 0.3 s only the 0.6 s clip is left, and after 0.7 s neither.
    sound->PlaySoundFX(longClip);
    sound->PlaySoundFX(shortClip);
    Frame();
    auto busy = Busy();
    ASSERT_EQ(busy.size(), 2u);
    EXPECT_NE(busy[0], busy[1]);
    ASSERT_EQ(AudioDevice::Played().size(), 2u);
    EXPECT_EQ(AudioDevice::Played()[0].clip, "Long");
    EXPECT_EQ(AudioDevice::Played()[1].clip, "Short");

    GameSeconds(0.3f);
    ASSERT_EQ(Busy().size(), 1u);
    EXPECT_EQ(Busy().front()->timeClip, 0.6f);
    GameSeconds(0.4f);
    EXPECT_TRUE(Busy().empty());
    sound->PlaySoundFX(shortClip);
    sound->PlaySoundFX(shortClip);
    // Both players were back in the pool, so the two new effects need no third one.
    EXPECT_EQ(Copies(), 2);
}

TEST_F(SoundManagerTest, APlayerSwitchedOffEarlyForgetsItsReturn) {
    AudioClip* first = Clip("First", 0.4f);
    AudioClip* second = Clip("Second", 1.0f);
    sound->PlaySoundFX(first);
    SoundObject* player = Busy().front();
    GameSeconds(0.1f);
    // Switches the player off about 0.1 s into a 0.4 s clip, with its return still pending. If
    // that return survived, it would cut off the second clip, which reuses the same player.
    player->gameObject()->SetActive(false);
    EXPECT_FALSE(player->IsPlaying);

    sound->PlaySoundFX(second);
    ASSERT_EQ(Busy().size(), 1u);
    EXPECT_EQ(Busy().front(), player);
    GameSeconds(0.5f); // past the first clip's end
    EXPECT_EQ(Busy().size(), 1u);
    // Brings the second clip to 1.02 s, just past its own length of 1 s.
    GameSeconds(0.52f);
    EXPECT_TRUE(Busy().empty());
}

TEST_F(SoundManagerTest, AMissingClipIsLoggedAndSkipped) {
    LogCapture log;
    sound->PlaySoundFX(static_cast<AudioClip*>(nullptr));
    sound->SoundBackHome = AssetRef<AudioClip>(); // not set in the editor
    sound->PlaySoundBackHome();
    Frame();
    EXPECT_EQ(Copies(), 0);
    // One warning for the null clip and one for the unset reference.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);

    // A player given no clip goes straight back.
    auto* player = HelperTool::Spawn<SoundObject>(sound->objectSound->transform(), Vector3::zero,
                                                  Quaternion::identity, sound->transform());
    ASSERT_NE(player, nullptr);
    // Called on the player directly, because the manager drops a missing clip before it spawns
    // anything. The player has to switch itself off, or it would stay handed out with no clip end
    // to wait for.
    player->PlayAudio(nullptr, 1);
    EXPECT_FALSE(player->gameObject()->activeSelf());
    EXPECT_FALSE(player->IsPlaying);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no clip"));
    EXPECT_TRUE(AudioDevice::Played().empty());
}

TEST_F(SoundManagerTest, TheButtonClickAndRandomPicksPlayTheirClips) {
    sound->PlaySoundButton();
    Frame();
    ASSERT_EQ(AudioDevice::Played().size(), 1u);
    EXPECT_EQ(AudioDevice::Played().back().clip, "Sound Click");

    // Missing or empty lists play nothing.
    sound->PlayRandomSoundFX(static_cast<const std::vector<AssetRef<AudioClip>>*>(nullptr));
    sound->PlayRandomSoundFX(std::vector<AssetRef<AudioClip>>{});
    sound->PlayRandomHitSfx();
    Frame();
    EXPECT_EQ(AudioDevice::Played().size(), 1u);

    // Every entry of a list can come up, the last one included.
    sound->hitSfx = {AssetRef<AudioClip>("Sound Hit 1"), AssetRef<AudioClip>("Sound Hit 2"),
                     AssetRef<AudioClip>("Sound Hit 3")};
    // If picks are even, the chance that 80 of them miss a given entry out of three is (2/3)^80,
    // about 8 in 10^15, so the test does not depend on the seed.
    for (int i = 0; i < 40; ++i) sound->PlayRandomHitSfx();
    for (int i = 0; i < 40; ++i) sound->PlayRandomSoundFX(sound->hitSfx);
    Frame();
    std::set<std::string> heard;
    for (const auto& p : AudioDevice::Played()) heard.insert(p.clip);
    // "Sound Click" is in the set because Played() still holds the button click from the start of
    // the test.
    EXPECT_EQ(heard, (std::set<std::string>{"Sound Click", "Sound Hit 1", "Sound Hit 2", "Sound Hit 3"}));
}

TEST_F(SoundManagerTest, LoadDataInitialisesHapticsAndAppliesTheStoredMusicVolume) {
    // Starts at full volume so that the change to 0 can be seen. An absent music volume counts as
    // 0 and is written to the store, unlike the effect volume, which counts as 1.
    music->volume = 1;
    sound->LoadData(); // "BGMusic_Vol" absent
    EXPECT_EQ(music->volume, 0.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("BGMusic_Vol", -1), 0.0f);
    const auto& calls = platform::Haptics::Local()->Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, platform::HapticCall::Kind::Init);

    PlayerPrefs::SetFloat("BGMusic_Vol", 0.6f);
    // Applies a volume stored after LoadData(), without going through LoadData() again.
    sound->LoadDataSetting();
    EXPECT_FLOAT_EQ(music->volume, 0.6f);
}

struct VibrationCase {
    std::optional<float> stored; // "Virbration_Vol"
    bool vibrates;
};

std::string VibrationName(const ::testing::TestParamInfo<VibrationCase>& info) {
    // In the order of the suite's values below; a new case needs a name at the same position.
    const char* names[] = {"Absent", "One", "Zero", "Half", "NearlyOne", "Two"};
    return names[info.index];
}

class Vibration : public SoundManagerTest, public ::testing::WithParamInterface<VibrationCase> {};

// The setting is a float used as a switch: 1 is on, and so is an absent key. Other values, even
// 0.999 or 2, are off.
TEST_P(Vibration, OnlyExactlyOneVibrates) {
    if (GetParam().stored) sound->SettingVirbration(*GetParam().stored);
    sound->PlayVibration(50);
    const auto& calls = platform::Haptics::Local()->Calls();
    if (!GetParam().vibrates) {
        EXPECT_TRUE(calls.empty());
        return;
    }
    // LoadData() is not called here, so there is no Init entry and the vibration is the only call.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, platform::HapticCall::Kind::Duration);
    EXPECT_EQ(calls[0].milliseconds, 50);
}

INSTANTIATE_TEST_SUITE_P(Values, Vibration,
                         ::testing::Values(VibrationCase{std::nullopt, true}, VibrationCase{1.0f, true},
                                           VibrationCase{0.0f, false}, VibrationCase{0.5f, false},
                                           VibrationCase{0.999f, false}, VibrationCase{2.0f, false}),
                         VibrationName);

TEST_F(SoundManagerTest, MusicStartsOnceAndASecondStartFadesTheVolumeIn) {
    PlayerPrefs::SetFloat("BGMusic_Vol", 0.8f);
    AudioClip* track = Clip("Track", 3.0f);
    sound->InitSoundBG(track, 0.5f, true);
    Frame();
    EXPECT_TRUE(sound->IsPlaying);
    EXPECT_EQ(music->clip(), track);
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->isPlaying());
    // The first start uses the volume passed in, 0.5, and not the stored 0.8.
    EXPECT_FLOAT_EQ(music->volume, 0.5f);
    ASSERT_EQ(AudioDevice::Played().size(), 1u);

    // Music is already playing, so the clip, volume and loop arguments are ignored. The call only
    // starts a fade from 0 to the stored 0.8.
    sound->InitSoundBG(Clip("Other", 1.0f), 0.1f, false);
    EXPECT_EQ(music->clip(), track); // nothing else changes
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(sound->tmpValue, 0.0f);
    // Below any volume, so the first pass of the loop has something to exceed.
    float last = -1;
    for (int i = 0; i < 5; ++i) {
        Frame(0.1f);
        EXPECT_GT(music->volume, last);
        EXPECT_LT(music->volume, 0.8f);
        EXPECT_EQ(music->volume, sound->tmpValue);
        last = music->volume;
    }
    EXPECT_GT(last, 0.4f); // eased out: past half way at half time
    // Together with the five frames above this makes 1.1 s, one frame more than the fade needs, so
    // float rounding cannot leave it unfinished.
    Frames(6, 0.1f);
    EXPECT_FLOAT_EQ(music->volume, 0.8f);
    EXPECT_FLOAT_EQ(sound->tmpValue, 0.8f);
    EXPECT_FALSE(sound->tweener.IsActive());
    EXPECT_EQ(AudioDevice::Played().size(), 1u); // never restarted
}

TEST_F(SoundManagerTest, DisablingTheManagerStopsTheFadeWhereItIs) {
    PlayerPrefs::SetFloat("BGMusic_Vol", 1.0f);
    // Set by hand, since no InitSoundBG() call comes before the fade here.
    sound->IsPlaying = true;
    sound->FadeInBGVolume();
    Frames(3, 0.1f);
    const float reached = music->volume;
    EXPECT_GT(reached, 0.0f);
    sound->SetEnabled(false);
    // Two more seconds are longer than the rest of the fade, so a tween that was still alive would
    // have reached 1.0 by now.
    Frames(20, 0.1f);
    EXPECT_EQ(music->volume, reached);
    EXPECT_EQ(sound->tmpValue, reached);
}

} // namespace
