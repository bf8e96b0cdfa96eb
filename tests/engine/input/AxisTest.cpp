// Axes: raw values from keys and joystick, eased values over frames, mouse axes.
#include "EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"

#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

using AxisTest = EngineTest;

// The rows of the easing test below need this between 0.05 and 0.1: 20 steps must reach 1, and 10
// steps must not pass it.
constexpr float kStep = Input::kAxisSpeed / 60.0f; // easing per frame of 1/60 s

// Keys and joystick are added and the sum is clamped to -1..1: D with 0.8 gives 1.8, read as 1,
// while D with -0.25 gives 0.75. Opposite keys add up to 0 even when one is a letter and the other
// an arrow.
TEST_F(AxisTest, RawValuesComeFromKeysAndJoystickClamped) {
    struct Case {
        const char* name;
        std::vector<KeyCode> keys;
        std::vector<std::pair<const char*, float>> joystick;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {"nothing", {}, {}, 0, 0},
        {"D and W", {KeyCode::D, KeyCode::W}, {}, 1, 1},
        {"A and S", {KeyCode::A, KeyCode::S}, {}, -1, -1},
        {"arrows", {KeyCode::LeftArrow, KeyCode::UpArrow}, {}, -1, 1},
        {"opposite keys cancel", {KeyCode::A, KeyCode::RightArrow, KeyCode::S, KeyCode::W}, {}, 0, 0},
        {"joystick alone", {}, {{"Horizontal", -0.5f}, {"Vertical", 0.25f}}, -0.5f, 0.25f},
        {"key plus joystick clamps", {KeyCode::D}, {{"Horizontal", 0.8f}}, 1, 0},
        {"key against joystick", {KeyCode::D}, {{"Horizontal", -0.25f}}, 0.75f, 0},
        {"joystick out of range", {}, {{"Horizontal", 3.0f}, {"Vertical", -7.0f}}, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keys stay down and joystick values persist from frame to frame, so without a reset a
        // case would add to the one before it.
        Engine::Reset();
        for (KeyCode k : c.keys)
            InputEvents::Key(k, true);
        for (const auto& [name, value] : c.joystick)
            InputEvents::SetJoystickAxis(name, value);
        Frame();
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), c.vertical);
    }
}

// The value moves one step a frame toward the raw one, and a change of sign drops it to 0 first.
// Frame 39 reads 1 - 5 * kStep; at frame 40 the raw value turns to -1, so easing restarts from 0
// and reads -kStep, not 1 - 6 * kStep.
TEST_F(AxisTest, SmoothedValueEasesTowardTheRawOneAndSnapsOnReversal) {
    struct Row {
        int frame;
        float raw, smoothed;
    };
    // D held for frames 0-24, then nothing for 10 frames, then D again, then A.
    std::vector<float> raw, smoothed;
    for (int f = 0; f < 50; ++f) {
        if (f == 0) InputEvents::Key(KeyCode::D, true);
        if (f == 25) InputEvents::Key(KeyCode::D, false);
        if (f == 35) InputEvents::Key(KeyCode::D, true);
        // Both events go in before the same frame, so the raw value jumps from 1 to -1 with no
        // frame at 0 between them.
        if (f == 40) InputEvents::Key(KeyCode::D, false), InputEvents::Key(KeyCode::A, true);
        Frame();
        raw.push_back(Input::GetAxisRaw("Horizontal"));
        smoothed.push_back(Input::GetAxis("Horizontal"));
    }
    const Row rows[] = {
        {0, 1, kStep},
        {1, 1, 2 * kStep},
        {19, 1, 1},
        {24, 1, 1},
        {25, 0, 1 - kStep},
        {34, 0, 1 - 10 * kStep},
        {35, 1, 1 - 9 * kStep},
        {39, 1, 1 - 5 * kStep},
        {40, -1, -kStep},
        {49, -1, -10 * kStep},
    };
    for (const auto& r : rows) {
        EXPECT_FLOAT_EQ(raw[static_cast<std::size_t>(r.frame)], r.raw) << "frame " << r.frame;
        // Eased values are built up over many float additions, so they get an absolute tolerance.
        EXPECT_NEAR(smoothed[static_cast<std::size_t>(r.frame)], r.smoothed, 1e-5f) << "frame " << r.frame;
    }
}

TEST_F(AxisTest, EasingRunsOnRealTimeWhileTheGameIsPaused) {
    Time::timeScale = 0;
    InputEvents::Key(KeyCode::W, true);
    Frames(10);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 10 * kStep, 1e-5f);
}

// Mouse axes read a tenth of the pixel delta and are not clamped to 1: a move of (40, -30) gives 4
// and -3.
TEST_F(AxisTest, MouseAxesArePointerDeltaScaledWithoutEasing) {
    // Sets the starting point from which the next move is measured.
    InputEvents::MouseMove({100, 100});
    Frame();
    InputEvents::MouseMove({140, 70});
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 4.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -3.0f);
    InputEvents::PointerDown(1, {900, 900}); // a finger landing elsewhere is no motion
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    // The finger that landed now drives the pointer, so its 10 pixels read as 1.
    InputEvents::PointerMove(1, {910, 900});
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(AxisTest, NamedJoystickAxesReadWhatWasFedAndKeepIt) {
    InputEvents::SetJoystickAxis("Joy Look X", 0.4f);
    {
        LogCapture quiet;
        EXPECT_EQ(Input::GetAxisRaw("Joy Look X"), 0.0f); // not before the input stage
    }
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Joy Look X"), 0.4f);
    // No easing here: the full 0.4 shows after a single frame, unlike the key-driven axes.
    EXPECT_FLOAT_EQ(Input::GetAxis("Joy Look X"), 0.4f);
    Frames(3);
    EXPECT_FLOAT_EQ(Input::GetAxis("Joy Look X"), 0.4f);
    InputEvents::SetJoystickAxis("Joy Look X", 0.1f);
    InputEvents::SetJoystickAxis("Joy Look X", -2.0f); // the last one of a frame wins, clamped
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Joy Look X"), -1.0f);
}

} // namespace
