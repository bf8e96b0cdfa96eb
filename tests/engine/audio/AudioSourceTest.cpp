// Audio sources on the frame clock: a clip ends by itself, loops, one-shots, pause, the listener's
// pause, the time scale, and what the null device records.
#include "AudioTestSupport.h"

#include <gtest/gtest.h>

namespace audiotest {
namespace {

using namespace engine;

// The source plays a 0.5 s clip; frames are 1/60 s, so it lasts 30 frames at pitch 1.
struct Run {
    const char* name;
    float pitch;
    float timeScale;
    int lastPlayingFrame; // isPlaying is still true after this many frames, false after one more
};

void PrintTo(const Run& r, std::ostream* os) {
    *os << r.name;
}

class PlaysToItsEnd : public AudioTest, public ::testing::WithParamInterface<Run> {};

TEST_P(PlaysToItsEnd, ThenStopsByItself) {
    source->pitch = GetParam().pitch;
    Time::timeScale = GetParam().timeScale;
    source->Play();
    Frames(GetParam().lastPlayingFrame);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(source->time(), 0.4f);
    Frame();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Clock, PlaysToItsEnd,
    ::testing::Values(Run{"Normal", 1, 1, 29},
                      // audio follows real time: the time scale neither stops nor slows it
                      Run{"TimeScaleZero", 1, 0, 29}, Run{"TimeScaleHalf", 1, 0.5f, 29},
                      Run{"TimeScaleDouble", 1, 2, 29},
                      // pitch is the playback rate
                      Run{"DoublePitch", 2, 1, 14}),
    [](const auto& info) { return std::string(info.param.name); });

// Plays its source from its first Update, in the middle of a frame.
class PlayFromUpdate : public Behaviour {
public:
    AudioSource* target = nullptr;
    bool played = false;

protected:
    void Update() override {
        if (played) return;
        target->Play();
        played = true;
    }
};

TEST_F(AudioTest, StartedInsideAFrameCountsFromThatFrame) {
    auto* starter = object->AddComponent<PlayFromUpdate>();
    starter->target = source;
    while (!starter->played)
        Frame();
    EXPECT_EQ(source->time(), 0.0f) << "the frame it started in owes it nothing";
    Frames(29);
    EXPECT_TRUE(source->isPlaying());
    Frame();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, LoopingWrapsAndNeverStops) {
    source->loop = true;
    source->Play();
    Frames(45); // 0.75 s into a 0.5 s clip
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 1e-4f);
    EXPECT_EQ(source->timeSamples(), 11025);
    Frames(600);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.5f);
    // Turning the loop off lets it end at the end of the current round.
    source->loop = false;
    Frames(30);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PauseHoldsThePositionUntilUnPause) {
    source->Play();
    Frames(10);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    const float at = source->time();
    Frames(100);
    EXPECT_EQ(source->time(), at);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    Frames(19);
    EXPECT_TRUE(source->isPlaying());
    Frame();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PlayAfterPauseRestartsFromTheBeginning) {
    source->Play();
    Frames(20);
    source->Pause();
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    Frames(29);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, ListenerPauseHoldsSourcesThatDoNotIgnoreIt) {
    auto* ui = GameObject::Create("UI Speaker")->AddComponent<AudioSource>();
    ui->ignoreListenerPause = true;
    ui->SetClip(clip.get());
    source->Play();
    ui->Play();
    Frames(10);
    AudioListener::pause = true;
    Frames(60);
    EXPECT_TRUE(source->isPlaying()) << "held, not stopped or paused";
    EXPECT_NEAR(source->time(), 10.0f / 60, 1e-4f);
    EXPECT_FALSE(ui->isPlaying()) << "a source that ignores the pause plays on to its end";
    AudioListener::pause = false;
    Frames(19);
    EXPECT_TRUE(source->isPlaying());
    Frame();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapTheClipAndEachOtherAndAreRecordedWithTheirVolume) {
    auto shortClip = Tone("Tick", 0.1);
    source->volume = 0.8f;
    source->PlayOneShot(shortClip.get(), 0.5f);
    source->PlayOneShot(shortClip.get());
    source->Play();
    ASSERT_EQ(Played().size(), 3u);
    EXPECT_EQ(Played()[0].clip, "Tick");
    EXPECT_EQ(Played()[0].source, "Speaker");
    EXPECT_TRUE(Played()[0].oneShot);
    EXPECT_FLOAT_EQ(Played()[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(Played()[1].volume, 0.8f);
    EXPECT_FALSE(Played()[2].oneShot);
    EXPECT_EQ(Played()[2].clip, "Half Second");

    // The one-shots end after 0.1 s; the clip plays on.
    Frames(7);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, AOneShotAloneKeepsTheSourcePlayingUntilItEnds) {
    auto shortClip = Tone("Tick", 0.1);
    source->PlayOneShot(shortClip.get());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f); // the source's own clip is not playing
    Frames(5);
    EXPECT_TRUE(source->isPlaying());
    Frame();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, RecordsTheVolumeSetLaterInTheSameFrame) {
    // The pooled player's order: give the clip, play, then set the volume.
    source->volume = 1;
    source->Play();
    source->volume = 0.25f;
    Frame();
    source->volume = 0.75f; // a later change is a change of the playing sound, not of the record
    Frame();
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_FLOAT_EQ(Played()[0].volume, 0.25f);
    EXPECT_EQ(Played()[0].frame, 0);
    AudioDevice::Clear();
    EXPECT_TRUE(Played().empty());
}

TEST_F(AudioTest, ADisabledOrInactiveSourceRefusesToPlayAndStopsWhenSwitchedOff) {
    source->Play();
    object->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    LogCapture log;
    source->Play();
    source->PlayOneShot(clip.get());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(Played().size(), 1u);

    object->SetActive(true);
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakePlaysWhenTheSourceBecomesActive) {
    GameObject* held = GameObject::Create("Music");
    held->SetActive(false);
    auto* music = held->AddComponent<AudioSource>();
    music->SetClip(clip.get());
    music->loop = true;
    EXPECT_FALSE(music->isPlaying());
    held->SetActive(true);
    EXPECT_TRUE(music->isPlaying());
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played()[0].source, "Music");
    EXPECT_TRUE(Played()[0].loop);

    music->playOnAwake = false;
    held->SetActive(false);
    held->SetActive(true);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioTest, ChangingTheClipStopsItButNotTheOneShots) {
    auto other = Tone("Other", 1.0);
    source->Play();
    source->PlayOneShot(other.get());
    source->SetClip(other.get());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_TRUE(source->isPlaying()) << "the one-shot plays on";
    source->SetClip(other.get()); // the same clip again changes nothing
    source->Play();
    Frames(6);
    source->SetClip(other.get());
    EXPECT_NEAR(source->time(), 0.1f, 1e-4f);
}

TEST_F(AudioTest, AClipDeletedWhilePlayingEndsItsVoices) {
    source->Play();
    source->PlayOneShot(clip.get());
    Frames(3);
    clip.reset();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->clip(), nullptr);
    Frames(3);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, SeekingMovesTheEnd) {
    source->Play();
    source->SetTime(0.25f);
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    Frames(14);
    EXPECT_TRUE(source->isPlaying());
    Frame();
    EXPECT_FALSE(source->isPlaying());

    source->Play();
    source->SetTimeSamples(22050 - 441); // 10 ms before the end
    EXPECT_EQ(source->timeSamples(), 22050 - 441);
    Frame();
    EXPECT_FALSE(source->isPlaying());

    source->Play();
    source->SetTime(99); // clamped inside the clip
    EXPECT_LT(source->time(), 0.5f);
    source->SetTime(-1);
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioTest, PlayDelayedWaitsThenPlaysItsFullLength) {
    source->PlayDelayed(0.25f);
    EXPECT_TRUE(source->isPlaying());
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_FLOAT_EQ(Played()[0].delay, 0.25f);
    Frames(15);
    EXPECT_NEAR(source->time(), 0.0f, 1e-4f);
    Frames(29);
    EXPECT_TRUE(source->isPlaying());
    Frame();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, ASourceDestroyedWhilePlayingIsForgotten) {
    source->Play();
    Frame();
    Destroy(object);
    Frames(2);
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_FALSE(Played()[0].audioSource);
    EXPECT_EQ(Played()[0].source, "Speaker");
}

} // namespace
} // namespace audiotest
