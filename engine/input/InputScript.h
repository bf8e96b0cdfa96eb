#pragma once
// Timed input for tests: steps placed on frames counted from the first frame after Play() (frame 0),
// each fed through InputEvents at that frame's input stage, so it is the state of that very frame.
//
//   InputScript().Drag({100, 200}, {400, 200}, 3).Play();
//   Frame(); // pointer 0 down at (100, 200)
//   Frame(); Frame(); Frame(); // moves a third of the way each frame
//   Frame(); // up at (400, 200)
//
// Single steps (Press, MoveTo, Release, KeyDown...) go on the cursor frame and leave it there; Wait and
// At move it. Gestures (Tap, Hold, Drag, KeyPress) start on the cursor and leave it on the frame after
// their last step.
#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

#include <string>
#include <vector>

namespace engine {

class InputScript {
public:
    // Touch: `finger` is the touch's id. Mouse: `finger` is the mouse button, and MoveTo moves the mouse.
    enum class Source { Touch, Mouse };
    explicit InputScript(Source source = Source::Touch) : source(source) {}

    InputScript& At(int frame);
    InputScript& Wait(int frames = 1);
    int Cursor() const { return cursor; }

    InputScript& Press(Vector2 point, int finger = 0);
    InputScript& MoveTo(Vector2 point, int finger = 0);
    // Where the finger (or the mouse) last was, by frame order, in this script.
    InputScript& Release(int finger = 0);
    InputScript& Cancel(int finger = 0);
    InputScript& KeyDown(KeyCode key);
    InputScript& KeyUp(KeyCode key);
    InputScript& Axis(std::string name, float value);
    InputScript& Scroll(Vector2 delta);

    // Press, then release on the next frame.
    InputScript& Tap(Vector2 point, int finger = 0);
    // Press, then release `frames` frames later (at least one).
    InputScript& Hold(Vector2 point, int frames, int finger = 0);
    // Press at `from`, move in `frames` equal steps on the following frames, release at `to` on the
    // frame after the last move (with no moves, on the frame after the press).
    InputScript& Drag(Vector2 from, Vector2 to, int frames, int finger = 0);
    // Key down, then up `frames` frames later (at least one).
    InputScript& KeyPress(KeyCode key, int frames = 1);

    // Reads a script file's text (mouse button 0 as the pointer), one step a line, '#' to the line's end a
    // comment; points are screen pixels from the bottom left:
    //   at FRAME | wait FRAMES | press X Y | move X Y | release | tap X Y | hold X Y FRAMES
    //   drag X1 Y1 X2 Y2 FRAMES | repeat COUNT ... end (blocks nest)
    // False with the line and the reason in `error` when a line does not read.
    static bool Parse(const std::string& text, InputScript& out, std::string* error);

    // Frames from frame 0 to the last step, inclusive: run this many frames to play the whole script.
    int Length() const;
    // Starts a copy of the script; it plays from the next input stage on.
    void Play() const;

    // Whether a script that was played still has steps to feed.
    static bool Playing();
    static void StopAll();
    // Feeds this frame's steps of every playing script (the input stage, before events apply).
    static void FeedFrame();

    enum class StepKind { Press, Move, Release, Cancel, KeyDown, KeyUp, Axis, Scroll };
    struct Step {
        int frame = 0;
        StepKind kind = StepKind::Press;
        int finger = 0;
        Vector2 point;
        KeyCode key = KeyCode::None;
        std::string axis;
        float value = 0;
        bool atLastPoint = false; // a release where the pointer last was
    };
    const std::vector<Step>& Steps() const { return steps; }

private:
    InputScript& Add(Step step);
    void Feed(const Step& step) const;

    Source source;
    int cursor = 0;
    std::vector<Step> steps;
};

} // namespace engine
