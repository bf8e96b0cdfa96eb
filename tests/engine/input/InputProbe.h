#pragma once
// Reads the input state of a frame as short strings, so a test can compare whole frame sequences.
#include "engine/input/Input.h"

#include <string>

namespace inputtest {

// "D" pressed this frame, "H" held, "U" released this frame; empty when idle.
inline std::string Flags(bool down, bool held, bool up) {
    return std::string(down ? "D" : "") + (held ? "H" : "") + (up ? "U" : "");
}
inline std::string Button(int b) {
    using engine::Input;
    return Flags(Input::GetMouseButtonDown(b), Input::GetMouseButton(b), Input::GetMouseButtonUp(b));
}
inline std::string Key(engine::KeyCode k) {
    using engine::Input;
    return Flags(Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k));
}

inline const char* PhaseName(engine::TouchPhase p) {
    switch (p) {
    case engine::TouchPhase::Began:
        return "Began";
    case engine::TouchPhase::Moved:
        return "Moved";
    case engine::TouchPhase::Stationary:
        return "Stationary";
    case engine::TouchPhase::Ended:
        return "Ended";
    case engine::TouchPhase::Canceled:
        return "Canceled";
    }
    return "?";
}

// Every touch of the frame as "id:Phase@x,y", separated by spaces.
inline std::string Touches() {
    std::string out;
    for (const auto& t : engine::Input::touches()) {
        if (!out.empty()) out += ' ';
        out += std::to_string(t.fingerId) + ":" + PhaseName(t.phase) + "@" +
               std::to_string(static_cast<int>(t.position.x)) + "," +
               std::to_string(static_cast<int>(t.position.y));
    }
    return out;
}

} // namespace inputtest
