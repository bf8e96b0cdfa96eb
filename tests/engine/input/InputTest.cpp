// Buttons and keys across frames, the event queue, and resets.
#include "EngineFixture.h"
#include "InputProbe.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputScript.h"
#include "engine/input/Screen.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using inputtest::Key;

namespace {

using InputTest = EngineTest;

// Anything that is pressed and released, and how to read it back.
struct Control {
    const char* name;
    // True feeds a press, false a release.
    std::function<void(bool)> feed;
    // Returns the "D", "H", "U" flags as they stand after the last frame.
    std::function<std::string()> read;
};

const Vector2 kAt(40, 60);

// Some entries feed one way and read another: the left button also reads as the key Mouse0, the
// key Mouse2 as button 2, and finger 7 as button 0. The list is built on the first call and
// returned by reference.
const std::vector<Control>& Controls() {
    static const std::vector<Control> controls = {
        {"key A", [](bool d) { InputEvents::Key(KeyCode::A, d); }, [] { return Key(KeyCode::A); }},
        {"right button", [](bool d) { InputEvents::MouseButton(1, d, kAt); }, [] { return inputtest::Button(1); }},
        {"left button", [](bool d) { InputEvents::MouseButton(0, d, kAt); }, [] { return inputtest::Button(0); }},
        {"left button read as Mouse0", [](bool d) { InputEvents::MouseButton(0, d, kAt); },
         [] { return Key(KeyCode::Mouse0); }},
        {"Mouse2 key fed as a key", [](bool d) { InputEvents::Key(KeyCode::Mouse2, d); },
         [] { return inputtest::Button(2); }},
        {"finger read as pointer 0",
         [](bool d) { d ? InputEvents::PointerDown(7, kAt) : InputEvents::PointerUp(7, kAt); },
         [] { return inputtest::Button(0); }},
    };
    return controls;
}

// Each frame lists what is fed before it: 'd' press, 'u' release, in order.
struct Sequence {
    const char* name;
    std::vector<std::string> frames;
    std::vector<std::string> expected;
};

// A control takes at most one change per frame and the rest wait. Feeding "dud" before frame 0
// therefore reads DH, U, DH and then H over four frames. A press while held and a release while up
// change nothing.
TEST_F(InputTest, PressHoldAndReleaseAcrossFramesForEveryControl) {
    const Sequence sequences[] = {
        {"press, hold, release", {"d", "", "u", ""}, {"DH", "H", "U", ""}},
        {"press and release in one frame", {"du", "", ""}, {"DH", "U", ""}},
        {"press, release, press in one frame", {"dud", "", "", ""}, {"DH", "U", "DH", "H"}},
        {"release and press again in one frame", {"d", "ud", "", ""}, {"DH", "U", "DH", "H"}},
        {"repeated press while held", {"d", "d", "u"}, {"DH", "H", "U"}},
        {"release while up", {"u", ""}, {"", ""}},
    };
    for (const auto& control : Controls()) {
        for (const auto& seq : sequences) {
            SCOPED_TRACE(std::string(control.name) + ": " + seq.name);
            // Some sequences end with the control still held, which would spoil the first read of
            // the next one.
            Engine::Reset();
            std::string previous;
            for (std::size_t f = 0; f < seq.frames.size(); ++f) {
                for (char c : seq.frames[f])
                    control.feed(c == 'd');
                // Fed events wait for the input stage.
                EXPECT_EQ(control.read(), previous) << "before frame " << f;
                Frame();
                EXPECT_EQ(control.read(), seq.expected[f]) << "frame " << f;
                // Until the next frame runs, queries must keep giving this answer even when new
                // events are already queued.
                previous = seq.expected[f];
            }
        }
    }
}

// A's release cannot share a frame with A's press, so it waits, and B and the mouse move wait
// behind it although nothing else blocks them. That keeps events in the order they were fed. The
// first frame takes one of the four events and the second takes the other three.
TEST_F(InputTest, AnEventThatWaitsHoldsBackEverythingQueuedAfterIt) {
    InputEvents::MouseMove({10, 10});
    Frame();
    InputEvents::Key(KeyCode::A, true);
    InputEvents::Key(KeyCode::A, false);
    InputEvents::Key(KeyCode::B, true);
    InputEvents::MouseMove({50, 20});
    EXPECT_EQ(InputEvents::Pending(), 4u);

    Frame();
    EXPECT_EQ(Key(KeyCode::A), "DH");
    EXPECT_EQ(Key(KeyCode::B), "");
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 10, 0));
    EXPECT_EQ(InputEvents::Pending(), 3u);

    Frame();
    EXPECT_EQ(Key(KeyCode::A), "U");
    EXPECT_EQ(Key(KeyCode::B), "DH");
    EXPECT_EQ(Input::mousePosition(), Vector3(50, 20, 0));
    EXPECT_EQ(InputEvents::Pending(), 0u);
}

// The release waits a frame and its position waits with it. Otherwise the first frame would show
// the press at (300, 400), where it did not happen.
TEST_F(InputTest, ButtonPositionsApplyWithTheirPressAndRelease) {
    InputEvents::MouseButton(0, true, {100, 200});
    InputEvents::MouseButton(0, false, {300, 400});
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector3(300, 400, 0));
    EXPECT_EQ(inputtest::Button(0), "U");
}

class UpdateReader : public Behaviour {
public:
    std::vector<std::string> seen;

protected:
    // Joins Space and button 0 with a bar, so "U|H" means Space went up while the button is held.
    void Update() override { seen.push_back(Key(KeyCode::Space) + "|" + inputtest::Button(0)); }
};

TEST_F(InputTest, BehavioursSeeTheStateInTheirUpdate) {
    auto* reader = GameObject::Create("reader")->AddComponent<UpdateReader>();
    Frame();
    InputEvents::Key(KeyCode::Space, true);
    InputEvents::MouseButton(0, true, kAt);
    Frame();
    InputEvents::Key(KeyCode::Space, false);
    Frame();
    // The press shows in the Update of the very frame that applies it, so the input stage must run
    // before Update.
    EXPECT_EQ(reader->seen, (std::vector<std::string>{"|", "DH|DH", "U|H"}));
}

// Several moves or scrolls in one frame merge instead of waiting: the delta runs from (100, 100)
// to (150, 80), giving (50, -20), and the scrolls add up to 3. In a frame without events the
// position stays, while delta and scroll return to zero.
TEST_F(InputTest, PointerDeltaAndScrollBelongToOneFrame) {
    InputEvents::MouseMove({100, 100});
    Frame();
    InputEvents::MouseMove({130, 90});
    InputEvents::MouseMove({150, 80});
    InputEvents::Scroll({0, 1});
    InputEvents::Scroll({0, 2});
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector3(150, 80, 0));
    EXPECT_EQ(Input::mousePositionDelta(), Vector3(50, -20, 0));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector3(150, 80, 0));
    EXPECT_EQ(Input::mousePositionDelta(), Vector3::zero);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2::zero);
}

TEST_F(InputTest, AnyKeyCountsKeysAndButtons) {
    Frame();
    EXPECT_FALSE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());
    InputEvents::MouseButton(1, true, kAt);
    Frame();
    EXPECT_TRUE(Input::anyKey());
    EXPECT_TRUE(Input::anyKeyDown());
    InputEvents::Key(KeyCode::F12, true);
    Frame();
    EXPECT_TRUE(Input::anyKeyDown()); // F12, while the button is only held
    Frame();
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());
    InputEvents::MouseButton(1, false, kAt);
    InputEvents::Key(KeyCode::F12, false);
    Frame();
    // The frame of a release already counts as not held.
    EXPECT_FALSE(Input::anyKey());
}

// Keys and buttons read a normal release, while fingers read Canceled at their last position.
// Button 0 goes up too, although no mouse pressed it: finger 1 was holding it.
TEST_F(InputTest, ReleaseAllLetsGoOfEverythingHeld) {
    InputEvents::Key(KeyCode::W, true);
    InputEvents::MouseButton(1, true, kAt);
    InputEvents::PointerDown(1, {10, 10});
    InputEvents::PointerDown(2, {20, 20});
    Frame();
    InputEvents::ReleaseAll();
    Frame();
    EXPECT_EQ(Key(KeyCode::W), "U");
    EXPECT_EQ(inputtest::Button(1), "U");
    EXPECT_EQ(inputtest::Button(0), "U");
    EXPECT_EQ(inputtest::Touches(), "1:Canceled@10,10 2:Canceled@20,20");
    Frame();
    EXPECT_FALSE(Input::anyKey());
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, EngineResetForgetsStateQueueScriptsAndSettings) {
    InputEvents::Key(KeyCode::A, true);
    InputEvents::PointerDown(3, {5, 5});
    Frame();
    // No frame runs before the reset, so this press is still in the queue when the queue is
    // dropped.
    InputEvents::Key(KeyCode::B, true);
    // Due on the script's frame 2, so the reset comes while the script is still playing.
    InputScript().Wait(2).KeyDown(KeyCode::C).Play();
    Input::simulateTouchWithMouse = true;
    Input::touchSupported = true;
    Screen::SetSize(640, 480);

    Engine::Reset();
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(InputEvents::Pending(), 0u);
    EXPECT_FALSE(InputScript::Playing());
    EXPECT_FALSE(Input::simulateTouchWithMouse);
    EXPECT_FALSE(Input::touchSupported);
    EXPECT_EQ(Screen::width, 1080);
    EXPECT_EQ(Screen::height, 1920);
    // Four frames go past the script's frame 2, so a leftover B or C would show up as a key held.
    Frames(4);
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, BadQueriesReadAsNothingAndSayWhy) {
    LogCapture log;
    Frame();
    // The values just outside the valid buttons 0 to 2.
    for (int b : {-1, 3}) {
        InputEvents::MouseButton(b, true, kAt); // ignored
        EXPECT_FALSE(Input::GetMouseButton(b));
    }
    Frame();
    EXPECT_FALSE(Input::anyKey());

    // A bad index gives back a touch with fingerId -1 and logs an error.
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no touch at index 0"));

    EXPECT_EQ(Input::GetAxis("Fire1"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Fire1"), 0.0f);
    // GetAxis and GetAxisRaw share the record of names already reported, so two queries give one
    // warning. The count covers the whole test, so the bad buttons must not have warned either.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1); // once per name
    EXPECT_TRUE(log.Contains("Fire1"));
}

} // namespace
