#pragma once
// The desktop window: one SDL window with an OpenGL ES 3.0 context, and its event pump. While open it
// owns Screen's size and feeds the input queue: the left mouse button is pointer 0 and the first touch,
// fingers are touches, keys are keys; losing focus pauses the application and regaining it resumes.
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

    // Takes the pending window events into input, pause and screen size; true once the window was asked
    // to close.
    static bool PumpEvents();
    static void SwapBuffers();
    // Hands a link to the desktop's handler of its scheme (a browser, the mail program). False when no
    // window is open or the desktop refused it.
    static bool OpenURL(const std::string& url);
    // Whether focus loss has paused the application (cleared when focus returns or the window closes).
    static bool paused();

    // Tests: queue a system event as SDL delivers it (window coordinates, origin top-left, y down); the
    // next PumpEvents takes it. False when no window is open.
    static bool PushMouseButtonForTest(int button, bool down, int x, int y);
    static bool PushMouseMotionForTest(int x, int y);
    static bool PushFocusForTest(bool gained);
    static bool PushResizeForTest(int width, int height);
    // A finger of a touch screen: SDL's finger id, and x, y from 0 to 1 across the window (y down).
    enum class FingerPhase { Down, Move, Up };
    static bool PushFingerForTest(long long finger, FingerPhase phase, float x, float y);
};

} // namespace engine
