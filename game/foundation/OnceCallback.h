#pragma once
// A callback that runs at most once: Run() takes it out before calling it, so a second Run, or one from
// inside the callback, finds nothing.
#include <functional>
#include <utility>

class OnceCallback {
public:
    OnceCallback() = default;
    OnceCallback(std::function<void()> f) : fn(std::move(f)) {}

    void Run() {
        std::function<void()> taken = std::move(fn);
        fn = nullptr;
        if (taken) taken();
    }
    void Reset() { fn = nullptr; }
    explicit operator bool() const { return static_cast<bool>(fn); }

private:
    std::function<void()> fn;
};
