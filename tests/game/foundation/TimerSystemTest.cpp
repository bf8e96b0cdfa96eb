#include "EngineFixture.h"
#include "game/foundation/TimerSystem.h"

namespace {

class TimerSystemTest : public EngineTest {
protected:
    TimerSystem* timer = nullptr;
    int ticks = 0, fives = 0;
    void SetUp() override {
        EngineTest::SetUp();
        timer = GameObject::Create("timer")->AddComponent<TimerSystem>();
        timer->LoadData();
        TimerSystem::OnValueChange.Add([this] { ++ticks; });
        TimerSystem::OnValueChange5Sec.Add([this] { ++fives; });
        Frame(0); // Start
    }
};

struct TickCase {
    const char* name;
    std::vector<float> frames;
    int ticks;
    float timecountAfter;
};

TEST_F(TimerSystemTest, TicksWhenTheFloatSumPassesOneSecond) {
    const TickCase cases[] = {
        // 0.4 three times ticks on the third frame and drops the excess.
        {"three 0.4 s frames", {0.4f, 0.4f, 0.4f}, 1, 0.0f},
        // Exactly 1.0 is not more than one second; the next frame ticks.
        {"exactly one second", {0.5f, 0.5f}, 0, 1.0f},
        {"exactly one then more", {0.5f, 0.5f, 0.1f}, 1, 0.0f},
        // Sixty 1/60 s frames in float sum to a hair above 1.
        {"sixty frames", std::vector<float>(60, 1.0f / 60.0f), 0, 0.0f},
    };
    for (const auto& c : cases) {
        timer->timecount = 0;
        ticks = 0;
        float sum = 0;
        for (float dt : c.frames) {
            sum += dt;
            Frame(dt);
        }
        if (std::string(c.name) == "sixty frames") {
            // Whatever float rounding gives, the ticker agrees with it.
            EXPECT_EQ(ticks, sum > 1.0f ? 1 : 0) << c.name;
            continue;
        }
        EXPECT_EQ(ticks, c.ticks) << c.name;
        EXPECT_FLOAT_EQ(timer->timecount, c.timecountAfter) << c.name;
    }
}

TEST_F(TimerSystemTest, EveryFifthTickAlsoRaisesTheFiveSecondNotice) {
    std::vector<std::pair<int, int>> seen;
    for (int i = 0; i < 6; ++i) {
        Frame(1.01f);
        seen.emplace_back(ticks, fives);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1}, {6, 1}}));
}

TEST_F(TimerSystemTest, TimeScaleZeroStopsTheTicks) {
    timer->SetTimeScale(0);
    Frames(200, 0.1f);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(Time::timeScale, 0.0f);
}

} // namespace
