#pragma once
// Input state of the current frame: pointer 0 (the left mouse button or the first finger), touches, keys
// and axes. Events fed through InputEvents become this state at the input stage of the next frame.
#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <string_view>
#include <vector>

namespace engine {

class Input {
public:
    // Mouse buttons 0 (left, or the first finger), 1 (right) and 2 (middle); other numbers read false.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels, origin bottom-left, z = 0. Follows the mouse and the first finger.
    static Vector3 mousePosition();
    // Pointer motion since the previous frame. A finger landing somewhere else is a jump, not a motion.
    static Vector3 mousePositionDelta();
    // Scroll of this frame (wheel steps; y positive away from the user).
    static Vector2 mouseScrollDelta();

    // Touches of this frame in the order they began; a finger that lifted stays one frame as Ended.
    static int touchCount();
    // A touch by index; an index out of range logs an error and gives a default Touch (fingerId -1).
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    // Set by the app: whether the device has a touch screen.
    static inline bool touchSupported = false;
    // When on, the left mouse button and the mouse also report a touch with fingerId 0.
    static inline bool simulateTouchWithMouse = false;

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Any key or mouse button (pointer 0 included) held, or pressed this frame.
    static bool anyKey();
    static bool anyKeyDown();

    // "Horizontal" and "Vertical" (keys plus the joystick axis of that name, in [-1, 1]; GetAxis eases
    // toward the raw value at kAxisSpeed per second), "Mouse X" and "Mouse Y" (pointer delta times
    // kMouseAxisScale), or a joystick axis by the name it was fed under. Unknown names log once and read 0.
    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);

    static constexpr float kAxisSpeed = 3.0f;
    static constexpr float kMouseAxisScale = 0.1f;
    // A touch beginning this soon after the previous one ended, and this near it, counts another tap.
    static constexpr float kMultiTapSeconds = 0.3f;
    static constexpr float kMultiTapInches = 0.25f;

    // Applies the queued events and computes this frame's state (the frame's input stage).
    static void Update();
    // Forgets all state, queued events and playing scripts; restores the flags' defaults.
    static void Reset();
};

} // namespace engine
