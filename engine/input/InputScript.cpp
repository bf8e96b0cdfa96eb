/*
 * Collects input steps stamped with a frame number, through chained calls or by reading a text
 * script, and plays them back one frame at a time. Play puts a sorted copy, its release points
 * filled in, on a shared list of running scripts. Each FeedFrame call then sends the steps due on
 * that frame to InputEvents and drops scripts that have run out. FeedFrame has to be called once
 * per input stage, because a script's frame count advances by one per call. Parse drives the same
 * chained calls, so text and code place their steps alike.
 */
#include "engine/input/InputScript.h"

#include "engine/input/InputEvents.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace engine {
namespace {

// FeedFrame relies on the steps being in frame order: those before `next` have been fed, and the
// rest are due at `frame` or later.
struct PlayingScript {
    InputScript script;
    std::size_t next = 0; // first step not fed yet
    int frame = 0;        // the frame of the coming input stage, counted from Play
};

std::vector<PlayingScript>& Scripts() {
    static std::vector<PlayingScript> scripts;
    return scripts;
}

} // namespace

// The cursor may move backwards, so steps are not necessarily stored in frame order. Clamping at 0
// matters because playback counts up from 0 and would never reach a negative frame.
InputScript& InputScript::At(int frame) {
    cursor = std::max(frame, 0);
    return *this;
}

InputScript& InputScript::Wait(int frames) {
    return At(cursor + std::max(frames, 0));
}

InputScript& InputScript::Add(Step step) {
    step.frame = cursor;
    steps.push_back(std::move(step));
    return *this;
}

InputScript& InputScript::Press(Vector2 point, int finger) {
    return Add({.kind = StepKind::Press, .finger = finger, .point = point});
}

InputScript& InputScript::MoveTo(Vector2 point, int finger) {
    return Add({.kind = StepKind::Move, .finger = finger, .point = point});
}

// The point stays open until Play, since a move for an earlier frame may still be added after this
// call.
InputScript& InputScript::Release(int finger) {
    return Add({.kind = StepKind::Release, .finger = finger, .atLastPoint = true});
}

InputScript& InputScript::Cancel(int finger) {
    return Add({.kind = StepKind::Cancel, .finger = finger, .atLastPoint = true});
}

InputScript& InputScript::KeyDown(KeyCode key) {
    return Add({.kind = StepKind::KeyDown, .key = key});
}
InputScript& InputScript::KeyUp(KeyCode key) {
    return Add({.kind = StepKind::KeyUp, .key = key});
}

InputScript& InputScript::Axis(std::string name, float value) {
    return Add({.kind = StepKind::Axis, .axis = std::move(name), .value = value});
}

InputScript& InputScript::Scroll(Vector2 delta) {
    // The delta travels in `point`; Play leaves it out when it tracks pointer positions.
    return Add({.kind = StepKind::Scroll, .point = delta});
}

InputScript& InputScript::Tap(Vector2 point, int finger) {
    return Hold(point, 1, finger);
}

// Starting at cursor 4 with 2 frames, the press is on 4, the release on 6 and the cursor ends on
// 7. The last Wait gives a following gesture a fresh frame, as a press on the release's frame
// would be held back by InputEvents.
InputScript& InputScript::Hold(Vector2 point, int frames, int finger) {
    Press(point, finger).Wait(std::max(frames, 1)).Release(finger);
    return Wait(1);
}

InputScript& InputScript::Drag(Vector2 from, Vector2 to, int frames, int finger) {
    Press(from, finger);
    for (int i = 1; i <= frames; ++i)
        Wait(1).MoveTo(Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(frames)),
                       finger);
    // The release names its point instead of using the last one: with `frames` at 0 or below there
    // is no move, and the last point would still be `from`.
    Wait(1).Add({.kind = StepKind::Release, .finger = finger, .point = to});
    return Wait(1);
}

InputScript& InputScript::KeyPress(KeyCode key, int frames) {
    KeyDown(key).Wait(std::max(frames, 1)).KeyUp(key);
    return Wait(1);
}

// Looks at every step because they may be out of frame order. An empty script gives 0, and waits
// after the last step do not count.
int InputScript::Length() const {
    int last = -1;
    for (const auto& s : steps)
        last = std::max(last, s.frame);
    return last + 1;
}

void InputScript::Play() const {
    PlayingScript p{*this};
    // The sort must be stable: steps of one frame keep the order they were added in, so a press
    // added before a move is also fed before it.
    std::stable_sort(p.script.steps.begin(), p.script.steps.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
    // The mouse has one position for all its buttons; each finger has its own.
    std::map<int, Vector2> lastPoint;
    for (auto& step : p.script.steps) {
        int pointer = source == Source::Mouse ? 0 : step.finger;
        if (step.kind == StepKind::Press || step.kind == StepKind::Move) lastPoint[pointer] = step.point;
        if (step.kind == StepKind::Release || step.kind == StepKind::Cancel) {
            // Press at (10, 10), move to (50, 10), then release: the release gets (50, 10). With
            // no earlier point for this pointer, the map supplies a value-initialized one.
            if (step.atLastPoint) step.point = lastPoint[pointer];
            lastPoint[pointer] = step.point;
        }
    }
    Scripts().push_back(std::move(p));
}

bool InputScript::Playing() {
    return !Scripts().empty();
}

void InputScript::StopAll() {
    Scripts().clear();
}

void InputScript::FeedFrame() {
    auto& scripts = Scripts();
    for (auto& p : scripts) {
        const auto& steps = p.script.steps;
        while (p.next < steps.size() && steps[p.next].frame == p.frame)
            p.script.Feed(steps[p.next++]);
        ++p.frame;
    }
    // Removal waits until the loop is over, as erasing inside it would upset the iteration.
    // Playing() can thus turn false in the same call that feeds the last step.
    std::erase_if(scripts, [](const auto& p) { return p.next >= p.script.steps.size(); });
}

void InputScript::Feed(const Step& step) const {
    bool mouse = source == Source::Mouse;
    switch (step.kind) {
    case StepKind::Press:
        if (mouse)
            InputEvents::MouseButton(step.finger, true, step.point);
        else
            InputEvents::PointerDown(step.finger, step.point);
        break;
    case StepKind::Move:
        if (mouse)
            InputEvents::MouseMove(step.point);
        else
            InputEvents::PointerMove(step.finger, step.point);
        break;
    case StepKind::Release:
    // The mouse has no cancel, so there a Cancel step becomes a plain button release.
    case StepKind::Cancel:
        if (mouse)
            InputEvents::MouseButton(step.finger, false, step.point);
        else if (step.kind == StepKind::Release)
            InputEvents::PointerUp(step.finger, step.point);
        else
            InputEvents::PointerCancel(step.finger);
        break;
    case StepKind::KeyDown:
        InputEvents::Key(step.key, true);
        break;
    case StepKind::KeyUp:
        InputEvents::Key(step.key, false);
        break;
    case StepKind::Axis:
        InputEvents::SetJoystickAxis(step.axis, step.value);
        break;
    case StepKind::Scroll:
        InputEvents::Scroll(step.point);
        break;
    }
}

namespace {

struct ScriptLine {
    int number = 0;
    std::vector<std::string> words;
};

// Requires the whole word to be used up: "12" reads to the end, while "12px" stops at the p and is
// refused.
bool ReadNumber(const std::string& word, float& out) {
    std::istringstream in(word);
    in >> out;
    return in && in.eof() && std::isfinite(out);
}

// Plays lines [begin, end) into `out`; `end` of a repeat block is its matching "end".
bool PlayLines(const std::vector<ScriptLine>& lines, std::size_t begin, std::size_t end, InputScript& out,
               std::string* error) {
    auto fail = [error](const ScriptLine& line, const std::string& why) {
        if (error) *error = "line " + std::to_string(line.number) + ": " + why;
        return false;
    };
    for (std::size_t i = begin; i < end; ++i) {
        const ScriptLine& line = lines[i];
        const std::string& op = line.words[0];
        std::vector<float> n;
        for (std::size_t w = 1; w < line.words.size(); ++w) {
            float v = 0;
            if (!ReadNumber(line.words[w], v)) return fail(line, "not a number: " + line.words[w]);
            n.push_back(v);
        }
        const auto want = [&](std::size_t count) { return n.size() == count; };
        // Accepts 3 but refuses 2.5 and -1.
        const auto whole = [](float v) { return v >= 0 && v == static_cast<float>(static_cast<int>(v)); };
        if (op == "repeat") {
            if (!want(1) || !whole(n[0])) return fail(line, "repeat takes a count");
            // Nested blocks raise the depth, so for repeat, repeat, end, end it goes 1, 2, 1, 0
            // and the second "end" closes the outer block.
            int depth = 1;
            std::size_t close = i + 1;
            for (; close < end; ++close) {
                const std::string& w = lines[close].words[0];
                if (w == "repeat") ++depth;
                if (w == "end" && --depth == 0) break;
            }
            if (close >= end) return fail(line, "repeat without its end");
            // Each pass continues from the cursor the last one left: "repeat 3" around a tap at
            // frame 0 presses on 0, 2 and 4. An "at" inside the block returns to the same frame on
            // every pass.
            for (int k = 0; k < static_cast<int>(n[0]); ++k)
                if (!PlayLines(lines, i + 1, close, out, error)) return false;
            i = close;
        } else if (op == "end") {
            return fail(line, "end without a repeat");
        } else if (op == "at" && want(1) && whole(n[0])) {
            out.At(static_cast<int>(n[0]));
        } else if (op == "wait" && want(1) && whole(n[0])) {
            out.Wait(static_cast<int>(n[0]));
        } else if (op == "press" && want(2)) {
            out.Press(Vector2(n[0], n[1]));
        } else if (op == "move" && want(2)) {
            out.MoveTo(Vector2(n[0], n[1]));
        } else if (op == "release" && want(0)) {
            out.Release();
        } else if (op == "tap" && want(2)) {
            out.Tap(Vector2(n[0], n[1]));
        } else if (op == "hold" && want(3) && whole(n[2])) {
            out.Hold(Vector2(n[0], n[1]), static_cast<int>(n[2]));
        } else if (op == "drag" && want(5) && whole(n[4])) {
            out.Drag(Vector2(n[0], n[1]), Vector2(n[2], n[3]), static_cast<int>(n[4]));
        } else {
            // Also reached by a known word with unfitting numbers, such as "hold 10 20 2.5".
            return fail(line, "not a step: " + op + " with " + std::to_string(n.size()) + " numbers");
        }
    }
    return true;
}

} // namespace

bool InputScript::Parse(const std::string& text, InputScript& out, std::string* error) {
    std::vector<ScriptLine> lines;
    std::istringstream in(text);
    std::string raw;
    // Blank and comment lines are counted too, so an error's line number matches the text.
    for (int number = 1; std::getline(in, raw); ++number) {
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        ScriptLine line{number, {}};
        for (std::string w; words >> w;)
            line.words.push_back(w);
        // PlayLines reads words[0] unchecked, so lines without words must not get in.
        if (!line.words.empty()) lines.push_back(std::move(line));
    }
    // Built aside and moved over only on success, so a failed parse leaves `out` as it was.
    InputScript script(Source::Mouse);
    if (!PlayLines(lines, 0, lines.size(), script, error)) return false;
    out = std::move(script);
    return true;
}

} // namespace engine
