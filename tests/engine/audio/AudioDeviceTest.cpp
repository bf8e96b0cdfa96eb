// The device choice, and the mixer the SDL device renders from (exercised here without a device).
#include "AudioTestSupport.h"
#include "engine/audio/Mixer.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace audiotest {
namespace {

using namespace engine;

// SetUp has already started the null device, so it is the second start, made inside the capture,
// that puts the line into this log.
TEST_F(AudioTest, HeadlessChoosesTheNullDeviceAndSaysSoOnce) {
    LogCapture log;
    EXPECT_EQ(AudioDevice::Start(true), AudioDeviceKind::Null);
    EXPECT_TRUE(AudioDevice::IsNull());
    int lines = 0;
    // rfind with position 0 can match only at the very start, so this counts the lines that begin
    // with the prefix, each adding 1 and the others 0.
    for (const LogLine& l : log.Lines())
        lines += l.text.rfind("audio: ", 0) == 0;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(log.Contains("audio: null device (headless)"));

    // Frames go on without a device: playback state still follows the frame clock.
    source->Play();
    // The 0.5 s clip lasts 30 frames of 1/60 s, so 31 frames go one past its end. The record
    // outlives the sound, and its time is 0 because Play came before the first frame.
    Frames(31);
    EXPECT_FALSE(source->isPlaying());
    ASSERT_EQ(AudioDevice::Played().size(), 1u);
    EXPECT_DOUBLE_EQ(AudioDevice::Played()[0].time, 0.0);
}

// Sets an environment variable while it lives.
class ScopedEnv {
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may not survive a change of the environment.
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) previous = old;
        setenv(name, value, 1);
    }
    // A variable that was not set is removed again rather than set to an empty string; the empty
    // optional tells the two cases apart.
    ~ScopedEnv() {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object. The string literals used
    // here do.
    const char* name;
    std::optional<std::string> previous;
};

// The driver variable must be set before Start, so the ScopedEnv comes first. Start replaces the
// null device from SetUp without a Stop in between.
TEST_F(AudioTest, WithoutHeadlessTheSdlDeviceMixesInItsOwnThread) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy"); // SDL's silent output, present everywhere
    LogCapture log;
    ASSERT_EQ(AudioDevice::Start(false), AudioDeviceKind::Sdl) << AudioDevice::Description();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "audio: SDL device (dummy), 44100 Hz, 2 channels"));
    source->loop = true;
    source->Play();
    Frame();
    // The callback runs on SDL's thread, a buffer at a time; wait (bounded) for the first ones.
    for (int i = 0; i < 500 && AudioDevice::FramesMixed() < 4096; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(AudioDevice::FramesMixed(), 4096u);
    EXPECT_TRUE(AudioDevice::Played().empty()) << "only the null device records";
    // Stop returns the device to the null kind and sets the mixed count back to 0, yet the
    // source's own playback state is untouched.
    AudioDevice::Stop();
    EXPECT_TRUE(AudioDevice::IsNull());
    EXPECT_EQ(AudioDevice::FramesMixed(), 0u);
    Frame(); // frames go on after the device closed
    EXPECT_TRUE(source->isPlaying());
}

// A driver name SDL does not know makes the open fail, and Start answers with the null device
// instead of an error. The recorded Play proves that the fallback is a working null device.
TEST_F(AudioTest, FallsBackToTheNullDeviceWhenSdlCannotOpenOne) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    EXPECT_EQ(AudioDevice::Start(false), AudioDeviceKind::Null);
    EXPECT_TRUE(log.Contains("audio: null device (SDL"));
    source->Play();
    EXPECT_EQ(AudioDevice::Played().size(), 1u);
}

// The listener's volume and pause are static and belong to no object, so only an explicit reset
// brings them back to 1 and false.
TEST_F(AudioTest, AResetForgetsRecordsAndListenerSettings) {
    source->Play();
    AudioListener::volume = 0.3f;
    AudioListener::pause = true;
    Engine::Reset();
    EXPECT_TRUE(AudioDevice::Played().empty());
    EXPECT_EQ(AudioListener::volume, 1.0f);
    EXPECT_FALSE(AudioListener::pause);
}

TEST_F(AudioTest, ASecondActiveListenerIsReported) {
    GameObject::Create("Camera")->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::ActiveCount(), 1);
    // The capture opens after the first listener exists, so the warning found can only come from
    // adding the second.
    LogCapture log;
    GameObject* second = GameObject::Create("Other Camera");
    second->AddComponent<AudioListener>();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "more than one audio listener"));
    second->SetActive(false);
    EXPECT_EQ(AudioListener::ActiveCount(), 1);
}

// ---- the mixer

std::shared_ptr<const std::vector<float>> Samples(std::vector<float> v) {
    // The samples sit behind a shared pointer to const, so voices can be copied into Sync without
    // anything changing the data under them.
    return std::make_shared<const std::vector<float>>(std::move(v));
}

// The id is what Sync matches a voice by from one call to the next. The default frequency equals
// the rate of the mixers below, so one output frame takes exactly one sample at pitch 1.
MixVoice Voice(std::uint64_t id, std::vector<float> pcm, int channels = 1, int frequency = 44100) {
    MixVoice v;
    v.id = id;
    v.pcm = Samples(std::move(pcm));
    v.channels = channels;
    v.frequency = frequency;
    return v;
}

// The output is interleaved stereo, so out[2 * i] is the left side of frame i. Each call moves the
// voices on, which is why some tests render only to advance them.
std::vector<float> Render(Mixer& m, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 123.0f); // stale data must be overwritten
    m.Render(out.data(), frames);
    return out;
}

TEST(Mixer, MonoGoesToBothChannelsAtItsGain) {
    Mixer m(44100);
    MixVoice v = Voice(1, {0.5f, -0.5f, 1.0f});
    v.gain = 0.5f;
    m.Sync({v});
    // Three samples fill three frames; the fourth is silent and marks the voice as ended. The very
    // first frame is already at gain 0.5, so a new voice does not glide in.
    EXPECT_EQ(Render(m, 4), (std::vector<float>{0.25f, 0.25f, -0.25f, -0.25f, 0.5f, 0.5f, 0, 0}));
    EXPECT_TRUE(m.Voices()[0].ended);
}

TEST(Mixer, StereoKeepsItsChannelsApartAndVoicesAddUpClamped) {
    Mixer m(44100);
    MixVoice left = Voice(1, {0.8f, 0.0f, 0.8f, 0.0f}, 2);
    MixVoice both = Voice(2, {0.5f, 0.25f});
    m.Sync({left, both});
    // Frame 0 is 0.8 + 0.5 = 1.3 on the left, clamped to 1, and 0 + 0.5 on the right. Frame 1 is
    // 0.8 + 0.25 = 1.05, clamped again, and 0.25.
    EXPECT_EQ(Render(m, 2), (std::vector<float>{1.0f, 0.5f, 1.0f, 0.25f}));
}

TEST(Mixer, ResamplesALowerRateByInterpolating) {
    Mixer m(44100);
    m.Sync({Voice(1, {0.0f, 1.0f, 0.0f}, 1, 22050)});
    std::vector<float> out = Render(m, 6);
    std::vector<float> left;
    for (std::size_t i = 0; i < out.size(); i += 2)
        left.push_back(out[i]);
    // 22050 / 44100 moves half a sample per frame: positions 0, 0.5, 1, 1.5, 2 and 2.5. Position
    // 0.5 lies midway between 0 and 1 and gives 0.5.
    EXPECT_EQ(left, (std::vector<float>{0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 0.0f}));
}

TEST(Mixer, PitchStepsThroughTheClipFaster) {
    Mixer m(44100);
    MixVoice v = Voice(1, {0.1f, 0.2f, 0.3f, 0.4f});
    v.pitch = 2;
    m.Sync({v});
    // Pitch 2 reads positions 0, 2 and 4; position 4 is past the four samples, so the third frame
    // is silent.
    std::vector<float> out = Render(m, 3);
    EXPECT_FLOAT_EQ(out[0], 0.1f);
    EXPECT_FLOAT_EQ(out[2], 0.3f);
    EXPECT_EQ(out[4], 0.0f);
}

TEST(Mixer, ALoopWrapsAroundWithoutEnding) {
    Mixer m(44100);
    MixVoice v = Voice(1, {0.1f, 0.2f, 0.3f});
    v.loop = true;
    m.Sync({v});
    std::vector<float> out = Render(m, 7);
    std::vector<float> left;
    for (std::size_t i = 0; i < out.size(); i += 2)
        left.push_back(out[i]);
    EXPECT_EQ(left, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f}));
    EXPECT_FALSE(m.Voices()[0].ended);
}

TEST(Mixer, SyncKeepsAPlayingVoiceWhereItIsUnlessItSeeks) {
    Mixer m(44100);
    std::vector<float> ramp{0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    m.Sync({Voice(7, ramp)});
    Render(m, 2);
    // The next frame hands the same voice again with the frame clock's position: the mixer goes on.
    MixVoice again = Voice(7, ramp);
    // Had the mixer taken this position, the next sample would be 0.0; it goes on at index 2 after
    // the two rendered frames and gives 0.2.
    again.position = 0;
    m.Sync({again});
    EXPECT_FLOAT_EQ(Render(m, 1)[0], 0.2f);
    MixVoice seek = Voice(7, ramp);
    seek.position = 5;
    // Only with this flag does the position count. Index 5 is the last sample, so rendering one
    // frame also uses the voice up.
    seek.seek = true;
    m.Sync({seek});
    EXPECT_FLOAT_EQ(Render(m, 1)[0], 0.5f);
    // A voice that ran out stays ended when it is handed again.
    m.Sync({Voice(7, ramp)});
    EXPECT_EQ(Render(m, 1)[0], 0.0f);
    EXPECT_TRUE(m.Voices()[0].ended);
}

TEST(Mixer, APausedVoiceIsSilentAndHoldsItsPlaceAndALeftOutVoiceStops) {
    Mixer m(44100);
    std::vector<float> ramp{0.1f, 0.2f, 0.3f};
    MixVoice v = Voice(1, ramp);
    v.paused = true;
    m.Sync({v, Voice(2, {0.05f, 0.05f, 0.05f})});
    // Index 2 is the left side of the second frame. A paused voice that still sounded would add
    // its 0.2 to the 0.05.
    EXPECT_FLOAT_EQ(Render(m, 2)[2], 0.05f);
    v.paused = false;
    // Sync takes the full list of voices, so leaving out voice 2 drops it; its third sample would
    // otherwise raise the result to 0.15.
    m.Sync({v});
    EXPECT_FLOAT_EQ(Render(m, 1)[0], 0.1f);
    m.Sync({});
    EXPECT_EQ(Render(m, 1), (std::vector<float>{0, 0}));
}

TEST(Mixer, AGainChangeGlidesInsteadOfStepping) {
    Mixer m(44100);
    // With every sample at 1 the output is the gain itself. The 4000 samples outlast the 1010
    // frames rendered, so the fall to silence cannot be the clip ending.
    MixVoice v = Voice(1, std::vector<float>(4000, 1.0f));
    m.Sync({v});
    Render(m, 10);
    v.gain = 0;
    m.Sync({v});
    std::vector<float> out = Render(m, 1000);
    EXPECT_GT(out[0], 0.9f) << "no click: the first frame after the change is still near the old gain";
    EXPECT_LT(out[0], 1.0f);
    EXPECT_LT(out[2 * 999], 1e-4f) << "and it reaches the new gain within a few milliseconds";
}

// What the frame hook hands the mixer: gains, pauses, seeks and ends of the sources.
TEST_F(AudioTest, EachFrameHandsTheMixerWhatTheSourcesPlay) {
    auto flat = AudioClip::Create("Flat", 44100, 1, 44100); // 1 s of 0.8
    flat->SetData(std::vector<float>(44100, 0.8f), 0);
    Mixer m(AudioDevice::kOutputRate);
    // The frame hook now hands its voices to this mixer, and the test calls Render itself, so no
    // audio thread is involved.
    AudioDevice::Monitor(&m);
    // The left output once the gains have settled.
    auto settled = [&m] {
        // 2048 frames are about 46 ms, enough for a gain glide to finish; the second last float is
        // the left side of the last frame.
        std::vector<float> out(2 * 2048);
        m.Render(out.data(), 2048);
        return out[out.size() - 2];
    };

    source->SetClip(flat.get());
    source->loop = true;
    source->volume = 0.5f;
    AudioListener::volume = 0.5f;
    source->Play();
    Frame();
    ASSERT_EQ(m.Voices().size(), 1u);
    // 0.8 from the clip, times 0.5 source volume, times 0.5 listener volume, is 0.2. The one-shot
    // below has its own factor of 0.5 on top and adds 0.1.
    EXPECT_FLOAT_EQ(settled(), 0.2f);
    source->PlayOneShot(flat.get(), 0.5f);
    Frame();
    EXPECT_NEAR(settled(), 0.3f, 1e-4f);

    source->mute = true;
    Frame();
    EXPECT_NEAR(settled(), 0.0f, 1e-4f);
    source->mute = false;
    source->Pause();
    Frame();
    // A pause gives exact silence, while mute is a gain change that glides towards 0 and so is
    // checked with a tolerance.
    EXPECT_EQ(settled(), 0.0f);
    EXPECT_TRUE(m.Voices()[0].paused);
    source->UnPause();
    // 0.05 s is sample 2205 and one frame adds 735, so the voice must stand at 2940, not where the
    // mixer's own rendering had got to.
    source->SetTime(0.05f);
    Frame();
    // at the new time, and one frame on
    EXPECT_NEAR(m.Voices()[0].position, (0.05 + 1.0 / 60) * 44100, 0.01);

    source->Stop();
    // Stop ends the one-shot too, although most of its 1 s is still to come.
    Frame();
    EXPECT_TRUE(m.Voices().empty());
    EXPECT_EQ(settled(), 0.0f);
}

} // namespace
} // namespace audiotest
