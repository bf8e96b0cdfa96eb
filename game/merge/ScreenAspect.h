#pragma once
// The screen's width over its height in pixels, as the board's camera fitting reads it.
#include "engine/input/Screen.h"

namespace Merge3D {

// 0 when the screen has no height yet.
inline float ScreenAspect() {
    return engine::Screen::height > 0
               ? static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height)
               : 0.0f;
}

} // namespace Merge3D
