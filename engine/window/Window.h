#pragma once
// The desktop window: one SDL window with an OpenGL ES 3.0 context, and its event pump.
#include <string>

namespace engine {

class Window {
public:
    // Opens the window and makes its GL context current. False (with the reason) when no display or
    // no GL ES 3.0 context can be had; nothing is left open then.
    static bool Open(int width, int height, bool hidden, std::string* error);
    static void Close();
    static bool IsOpen();

    // Drawable size in pixels (never below 1).
    static int width();
    static int height();

    // Takes the pending window events; true once the window was asked to close.
    static bool PumpEvents();
    static void SwapBuffers();
};

} // namespace engine
