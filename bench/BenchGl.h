#pragma once
// The GL benchmarks' hidden 540 x 960 window, opened once for the run; a benchmark skips with a message
// when no window can be opened (run under xvfb-run -a, or with SDL_VIDEODRIVER=offscreen).
#include "engine/gl/GlRenderer.h"
#include "engine/window/Window.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace benchgl {

constexpr int kWidth = 540, kHeight = 960;

inline bool Ready(benchmark::State& state) {
    static bool tried = false, ok = false;
    static std::string error;
    if (!tried) {
        tried = true;
        ok = engine::Window::Open(kWidth, kHeight, true, &error) && engine::GlRenderer::Start(&error);
        if (!ok) engine::Window::Close();
    }
    if (!ok) state.SkipWithError(("skipped, no GL window: " + error).c_str());
    return ok;
}

// Waits for the GPU (a one-pixel read back) so the next frame starts from an idle queue.
inline void Finish() {
    std::vector<std::uint8_t> pixel;
    engine::GlRenderer::ReadPixels(1, 1, pixel);
}

// The last frame's figures as the benchmark's counters.
inline void Report(benchmark::State& state) {
    const engine::FrameStats f = engine::GlRenderer::LastFrame();
    state.counters["draws"] = f.drawCalls;
    state.counters["ui_draws"] = f.uiDrawCalls;
    state.counters["binds"] = f.stateChanges;
    state.counters["prepare_ms"] = f.prepareMs;
    state.counters["submit_ms"] = f.submitMs;
}

} // namespace benchgl
