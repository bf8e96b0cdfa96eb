#pragma once
// GL pixel tests: one hidden window for a suite and the driver started for each test. A test that cannot
// draw (no display: run under xvfb-run) is skipped with the reason.
#include "engine/core/LeakCheck.h"
#include "engine/gl/GlRenderer.h"
#include "engine/window/Window.h"

#include <memory>
#include <string>

namespace gltest {

class GlTestWindow {
public:
    static void Open(int width, int height) {
        // Mesa keeps allocations from shader builds and draws until its module unloads; our own GPU
        // objects are counted by the tests instead.
        driverLeaks = std::make_unique<engine::IgnoreLeaksInScope>();
        std::string error;
        open = engine::Window::Open(width, height, true, &error);
        if (!open) skipReason = "no GL window: " + error;
    }
    static void Close() {
        if (open) engine::Window::Close();
        open = false;
        driverLeaks.reset();
    }
    // Starts the driver; empty when the test can draw, else why it cannot.
    static std::string Start() {
        if (!open) return skipReason;
        std::string error;
        return engine::GlRenderer::Start(&error) ? std::string() : "no GL ES 3.0: " + error;
    }
    static void Stop() { engine::GlRenderer::Stop(); }

private:
    static inline bool open = false;
    static inline std::string skipReason;
    static inline std::unique_ptr<engine::IgnoreLeaksInScope> driverLeaks;
};

} // namespace gltest
