// Audio clips: generated clips, clips read lazily from their asset documents, and files that fail.
#include "AudioTestSupport.h"

#include <gtest/gtest.h>

namespace audiotest {
namespace {

using namespace engine;

// The dimensions of a generated clip with the length they must give. The samples are counted per
// channel, so 11025 at 44100 Hz last 0.25 s in mono and stereo alike.
struct Shape {
    const char* name;
    int samples;
    int channels;
    int frequency;
    float length;
};

// GoogleTest finds this overload through the namespace of the type and prints the name in failure
// messages instead of the raw bytes.
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

class CreatedClip : public ::testing::TestWithParam<Shape> {};

TEST_P(CreatedClip, LengthIsFramesOverFrequency) {
    const Shape& s = GetParam();
    auto c = AudioClip::Create("made", s.samples, s.channels, s.frequency);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->samples(), s.samples);
    EXPECT_EQ(c->channels(), s.channels);
    EXPECT_EQ(c->frequency(), s.frequency);
    EXPECT_FLOAT_EQ(c->length(), s.length);
    // A clip made by code has its data from the start, unlike one read from a file, which begins
    // as Unloaded.
    EXPECT_EQ(c->loadState(), AudioDataLoadState::Loaded);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CreatedClip,
                         ::testing::Values(Shape{"OneSecondMono", 44100, 1, 44100, 1.0f},
                                           // the length counts frames, not interleaved samples
                                           Shape{"StereoQuarter", 11025, 2, 44100, 0.25f},
                                           Shape{"LowRate", 4000, 1, 8000, 0.5f},
                                           Shape{"OneFrame", 1, 1, 48000, 1.0f / 48000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClipCreate, RefusesShapesOutOfRange) {
    LogCapture log;
    // Each call breaks one limit: no frames, no channels, more than two channels, and a frequency
    // of 0. Each returns null and logs one error.
    EXPECT_EQ(AudioClip::Create("a", 0, 1, 44100), nullptr);
    EXPECT_EQ(AudioClip::Create("b", 100, 0, 44100), nullptr);
    EXPECT_EQ(AudioClip::Create("c", 100, 3, 44100), nullptr);
    EXPECT_EQ(AudioClip::Create("d", 100, 1, 0), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
}

TEST(AudioClipData, SetDataWritesFromAFrameOffsetAndWhatFits) {
    auto c = AudioClip::Create("stereo", 4, 2, 44100);
    // Frame 1 on: three frames written, one more frame's worth left out.
    EXPECT_FALSE(c->SetData(std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}, 1));
    // Four frames of two channels hold eight interleaved values.
    std::vector<float> all(8);
    ASSERT_TRUE(c->GetData(all, 0));
    // The offset counts frames, so writing starts at index 2. The values 1 to 6 fill frames 1 to
    // 3, and 7 and 8 are dropped. False therefore means that not everything fitted, not that
    // nothing was written.
    EXPECT_EQ(all, (std::vector<float>{0, 0, 1, 2, 3, 4, 5, 6}));

    EXPECT_FALSE(c->SetData(std::vector<float>{9}, 4)); // past the last frame
    EXPECT_FALSE(c->SetData(std::vector<float>{9}, -1));
    std::vector<float> tail(2);
    ASSERT_TRUE(c->GetData(tail, 3));
    // The two refused writes left the last frame as it was.
    EXPECT_EQ(tail, (std::vector<float>{5, 6}));
}

TEST(AudioClipData, SamplesHandedToAMixerDoNotChangeUnderIt) {
    auto c = AudioClip::Create("shared", 2, 1, 44100);
    c->SetData(std::vector<float>{0.1f, 0.2f}, 0);
    // The holder keeps the buffer as it is now. The later SetData must give the clip a new one
    // rather than write into this one, or a mixer would hear samples change while it reads them.
    auto held = c->Pcm();
    c->SetData(std::vector<float>{0.9f}, 0);
    EXPECT_EQ(*held, (std::vector<float>{0.1f, 0.2f}));
    // The new data keeps the second sample of the old, since only the first was overwritten.
    EXPECT_EQ(*c->Pcm(), (std::vector<float>{0.9f, 0.2f}));
}

// Clips named by asset documents in a content folder of the test's own.
class ClipAssetTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string catalog = R"({"Beep": {"kind": "asset", "path": "beep.json"},
                                  "Broken": {"kind": "asset", "path": "broken.json"},
                                  "Missing": {"kind": "asset", "path": "missing.json"},
                                  "Fileless": {"kind": "asset", "path": "fileless.json"},
                                  "Jukebox": {"kind": "template", "path": "jukebox.json"}})";
        // The documents are written before Catalog::Load is called on the folder, and the audio
        // files are in place by then too.
        WriteText("catalog.json", catalog);
        WriteText("beep.json", R"({"type": "AudioClip", "fields": {"file": "sounds/beep.wav"}})");
        WriteText("broken.json", R"({"type": "AudioClip", "fields": {"file": "sounds/broken.wav"}})");
        WriteText("missing.json", R"({"type": "AudioClip", "fields": {"file": "sounds/none.wav"}})");
        WriteText("fileless.json", R"({"type": "AudioClip", "fields": {}})");
        WriteText("jukebox.json", R"({"objects": [{"id": 1, "name": "Jukebox", "components": [
            {"type": "AudioSource", "id": 2, "fields": {"clip": "Beep", "volume": 0.4, "loop": true}}]}]})");
        WriteFile(content / "sounds/beep.wav", Wav({.rate = 22050}, Pcm16({0, 16384, 0, -16384, 0, 16384})));
        Bytes broken = Wav({}, Pcm16({1, 2, 3}));
        // In the usual WAV layout the body of the fmt chunk takes bytes 20 to 35, so 30 bytes end
        // in the middle of it.
        broken.resize(30); // cut inside the fmt chunk
        WriteFile(content / "sounds/broken.wav", broken);
        std::string error;
        ASSERT_TRUE(Catalog::Load(content.Path(), &error)) << error;
    }
    void WriteText(const std::string& path, const std::string& text) {
        // Binary mode keeps the text byte for byte, with no line ending conversion.
        std::ofstream(content / path, std::ios::binary) << text;
    }
    testsupport::TempDir content;
};

TEST_F(ClipAssetTest, ReadsItsFileOnFirstUse) {
    AudioClip* beep = Assets::Load<AudioClip>("Beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->name(), "Beep");
    // Loading the asset reads its document but not the sound. The length query below is the first
    // thing that needs the file, and it changes the state to Loaded.
    EXPECT_EQ(beep->loadState(), AudioDataLoadState::Unloaded);
    EXPECT_FLOAT_EQ(beep->length(), 6.0f / 22050);
    EXPECT_EQ(beep->loadState(), AudioDataLoadState::Loaded);
    EXPECT_EQ(beep->frequency(), 22050);
    std::vector<float> data(6);
    ASSERT_TRUE(beep->GetData(data, 0));
    // 16-bit samples are divided by 32768, so 16384 becomes exactly 0.5 and the values can be
    // compared without a tolerance.
    EXPECT_EQ(data, (std::vector<float>{0, 0.5f, 0, -0.5f, 0, 0.5f}));
}

TEST_F(ClipAssetTest, SourcesFromDocumentsAndCopiesKeepTheirClip) {
    AudioDevice::Start(true);
    // Empties the list of played sounds, so that the single entry counted below is the one from
    // this box.
    AudioDevice::Clear();
    GameObject* box = Instantiate("Jukebox");
    ASSERT_NE(box, nullptr);
    auto* source = box->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip(), Assets::Load<AudioClip>("Beep"));
    EXPECT_TRUE(source->isPlaying()) << "plays on awake";
    ASSERT_EQ(AudioDevice::Played().size(), 1u);
    EXPECT_EQ(AudioDevice::Played()[0].clip, "Beep");
    EXPECT_FLOAT_EQ(AudioDevice::Played()[0].volume, 0.4f);
    EXPECT_TRUE(AudioDevice::Played()[0].loop);

    // A clip given by code that came from the catalogue survives copying; one made by code cannot be
    // named in a document, so the copy has none.
    source->playOnAwake = false;
    source->SetClip(Assets::Load<AudioClip>("Beep"));
    // Copying a component returns the matching component of the copy, so its clip can be read
    // directly.
    EXPECT_EQ(Instantiate(source)->clip(), Assets::Load<AudioClip>("Beep"));
    auto made = Tone("Made", 0.1);
    source->SetClip(made.get());
    EXPECT_EQ(Instantiate(source)->clip(), nullptr);
}

// A catalogue key whose clip cannot be read, with a piece of the message that must say why.
struct BadClip {
    const char* key;
    const char* logged;
};

void PrintTo(const BadClip& b, std::ostream* os) {
    *os << b.key;
}

class BadClipAsset : public ClipAssetTest, public ::testing::WithParamInterface<BadClip> {};

TEST_P(BadClipAsset, IsEmptyLoggedOnceAndPlaysNothing) {
    AudioClip* c = Assets::Load<AudioClip>(GetParam().key);
    ASSERT_NE(c, nullptr);
    // Capturing starts after the asset is loaded but before the first query, because that query is
    // what tries the file and logs the error.
    LogCapture log;
    EXPECT_EQ(c->length(), 0.0f);
    EXPECT_EQ(c->samples(), 0);
    EXPECT_EQ(c->channels(), 0);
    EXPECT_EQ(c->Pcm(), nullptr);
    EXPECT_EQ(c->loadState(), AudioDataLoadState::Failed);
    EXPECT_EQ(log.Count(LogLevel::Error), 1); // not again on every query
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("\"") + GetParam().key + "\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().logged));

    AudioDevice::Start(true);
    AudioDevice::Clear();
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(c);
    source->Play();
    // Both ways of playing accept the empty clip without starting anything, and the device records
    // no sound.
    source->PlayOneShot(c);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(AudioDevice::Played().empty());
    Frame();
}

// Three different failures: a file that is cut short, a file that does not exist, and a document
// without a file field.
INSTANTIATE_TEST_SUITE_P(Files, BadClipAsset,
                         ::testing::Values(BadClip{"Broken", "fmt chunk runs past the end"},
                                           BadClip{"Missing", "cannot open"},
                                           BadClip{"Fileless", "names no file"}),
                         [](const auto& info) { return std::string(info.param.key); });

} // namespace
} // namespace audiotest
