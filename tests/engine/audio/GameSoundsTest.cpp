// The game's sounds in content/: every AudioClip of the catalogue reads cleanly, in the format the
// generator writes, and the music loop joins without a jump.
#include "AudioTestSupport.h"

#include <gtest/gtest.h>

namespace audiotest {
namespace {

using namespace engine;

class GameSounds : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
    }
};

TEST_F(GameSounds, EveryClipReadsAsShortMono44k) {
    LogCapture log;
    int clips = 0;
    for (const std::string& key : Catalog::Keys()) {
        if (Catalog::Find(key)->kind != ContentKind::Asset) continue;
        auto* c = dynamic_cast<AudioClip*>(Assets::LoadAsset(key));
        if (!c) continue;
        ++clips;
        EXPECT_EQ(c->channels(), 1) << key;
        EXPECT_EQ(c->frequency(), 44100) << key;
        EXPECT_GT(c->length(), 0.02f) << key;
        EXPECT_LE(c->length(), 5.0f) << key;
        std::vector<float> pcm(static_cast<std::size_t>(c->samples()));
        ASSERT_TRUE(c->GetData(pcm, 0)) << key;
        float peak = 0;
        for (float s : pcm)
            peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.1f) << key << " is nearly silent";
        EXPECT_LT(peak, 0.99f) << key << " clips";
    }
    EXPECT_GE(clips, 8);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(GameSounds, TheMusicLoopEndsWhereItBegins) {
    AudioClip* music = Assets::Load<AudioClip>("Music Loop");
    ASSERT_NE(music, nullptr);
    std::vector<float> pcm(static_cast<std::size_t>(music->samples()));
    ASSERT_TRUE(music->GetData(pcm, 0));
    ASSERT_GT(pcm.size(), 2u);
    // Wrapping from the last sample to the first is a step as small as the music's own.
    EXPECT_LT(std::abs(pcm.front() - pcm.back()), 0.02f);
}

} // namespace
} // namespace audiotest
