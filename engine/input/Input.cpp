/*
 * Turns queued pointer, mouse, key and axis events into one snapshot per frame, which the getters
 * then read unchanged until the next Input::Update. An update clears the previous frame's edge
 * flags and ended fingers, applies events until one would change a control twice, then derives
 * buttons, touches and axes from the result. Everything shares the single State behind S().
 * Pointer 0 has two possible holders, mouse button 0 and the primary finger, so the raw mouse
 * buttons are kept apart from the reported ones.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputScript.h"
#include "engine/input/Screen.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr int kButtons = 3;

enum class EventType {
    PointerDown,
    PointerMove,
    PointerUp,
    PointerCancel,
    Mouse,
    MouseMove,
    Scroll,
    Key,
    Axis,
    ReleaseAll
};

// The InputEvents functions fill this by position in braces, so the field order matters. For
// Scroll, point holds the wheel delta instead of a place.
struct QueuedEvent {
    EventType type;
    int id = 0; // finger, mouse button or key code
    bool down = false;
    Vector2 point;
    std::string name;
    float value = 0;
};

// Identified by id and simulated together, so the mouse's touch, which has id 0, does not clash
// with a real finger 0.
struct Finger {
    int id = 0;
    bool simulated = false; // the touch that the mouse reports
    Vector2 position;
    Vector2 frameStart; // position when this frame began
    bool began = false; // these three: this frame
    bool ended = false;
    bool canceled = false;
    int tapCount = 1;
};

struct LastTap {
    bool valid = false;
    Vector2 point;
    double time = 0;
    int count = 0;
};

struct State {
    std::deque<QueuedEvent> queue;
    std::vector<Finger> fingers; // in the order they began
    std::vector<Touch> touches;
    bool primaryActive = false; // a finger drives pointer 0
    int primaryId = 0;
    bool primarySimulated = false;
    // Enforces one change per frame for pointer 0 as a whole, whichever of its two holders caused
    // it.
    bool pointer0Changed = false; // pointer 0 was pressed or released this frame

    bool keyHeld[kKeyCodeCount] = {};
    bool keyDown[kKeyCodeCount] = {};
    bool keyUp[kKeyCodeCount] = {};
    bool mouseHeld[kButtons] = {}; // the mouse itself
    bool mouseChanged[kButtons] = {};
    bool buttonHeld[kButtons] = {}; // as reported: button 0 is the mouse's or the primary finger's
    bool buttonDown[kButtons] = {};
    bool buttonUp[kButtons] = {};

    Vector2 pointer;
    Vector2 pointerBaseline; // where the delta of this frame is measured from
    Vector2 pointerDelta;
    Vector2 scroll;

    std::map<std::string, float, std::less<>> joystick;
    float rawHorizontal = 0, rawVertical = 0;
    float horizontal = 0, vertical = 0;
    std::set<std::string, std::less<>> warnedAxes;
    LastTap lastTap;
};

// Built on first use, so callers do not depend on the order of static initialisation.
State& S() {
    static State state;
    return state;
}

// Gives -1 for code 0 and for codes outside the table, so callers must test before indexing.
int KeyIndex(KeyCode key) {
    int k = static_cast<int>(key);
    return k > 0 && k < kKeyCodeCount ? k : -1;
}

bool IsMouseKey(KeyCode key) {
    return key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2;
}

// Also finds fingers that ended this frame, as they stay listed until the next BeginFrame. The
// pointer is into a vector, so BeginFinger may invalidate it.
Finger* Find(int id, bool simulated) {
    for (auto& f : S().fingers)
        if (f.id == id && f.simulated == simulated) return &f;
    return nullptr;
}

bool IsPrimary(const Finger& f) {
    const State& s = S();
    return s.primaryActive && s.primaryId == f.id && s.primarySimulated == f.simulated;
}

float Clamp1(float v) {
    // Only NaN differs from itself; it becomes 0 so that it cannot stick in an eased axis.
    return v == v ? Mathf::Clamp(v, -1.0f, 1.0f) : 0.0f;
}

void MovePointer(Vector2 point) {
    S().pointer = point;
}

// Time runs from the lift of the last touch to this landing, and distance from where it lifted. At
// 160 dpi the radius is 160 * 0.25 = 40 pixels. The small slack absorbs rounding at the exact time
// limit.
int NextTapCount(Vector2 point) {
    const LastTap& t = S().lastTap;
    if (!t.valid) return 1;
    float radius = (Screen::dpi > 0 ? Screen::dpi : Screen::kDefaultDpi) * Input::kMultiTapInches;
    bool soon = Time::unscaledTimeAsDouble - t.time <= Input::kMultiTapSeconds + 1e-6;
    bool near = (point - t.point).sqrMagnitude() <= radius * radius;
    return soon && near ? t.count + 1 : 1;
}

void BeginFinger(int id, bool simulated, Vector2 point) {
    State& s = S();
    Finger f;
    f.id = id;
    f.simulated = simulated;
    f.position = f.frameStart = point;
    f.began = true;
    f.tapCount = NextTapCount(point);
    s.fingers.push_back(f);
    if (!s.primaryActive) {
        s.primaryActive = true;
        s.primaryId = id;
        s.primarySimulated = simulated;
        // If the mouse already holds button 0, the reported button stays down and this landing is
        // no change. The baseline below shifts by the same amount as the pointer: a jump from (10,
        // 10) to (100, 50) adds (90, 40) to both and leaves the delta as it was.
        if (!s.mouseHeld[0]) s.pointer0Changed = true;
        // Landing elsewhere is a jump of the pointer, not a motion.
        s.pointerBaseline += point - s.pointer;
        MovePointer(point);
    }
}

void MoveFinger(Finger& f, Vector2 point) {
    f.position = point;
    if (IsPrimary(f)) MovePointer(point);
}

// Only marks the finger, which stays listed so this frame's touches can show how it ended. Any
// final move must come before this, since the position is remembered for tap counting; a cancel
// breaks the tap chain. Other fingers still down do not inherit pointer 0, which waits for the
// next landing.
void EndFinger(Finger& f, bool canceled) {
    State& s = S();
    f.ended = true;
    f.canceled = canceled;
    if (canceled) {
        s.lastTap.valid = false;
    } else {
        s.lastTap = LastTap{true, f.position, Time::unscaledTimeAsDouble, f.tapCount};
    }
    if (IsPrimary(f)) {
        s.primaryActive = false;
        if (!s.mouseHeld[0]) s.pointer0Changed = true;
    }
}

void MoveMouse(Vector2 point) {
    MovePointer(point);
    if (Finger* f = Find(0, true); f && !f->ended) f->position = point;
}

// Applies one event; false when it would change a control a second time this frame.
bool Apply(const QueuedEvent& e) {
    // A refused event is tried again next frame, so each return of false below must come before
    // any change to the state.
    State& s = S();
    switch (e.type) {
    case EventType::PointerDown: {
        if (Finger* f = Find(e.id, false)) {
            // The id was reused within the frame of its lift; waiting lets the ended touch be
            // reported before the new one begins.
            if (f->ended) return false;
            MoveFinger(*f, e.point); // already down
            return true;
        }
        // A finger landing while pointer 0 is already held would not change it, so only a landing
        // that presses it has to wait.
        if (!s.primaryActive && !s.mouseHeld[0] && s.pointer0Changed) return false;
        BeginFinger(e.id, false, e.point);
        return true;
    }
    case EventType::PointerMove: {
        Finger* f = Find(e.id, false);
        if (f && !f->ended) MoveFinger(*f, e.point);
        return true;
    }
    case EventType::PointerUp:
    case EventType::PointerCancel: {
        Finger* f = Find(e.id, false);
        if (!f || f->ended) return true;
        // With a down and an up queued together, the first frame reports Began and the second
        // Ended.
        if (f->began) return false;
        if (IsPrimary(*f) && !s.mouseHeld[0] && s.pointer0Changed) return false;
        bool canceled = e.type == EventType::PointerCancel;
        // A cancel carries no position, so the finger keeps its last one.
        if (!canceled) MoveFinger(*f, e.point);
        EndFinger(*f, canceled);
        return true;
    }
    case EventType::Mouse: {
        int b = e.id;
        if (b < 0 || b >= kButtons) return true;
        // A repeated press or release still carries a position, so it counts as a plain move.
        if (s.mouseHeld[b] == e.down) {
            MoveMouse(e.point);
            return true;
        }
        if (s.mouseChanged[b]) return false;
        // While a real finger drives pointer 0, the mouse's button 0 changes nothing that is
        // reported. A simulated primary goes up and down with the mouse, so there it does.
        bool flipsPointer0 = b == 0 && (!s.primaryActive || s.primarySimulated);
        if (flipsPointer0 && s.pointer0Changed) return false;
        MoveMouse(e.point);
        // Must be set before BeginFinger and EndFinger below, which read it to decide whether
        // pointer 0 changed.
        s.mouseHeld[b] = e.down;
        s.mouseChanged[b] = true;
        if (flipsPointer0) s.pointer0Changed = true;
        if (b == 0) {
            Finger* f = Find(0, true);
            if (e.down && Input::simulateTouchWithMouse && !f) BeginFinger(0, true, e.point);
            // Does not look at simulateTouchWithMouse, so a touch begun with the option on still
            // ends if it was turned off meanwhile.
            if (!e.down && f && !f->ended) EndFinger(*f, false);
        }
        return true;
    }
    case EventType::MouseMove:
        MoveMouse(e.point);
        return true;
    case EventType::Scroll:
        s.scroll += e.point;
        return true;
    case EventType::Key: {
        KeyCode key = static_cast<KeyCode>(e.id);
        if (IsMouseKey(key)) {
            // Mouse keys become button events at the current pointer position, Mouse1 as button 1,
            // and follow the same waiting rules.
            QueuedEvent mouse{EventType::Mouse, e.id - static_cast<int>(KeyCode::Mouse0), e.down, s.pointer};
            return Apply(mouse);
        }
        int k = KeyIndex(key);
        if (k < 0 || s.keyHeld[k] == e.down) return true;
        if (s.keyDown[k] || s.keyUp[k]) return false;
        s.keyHeld[k] = e.down;
        (e.down ? s.keyDown : s.keyUp)[k] = true;
        return true;
    }
    case EventType::Axis:
        // Axes have no press or release to lose, so the last value queued for a frame wins.
        s.joystick[e.name] = Clamp1(e.value);
        return true;
    case EventType::ReleaseAll:
        return true; // expanded by the caller
    }
    return true;
}

// The releases that ReleaseAll stands for, given the state so far.
std::vector<QueuedEvent> Releases() {
    const State& s = S();
    std::vector<QueuedEvent> out;
    for (int k = 1; k < kKeyCodeCount; ++k)
        if (s.keyHeld[k]) out.push_back(QueuedEvent{EventType::Key, k, false});
    for (int b = 0; b < kButtons; ++b)
        if (s.mouseHeld[b]) out.push_back(QueuedEvent{EventType::Mouse, b, false, s.pointer});
    // Simulated touches are left out because the release of mouse button 0 ends them.
    for (const auto& f : s.fingers)
        if (!f.simulated && !f.ended) out.push_back(QueuedEvent{EventType::PointerCancel, f.id});
    return out;
}

// Held keys, held buttons and joystick values carry over; only what describes a single frame is
// cleared. Ended fingers go now, after one frame of being reported.
void BeginFrame() {
    State& s = S();
    std::erase_if(s.fingers, [](const Finger& f) { return f.ended; });
    for (auto& f : s.fingers) {
        f.began = false;
        f.frameStart = f.position;
    }
    std::fill(std::begin(s.keyDown), std::end(s.keyDown), false);
    std::fill(std::begin(s.keyUp), std::end(s.keyUp), false);
    std::fill(std::begin(s.mouseChanged), std::end(s.mouseChanged), false);
    s.pointer0Changed = false;
    s.pointerBaseline = s.pointer;
    s.scroll = Vector2();
}

void ApplyQueue() {
    State& s = S();
    while (!s.queue.empty()) {
        // Expanded only on reaching the front, so it sees the effect of everything queued before
        // it. The releases go in ahead of later events and obey the usual rule: a key pressed in
        // this same frame is released in the next.
        if (s.queue.front().type == EventType::ReleaseAll) {
            s.queue.pop_front();
            std::vector<QueuedEvent> releases = Releases();
            s.queue.insert(s.queue.begin(), releases.begin(), releases.end());
            continue;
        }
        if (!Apply(s.queue.front())) break; // it and the rest wait for the next frame
        s.queue.pop_front();
    }
}

TouchPhase PhaseOf(const Finger& f) {
    // Tested first because a canceled finger is also marked as ended.
    if (f.canceled) return TouchPhase::Canceled;
    if (f.ended) return TouchPhase::Ended;
    if (f.began) return TouchPhase::Began;
    bool moved = f.position.x != f.frameStart.x || f.position.y != f.frameStart.y;
    return moved ? TouchPhase::Moved : TouchPhase::Stationary;
}

// From -0.5 toward 1 with a frame of 0.1 s, the value snaps to 0 and then moves 3 * 0.1 to 0.3.
float EaseAxis(float current, float raw) {
    // Reversing snaps through zero.
    if ((raw > 0 && current < 0) || (raw < 0 && current > 0)) current = 0;
    return Mathf::MoveTowards(current, raw, Input::kAxisSpeed * Time::unscaledDeltaTime);
}

// Two keys for the same direction still count once, and opposite directions cancel to 0.
float KeyAxis(KeyCode positive, KeyCode altPositive, KeyCode negative, KeyCode altNegative) {
    float v = 0;
    if (Input::GetKey(positive) || Input::GetKey(altPositive)) v += 1;
    if (Input::GetKey(negative) || Input::GetKey(altNegative)) v -= 1;
    return v;
}

float Joystick(std::string_view name) {
    const auto& j = S().joystick;
    auto it = j.find(name);
    return it == j.end() ? 0.0f : it->second;
}

void EndFrame() {
    State& s = S();
    for (int b = 0; b < kButtons; ++b) {
        bool was = s.buttonHeld[b];
        // Edges come from comparing with the previous frame's reported state, so pointer 0 passing
        // from finger to mouse without a gap gives neither an up nor a down.
        bool now = b == 0 ? s.mouseHeld[0] || s.primaryActive : s.mouseHeld[b];
        s.buttonHeld[b] = now;
        s.buttonDown[b] = now && !was;
        s.buttonUp[b] = was && !now;
    }
    s.pointerDelta = s.pointer - s.pointerBaseline;

    s.touches.clear();
    for (const auto& f : s.fingers) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.began ? Vector2() : f.position - f.frameStart;
        t.phase = PhaseOf(f);
        t.tapCount = f.tapCount;
        s.touches.push_back(t);
    }

    using K = KeyCode;
    // Clamped after adding: D held with the stick at 0.5 sums to 1.5 and reads 1.
    s.rawHorizontal = Clamp1(KeyAxis(K::D, K::RightArrow, K::A, K::LeftArrow) + Joystick("Horizontal"));
    s.rawVertical = Clamp1(KeyAxis(K::W, K::UpArrow, K::S, K::DownArrow) + Joystick("Vertical"));
    s.horizontal = EaseAxis(s.horizontal, s.rawHorizontal);
    s.vertical = EaseAxis(s.vertical, s.rawVertical);
}

void Enqueue(QueuedEvent e) {
    S().queue.push_back(std::move(e));
}

// The four built-in names are matched first, so a joystick axis fed as "Mouse X" cannot be read
// here. A name's first insertion into warnedAxes triggers the warning; later lookups stay silent
// until a reset.
float ReadAxis(std::string_view name, bool raw) {
    State& s = S();
    if (name == "Horizontal") return raw ? s.rawHorizontal : s.horizontal;
    if (name == "Vertical") return raw ? s.rawVertical : s.vertical;
    if (name == "Mouse X") return s.pointerDelta.x * Input::kMouseAxisScale;
    if (name == "Mouse Y") return s.pointerDelta.y * Input::kMouseAxisScale;
    auto it = s.joystick.find(name);
    if (it != s.joystick.end()) return it->second;
    if (s.warnedAxes.emplace(name).second) Log::Warning("Input: no axis named \"" + std::string(name) + "\"");
    return 0;
}

bool ButtonFlag(const bool (&flags)[kButtons], int button) {
    return button >= 0 && button < kButtons && flags[button];
}

// Mouse keys read the reported buttons, so Mouse0 is also true while a finger drives pointer 0.
bool KeyFlag(const bool (&keys)[kKeyCodeCount], const bool (&buttons)[kButtons], KeyCode key) {
    if (IsMouseKey(key)) return buttons[static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0)];
    int k = KeyIndex(key);
    return k >= 0 && keys[k];
}

bool AnyOf(const bool (&keys)[kKeyCodeCount], const bool (&buttons)[kButtons]) {
    return std::find(std::begin(keys), std::end(keys), true) != std::end(keys) ||
           std::find(std::begin(buttons), std::end(buttons), true) != std::end(buttons);
}

const StaticReset resetInput([] { Input::Reset(); });

} // namespace

bool Input::GetMouseButtonDown(int button) {
    return ButtonFlag(S().buttonDown, button);
}
bool Input::GetMouseButton(int button) {
    return ButtonFlag(S().buttonHeld, button);
}
bool Input::GetMouseButtonUp(int button) {
    return ButtonFlag(S().buttonUp, button);
}
Vector3 Input::mousePosition() {
    return Vector3(S().pointer);
}
Vector3 Input::mousePositionDelta() {
    return Vector3(S().pointerDelta);
}
Vector2 Input::mouseScrollDelta() {
    return S().scroll;
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Log::Error("Input: no touch at index " + std::to_string(index) + " (" + std::to_string(t.size()) +
                   " touches)");
        return Touch{};
    }
    return t[static_cast<std::size_t>(index)];
}

// The vector is refilled by each update, so copy it to keep touches across frames.
const std::vector<Touch>& Input::touches() {
    return S().touches;
}

bool Input::GetKey(KeyCode key) {
    return KeyFlag(S().keyHeld, S().buttonHeld, key);
}
bool Input::GetKeyDown(KeyCode key) {
    return KeyFlag(S().keyDown, S().buttonDown, key);
}
bool Input::GetKeyUp(KeyCode key) {
    return KeyFlag(S().keyUp, S().buttonUp, key);
}
bool Input::anyKey() {
    return AnyOf(S().keyHeld, S().buttonHeld);
}
bool Input::anyKeyDown() {
    return AnyOf(S().keyDown, S().buttonDown);
}

float Input::GetAxis(std::string_view axisName) {
    return ReadAxis(axisName, false);
}
float Input::GetAxisRaw(std::string_view axisName) {
    return ReadAxis(axisName, true);
}

void Input::Update() {
    // Comes first so that whatever it queues can still be applied in this frame.
    InputScript::FeedFrame();
    BeginFrame();
    ApplyQueue();
    EndFrame();
}

void Input::Reset() {
    InputScript::StopAll();
    // Replacing the whole state drops held keys and buttons without any up edge.
    S() = State();
    touchSupported = false;
    simulateTouchWithMouse = false;
    Screen::Reset();
}

void InputEvents::PointerDown(int id, Vector2 position) {
    Enqueue({EventType::PointerDown, id, true, position});
}
void InputEvents::PointerMove(int id, Vector2 position) {
    Enqueue({EventType::PointerMove, id, true, position});
}
void InputEvents::PointerUp(int id, Vector2 position) {
    Enqueue({EventType::PointerUp, id, false, position});
}
void InputEvents::PointerCancel(int id) {
    Enqueue({EventType::PointerCancel, id});
}
void InputEvents::MouseButton(int button, bool down, Vector2 position) {
    Enqueue({EventType::Mouse, button, down, position});
}
void InputEvents::MouseMove(Vector2 position) {
    Enqueue({EventType::MouseMove, 0, false, position});
}
void InputEvents::Scroll(Vector2 delta) {
    Enqueue({EventType::Scroll, 0, false, delta});
}
void InputEvents::Key(KeyCode key, bool down) {
    Enqueue({EventType::Key, static_cast<int>(key), down});
}
void InputEvents::SetJoystickAxis(std::string name, float value) {
    Enqueue({EventType::Axis, 0, false, Vector2(), std::move(name), value});
}
void InputEvents::ReleaseAll() {
    Enqueue({EventType::ReleaseAll});
}
// Can be above zero right after an update, when an event was held back for the next frame.
std::size_t InputEvents::Pending() {
    return S().queue.size();
}

} // namespace engine
