/*
 * Keeps one SDL window and its GL context in file-level state and translates SDL's events for the
 * engine. Open sets up video, window and context in that order and takes over Screen's size;
 * PumpEvents then drains the queue through Handle, which converts coordinates, keys and finger ids
 * before passing them to InputEvents, Screen or Engine. Close undoes Open and gives Screen its
 * former size back. The Push...ForTest methods put made-up events in the same SDL queue, so they
 * take the same path as real ones.
 */
#include "engine/window/Window.h"

#include "engine/core/Engine.h"
#include "engine/core/LeakCheck.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace engine {
namespace {

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
// Stays set once a close was asked for, even after Close; only the next successful Open clears it.
bool quit = false;
bool pausedByFocus = false;
// Screen's size from before Open, put back by Close.
int savedWidth = Screen::kDefaultWidth, savedHeight = Screen::kDefaultHeight;
// SDL's finger ids as the small ids the input layer knows; 0 is the mouse's touch, fingers start at 1.
std::map<SDL_FingerID, int> fingers;

// Drawable pixels per window point (above 1 on high-density displays).
Vector2 PixelRatio() {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // A size of zero gives ratio 1 on that axis, which avoids a division by zero. A window 800
    // points wide with 1600 drawable pixels gives 2.
    return Vector2(w > 0 && dw > 0 ? static_cast<float>(dw) / w : 1, h > 0 && dh > 0 ? static_cast<float>(dh) / h : 1);
}

// A window point (points, y down) as a screen point (pixels, y up).
Vector2 ToScreen(float x, float y) {
    // At ratio 2 the point (100, 50) becomes (200, 100) from the top left before y is turned over.
    Vector2 r = PixelRatio();
    return Screen::FromTopLeft(Vector2(x * r.x, y * r.y));
}

// A touch position (0..1 across the window, y down) as a screen point.
Vector2 TouchToScreen(float x, float y) {
    // Finger positions are fractions of the window, so they scale by the pixel size directly and
    // PixelRatio plays no part.
    return Screen::FromTopLeft(Vector2(x * static_cast<float>(Screen::width), y * static_cast<float>(Screen::height)));
}

// SDL numbers the middle button before the right one, while here right is 1 and middle 2. Other
// buttons give -1, which Handle drops.
int MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

KeyCode ToKeyCode(SDL_Keycode k) {
    // Letters, digits and F1 to F12 are mapped by their distance from the first of the run, so
    // KeyCode must keep each run unbroken and in the same order.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LALT: return KeyCode::LeftAlt;
    default: return KeyCode::None;
    }
}

// Only a finger going down passes `add`. An unknown finger otherwise gives -1, so a move or
// release that arrives after the map was cleared is ignored.
int FingerId(SDL_FingerID sdl, bool add) {
    if (auto it = fingers.find(sdl); it != fingers.end()) return it->second;
    if (!add) return -1;
    // Takes the lowest free id: with 1 and 3 in use the next finger gets 2. Ids are reused once a
    // finger lifts.
    int id = 1;
    while (std::any_of(fingers.begin(), fingers.end(), [id](const auto& f) { return f.second == id; })) ++id;
    fingers[sdl] = id;
    return id;
}

// The event gives window points, Screen wants pixels. Adding 0.5 rounds to nearest, so 401 points
// at ratio 1.5 (601.5) become 602; a window shrunk to nothing still counts as 1 pixel.
void Resized(int w, int h) {
    Vector2 r = PixelRatio();
    Screen::SetSize(std::max(1, static_cast<int>(static_cast<float>(w) * r.x + 0.5f)),
                    std::max(1, static_cast<int>(static_cast<float>(h) * r.y + 0.5f)));
}

void SetPaused(bool paused) {
    // Repeated focus events of the same kind stop here, so the engine hears of each change once.
    if (paused == pausedByFocus) return;
    pausedByFocus = paused;
    // Held keys and fingers would never see their release while away.
    if (paused) {
        InputEvents::ReleaseAll();
        fingers.clear();
    }
    Engine::Get().ApplicationPause(paused);
}

void Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        quit = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: Resized(e.window.data1, e.window.data2); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: SetPaused(true); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetPaused(false); break;
        case SDL_WINDOWEVENT_CLOSE: quit = true; break;
        default: break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break; // the finger events carry it
        int b = MouseButtonIndex(e.button.button);
        if (b >= 0)
            InputEvents::MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN,
                                     ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
    }
    case SDL_MOUSEMOTION:
        // SDL also reports touches as mouse events; taking both would count one touch twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        InputEvents::MouseMove(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // With flipped ("natural") scrolling SDL reports the opposite sign, so this brings both
        // settings to one direction.
        float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        InputEvents::Scroll(Vector2(e.wheel.preciseX * flip, e.wheel.preciseY * flip));
        break;
    }
    case SDL_FINGERDOWN:
        InputEvents::PointerDown(FingerId(e.tfinger.fingerId, true), TouchToScreen(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        if (int id = FingerId(e.tfinger.fingerId, false); id >= 0)
            InputEvents::PointerMove(id, TouchToScreen(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        if (int id = FingerId(e.tfinger.fingerId, false); id >= 0) {
            InputEvents::PointerUp(id, TouchToScreen(e.tfinger.x, e.tfinger.y));
            // Erased only after PointerUp has used the id, which frees it for the next finger.
            fingers.erase(e.tfinger.fingerId);
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat of a held key is dropped, so one press gives one key-down.
        if (e.key.repeat) break;
        if (KeyCode k = ToKeyCode(e.key.keysym.sym); k != KeyCode::None)
            InputEvents::Key(k, e.type == SDL_KEYDOWN);
        break;
    default: break;
    }
}

// SDL is shared with the audio device: each side inits its subsystem (SDL counts them), and whoever
// lets go of the last one shuts SDL down.
void QuitVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Reached with nothing left running only when audio has let go as well; otherwise SDL stays up
    // for it.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// Stamps and queues an event; SDL returns 1 only when it was really added, not filtered out or
// refused.
bool Push(SDL_Event& e) {
    if (!window) return false;
    e.common.timestamp = SDL_GetTicks();
    return SDL_PushEvent(&e) == 1;
}

} // namespace

bool Window::Open(int width, int height, bool hidden, std::string* error) {
    // A second call leaves the open window as it is and ignores the new size and `hidden`.
    if (window) return true;
    IgnoreLeaksInScope ignore; // the display libraries start here
    // Undoes whatever has been set up so far. The SDL error is read first because the cleanup
    // calls could replace it, and the context goes before the window it belongs to.
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        context = nullptr;
        window = nullptr;
        QuitVideo();
        return false;
    };
    // `fail` is not used here: the video subsystem never started, so there is no count of it to
    // give back.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("no display: ") + SDL_GetError();
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
        return false;
    }
    // SDL falls back to drawing off screen when there is no display; only take that when asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
        // SDL has no error of its own in this case, so one is set for `fail` to report: "no
        // display: none found".
        SDL_SetError("none found");
        return fail("no display");
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8); // UI masks
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window = SDL_CreateWindow("Game", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) return fail("no window");
    context = SDL_GL_CreateContext(window);
    if (!context) return fail("no OpenGL ES 3.0 context");
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(1);
    quit = false;
    pausedByFocus = false;
    fingers.clear();
    // Saved only once nothing can fail any more and before Screen takes the window's size, or
    // Close would restore the wrong one.
    savedWidth = Screen::width;
    savedHeight = Screen::height;
    // The drawable may differ from the requested size on a high-density display, so it is asked
    // for again in pixels.
    Screen::SetSize(Window::width(), Window::height());
    Input::simulateTouchWithMouse = true;
    Input::touchSupported = SDL_GetNumTouchDevices() > 0;
    return true;
}

void Window::Close() {
    // Makes a second Close harmless: the saved size is not applied again and video is not released
    // twice.
    if (!window) return;
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    pausedByFocus = false;
    fingers.clear();
    Screen::SetSize(savedWidth, savedHeight);
    Input::simulateTouchWithMouse = false;
    Input::touchSupported = false;
    QuitVideo();
}

bool Window::IsOpen() { return window != nullptr; }

bool Window::OpenURL(const std::string& url) {
    if (!window) return false;
    return SDL_OpenURL(url.c_str()) == 0;
}

int Window::width() {
    int w = 1, h = 1;
    // Without a window the starting value 1 is returned.
    if (window) SDL_GL_GetDrawableSize(window, &w, &h);
    return std::max(w, 1);
}

int Window::height() {
    int w = 1, h = 1;
    if (window) SDL_GL_GetDrawableSize(window, &w, &h);
    return std::max(h, 1);
}

bool Window::PumpEvents() {
    if (!window) return quit;
    SDL_Event e;
    // Empties the whole queue each call, so several moves or a press and its release can arrive
    // within one pump.
    while (SDL_PollEvent(&e))
        Handle(e);
    return quit;
}

void Window::SwapBuffers() {
    if (window) SDL_GL_SwapWindow(window);
}

bool Window::paused() { return pausedByFocus; }

bool Window::PushMouseButtonForTest(int button, bool down, int x, int y) {
    // The reverse of MouseButtonIndex, indexed by the engine's button number.
    static const Uint8 kButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    if (button < 0 || button > 2) return false;
    // Zeroing leaves `which` at 0, so Handle does not take the event for a mouse copy of a touch.
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window ? SDL_GetWindowID(window) : 0;
    e.button.button = kButtons[button];
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return Push(e);
}

bool Window::PushMouseMotionForTest(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window ? SDL_GetWindowID(window) : 0;
    e.motion.x = x;
    e.motion.y = y;
    return Push(e);
}

bool Window::PushFocusForTest(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window ? SDL_GetWindowID(window) : 0;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return Push(e);
}

// The real window keeps its size: only Screen changes, by these points times the real window's
// pixel ratio, while width() and height() still report the actual drawable.
bool Window::PushResizeForTest(int width, int height) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window ? SDL_GetWindowID(window) : 0;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = width;
    e.window.data2 = height;
    return Push(e);
}

// A Move or Up for a finger that is not down is still queued and returns true, but Handle then
// ignores it.
bool Window::PushFingerForTest(long long finger, FingerPhase phase, float x, float y) {
    SDL_Event e{};
    e.type = phase == FingerPhase::Down ? SDL_FINGERDOWN : phase == FingerPhase::Move ? SDL_FINGERMOTION : SDL_FINGERUP;
    e.tfinger.windowID = window ? SDL_GetWindowID(window) : 0;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = phase == FingerPhase::Up ? 0.0f : 1.0f;
    return Push(e);
}

} // namespace engine
