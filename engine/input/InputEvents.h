#pragma once
// Feeds input: the app from its window events, tests directly or through InputScript. Events queue up
// and are applied in order at the input stage of the next frame. A control changes at most once per
// frame: an event that would change it again (a release after a press of the same frame) waits, with
// everything queued after it, for the next frame, so no press or release is lost.
// Positions are screen pixels with the origin at the bottom-left (see Screen::FromTopLeft).
#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

#include <cstddef>
#include <string>

namespace engine {

class InputEvents {
public:
    // A finger, by an id of the app's choosing that is the touch's fingerId. The first finger down
    // (while no other drives it) drives pointer 0 until it lifts.
    static void PointerDown(int id, Vector2 position);
    static void PointerMove(int id, Vector2 position);
    static void PointerUp(int id, Vector2 position);
    // The system took the finger away (the touch ends as Canceled; pointer 0 is released).
    static void PointerCancel(int id);

    static void MouseButton(int button, bool down, Vector2 position);
    static void MouseMove(Vector2 position);
    static void Scroll(Vector2 delta);
    // Repeated downs of a held key are ignored. Mouse0-Mouse2 go to the mouse buttons.
    static void Key(KeyCode key, bool down);
    // Sets a joystick axis, clamped to [-1, 1]; "Horizontal" and "Vertical" add to the keys' axes.
    static void SetJoystickAxis(std::string name, float value);
    // Releases every held key and button and cancels every touch (the window lost focus).
    static void ReleaseAll();

    // Events waiting for a coming input stage.
    static std::size_t Pending();
};

} // namespace engine
