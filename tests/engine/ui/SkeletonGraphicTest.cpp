// The skeletal UI graphic stand-in: frames follow the entry's time, a single play completes once and
// holds its last frame, a loop completes every pass, a completion may set the next animation, and an
// unknown name is refused.
#include "engine/content/Catalog.h"
#include "engine/core/Log.h"
#include "engine/ui/UiTestSupport.h"

#include <filesystem>

namespace {

using namespace engine;

class SkeletonGraphicTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        graphic =
            MakeRect("Skeleton", MakeCanvas()->transform())->gameObject()->AddComponent<SkeletonGraphic>();
        SkeletonGraphic::AnimationData action;
        action.name = "action";
        action.duration = 1;
        for (const char* key : kFrames)
            action.frames.emplace_back(key);
        SkeletonGraphic::AnimationData idle;
        idle.name = "idle";
        idle.duration = 0.5f;
        idle.pulse = 0.2f;
        graphic->animations = {action, idle};
    }
    void TearDown() override {
        Catalog::Unload();
        UiTest::TearDown();
    }
    static constexpr const char* kFrames[] = {"Sprite Star", "Sprite Coin"};
    static Sprite* Frame(int i) { return Assets::Load<Sprite>(kFrames[i]); }
    SkeletonGraphic* graphic = nullptr;
};

TEST_F(SkeletonGraphicTest, EntriesShowTheirFramesAndReportEachPass) {
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "once");
        auto entry = graphic->SetAnimation(0, "action", loop);
        ASSERT_NE(entry, nullptr);
        int completions = 0;
        entry->Complete.Add([&](SkeletonGraphic::TrackEntry*) { ++completions; });
        EXPECT_EQ(graphic->sprite(), Frame(0));
        graphic->Advance(0.6f);
        EXPECT_EQ(graphic->sprite(), Frame(1));
        EXPECT_EQ(completions, 0);
        graphic->Advance(1.6f); // 2.2 s into a 1 s animation
        EXPECT_EQ(completions, loop ? 2 : 1);
        EXPECT_EQ(entry->IsComplete(), !loop);
        EXPECT_EQ(graphic->sprite(), loop ? Frame(0) : Frame(1)) << "a single play holds its last frame";
    }
}

TEST_F(SkeletonGraphicTest, ACompletionMaySetTheNextAnimationOnItsOwnTrack) {
    auto action = graphic->SetAnimation(0, "action", false);
    const Vector3 rest = graphic->transform()->localScale();
    action->Complete.Add([this](SkeletonGraphic::TrackEntry*) { graphic->SetAnimation(0, "idle", true); });
    Frames(61); // the frame clock: a little over the second
    ASSERT_NE(graphic->GetCurrent(0), nullptr);
    EXPECT_EQ(graphic->GetCurrent(0)->animation, "idle");
    EXPECT_TRUE(action->IsComplete()) << "the replaced entry stays readable";
    Frames(15); // half of the idle's pass: its pulse at the top
    EXPECT_NEAR(graphic->transform()->localScale().x, rest.x * 1.2f, 0.02f);
}

TEST_F(SkeletonGraphicTest, AnUnknownAnimationIsRefused) {
    LogCapture log;
    EXPECT_EQ(graphic->SetAnimation(0, "dance", true), nullptr);
    EXPECT_EQ(graphic->GetCurrent(0), nullptr);
    EXPECT_TRUE(log.Contains("no animation \"dance\""));
}

} // namespace
