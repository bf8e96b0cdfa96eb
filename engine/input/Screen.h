#pragma once
// The size of the screen that input coordinates refer to. The app sets it from the window.
#include "engine/core/Math.h"

namespace engine {

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;
    static constexpr float kDefaultDpi = 400;

    static inline int width = kDefaultWidth;
    static inline int height = kDefaultHeight;
    static inline float dpi = kDefaultDpi;

    static void SetSize(int newWidth, int newHeight) { width = newWidth, height = newHeight; }
    // A window point (origin top-left, y down) as a screen point (origin bottom-left, y up).
    static Vector2 FromTopLeft(Vector2 windowPoint) {
        return Vector2(windowPoint.x, static_cast<float>(height) - windowPoint.y);
    }
    static void Reset() {
        width = kDefaultWidth;
        height = kDefaultHeight;
        dpi = kDefaultDpi;
    }
};

} // namespace engine
