// Input scripts: steps land on their frames, gestures lay out their frames, and the frames read right.
#include "engine/input/InputScript.h"
#include "EngineFixture.h"
#include "InputProbe.h"
#include "engine/input/InputEvents.h"

#include <string>
#include <vector>

using namespace engine;
using inputtest::Key;
using inputtest::Touches;

namespace {

using InputScriptTest = EngineTest;

// What one frame should show: button 0 as D, H and U flags, the mouse position, and the touches a
// finger would give. A mouse run uses the same rows but expects no touches.
struct PointerFrame {
    std::string button0;
    Vector3 position;
    std::string touches;
};

TEST_F(InputScriptTest, DragPressesMovesAndReleasesFrameByFrame) {
    // The press has its own frame, the moves split the 300 pixels into steps of 100, and the
    // release comes one frame after the last move, at the same point. The extra idle row checks
    // that nothing lingers.
    const std::vector<PointerFrame> threeMoves = {
        {"DH", {100, 200}, "0:Began@100,200"}, {"H", {200, 200}, "0:Moved@200,200"},
        {"H", {300, 200}, "0:Moved@300,200"},  {"H", {400, 200}, "0:Moved@400,200"},
        {"U", {400, 200}, "0:Ended@400,200"},  {"", {400, 200}, ""},
    };
    // Without moves the pointer goes straight from the press to the release, so the jump to x =
    // 400 appears in the release frame itself.
    const std::vector<PointerFrame> noMoves = {
        {"DH", {100, 200}, "0:Began@100,200"},
        {"U", {400, 200}, "0:Ended@400,200"},
        {"", {400, 200}, ""},
    };
    struct Case {
        const char* name;
        InputScript::Source source;
        int moves;
        const std::vector<PointerFrame>& frames;
    };
    const Case cases[] = {
        {"finger, three moves", InputScript::Source::Touch, 3, threeMoves},
        {"mouse, three moves", InputScript::Source::Mouse, 3, threeMoves},
        {"finger, no moves", InputScript::Source::Touch, 0, noMoves},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        InputScript script(c.source);
        script.Drag({100, 200}, {400, 200}, c.moves);
        // A press frame and a release frame surround the moves: 3 moves take 5 frames, 0 moves
        // take 2.
        EXPECT_EQ(script.Length(), c.moves + 2);
        script.Play();
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            Frame();
            const PointerFrame& want = c.frames[f];
            EXPECT_EQ(inputtest::Button(0), want.button0) << "frame " << f;
            EXPECT_EQ(Input::mousePosition(), want.position) << "frame " << f;
            bool touch = c.source == InputScript::Source::Touch;
            EXPECT_EQ(Touches(), touch ? want.touches : "") << "frame " << f;
        }
        EXPECT_FALSE(InputScript::Playing());
    }
}

TEST_F(InputScriptTest, GesturesFollowOneAnotherAndStepsShareTheCursorFrame) {
    InputScript script;
    script.Tap({10, 10}).Wait(2).Hold({50, 50}, 3).KeyPress(KeyCode::Space, 2).KeyDown(KeyCode::LeftShift);
    script.Axis("Horizontal", 0.5f).Scroll({0, -1});
    // Tap takes frames 0 and 1, the wait 2 and 3, Hold 4 to 7 with its release, and the key press
    // 8 to 10, which leaves the cursor at 11. KeyDown, Axis and Scroll all land on frame 11
    // without moving it, so the length is 12.
    EXPECT_EQ(script.Cursor(), 11);
    EXPECT_EQ(script.Length(), 12);
    Frames(3); // frames before Play do not count: the script's frame 0 is the first after it
    script.Play();

    std::vector<std::string> seen;
    for (int f = 0; f < script.Length(); ++f) {
        Frame();
        seen.push_back(inputtest::Button(0) + "|" + Key(KeyCode::Space));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"DH|", "U|", "|", "|", "DH|", "H|", "H|", "U|", "|DH", "|H",
                                              "|U", "|"}));
    EXPECT_EQ(Key(KeyCode::LeftShift), "DH");
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.5f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -1));
}

TEST_F(InputScriptTest, StepsGoToTheirFramesInAnyOrderAndScriptsPlayTogether) {
    InputScript pinch;
    // At moves the cursor back as well as forward, so the moves may be written before the presses.
    // Frame 1 has no step for the fingers, and they are expected as Stationary there.
    pinch.At(2).MoveTo({380, 500}, 1).MoveTo({120, 500}, 0);
    pinch.At(0).Press({200, 500}, 0).Press({300, 500}, 1);
    pinch.At(3).Release(1).Release(0);
    pinch.Play();
    // This script is a temporary that is gone before the first Frame, so Play must not depend on
    // the object living on. The key goes down in frame 1 and up in frame 2.
    InputScript().Wait(1).KeyPress(KeyCode::Escape).Play();

    const char* touches[] = {
        "0:Began@200,500 1:Began@300,500",
        "0:Stationary@200,500 1:Stationary@300,500",
        "0:Moved@120,500 1:Moved@380,500",
        "0:Ended@120,500 1:Ended@380,500",
    };
    const char* escape[] = {"", "DH", "U", ""};
    for (int f = 0; f < 4; ++f) {
        Frame();
        EXPECT_EQ(Touches(), touches[f]) << "frame " << f;
        EXPECT_EQ(Key(KeyCode::Escape), escape[f]) << "frame " << f;
    }
    EXPECT_EQ(Input::mousePosition(), Vector3(120, 500, 0)); // finger 0 drove pointer 0
}

} // namespace

namespace {

using InputScriptFile = EngineTest;

// The steps of a script as "frame kind x,y" lines, for comparison.
std::vector<std::string> Describe(const InputScript& script) {
    std::vector<std::string> out;
    for (const auto& s : script.Steps()) {
        const char* kind = s.kind == InputScript::StepKind::Press     ? "press"
                           : s.kind == InputScript::StepKind::Move    ? "move"
                           : s.kind == InputScript::StepKind::Release ? "release"
                                                                      : "other";
        out.push_back(std::to_string(s.frame) + " " + kind +
                      (s.kind == InputScript::StepKind::Release
                           ? ""
                           : " " + std::to_string(static_cast<int>(s.point.x)) + "," +
                                 std::to_string(static_cast<int>(s.point.y))));
    }
    return out;
}

TEST_F(InputScriptFile, ReadsStepsGesturesAndNestedRepeats) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(R"(# a tap, then two swipes
at 10
tap 540 960   # the first tap
wait 2
repeat 2
  drag 100 900 300 900 1
  repeat 1
    press 5 5
    release
  end
end
move 7 8
)",
                                   script, &error))
        << error;
    // The tap fills 10 and 11 and the wait moves on to 14. Each outer round takes three frames for
    // the drag, while the press and release inside it do not advance the cursor, so the second
    // round starts at 17, on the same frame as the 5,5 press, and the final move falls on 20.
    EXPECT_EQ(Describe(script),
              (std::vector<std::string>{"10 press 540,960", "11 release", "14 press 100,900",
                                        "15 move 300,900", "16 release", "17 press 5,5", "17 release",
                                        "17 press 100,900", "18 move 300,900", "19 release", "20 press 5,5",
                                        "20 release", "20 move 7,8"}));

    // Fed as the mouse: pointer 0 is mouse button 0, as the window's events give it.
    script.Play();
    // Ten frames play the script's frames 0 to 9, so the next one is frame 10, where the tap
    // presses.
    Frames(10);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(540, 960, 0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputScriptFile, NamesTheLineThatDoesNotRead) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Blank lines count towards the line number, and an unclosed repeat is reported at the line
    // where it opened.
    for (const Case& c :
         {Case{"tap 1 2\njump 3", "line 2: not a step: jump"},
          Case{"tap 1", "line 1: not a step: tap with 1 numbers"},
          Case{"\n\nwait x", "line 3: not a number: x"}, Case{"wait -1", "line 1: not a step"},
          Case{"repeat 2\ntap 1 1", "line 1: repeat without its end"},
          Case{"end", "line 1: end without a repeat"}, Case{"drag 1 2 3 4 1.5", "line 1"}}) {
        InputScript script;
        // The target starts with the two steps of a tap, which a failed parse must leave in place.
        script.Tap({1, 1});
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, script, &error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(script.Steps().size(), 2u) << "a script that fails leaves the target as it was";
    }
}

} // namespace
