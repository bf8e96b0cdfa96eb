#pragma once
// Static state (instances, caches, static events) registers a reset here so each test starts clean.
#include <functional>

namespace engine {

class StaticReset {
public:
    explicit StaticReset(std::function<void()> reset);
    // Runs every registered reset, in registration order.
    static void RunAll();
};

} // namespace engine
