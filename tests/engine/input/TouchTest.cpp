// Touches: phases, deltas, pointer 0 following the first finger, taps, and touches made from the mouse.
#include "EngineFixture.h"
#include "InputProbe.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputScript.h"
#include "engine/input/Screen.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using inputtest::Touches;

namespace {

using TouchTest = EngineTest;

// What to feed before one frame, and what the touches must read after it.
struct FrameCase {
    std::function<void()> feed;
    std::string touches;
    Vector2 delta; // of touch 0
};

// The rows form one sequence, each starting from the state the row before left behind.
TEST_F(TouchTest, OneFingerGoesThroughItsPhases) {
    const FrameCase frames[] = {
        // A move in the frame it lands moves it, but a touch has no delta on its first frame.
        {[] {
             InputEvents::PointerDown(1, {100, 100}), InputEvents::PointerMove(1, {105, 100});
         },
         "1:Began@105,100",
         {0, 0}},
        {[] {}, "1:Stationary@105,100", {0, 0}},
        {[] {
             InputEvents::PointerMove(1, {115, 130});
         },
         "1:Moved@115,130",
         {10, 30}},
        {[] {
             // A move to the position the finger already has counts as standing still.
             InputEvents::PointerMove(1, {115, 130});
         },
         "1:Stationary@115,130",
         {0, 0}},
        {[] {
             // The move and the lift share a frame: the delta covers both, from (115, 130) to
             // (125, 140), and Ended wins over Moved.
             InputEvents::PointerMove(1, {120, 130}), InputEvents::PointerUp(1, {125, 140});
         },
         "1:Ended@125,140",
         {10, 10}},
        {[] {
             InputEvents::PointerMove(1, {0, 0});
         },
         "",
         {}}, // a lifted finger no longer moves
    };
    for (std::size_t f = 0; f < std::size(frames); ++f) {
        frames[f].feed();
        Frame();
        EXPECT_EQ(Touches(), frames[f].touches) << "frame " << f;
        // The last row leaves no touch, so there is no delta to compare.
        if (Input::touchCount() > 0) {
            EXPECT_EQ(Input::GetTouch(0).deltaPosition, frames[f].delta) << "frame " << f;
        }
    }
}

TEST_F(TouchTest, TheFirstFingerDrivesPointerZeroUntilItLifts) {
    struct Row {
        std::function<void()> feed;
        std::string touches;
        std::string button0;
        Vector3 position;
        Vector3 delta;
    };
    const Row rows[] = {
        {[] {
             InputEvents::PointerDown(1, {100, 100});
         },
         "1:Began@100,100",
         "DH",
         {100, 100},
         {0, 0}},
        {[] {
             // A second finger gets its own touch but neither moves pointer 0 nor presses it
             // again.
             InputEvents::PointerDown(2, {500, 500});
         },
         "1:Stationary@100,100 2:Began@500,500",
         "H",
         {100, 100},
         {0, 0}},
        {[] {
             InputEvents::PointerMove(2, {520, 500});
         },
         "1:Stationary@100,100 2:Moved@520,500",
         "H",
         {100, 100},
         {0, 0}},
        {[] {
             InputEvents::PointerMove(1, {110, 105});
         },
         "1:Moved@110,105 2:Stationary@520,500",
         "H",
         {110, 105},
         {10, 5}},
        {[] {
             // Button 0 goes up although finger 2 is still down, and the pointer stays where
             // finger 1 left it.
             InputEvents::PointerUp(1, {110, 105});
         },
         "1:Ended@110,105 2:Stationary@520,500",
         "U",
         {110, 105},
         {0, 0}},
        // The finger left down does not take over pointer 0: that would be a press nobody made.
        {[] {
             InputEvents::PointerMove(2, {540, 500});
         },
         "2:Moved@540,500",
         "",
         {110, 105},
         {0, 0}},
        // A finger landing while nothing drives pointer 0 takes it; landing is a jump, not a motion.
        {[] {
             // The pointer jumps from (110, 105) to (300, 300), yet the delta must read zero.
             InputEvents::PointerDown(3, {300, 300});
         },
         "2:Stationary@540,500 3:Began@300,300",
         "DH",
         {300, 300},
         {0, 0}},
        {[] {
             InputEvents::PointerMove(3, {310, 320});
         },
         "2:Stationary@540,500 3:Moved@310,320",
         "H",
         {310, 320},
         {10, 20}},
    };
    for (std::size_t f = 0; f < std::size(rows); ++f) {
        rows[f].feed();
        Frame();
        EXPECT_EQ(Touches(), rows[f].touches) << "frame " << f;
        EXPECT_EQ(inputtest::Button(0), rows[f].button0) << "frame " << f;
        EXPECT_EQ(Input::mousePosition(), rows[f].position) << "frame " << f;
        EXPECT_EQ(Input::mousePositionDelta(), rows[f].delta) << "frame " << f;
    }
    // Finger 3 drives pointer 0 by now, so index 0 in the touch list need not be the finger behind
    // the pointer.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2); // touches keep the order they began in
}

// Lifting finger 1 releases button 0 and landing finger 2 presses it, and a button takes one
// change per frame. The landing therefore waits, and the first frame lists only the ended touch.
// If both applied at once, the change of fingers would look like one long hold.
TEST_F(TouchTest, AHandOverInOneFrameStillReleasesAndPressesPointerZero) {
    InputEvents::PointerDown(1, {100, 100});
    Frame();
    InputEvents::PointerUp(1, {100, 100});
    InputEvents::PointerDown(2, {400, 400});
    Frame();
    EXPECT_EQ(inputtest::Button(0), "U");
    EXPECT_EQ(Touches(), "1:Ended@100,100");
    Frame();
    EXPECT_EQ(inputtest::Button(0), "DH");
    EXPECT_EQ(Touches(), "2:Began@400,400");
    EXPECT_EQ(Input::mousePosition(), Vector3(400, 400, 0));
}

TEST_F(TouchTest, ACanceledTouchReleasesPointerZero) {
    InputEvents::PointerDown(4, {50, 60});
    Frame();
    // A cancel carries no position, so the touch ends where it was last seen, at (50, 60).
    InputEvents::PointerCancel(4);
    Frame();
    EXPECT_EQ(Touches(), "4:Canceled@50,60");
    EXPECT_EQ(inputtest::Button(0), "U");
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// A tap counts up when it lands soon enough and close enough to the last one. The allowed distance
// grows with the screen's density: 90 pixels pass at 400 dpi but fail at 200, and 110 pixels fail
// even at 400.
TEST_F(TouchTest, QuickNearbyTapsCountUp) {
    struct Case {
        const char* name;
        // The second press comes gapFrames + 1 frames after the release. At 60 frames a second, 14
        // means a quarter of a second and still counts, while 24 means about 0.42 seconds and is
        // too late.
        int gapFrames; // between the first release and the second press
        Vector2 second;
        float dpi;
        int expected;
    };
    const Vector2 first(200, 200);
    const Case cases[] = {
        {"at once, same spot", 0, first, 400, 2}, {"within the time, 90 px off", 14, {290, 200}, 400, 2},
        {"too far", 0, {200, 310}, 400, 1},       {"too far at a lower density", 0, {290, 200}, 200, 1},
        {"too late", 24, first, 400, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        // Set after the reset, so that the reset cannot undo it.
        Screen::dpi = c.dpi;
        InputScript script;
        // The second press is never released, so the script ends with that touch in its Began
        // phase, where the count is read.
        script.Tap(first).Wait(c.gapFrames).Press(c.second);
        script.Play();
        Frames(script.Length());
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
        EXPECT_EQ(Input::GetTouch(0).tapCount, c.expected);
    }
}

// The count is set when a finger lands, so the fourth touch still reads 4 although it is canceled
// afterwards. The cancel ends the chain, and the next landing on the same spot starts again at 1.
TEST_F(TouchTest, ThirdQuickTapCountsThreeAndACancelBreaksTheChain) {
    InputScript()
        .Tap({10, 10})
        .Tap({10, 10})
        .Tap({10, 10})
        .Press({10, 10})
        .Cancel()
        .Wait()
        .Press({10, 10})
        .Play();
    std::vector<int> counts;
    for (int f = 0; f < 10; ++f) {
        Frame();
        // A touch is in Began for a single frame, so each landing adds one count.
        for (const auto& t : Input::touches())
            if (t.phase == TouchPhase::Began) counts.push_back(t.tapCount);
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 1}));
}

// Button 0 follows the mouse in both runs, and only the touch list depends on the setting. The
// simulated finger has id 0, and releasing at a new position ends the touch there, at (30, 25),
// with no separate Moved frame.
TEST_F(TouchTest, TheMouseMakesATouchOnlyWhenSimulating) {
    for (bool simulate : {false, true}) {
        SCOPED_TRACE(simulate ? "simulating" : "not simulating");
        Engine::Reset();
        // Has to follow the reset, which turns this setting off.
        Input::simulateTouchWithMouse = simulate;
        const std::string expected[] = {"", "0:Began@10,20", "0:Moved@30,20", "0:Ended@30,25", ""};
        const std::string button0[] = {"", "DH", "H", "U", ""};
        InputEvents::MouseMove({10, 20}); // hovering is no touch
        // Nothing is fed before frame 4, which shows that the ended touch and the release last one
        // frame.
        for (int f = 0; f < 5; ++f) {
            if (f == 1) InputEvents::MouseButton(0, true, {10, 20});
            if (f == 2) InputEvents::MouseMove({30, 20});
            if (f == 3) InputEvents::MouseButton(0, false, {30, 25});
            Frame();
            EXPECT_EQ(Touches(), simulate ? expected[f] : "") << "frame " << f;
            EXPECT_EQ(inputtest::Button(0), button0[f]) << "frame " << f;
        }
    }
}

} // namespace
