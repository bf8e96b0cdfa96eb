#pragma once
// Wires the UI into the frame: after input updates, canvases are laid out and the event system runs;
// before rendering, canvases are laid out again.
namespace engine {

struct UiRuntime {
    static void Install();
};

} // namespace engine
