#pragma once
// One finger on the screen, as seen by the current frame.
#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    Vector2 position;      // pixels, origin bottom-left
    Vector2 deltaPosition; // since the previous frame; zero on the frame it began
    TouchPhase phase = TouchPhase::Canceled;
    int tapCount = 0; // 1 for a single tap, 2 for the second of a quick double tap, ...
};

} // namespace engine
