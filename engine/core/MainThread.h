#pragma once
// Work posted from any thread, run on the main thread once per frame (second stage of the frame).
#include <functional>

namespace engine {

class MainThread {
public:
    static void Post(std::function<void()> action);
    // Runs everything posted so far; actions posted while draining wait for the next drain.
    static void Drain();
    static bool IsMainThread();
    // Makes the calling thread the main thread (the engine does this at start-up and on reset).
    static void BindToCurrentThread();
    static void Clear();
};

} // namespace engine
