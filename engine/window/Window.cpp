#include "engine/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace {

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
bool quit = false;

} // namespace

bool Window::Open(int width, int height, bool hidden, std::string* error) {
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        Close();
        return false;
    };
    if (window) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no display");
    // SDL falls back to drawing off screen when there is no display; only take that when asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
        SDL_SetError("none found");
        return fail("no display");
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window = SDL_CreateWindow("Game", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) return fail("no window");
    context = SDL_GL_CreateContext(window);
    if (!context) return fail("no OpenGL ES 3.0 context");
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(1);
    quit = false;
    return true;
}

void Window::Close() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::IsOpen() { return window != nullptr; }

int Window::width() {
    int w = 1, h = 1;
    if (window) SDL_GL_GetDrawableSize(window, &w, &h);
    return std::max(w, 1);
}

int Window::height() {
    int w = 1, h = 1;
    if (window) SDL_GL_GetDrawableSize(window, &w, &h);
    return std::max(h, 1);
}

bool Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT) quit = true;
    return quit;
}

void Window::SwapBuffers() {
    if (window) SDL_GL_SwapWindow(window);
}

} // namespace engine
